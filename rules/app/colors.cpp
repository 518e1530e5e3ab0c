/*
 * Parses "#rrggbb" into float components and remembers them under the exact text, so "#FFFFFF" and
 * "#ffffff" take two entries.
 */
#include "app/colors.h"

#include <stdexcept>

namespace velkoro::app {

namespace {
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

engine::Color Colors::toRGB(std::string_view hex, float alpha) {
  std::string key(hex);
  auto it = memo_.find(key);
  if (it == memo_.end()) {
    if (hex.size() != 7 || hex[0] != '#') throw std::invalid_argument(colors::hexFormatError);
    float c[3];
    for (int i = 0; i < 3; ++i) {
      const int hi = hexDigit(hex[1 + 2 * i]), lo = hexDigit(hex[2 + 2 * i]);
      if (hi < 0 || lo < 0) throw std::invalid_argument(colors::hexFormatError);
      // For "#4ece75" the first pair is 4 and 14, so 4 * 16 + 14 = 78, about 0.306 after the
      // division.
      c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    it = memo_.emplace(std::move(key), engine::Color{c[0], c[1], c[2], 1}).first;
  }
  // The stored colour keeps alpha 1; the caller's alpha goes on a copy, so one entry serves every
  // alpha.
  engine::Color out = it->second;
  out.a = alpha;
  return out;
}

}  // namespace velkoro::app
