// Base64 in the browser: its own btoa and atob, on the bytes as a string of code units 0-255.
#include "engine/platform/base64.h"

#include <emscripten.h>

#include <cstdlib>

namespace {

// Both return a malloc'ed buffer (the caller frees it) and its length through *outLength; decode
// returns null for text atob refuses.
// The JavaScript inside is not C++: the formatter leaves it alone.
// clang-format off
EM_JS(char*, velkoro_btoa, (const char* bytes, int length, int* outLength), {
  let s = "";
  for (let i = 0; i < length; i += 8192) {
    s += String.fromCharCode.apply(null, HEAPU8.subarray(bytes + i, bytes + Math.min(length, i + 8192)));
  }
  const text = btoa(s);
  const out = _malloc(text.length + 1);
  for (let i = 0; i < text.length; ++i) HEAPU8[out + i] = text.charCodeAt(i);
  HEAP32[outLength >> 2] = text.length;
  return out;
});
// clang-format on

// The JavaScript inside is not C++: the formatter leaves it alone.
// clang-format off
EM_JS(char*, velkoro_atob, (const char* text, int length, int* outLength), {
  let s = "";
  for (let i = 0; i < length; ++i) s += String.fromCharCode(HEAPU8[text + i]);
  let bytes;
  try {
    bytes = atob(s);
  } catch (e) {
    return 0;
  }
  const out = _malloc(bytes.length + 1);
  for (let i = 0; i < bytes.length; ++i) HEAPU8[out + i] = bytes.charCodeAt(i);
  HEAP32[outLength >> 2] = bytes.length;
  return out;
});
// clang-format on

std::string take(char* buffer, int length) {
  std::string out(buffer, static_cast<size_t>(length));
  std::free(buffer);
  return out;
}

}  // namespace

namespace velkoro::platform::base64 {

std::string encode(std::string_view bytes) {
  int n = 0;
  char* out = velkoro_btoa(bytes.data(), static_cast<int>(bytes.size()), &n);
  return take(out, n);
}

std::optional<std::string> decode(std::string_view text) {
  // atob also skips form feeds; the game's rule is blanks and line breaks only.
  for (char c : text) {
    if (c == '\f') return std::nullopt;
  }
  int n = 0;
  char* out = velkoro_atob(text.data(), static_cast<int>(text.size()), &n);
  if (!out) return std::nullopt;
  return take(out, n);
}

}  // namespace velkoro::platform::base64
