// The body of a file from the static-file host (the day's puzzle, the coupon list, the static
// configuration file): the scrambled text form, unwrapped and then read as JSON.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/platform/json.h"
#include "engine/platform/scrambled.h"

using namespace velkoro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  auto text = platform::scrambled::decodeEncrypt(body);
  if (!text) return 0;
  // Scrambling what was unwrapped gives a body that unwraps to the same text.
  auto again = platform::scrambled::decodeEncrypt(platform::scrambled::encodeEncrypt(*text));
  if (!again || *again != *text) __builtin_trap();
  (void)platform::parse(*text);
  return 0;
}
