#pragma once
// The outline of a block's tile: which of its four neighbours are in the same block decides the
// tile picture (alone, an end, a corner, two sides, three sides, a cross) and how far it is
// turned; where three neighbours around a corner are filled, the picture's notch at that corner
// is filled too. Plain functions of the block's grid, shared by the block view and the gallery.
#include <functional>
#include <string>
#include <string_view>

namespace velkoro::puzzle {

inline constexpr double kTile = 72;
// Picture pieces are masked a little larger than their cell so that neighbours overlap.
inline constexpr double kMaskScale = (72.0 + 4) / 69.5;

// Neighbour bits of a cell: above 2, left 8, right 16, below 64.
inline constexpr int kAbove = 2, kLeft = 8, kRight = 16, kBelow = 64;

struct Shape {
  std::string_view name;  // tile picture: "res/ui/" + name + ".png", mask "res/mask/" + ...
  double rotation = 0;    // degrees, clockwise
};

// The picture and rotation for a neighbour code (every combination of the four bits has one).
Shape shapeFor(int code);
// The neighbour code of cell (r, c) (1-based) given which cells are filled; cells outside the
// grid are empty.
int neighbourCode(const std::function<bool(int r, int c)>& filled, int r, int c);
// How far above the cell's centre a letter is drawn: letters with tall bodies or deep tails sit
// higher.
double letterLift(std::string_view letter);
std::string tilePicture(const Shape& s);
std::string maskPicture(const Shape& s);
// Corners of a cell between two of its filled neighbours whose diagonal cell is filled too: bit
// k (1 << k) for corner k clockwise from the top-left (0 top-left, 1 top-right, 2 bottom-right,
// 3 bottom-left), as the outline of the given rotation has them in its own unturned frame.
int filledCorners(const std::function<bool(int r, int c)>& filled, int r, int c, double rotation);
// The tile picture with those corners run out to the cell's corner: four tiles of a 2 x 2 square
// meet there, and their notches would leave a hole. The plain picture when there are none.
std::string tilePicture(const Shape& s, int corners);

}  // namespace velkoro::puzzle
