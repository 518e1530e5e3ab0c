#include "puzzle/tile_shape.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velkoro::puzzle {

namespace {

struct ShapeRow {
  int code;
  Shape shape;
};

// Each outline is drawn as its rotation-0 row describes; the others are turned clockwise.
constexpr std::array<ShapeRow, 16> kShapes{{
    {0, {"piece_alone-2", 0}},
    {kLeft | kRight, {"piece_sides-2", 0}},
    {kAbove | kBelow, {"piece_sides-2", 90}},
    {kAbove | kLeft | kRight | kBelow, {"piece_cross-2", 0}},
    {kAbove | kLeft | kRight, {"piece_sides_and_top-2", 0}},
    {kAbove | kRight | kBelow, {"piece_sides_and_top-2", 90}},
    {kLeft | kRight | kBelow, {"piece_sides_and_top-2", 180}},
    {kAbove | kLeft | kBelow, {"piece_sides_and_top-2", 270}},
    {kLeft | kBelow, {"piece_corner-2", 0}},
    {kAbove | kLeft, {"piece_corner-2", 90}},
    {kAbove | kRight, {"piece_corner-2", 180}},
    {kRight | kBelow, {"piece_corner-2", 270}},
    {kLeft, {"piece_end-2", 0}},
    {kAbove, {"piece_end-2", 90}},
    {kRight, {"piece_end-2", 180}},
    {kBelow, {"piece_end-2", 270}},
}};

}  // namespace

Shape shapeFor(int code) {
  for (const auto& row : kShapes)
    if (row.code == code) return row.shape;
  return kShapes[0].shape;  // diagonal bits are never set, so every code is in the table
}

int neighbourCode(const std::function<bool(int, int)>& filled, int r, int c) {
  int code = 0;
  if (filled(r - 1, c)) code |= kAbove;
  if (filled(r, c - 1)) code |= kLeft;
  if (filled(r, c + 1)) code |= kRight;
  if (filled(r + 1, c)) code |= kBelow;
  return code;
}

double letterLift(std::string_view letter) {
  static constexpr std::array<std::string_view, 6> kHigh{"ي", "ج", "ح", "خ", "م", "ع"};
  return std::find(kHigh.begin(), kHigh.end(), letter) != kHigh.end() ? 10 : 6;
}

std::string tilePicture(const Shape& s) {
  return "res/ui/" + std::string(s.name) + ".png";
}
std::string maskPicture(const Shape& s) {
  return "res/mask/" + std::string(s.name) + ".png";
}

int filledCorners(const std::function<bool(int, int)>& filled, int r, int c, double rotation) {
  // On the screen, clockwise from the top-left: the two sides' neighbours and the diagonal.
  struct Corner {
    int dr, dc;
  };
  static constexpr std::array<Corner, 4> kCorners{{{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}};
  const int turns = (static_cast<int>(std::lround(rotation / 90)) % 4 + 4) % 4;
  int bits = 0;
  for (int j = 0; j < 4; ++j) {
    const Corner k = kCorners[static_cast<std::size_t>(j)];
    if (!filled(r + k.dr, c) || !filled(r, c + k.dc) || !filled(r + k.dr, c + k.dc)) continue;
    // The outline turned clockwise brings its corner j - turns to the screen's corner j.
    bits |= 1 << ((j - turns + 4) % 4);
  }
  return bits;
}

std::string tilePicture(const Shape& s, int corners) {
  if (corners == 0) return tilePicture(s);
  std::string digits;
  for (int k = 0; k < 4; ++k) digits += (corners & (1 << k)) ? '1' : '0';
  return "res/ui/" + std::string(s.name) + "_c" + digits + ".png";
}

}  // namespace velkoro::puzzle
