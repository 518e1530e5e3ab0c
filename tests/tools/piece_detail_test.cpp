// Measuring the pieces of a picture: a flat or smoothly shaded piece has nothing to match.
#include <gtest/gtest.h>

#include "tools/piece_detail.h"

namespace velkoro::tool {
namespace {

// A 2 x 2 grid of 40-pixel frames: a vertical gradient over everything, a checker pattern in
// frame 2, a single dark square in frame 3, frame 4 left plain.
Rgba8 fixture() {
  Rgba8 img{.width = 80, .height = 80};
  img.pixels.resize(80 * 80 * 4);
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 80; ++x) {
      unsigned char* p = &img.pixels[(y * 80 + x) * 4];
      unsigned char v = static_cast<unsigned char>(120 + y);  // the gradient
      if (x >= 40 && y < 40 && ((x / 5 + y / 5) % 2 == 0)) v = 20;
      if (x >= 10 && x < 30 && y >= 50 && y < 70) v = 10;
      p[0] = p[1] = p[2] = v;
      p[3] = 255;
    }
  }
  return img;
}

TEST(PieceDetailTest, PatternsAndFiguresCountAGradientDoesNot) {
  const auto pieces = measurePieces(fixture(), 2, 2);
  ASSERT_EQ(pieces.size(), 4u);
  EXPECT_TRUE(pieces[0].plain()) << pieces[0].spread << " " << pieces[0].edges;
  EXPECT_FALSE(pieces[1].plain());
  EXPECT_FALSE(pieces[2].plain());
  EXPECT_TRUE(pieces[3].plain());
  EXPECT_EQ(pieces[3].frame, 4);
  EXPECT_DOUBLE_EQ(pieces[0].edges, 0);
  EXPECT_GT(pieces[1].edges, 0.1);
}

TEST(PieceDetailTest, AGridLargerThanTheImageGivesNothing) {
  Rgba8 tiny{.width = 2, .height = 2, .pixels = std::vector<unsigned char>(16, 255)};
  EXPECT_TRUE(measurePieces(tiny, 3, 3).empty());
}

TEST(PieceDetailTest, ReadPngRefusesWhatIsNotAPng) {
  EXPECT_FALSE(readPng("/nonexistent/picture.png"));
}

}  // namespace
}  // namespace velkoro::tool
