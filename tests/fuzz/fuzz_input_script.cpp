// An input script given with --input: any text parses into actions or names its first bad line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto parsed = velkoro::engine::parseInputScript(
      std::string_view(reinterpret_cast<const char*>(data), size));
  if (!parsed.ok()) {
    if (parsed.errorLine < 1) __builtin_trap();
    return 0;  // a script with a bad line is refused whole
  }
  for (std::size_t i = 1; i < parsed.actions.size(); ++i) {
    if (parsed.actions[i].time < parsed.actions[i - 1].time) __builtin_trap();
  }
  return 0;
}
