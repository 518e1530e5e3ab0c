#pragma once
// The tool's own copy of the game's board: which block covers which board cell, and what an
// arrangement has formed (texts across block boundaries, neighbouring blocks that share a word,
// picture pieces that fit).
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/rules/sim_block.h"

namespace velkoro::tool::rules {

// Two neighbouring cells of different blocks that share a word index.
struct AdjacentPair {
  int index = 0;        // the first shared word index
  int orientation = 1;  // 1 side by side in a row, 2 one above the other
  int first = 0;        // block id of the right (or upper) cell
  int second = 0;       // block id of the left (or lower) cell
  std::string firstText, secondText;
};

class SimBoard {
 public:
  SimBoard(int rows, int cols, int actCols) : rows_(rows), cols_(cols), actCols_(actCols) {}

  void place(const SimBlock& block);
  void unplace(const SimBlock& block);
  bool checkEmpty(const std::vector<Pos>& positions) const;
  std::optional<Border> inRect() const { return inRect_; }

  struct Entry {
    Cell cell;
    int block = 0;
  };
  const Entry* at(Pos p) const;

  // Texts of three or more letters that run across block boundaries, each followed by "v" or
  // "x"; rows first (each right to left), then columns (each top down, rightmost first).
  std::vector<std::string> getWords() const;
  // Join candidates around the border of a moved block.
  std::vector<AdjacentPair> getAdjacentGroups2(const Border& border) const;
  // The blocks whose pieces fit the moved block as in the picture, the moved block included;
  // empty when fewer than two blocks are involved.
  std::vector<int> getAdjacentGroups(const Border& border, int movedBlock) const;

 private:
  void updateInRect();
  Border scanArea() const;
  std::string runText(Pos from, int dr, int dc, int block) const;

  int rows_, cols_, actCols_;
  std::map<Pos, Entry> cells_;
  std::map<int, Border> borders_;
  std::optional<Border> inRect_;
};

}  // namespace velkoro::tool::rules
