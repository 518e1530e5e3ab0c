#pragma once
// Levels from the catalogue's three lists, in the order the game builds them: packs of 12 with
// picture puzzles at positions 4 and 12 and a picture-clue puzzle at 8 (two pictures a pack), or
// a picture at 12 and a picture clue at 6 (one picture a pack).
#include <vector>

#include "puzzle/record.h"

namespace velkoro::tool {

using namespace puzzle::record;

enum class ListKind { Words, ImageClues, Images };

struct LevelRef {
  ListKind list = ListKind::Words;
  int index = 0;  // 0-based in its list
};

struct InterleaveOptions {
  double imagesInPack = 2;  // the configuration's built-in value
  // A new player (or any iOS player) gets the 3rd and 4th word puzzles swapped.
  bool swapThirdAndFourth = true;
};

std::vector<LevelRef> interleave(const Catalogue& cat, const InterleaveOptions& options = {});

const PuzzleRecord& recordOf(const Catalogue& cat, const LevelRef& ref);

}  // namespace velkoro::tool
