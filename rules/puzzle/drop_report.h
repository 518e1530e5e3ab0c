#pragma once
// What a drop formed, as the board reports it once the block has been put down: the one reading
// of a drop that the touch controller, the touch-free board of tests and tools, and the level's
// word finding all share.
#include <optional>
#include <string>
#include <vector>

#include "puzzle/block.h"
#include "puzzle/board.h"

namespace velkoro::puzzle {

struct DropReport {
  Block* block = nullptr;
  // A picture puzzle's drop: `group` is filled, `words` and `candidates` are not.
  bool picture = false;
  // Word puzzles: the spanning texts, each followed by "v" or "x".
  std::vector<std::string> words;
  // Word puzzles in the new game mode: the join candidates around the block's border.
  std::optional<std::vector<JoinCandidate>> candidates;
  // Picture puzzles: the blocks that now fit together in the picture (the moved one included),
  // or nothing.
  std::vector<Block*> group;
};

// The board's report on `block`, which has just been put down on it.
DropReport reportDrop(const Board& board, Block& block, bool picture, bool newGameMode);

}  // namespace velkoro::puzzle
