#pragma once
// A level played by the tool under the game's own rules: the game's level state, board and word
// finding (in the new game mode), with effects that show nothing. The solver and the checker drive
// it with exact board moves; touches, sounds and drawing are not part of it. A copy is a level of
// its own (the solver tries moves on copies).
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "level/board_table.h"
#include "level/level_state.h"
#include "level/quiet_effects.h"
#include "level/word_finding.h"
#include "puzzle/record.h"

namespace velkoro::tool {

using namespace puzzle::record;

struct MoveResult {
  bool placed = false;      // false: a cell was covered, nothing changed
  std::vector<int> joined;  // ids of the blocks joined by this move (empty: none)
  int joinedInto = 0;       // id the game gave the block they became
};

class GameLevel {
 public:
  explicit GameLevel(const PuzzleRecord& puzzle);
  GameLevel(const GameLevel& other);
  GameLevel& operator=(const GameLevel& other);
  GameLevel(GameLevel&&) noexcept;
  GameLevel& operator=(GameLevel&&) noexcept;
  ~GameLevel();

  // The live blocks' ids: the record's order, a joined block last.
  const std::vector<int>& ids() const { return ids_; }
  const puzzle::Block* block(int id) const;
  const puzzle::Board& board() const;
  const level::LevelState& state() const;
  const level::WordFinding& finder() const;
  bool solved() const { return ids_.size() == 1; }
  // Whether the game handed the level to its completion.
  bool completed() const;

  // Puts the block with its top-left corner on (row, col), as a drop that found free cells, and
  // lets the game's word finding handle the move.
  MoveResult move(int id, int row, int col);

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
  std::vector<int> ids_;
};

}  // namespace velkoro::tool
