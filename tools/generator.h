#pragma once
// Making puzzle records: a word puzzle from a clue and its words (crossword layout, cut into
// blocks, scattered), and a picture puzzle from a picture's grid. Candidates are tried with the
// whole checker, which plays them under the game's own rules; the first that passes is kept. The
// same seed always gives the same record.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/record.h"
#include "tools/layout.h"

namespace velkoro::tool {

using namespace puzzle::record;

struct WordPuzzleSpec {
  int id = 1;
  std::string clue;
  std::vector<std::string> words;
  int blocks = 4;  // how many blocks to cut the layout into
  uint64_t seed = 1;
  LayoutLimits limits;
  int scatterCols = 9;   // width of the starting arrangement, in cells (grows when needed)
  int scatterRows = 13;  // its height limit
};

std::optional<PuzzleRecord> generateWordPuzzle(const WordPuzzleSpec& spec,
                                               std::string* why = nullptr);

struct PicturePuzzleSpec {
  int id = 2001;
  std::string title;
  std::string image;  // file name in x/
  int grid = 4;       // the picture is cut into grid x grid frames
  int size = 512;     // the picture's width and height in pixels
  int blocks = 6;     // blocks of 1 to 4 frames
  uint64_t seed = 1;
};

std::optional<PuzzleRecord> generatePicturePuzzle(const PicturePuzzleSpec& spec,
                                                  std::string* why = nullptr);

// The largest size not above 512 that a grid of `grid` frames divides into whole frames.
inline int pictureSize(int grid) {
  return grid > 0 ? 512 - 512 % grid : 512;
}

}  // namespace velkoro::tool
