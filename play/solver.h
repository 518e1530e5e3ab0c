#pragma once
// Finding the solved arrangement of a record from its cells alone, and playing the record from
// its start to one block under the game's rules.
#include <optional>
#include <string>
#include <vector>

#include "play/game_level.h"
#include "puzzle/block.h"
#include "puzzle/record.h"

namespace velkoro::tool {

using namespace puzzle::record;

// The board cell of every block's top-left corner when the puzzle is solved (in the record's
// block order), shifted so that the solved layout's top-left cell is (1, 1).
struct Solution {
  std::vector<puzzle::Pos> places;
  int rows = 0, cols = 0;  // size of the solved layout
};

// Word puzzles: every answer word must lie in one line in reading order and spell itself, with
// no two cells on one board cell and all blocks in one piece. Picture puzzles: every frame at its
// place in the picture. nullopt, with the reason in `why`, when no such arrangement exists.
std::optional<Solution> solveLayout(const PuzzleRecord& puzzle, std::string* why = nullptr);

// The solved layout drawn as text rows (letters, or frame numbers), "." for an empty cell.
std::vector<std::string> drawSolution(const PuzzleRecord& puzzle, const Solution& solution);

struct PlannedMove {
  int block = 0;            // the id the game gives the block at that moment
  int row = 0, col = 0;     // where its top-left corner goes
  bool parking = false;     // moved out of the way, not towards its place
  std::vector<int> joined;  // what the move joined (ids), empty for none
  int joinedInto = 0;
};

struct Playthrough {
  bool solved = false;
  std::vector<PlannedMove> moves;
  std::string failure;  // why the play did not end with one block
};

// Plays from the record's start: puts the largest block where the solved layout fits inside the
// blocks' enclosing rectangle, then grows it by bringing a neighbour of the solved layout to it
// (or it to the neighbour), one drop at a time, preferring drops inside that rectangle, and moves
// a block out of the way where it covers a needed cell. Every drop
// is handled by the game's rules, so `solved` means the game itself would end with one block.
Playthrough playToSolution(const PuzzleRecord& puzzle, const Solution& solution);

}  // namespace velkoro::tool
