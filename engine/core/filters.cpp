/*
 * Shuffles a picture by copying each pixel from a nearby one, at an offset hashed from its own
 * position, so no random state is kept between calls.
 */
#include "engine/core/filters.h"

#include <algorithm>
#include <cmath>

namespace velkoro::engine::filters {

namespace {
// A well-mixed 32-bit hash of a pixel position and a channel.
uint32_t mix(uint32_t x, uint32_t y, uint32_t salt) {
  uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ salt * 0xcb1ab31fu;
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return h;
}
}  // namespace

void scatter(std::vector<uint8_t>& rgba, int w, int h, double intensity) {
  if (!(intensity > 0) || w <= 0 || h <= 0) return;
  if (rgba.size() < static_cast<size_t>(w) * h * 4) return;
  // For an 800 x 400 picture at intensity 0.5 this is 0.5 * 0.06 * 800 = 24, so span is 49 and
  // offsets run from -24 to 24.
  const int reach = static_cast<int>(std::lround(intensity * kScatterReach * std::max(w, h)));
  if (reach < 1) return;
  // Reads come from this copy, since rgba fills with moved pixels as the loop goes.
  const std::vector<uint8_t> src = rgba;
  const uint32_t span = 2 * static_cast<uint32_t>(reach) + 1;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int dx = static_cast<int>(mix(x, y, 1) % span) - reach;
      const int dy = static_cast<int>(mix(x, y, 2) % span) - reach;
      const int sx = std::clamp(x + dx, 0, w - 1), sy = std::clamp(y + dy, 0, h - 1);
      const size_t to = (static_cast<size_t>(y) * w + x) * 4;
      const size_t from = (static_cast<size_t>(sy) * w + sx) * 4;
      std::copy_n(src.begin() + from, 4, rgba.begin() + to);
    }
  }
}

}  // namespace velkoro::engine::filters
