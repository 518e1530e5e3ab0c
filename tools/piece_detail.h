#pragma once
// How well a player can place a picture puzzle's pieces by sight. A player tells where a piece
// goes from what is drawn on it, so two things fail them: a piece that is one flat colour or a
// smooth gradient (nothing to match), and a piece that looks like another piece of the same
// picture (a repeated decoration, an even sky): both can only be placed by trying spots.
//
// Each frame of the picture's grid (one piece of one cell) is measured by the spread of its
// brightness and by how much of it lies on an edge (plainness), and by its look: the frame
// shrunk to 4 x 4 cells, each cell's mean colour in CIELAB and its share of edge pixels. The
// distance between two looks is the root mean square over the cells of the colour difference
// (CIE76, where about 2.3 is the smallest difference an eye sees side by side) with the edge
// share weighed as a colour difference of up to 100. A piece's distinctness is its distance
// to the most alike other piece of the picture. Shrinking first is what a player's eye does
// with a small piece at arm's length: a fine repeated pattern blurs into its mean colour and
// edge density, the same on every piece it covers, while the subject, the horizon and the
// objects give cells of their own colours in their own places.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velkoro::tool {

struct PieceDetail {
  int frame = 0;           // 1-based, row by row from the top left
  double spread = 0;       // standard deviation of the brightness, 0 to 255
  double edges = 0;        // share of its pixels on an edge (a step of brightness or colour)
  double distinct = 0;     // look distance to the most alike other piece (0 when alone)
  int nearest = 0;         // that piece's frame number
  bool plain() const;      // nothing to match: too little spread and too few edges
  bool lookAlike() const;  // too close to another piece to tell them apart at a glance
};

// The thresholds below which a piece counts as plain.
inline constexpr double kPlainSpread = 12.0;
inline constexpr double kPlainEdges = 0.02;
// The look distance below which two pieces pass for one another (see the README: pieces at
// about this distance differ only in a shade of the sky or in where a repeated figure falls).
inline constexpr double kDistinctThreshold = 10.0;
// The share of a picture's pieces that may be look-alikes before the picture is refused.
inline constexpr double kMostLookAlikes = 0.10;

// An image as 8-bit RGBA rows, as the measures read it.
struct Rgba8 {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;  // width * height * 4
};

// Every frame of a rows x cols grid over the image (frames as wide and high as the image
// divides into whole pixels, the game's own cut), with plainness and distinctness.
std::vector<PieceDetail> measurePieces(const Rgba8& image, int rows, int cols);

// What is wrong with one picture's pieces as a player meets them: each plain piece, and the
// look-alikes when they are more than kMostLookAlikes of the pieces. `name` begins each fault.
std::vector<std::string> pieceFaults(const std::string& name,
                                     const std::vector<PieceDetail>& pieces);

// The pieces of every picture, tallied by the grid they were cut into (rows x cols).
struct GridTally {
  int pictures = 0, pieces = 0, lookAlike = 0, plain = 0;
};
using GridTable = std::map<std::pair<int, int>, GridTally>;
void tally(GridTable& table, int rows, int cols, const std::vector<PieceDetail>& pieces);
// The table as lines of text, one grid a line, with the share of look-alike pieces.
std::vector<std::string> formatGridTable(const GridTable& table);

// The PNG file decoded, or nullopt when it is not one.
std::optional<Rgba8> readPng(const std::string& path);

}  // namespace velkoro::tool
