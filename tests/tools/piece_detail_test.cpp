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

// A 3 x 3 grid of 48-pixel pieces over one flat ground. Each piece is painted by a letter:
// '.' the ground alone, 'd' the ground under a pattern of small dark dots, 's' one large square
// of a colour in the piece's top left, 'T' the same square a few pixels further in, 'S' the same
// square in its bottom right, 'r' a red disc, 'b' a blue bar across the piece.
Rgba8 board(const char* pieces) {
  Rgba8 img{.width = 144, .height = 144};
  img.pixels.resize(144 * 144 * 4);
  for (int y = 0; y < 144; ++y) {
    for (int x = 0; x < 144; ++x) {
      unsigned char* p = &img.pixels[(y * 144 + x) * 4];
      const int lx = x % 48, ly = y % 48;
      unsigned char r = 200, g = 220, b = 240;  // the ground
      switch (pieces[(y / 48) * 3 + x / 48]) {
        case 'd':
          if (lx % 8 < 2 && ly % 8 < 2) r = g = b = 60;
          break;
        case 's':
          if (lx < 24 && ly < 24) r = 240, g = 200, b = 40;
          break;
        case 'T':
          if (lx >= 4 && lx < 28 && ly >= 4 && ly < 28) r = 240, g = 200, b = 40;
          break;
        case 'S':
          if (lx >= 24 && ly >= 24) r = 240, g = 200, b = 40;
          break;
        case 'r':
          if ((lx - 24) * (lx - 24) + (ly - 24) * (ly - 24) < 256) r = 220, g = 30, b = 30;
          break;
        case 'b':
          if (ly >= 18 && ly < 30) r = 30, g = 60, b = 200;
          break;
      }
      p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
    }
  }
  return img;
}

TEST(PieceDetailTest, PiecesThatShowTheSameThingPassForOneAnother) {
  struct Case {
    const char* pieces;
    std::vector<int> alike;  // the frames that pass for another
  };
  const Case cases[] = {
      // every piece its own figure, but for two red discs and the bare ground; a figure on the
      // other side of its piece is told apart
      {"rbsd.S.r.", {1, 5, 7, 8, 9}},
      // a repeated pattern: the dotted pieces are all alike, however the dots fall
      {"ddddrdbds", {1, 2, 3, 4, 6, 8}},
      // the same figure moved a little within its piece is still the same figure
      {"sTrbd....", {1, 2, 6, 7, 8, 9}},
      {"rbsdS....", {6, 7, 8, 9}},
  };
  for (const Case& c : cases) {
    std::vector<int> alike;
    std::string distances;
    for (const auto& d : measurePieces(board(c.pieces), 3, 3)) {
      if (d.lookAlike()) alike.push_back(d.frame);
      distances += " " + std::to_string(d.frame) + "~" + std::to_string(d.nearest) + ":" +
                   std::to_string(d.distinct);
    }
    EXPECT_EQ(alike, c.alike) << c.pieces << distances;
  }
}

TEST(PieceDetailTest, APictureIsRefusedForPlainPiecesOrTooManyLookAlikes) {
  auto piece = [](int frame, double distinct, bool plain) {
    return PieceDetail{.frame = frame,
                       .spread = plain ? 1.0 : 40.0,
                       .edges = plain ? 0.0 : 0.2,
                       .distinct = distinct,
                       .nearest = frame == 1 ? 2 : 1};
  };
  std::vector<PieceDetail> pieces;
  for (int f = 1; f <= 20; ++f) pieces.push_back(piece(f, 30, false));
  EXPECT_TRUE(pieceFaults("p", pieces).empty());
  // two look-alikes of 20 are within a tenth; a third is not
  pieces[0].distinct = pieces[1].distinct = kDistinctThreshold - 1;
  EXPECT_TRUE(pieceFaults("p", pieces).empty());
  pieces[2].distinct = kDistinctThreshold - 1;
  const auto faults = pieceFaults("p", pieces);
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("3 of 20 pieces pass for another"), std::string::npos) << faults[0];
  // one plain piece alone is a fault
  pieces[0].distinct = pieces[1].distinct = pieces[2].distinct = 30;
  pieces[5] = piece(6, 30, true);
  ASSERT_EQ(pieceFaults("p", pieces).size(), 1u);
  EXPECT_NE(pieceFaults("p", pieces)[0].find("p: piece 6 has nothing to match"), std::string::npos);

  GridTable table;
  tally(table, 4, 4, pieces);
  tally(table, 4, 4, {piece(1, 1, false), piece(2, 1, false)});
  tally(table, 3, 3, {piece(1, 30, false)});
  const auto lines = formatGridTable(table);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].substr(0, 3), "3x3");
  EXPECT_NE(lines[2].find(" 2 ("
                          " 9.1 %)"),
            std::string::npos)
      << lines[2];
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
