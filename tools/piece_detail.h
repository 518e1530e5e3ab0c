#pragma once
// How much a picture puzzle's pieces carry to match by: a player tells where a piece goes from
// what is drawn on it, so a piece that is one flat colour or a smooth gradient can only be
// placed by trying every spot. Each frame of the picture's grid (one piece of one cell) is
// measured by the spread of its brightness and by how much of it lies on an edge.
#include <optional>
#include <string>
#include <vector>

namespace velkoro::tool {

struct PieceDetail {
  int frame = 0;       // 1-based, row by row from the top left
  double spread = 0;   // standard deviation of the brightness, 0 to 255
  double edges = 0;    // share of its pixels on an edge (a step of brightness or colour)
  bool plain() const;  // nothing to match: too little spread and too few edges
};

// The thresholds below which a piece counts as plain.
inline constexpr double kPlainSpread = 12.0;
inline constexpr double kPlainEdges = 0.02;

// An image as 8-bit RGBA rows, as the measures read it.
struct Rgba8 {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;  // width * height * 4
};

// Every frame of a rows x cols grid over the image (frames as wide and high as the image
// divides into whole pixels, the game's own cut).
std::vector<PieceDetail> measurePieces(const Rgba8& image, int rows, int cols);

// The PNG file decoded, or nullopt when it is not one.
std::optional<Rgba8> readPng(const std::string& path);

}  // namespace velkoro::tool
