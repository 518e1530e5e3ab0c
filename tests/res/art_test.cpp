// The drawn art does what the code relies on: tile outlines open where the neighbour code says,
// masks that land on the outlines, the timer's frames where the sheet says, tintable art white.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/res/png_pixels.h"

namespace velkoro::restest {
namespace {

namespace fs = std::filesystem;

const fs::path kRes = VELKORO_TEST_RES_DIR;

Pixels load(const std::string& rel) {
  auto p = Pixels::load((kRes / rel).string());
  if (!p) ADD_FAILURE() << "cannot read " << rel;
  return p.value_or(Pixels{});
}

// Sides in clockwise order, as in a tile's neighbour code.
enum Side { Top, Right, Bottom, Left };
using Sides = std::array<bool, 4>;

// Whether the tile reaches the middle of each side of its cell.
Sides openSides(const Pixels& img) {
  const int n = img.width() - 1, m = img.width() / 2;
  return {img.alpha(m, 0) > 0.9, img.alpha(n, m) > 0.9, img.alpha(m, n) > 0.9,
          img.alpha(0, m) > 0.9};
}

// The sides a tile shows once turned clockwise by a multiple of 90 degrees.
Sides turned(const Sides& s, int degrees) {
  Sides out{};
  int k = degrees / 90;
  for (int side = 0; side < 4; ++side) out[(side + k) % 4] = s[side];
  return out;
}

// The neighbour code's sides: 2 above, 8 left, 16 right, 64 below.
Sides neighbours(int code) {
  return {(code & 2) != 0, (code & 16) != 0, (code & 64) != 0, (code & 8) != 0};
}

struct ShapeRow {
  int code;
  const char* name;
  int rotation;
};

// Neighbour code -> outline and clockwise rotation, as the block view draws tiles.
const ShapeRow kShapeTable[] = {
    {0, "piece_alone-2", 0},
    {24, "piece_sides-2", 0},
    {66, "piece_sides-2", 90},
    {90, "piece_cross-2", 0},
    {26, "piece_sides_and_top-2", 0},
    {82, "piece_sides_and_top-2", 90},
    {88, "piece_sides_and_top-2", 180},
    {74, "piece_sides_and_top-2", 270},
    {72, "piece_corner-2", 0},
    {10, "piece_corner-2", 90},
    {18, "piece_corner-2", 180},
    {80, "piece_corner-2", 270},
    {8, "piece_end-2", 0},
    {2, "piece_end-2", 90},
    {16, "piece_end-2", 180},
    {64, "piece_end-2", 270},
};

TEST(TileOutlines, OpenExactlyTowardsTheNeighboursOfEveryCode) {
  for (const ShapeRow& row : kShapeTable) {
    for (const char* folder : {"res/ui/", "res/mask/"}) {
      Pixels img = load(std::string(folder) + row.name + ".png");
      ASSERT_EQ(img.width(), 72);
      EXPECT_EQ(turned(openSides(img), row.rotation), neighbours(row.code))
          << folder << row.name << " turned " << row.rotation << " for code " << row.code;
    }
  }
}

TEST(TileOutlines, ClosedCornersAreRoundAndTheFaceIsSolid) {
  for (const ShapeRow& row : kShapeTable) {
    if (row.rotation != 0) continue;
    Pixels img = load(std::string("res/ui/") + row.name + ".png");
    Sides s = openSides(img);
    // A corner between two closed sides is cut round; its cell corner stays empty.
    const std::array<std::pair<int, int>, 4> corner{{{4, 4}, {67, 4}, {67, 67}, {4, 67}}};
    for (int k = 0; k < 4; ++k) {
      bool closedPair = !s[k] && !s[(k + 3) % 4];  // corner k lies between sides k-1 and k
      if (closedPair) {
        EXPECT_LT(img.alpha(corner[k].first, corner[k].second), 0.1) << row.name << " corner " << k;
      }
    }
    EXPECT_GT(img.alpha(36, 36), 0.99) << row.name;
    // The outline is drawn white (with a grey rim) so that the tile's tint is its colour.
    Rgba face = img.at(36, 36);
    EXPECT_NEAR(face.r, 1, 0.01);
    EXPECT_NEAR(face.g, 1, 0.01);
    EXPECT_NEAR(face.b, 1, 0.01);
  }
}

// A corner between two open sides is notched, so that the inner corner of an L-shaped block stays
// clean; its variants "<name>_c<digits>" run the corners their digits mark (top-left, top-right,
// bottom-right, bottom-left) out to the cell's corner, so that the four tiles of a 2 x 2 square
// meet with no hole. Every set of a shape's open corners has its variant.
TEST(TileOutlines, OpenCornersAreNotchedUnlessTheVariantFillsThem) {
  const std::array<std::pair<int, int>, 4> cellCorner{{{1, 1}, {70, 1}, {70, 70}, {1, 70}}};
  for (const ShapeRow& row : kShapeTable) {
    if (row.rotation != 0) continue;
    const Sides s = openSides(load(std::string("res/ui/") + row.name + ".png"));
    std::vector<int> open;
    for (int k = 0; k < 4; ++k)
      if (s[k] && s[(k + 3) % 4]) open.push_back(k);
    for (int set = 0; set < (1 << open.size()); ++set) {
      std::string digits = "0000";
      for (std::size_t i = 0; i < open.size(); ++i)
        if (set & (1 << i)) digits[static_cast<std::size_t>(open[i])] = '1';
      const std::string file =
          std::string("res/ui/") + row.name + (set == 0 ? std::string() : "_c" + digits) + ".png";
      SCOPED_TRACE(file);
      Pixels img = load(file);
      ASSERT_EQ(img.width(), 72);
      EXPECT_EQ(openSides(img), s);
      for (int k : open) {
        const double a = img.alpha(cellCorner[k].first, cellCorner[k].second);
        if (digits[static_cast<std::size_t>(k)] == '1') {
          EXPECT_GT(a, 0.99) << "corner " << k << " filled";
        } else {
          EXPECT_LT(a, 0.1) << "corner " << k << " notched";
        }
      }
    }
  }
}

// Whether (x, y) lies in the corner square between two open sides (the inset is 4, with the
// anti-aliased boundary around it).
bool inOpenCorner(const Sides& open, int x, int y) {
  const int band = 6;
  bool left = x < band, right = x >= 72 - band, top = y < band, bottom = y >= 72 - band;
  return (top && left && open[Top] && open[Left]) || (top && right && open[Top] && open[Right]) ||
         (bottom && right && open[Bottom] && open[Right]) ||
         (bottom && left && open[Bottom] && open[Left]);
}

// A picture tile's mask is scaled by (72 + 4) / 69.5 about the cell's centre; scaled, it must
// cover what the tile outline covers, and its open sides must run past the cell's edge.
TEST(TileMasks, ScaledTheyLieOnTheOutline) {
  const double s = (72 + 4) / 69.5, c = 36;
  for (const ShapeRow& row : kShapeTable) {
    if (row.rotation != 0) continue;
    Pixels tile = load(std::string("res/ui/") + row.name + ".png");
    Pixels mask = load(std::string("res/mask/") + row.name + ".png");
    const Sides tileSides = openSides(tile);
    int mismatches = 0;
    for (int y = 0; y < 72; ++y) {
      for (int x = 0; x < 72; ++x) {
        double t = tile.alpha(x, y);
        // Only pixels clearly inside or outside, away from the anti-aliased boundary.
        bool clear = t < 0.02 || t > 0.98;
        for (int dy = -1; dy <= 1 && clear; ++dy)
          for (int dx = -1; dx <= 1 && clear; ++dx)
            if ((tile.alpha(x + dx, y + dy) > 0.5) != (t > 0.5) && x + dx >= 0 && y + dy >= 0 &&
                x + dx < 72 && y + dy < 72)
              clear = false;
        if (!clear) continue;
        double mx = c + (x + 0.5 - c) / s, my = c + (y + 0.5 - c) / s;
        double m = mask.alpha(static_cast<int>(mx), static_cast<int>(my));
        if (inOpenCorner(tileSides, x, y)) {
          // Where two open sides meet, the tile is notched and the mask runs to the corner.
          if (m < 0.5) ++mismatches;
          continue;
        }
        if ((m > 0.5) != (t > 0.5)) ++mismatches;
      }
    }
    EXPECT_EQ(mismatches, 0) << row.name;
    // The open sides reach the mask image's own edge, so joined pieces show no seam.
    Sides open = openSides(mask);
    EXPECT_EQ(open, openSides(tile)) << row.name;
    Rgba centre = mask.at(36, 36);
    EXPECT_GT(centre.a, 0.99);
    EXPECT_NEAR(centre.r + centre.g + centre.b, 3, 0.03) << "masks are white";
  }
}

bool isGreen(const Rgba& p) {
  return p.a > 0.99 && std::abs(p.r - 0x4e / 255.0) < 0.05 && std::abs(p.g - 0xce / 255.0) < 0.05 &&
         std::abs(p.b - 0x75 / 255.0) < 0.05;
}

TEST(TimerSheet, NineFramesAtTheirPlacesFillingUp) {
  Pixels img = load("res/ui/timer.png");
  ASSERT_EQ(img.width(), 801);
  ASSERT_EQ(img.height(), 89);
  // One transparent pixel around and between the 87 x 87 frames.
  for (int y = 0; y < 89; ++y)
    for (int k = 0; k <= 9; ++k)
      for (int x : {89 * k, 89 * k - 1})
        if (x >= 0 && x < 801) {
          ASSERT_EQ(img.alpha(x, y), 0) << "x " << x << " y " << y;
        }
  for (int x = 0; x < 801; ++x) {
    ASSERT_EQ(img.alpha(x, 0), 0) << x;
    ASSERT_EQ(img.alpha(x, 88), 0) << x;
  }
  int previous = -1;
  for (int frame = 1; frame <= 9; ++frame) {
    int x0 = 1 + 89 * (frame - 1), green = 0;
    for (int y = 1; y < 88; ++y)
      for (int x = x0; x < x0 + 87; ++x) green += isGreen(img.at(x, y));
    EXPECT_GT(img.alpha(x0 + 43, 44), 0.99) << "frame " << frame << " is drawn";
    if (frame == 1) {
      EXPECT_EQ(green, 0) << "frame 1 is the empty dial";
    }
    EXPECT_GT(green, previous) << "frame " << frame << " shows more time than the one before";
    previous = green;
  }
}

// The seconds are written in the dial's middle: nothing dark stands there to show between or
// through the digits (the ring and its ticks keep to the dial's rim).
TEST(TimerSheet, TheMiddleOfEveryFrameIsLeftForTheSeconds) {
  Pixels img = load("res/ui/timer.png");
  for (int frame = 1; frame <= 9; ++frame) {
    const int cx = 1 + 89 * (frame - 1) + 43, cy = 44;
    for (int dy = -20; dy <= 20; ++dy)
      for (int dx = -20; dx <= 20; ++dx) {
        // White, green or a blend of the two along the wedge's edges; the dark blue's red is
        // far below any of them.
        const Rgba p = img.at(cx + dx, cy + dy);
        ASSERT_GT(p.r, 0.28) << "frame " << frame << " at " << dx << "," << dy;
      }
  }
}

Rgba average(const Pixels& img) {
  Rgba sum;
  int n = 0;
  for (int y = 0; y < img.height(); y += 17)
    for (int x = 0; x < img.width(); x += 17) {
      Rgba p = img.at(x, y);
      EXPECT_GT(p.a, 0.99) << "backgrounds are opaque";
      sum.r += p.r, sum.g += p.g, sum.b += p.b, ++n;
    }
  return {sum.r / n, sum.g / n, sum.b / n, 1};
}

TEST(Backgrounds, EachIsItsColour) {
  Rgba green = average(load("res/ui/bg_green.png"));
  EXPECT_GT(green.g, green.r + 0.2);
  EXPECT_GT(green.g, green.b + 0.2);
  Rgba yellow = average(load("res/ui/bg_yellow.png"));
  EXPECT_GT(yellow.r, yellow.b + 0.4);
  EXPECT_GT(yellow.g, yellow.b + 0.3);
  Rgba cyan = average(load("res/ui/bg_cyan.png"));
  EXPECT_GT(cyan.b, cyan.r + 0.3);
  EXPECT_GT(cyan.g, cyan.r + 0.3);
}

// Art the screens tint is drawn in greys, so that the tint alone gives it its hue.
TEST(TintedArt, IsGrey) {
  for (const char* rel : {"res/ui/bttn_circle.png",
                          "res/ui/bttn_circle_sides.png",
                          "res/ui/bttn_circle_ach_leaderboards.png",
                          "res/ui/bttn_circle_play.png",
                          "res/ui/bttn_getc_bg.png",
                          "res/ui/bttn_skip_level.png",
                          "res/ui/bttn_get_coupon.png",
                          "res/ui/dialog_bg_corner.png",
                          "res/ui/bttn_close.png",
                          "res/ui/bttn_sound_on.png",
                          "res/ui/bttn_sound_off.png",
                          "res/ui/bttn_sharegame.png",
                          "res/ui/coin_icon.png",
                          "res/ui/lvl_btn_done.png",
                          "res/ui/lvl_btn_play.png",
                          "res/ui/lvl_lock_icon.png",
                          "res/ui/rate_star_empty.png",
                          "res/ui/piece_alone-2.png",
                          "res/ui/piece_cross-2.png",
                          "res/ui/lvl_bg_left.png"}) {
    Pixels img = load(rel);
    int coloured = 0, opaque = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        Rgba p = img.at(x, y);
        if (p.a < 0.5) continue;
        ++opaque;
        if (std::abs(p.r - p.g) > 0.02 || std::abs(p.g - p.b) > 0.02) ++coloured;
      }
    EXPECT_GT(opaque, 0) << rel;
    EXPECT_EQ(coloured, 0) << rel;
  }
}

// The frame turns copies of its corner into place: unturned, the corner is the top-left one.
TEST(DialogCorner, IsTheTopLeftCornerAndMeetsTheBody) {
  Pixels img = load("res/ui/dialog_bg_corner.png");
  const int c = img.width();
  ASSERT_EQ(img.height(), c);
  EXPECT_LT(img.alpha(0, 0), 0.1) << "the round side is at the top left";
  EXPECT_GT(img.alpha(c - 1, c - 1), 0.99);
  // Its right and bottom edges are straight and full, where the body rectangles meet them.
  for (int k = 2; k < c; ++k) {
    EXPECT_GT(img.alpha(c - 1, k), 0.99) << k;
    EXPECT_GT(img.alpha(k, c - 1), 0.99) << k;
  }
  Pixels cap = load("res/ui/lvl_bg_left.png");
  EXPECT_LT(cap.alpha(0, 0), 0.1) << "the row cap is the left end";
  for (int y = 0; y < cap.height(); ++y) EXPECT_GT(cap.alpha(cap.width() - 1, y), 0.99) << y;
}

}  // namespace
}  // namespace velkoro::restest
