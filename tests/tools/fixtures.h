#pragma once
// Small hand-made records for the tool's tests, written the way a person writes a daily puzzle:
// the solved layout cell by cell, cut into blocks by hand, scattered by hand.
#include <string>
#include <vector>

#include "puzzle/record.h"

namespace velkoro::tool::testing {

using namespace puzzle::record;

// A letter cell.
inline Cell L(const char* letter, std::vector<int> words) {
  return Cell{.letter = letter, .words = std::move(words)};
}

inline BlockRecord block(int row, int col, std::vector<std::vector<std::optional<Cell>>> grid) {
  BlockRecord b{.row = row,
                .col = col,
                .rows = static_cast<int>(grid.size()),
                .cols = static_cast<int>(grid[0].size())};
  b.letters = std::move(grid);
  return b;
}

// Solved, the puzzle reads (board columns from left to right):
//     ز و م .        موز along row 1 (right to left), word 1
//     . . ش .        مشمش down column 3, word 2
//     ن ا م ر        رمان along row 3, word 3
//     . . ش .
// cut into A = زو, B = م/ش (column 3, rows 1-2), C = مر/ش, D = نا, scattered apart.
inline PuzzleRecord fruitPuzzle() {
  PuzzleRecord p{.id = 7, .clue = "فواكه", .words = {"موز", "مشمش", "رمان"}};
  p.blocks.push_back(block(1, 1, {{L("ز", {1}), L("و", {1})}}));
  p.blocks.push_back(block(1, 5, {{L("م", {1, 2})}, {L("ش", {2})}}));
  p.blocks.push_back(block(5, 1, {{L("م", {2, 3}), L("ر", {3})}, {L("ش", {2}), std::nullopt}}));
  p.blocks.push_back(block(5, 5, {{L("ن", {3}), L("ا", {3})}}));
  return p;
}

// A 3 x 3 picture cut into four blocks (frames 1 2 / 4, 3 / 6, 5 / 8 9, and 7), laid out so
// that no two blocks touch.

inline PuzzleRecord picturePuzzle() {
  PuzzleRecord p{.id = 2001,
                 .clue = "قطة",
                 .imgRes = "x01.png",
                 .imgW = 510,
                 .imgH = 510,
                 .imgRows = 3,
                 .imgCols = 3};
  auto F = [](int f) { return std::optional<Cell>(Cell{.frame = f}); };
  p.blocks.push_back(block(1, 1, {{F(1), F(2)}, {F(4), std::nullopt}}));
  p.blocks.push_back(block(1, 5, {{F(3)}, {F(6)}}));
  p.blocks.push_back(block(5, 1, {{F(5), std::nullopt}, {F(8), F(9)}}));
  p.blocks.push_back(block(5, 5, {{F(7)}}));
  return p;
}

}  // namespace velkoro::tool::testing
