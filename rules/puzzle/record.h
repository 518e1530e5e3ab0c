#pragma once
// The puzzle and block records of the catalogue typed field by field, as data/puzzles.json (and a
// daily puzzle file) holds them, with readers that report every fault instead of throwing. The
// authoring tool makes, checks and writes records in this form; a record's cells are the game's
// own Cell values.
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/json.h"
#include "puzzle/block.h"

namespace velkoro::puzzle::record {

using Json = platform::Json;
using puzzle::Cell;

// A block's cells as the record lists them, [row][col], 0-based here (the record's rows and
// columns count from 1); an absent cell is empty.
using Grid = std::vector<std::vector<std::optional<Cell>>>;

struct BlockRecord {
  int row = 1, col = 1;  // board cell of the top-left corner at the start
  int rows = 0, cols = 0;
  Grid letters;  // rows x cols

  const std::optional<Cell>& at(int r, int c) const { return letters[r][c]; }
  int cellCount() const;
};

struct PuzzleRecord {
  int id = 0;
  std::string clue;
  std::vector<std::string> words;
  std::vector<BlockRecord> blocks;
  // Picture puzzles only (imgRes not empty).
  std::string imgRes;
  int imgW = 0, imgH = 0, imgRows = 0, imgCols = 0;

  bool isPicture() const { return !imgRes.empty(); }
  bool isPictureClue() const;
};

// The three source lists of the catalogue file.
struct Catalogue {
  std::vector<PuzzleRecord> words, imageClues, images;
};

// Empty grid of the given size.
Grid emptyGrid(int rows, int cols);

// Readers: nullopt when the value cannot be a record at all; `faults` collects every problem
// found on the way (a record with faults may still be returned, partly filled, so the checker can
// report more than the first one).
std::optional<PuzzleRecord> readPuzzle(const Json& value, std::vector<std::string>& faults);
std::optional<Catalogue> readCatalogue(const Json& value, std::vector<std::string>& faults);

Json toJson(const BlockRecord& block, bool picture);
Json toJson(const PuzzleRecord& puzzle);
Json toJson(const Catalogue& catalogue);

// The catalogue file as the repository keeps it: valid JSON with one record a line, so that a
// change to one puzzle is a change to one line.
std::string catalogueText(const Catalogue& catalogue);

}  // namespace velkoro::puzzle::record
