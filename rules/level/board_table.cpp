/*
 * Plays a level's blocks on a puzzle board without a screen. The state's block list and board_
 * describe the same blocks but are kept separately: place() and unifyBlocks() change the board,
 * setBlocks() only the list. A drop places the block first and reports to word finding after.
 */
#include "level/board_table.h"

#include <algorithm>

namespace velkoro::level {

BoardTable::BoardTable(LevelState& state)
    : state_(state), board_(40, 40, state.isPicture ? state.imgCols : 0) {
  for (const BlockPtr& b : state_.blocks) board_.place(*b);
}

BlockPtr BoardTable::unifyBlocks(const std::vector<BlockPtr>& blocks) {
  BlockPtr joined = puzzle::unifyBlocks(blocks);
  if (!joined) return nullptr;
  for (const BlockPtr& b : blocks) {
    if (b && !b->destroyed) {
      // The joined block keeps its own id if it has one, else takes the first non-zero id among
      // the live parts: 0, 4 and 7 give 4.
      joined->id = joined->id ? joined->id : b->id;
      // The parts leave the board before the joined block goes on, so the cells they covered are
      // free for it.
      board_.unplace(*b);
    }
  }
  board_.place(*joined);
  return joined;
}

void BoardTable::setBlocks(const std::vector<BlockPtr>& blocks) {
  if (&blocks != &state_.blocks) state_.blocks = blocks;
}

bool BoardTable::place(Block& block, int row, int col) {
  // Lifted first, or a shift by one cell would collide with the block's own cells; a refused move
  // puts it back.
  board_.unplace(block);
  if (!board_.checkEmpty(block.getPositions(row, col))) {
    board_.place(block);
    return false;
  }
  block.setPlace(row, col, false);
  board_.place(block);
  return true;
}

bool BoardTable::drop(WordFinding& finder, Block& block, int row, int col) {
  if (!place(block, row, col)) return false;
  // The handler may replace the list through setBlocks(), so the sort waits until it has returned.
  // Blocks with equal bottoms keep their order.
  finder.onBlockDropped(puzzle::reportDrop(board_, block, state_.isPicture, state_.newGameMode));
  // Lower blocks are drawn over higher ones; the controller keeps the list in that order.
  std::stable_sort(
      state_.blocks.begin(), state_.blocks.end(),
      [](const BlockPtr& a, const BlockPtr& b) { return a->getBottom() < b->getBottom(); });
  return true;
}

}  // namespace velkoro::level
