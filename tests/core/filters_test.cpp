// The scatter filter: every pixel comes from a pixel within its reach, the same pixels always
// give the same picture, and nothing changes without intensity.
#include "engine/core/filters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace velkoro::engine::filters {
namespace {

// A picture whose pixels name their own place: red = x, green = y.
std::vector<uint8_t> coordinates(int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y);
      p[2] = 7;
      p[3] = 255;
    }
  return px;
}

TEST(Scatter, PixelsComeFromNearbyAndTheResultIsFixed) {
  const int w = 200, h = 100;
  std::vector<uint8_t> px = coordinates(w, h);
  scatter(px, w, h, 1.2);
  const int reach = static_cast<int>(std::lround(1.2 * kScatterReach * w));
  ASSERT_EQ(reach, 14);
  int moved = 0, farthest = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      const int dx = std::abs(p[0] - x), dy = std::abs(p[1] - y);
      EXPECT_LE(dx, reach);
      EXPECT_LE(dy, reach);
      EXPECT_EQ(p[2], 7);
      moved += dx || dy;
      farthest = std::max({farthest, dx, dy});
    }
  EXPECT_GT(moved, w * h * 9 / 10) << "nearly every pixel moves";
  EXPECT_EQ(farthest, reach);
  std::vector<uint8_t> again = coordinates(w, h);
  scatter(again, w, h, 1.2);
  EXPECT_EQ(again, px);
}

TEST(Scatter, NoIntensityOrNoRoomChangesNothing) {
  for (double intensity : {0.0, -1.0, 0.001}) {
    std::vector<uint8_t> px = coordinates(40, 40);
    scatter(px, 40, 40, intensity);
    EXPECT_EQ(px, coordinates(40, 40)) << intensity;
  }
  std::vector<uint8_t> shorter(10);
  scatter(shorter, 40, 40, 1);  // fewer bytes than the size says: left alone
  EXPECT_EQ(shorter, std::vector<uint8_t>(10));
}

}  // namespace
}  // namespace velkoro::engine::filters
