#pragma once
// Crossword layouts of a puzzle's answer words in the game's reading direction: along a row from
// right to left, down a column from top to bottom; words cross where they share a letter.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/block.h"
#include "tools/rng.h"

namespace velkoro::tool {

struct LayoutCell {
  std::string letter;
  std::vector<int> words;  // 1-based indices in the puzzle's word list
};

struct Layout {
  std::map<puzzle::Pos, LayoutCell> cells;
  int crossings = 0;
  puzzle::Border bounds() const;
  int width() const { return bounds().right - bounds().left + 1; }
  int height() const { return bounds().bottom - bounds().top + 1; }
};

struct LayoutLimits {
  int maxCols = 10;
  int maxRows = 12;
  int attempts = 120;  // layouts collected (the search stops after 400 times as many steps)
  // Lets a new letter stand beside a letter of another word (parallel words touching). Tried
  // only when no layout keeps every word apart.
  bool allowTouching = false;
};

// All words placed, each crossing at least one other, with no two words side by side and no
// letters touching except where words cross (unless allowTouching). nullopt when the words do
// not fit together (too few shared letters, or beyond the limits).
std::optional<Layout> makeLayout(const std::vector<std::string>& words, Rng& rng,
                                 const LayoutLimits& limits = {});

}  // namespace velkoro::tool
