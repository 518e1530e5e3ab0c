#pragma once
// The level's blocks on a board without any touch or drawing: what the block controller does for
// word finding, for tests, tools and benchmarks that play a level by putting blocks on cells.
#include <vector>

#include "level/word_finding.h"

namespace velkoro::level {

class BoardTable : public BlockTable {
 public:
  // Places every block of the state on a board (40 by 40 nominal, the picture's columns for
  // picture puzzles). The state must outlive this.
  explicit BoardTable(LevelState& state);

  BlockPtr unifyBlocks(const std::vector<BlockPtr>& blocks) override;
  void setBlocks(const std::vector<BlockPtr>& blocks) override;
  const puzzle::Board& board() const override { return board_; }
  puzzle::Board& board() { return board_; }

  // Moves the block so that its grid's top-left corner is on (row, col), when every cell it
  // would cover there is free (cells it covers now count as free). False, leaving it where it
  // was, otherwise.
  bool place(Block& block, int row, int col);
  // A drop as the controller makes it: place(), then the board's report to the handler that
  // fits the puzzle (picture group; candidates, and the join pairs in the new game mode).
  // False when the cells were not free, and then no handler runs.
  bool drop(WordFinding& finder, Block& block, int row, int col);

 private:
  LevelState& state_;
  puzzle::Board board_;
};

}  // namespace velkoro::level
