#pragma once
// Builds the catalogue's three lists from the authoring form: every puzzle generated with a seed
// of its own (its id unless the entry gives one), its difficulty set by the pack it falls in.
#include <string>
#include <vector>

#include "puzzle/record.h"
#include "tools/authoring.h"

namespace velkoro::tool {

using namespace puzzle::record;

struct CatalogueSources {
  std::string wordPuzzles;         // text of content/word_puzzles.txt
  std::string pictureCluePuzzles;  // text of content/picture_clue_puzzles.txt
  std::string pictureScenes;       // text of res/pictures/x_scenes.txt
};

struct BuiltCatalogue {
  Catalogue catalogue;
  std::vector<std::string> errors;  // empty when every entry made a record
};

BuiltCatalogue buildCatalogue(const CatalogueSources& sources, int threads = 4);

// How many blocks a word puzzle of about `cells` cells is cut into in pack `pack`: from 3 or 4
// big blocks in the first pack to 10 to 16 small ones in the last packs.
int wordPuzzleBlocks(int pack, int cells);
// Blocks of a picture cut into grid x grid frames, 1 to 4 frames each.
int picturePuzzleBlocks(int grid);

}  // namespace velkoro::tool
