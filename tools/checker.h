#pragma once
// Checks that a record, or the whole catalogue, can ship: well formed, correctly spelt, a start
// that forms nothing yet, and solvable down to one block under the game's rules.
#include <string>
#include <vector>

#include "puzzle/record.h"

namespace velkoro::tool {

using namespace puzzle::record;

struct CheckOptions {
  // A daily puzzle file: any id, and its pictures may be web addresses.
  bool daily = false;
  // When not empty, the resource folder: the pictures that records name must be in it (x/ and
  // y/), with the sizes the records give.
  std::string resDir;
};

// True for an http or https address (a daily file's picture may be one).
bool isWebAddress(const std::string& s);

// Every fault of one record, each a line of text; empty when it is fine.
std::vector<std::string> checkRecord(const PuzzleRecord& puzzle, const CheckOptions& options);

struct CatalogueSummary {
  int words = 0, imageClues = 0, images = 0;
  int levels = 0;
  int packs = 0;            // packs of the built level list (the last may be partly filled)
  int fullPacks = 0;        // packs with all 12 levels
  int twoPicturePacks = 0;  // full packs that follow the two-picture pattern exactly
};

// Every record's faults plus the catalogue's own (ids, the lists' kinds, the first puzzle,
// enough puzzles for the positions that the game's built-in hidden clues and timers name).
std::vector<std::string> checkCatalogue(const Catalogue& cat, const CheckOptions& options,
                                        CatalogueSummary* summary = nullptr);

// Width and height of a PNG file, or {0, 0} when it is not one.
std::pair<int, int> pngSize(const std::string& path);

}  // namespace velkoro::tool
