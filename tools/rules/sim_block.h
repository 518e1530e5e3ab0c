#pragma once
// The tool's own copy of the game's block model: a grid of cells at a board cell, the answer
// words' cell positions in reading order, and the join. It follows the game's rules exactly so
// that the checker can play a record as the game would; it draws nothing.
#include <map>
#include <string>
#include <vector>

#include "tools/record.h"

namespace velkoro::tool::rules {

// A position: within a block 1-based (row, col); on the board any whole numbers.
struct Pos {
  int r = 0, c = 0;
  auto operator<=>(const Pos&) const = default;
};

struct Border {
  int left = 0, top = 0, right = 0, bottom = 0;
};

struct Placement {
  Pos pos;  // board cell
  Cell cell;
};

class SimBlock {
 public:
  // `words` is the puzzle's word list (empty for picture puzzles); it must outlive the block.
  SimBlock(int id, const BlockRecord& record, const std::vector<std::string>& words);
  SimBlock(int id, int row, int col, Grid letters, const std::vector<std::string>& words);

  int id() const { return id_; }
  int row() const { return row_; }
  int col() const { return col_; }
  int rows() const { return static_cast<int>(letters_.size()); }
  int cols() const { return letters_.empty() ? 0 : static_cast<int>(letters_[0].size()); }
  const Grid& letters() const { return letters_; }
  const std::optional<Cell>& cellAt(Pos p) const { return letters_[p.r - 1][p.c - 1]; }

  void setPlace(int row, int col) {
    row_ = row;
    col_ = col;
  }

  // Non-empty cells with their board cells: rows from the top, columns left to right.
  std::vector<Placement> getPlacements(int row, int col) const;
  std::vector<Placement> getPlacements() const { return getPlacements(row_, col_); }
  std::vector<Pos> getPositions(int row, int col) const;
  std::vector<Pos> getPositions() const { return getPositions(row_, col_); }
  int getBottom() const { return row_ + rows() - 1; }
  Border getBorder() const { return {col_, row_, col_ + cols() - 1, row_ + rows() - 1}; }
  bool hasValue(int frame) const;

  // Answer words with at least one cell here, in the order first met in reading order.
  const std::vector<std::string>& blockWords() const { return blockWords_; }
  bool holds(const std::string& word) const { return wordsPositions_.count(word) != 0; }
  // The word's cell positions in this block in reading order; empty when it has none.
  const std::vector<Pos>& getWordPositions(const std::string& word) const;
  std::string getWordLetters(const std::string& word) const;
  // The word's letters here split into runs of touching cells, in reading order.
  std::vector<std::string> getWordLetters2(const std::string& word) const;

  const std::vector<std::string>& puzzWords() const { return *words_; }

 private:
  void collectWords();

  int id_ = 0;
  int row_ = 1, col_ = 1;
  Grid letters_;
  const std::vector<std::string>* words_;
  std::vector<std::string> blockWords_;
  std::map<std::string, std::vector<Pos>> wordsPositions_;
};

// The joined block of the given blocks, every cell on the board cell it stood on; it takes the
// first block's id.
SimBlock unifyBlocks(const std::vector<const SimBlock*>& blocks);

}  // namespace velkoro::tool::rules
