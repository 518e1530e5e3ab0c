// The bounded JSON reader and the typed readers over what it returns: any bytes give a value or
// nothing, and a value can be walked, compared, copied and written out again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/platform/json.h"

using velkoro::platform::Json;
namespace p = velkoro::platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto value = p::parse(text);
  if (!value) return 0;
  // What a loader does with a value: copies, typed reads of members and elements, a dump.
  Json copy = *value;
  if (copy != *value) __builtin_trap();
  if (value->is_object()) {
    for (auto it = value->begin(); it != value->end(); ++it) {
      (void)p::getInt(*value, it.key());
      (void)p::getNumber(*value, it.key());
      (void)p::getString(*value, it.key());
      (void)p::getArray(*value, it.key());
      (void)p::getObject(*value, it.key());
    }
  } else if (value->is_array()) {
    for (const Json& v : *value) {
      (void)p::asInt(v);
      (void)p::asBool(v);
    }
  }
  const std::string out = value->dump(-1, ' ', false, Json::error_handler_t::replace);
  // What was written reads back within the same limits (a dump is never deeper or larger in
  // values than its source; it can only be longer in bytes by escapes).
  auto again = p::parse(out, {.maxBytes = out.size()});
  if (!again) __builtin_trap();
  return 0;
}
