#pragma once
// A level played by the tool under the game's rules: the blocks built from a record, the board,
// and what each move finds and joins (the new game mode for word puzzles, picture continuity for
// picture puzzles). The checker and the solver drive it with exact board moves; touches, sounds
// and drawing are not part of it.
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tools/record.h"
#include "tools/rules/sim_block.h"
#include "tools/rules/sim_board.h"

namespace velkoro::tool::rules {

struct MoveResult {
  bool placed = false;              // false: a cell was covered, nothing changed
  std::vector<std::string> found;   // words formed by the right pieces
  std::vector<std::string> almost;  // words spelt by pieces that do not carry them together
  std::vector<int> joined;          // ids of the blocks joined by this move (empty: none)
  int joinedInto = 0;               // id of the block they became
};

class LevelSim {
 public:
  explicit LevelSim(const PuzzleRecord& puzzle);
  const std::vector<std::string>& words() const { return *words_; }

  const std::vector<SimBlock>& blocks() const { return blocks_; }
  const SimBlock* block(int id) const;
  const SimBoard& board() const { return board_; }
  bool solved() const { return blocks_.size() == 1; }
  const std::set<std::string>& remainWords() const { return remainWords_; }

  // Puts the block with its top-left corner on (row, col), as a drop that found free cells, and
  // handles the move.
  MoveResult move(int id, int row, int col);

  // The word's blocks in spelling order (ids; a block with two pieces of it stands twice).
  std::vector<int> wordBlocks(const std::string& word) const;
  int wordOrientation(const std::string& word) const;  // 1, 2, or 0 when unknown
  bool orderHas(const std::string& word, int first, int second) const {
    return wordsBlocksOrder_.count({word, first, second}) != 0;
  }
  // The blocks that neighbouring cells around the border would join now (each once), as a move
  // of a block with that border would find them.
  std::vector<int> partialJoins(const Border& border) const;

 private:
  SimBlock& mutableBlock(int id);
  void orderWordBlocks(const std::string& word);
  int computeOrientation(const std::string& word) const;
  void onWordBlockMoved(const SimBlock& moved, MoveResult& result);
  void onPictureBlockMoved(const SimBlock& moved, MoveResult& result);
  int join(const std::vector<int>& ids);

  // Shared so that a copy of the level (the solver tries moves on copies) keeps its blocks' word
  // list alive.
  std::shared_ptr<const std::vector<std::string>> words_;
  bool picture_;
  std::vector<SimBlock> blocks_;
  SimBoard board_;
  std::vector<std::pair<std::string, std::vector<int>>> words2Blocks_;
  std::vector<std::pair<std::string, int>> wordToOrientation_;
  std::set<std::tuple<std::string, int, int>> wordsBlocksOrder_;
  std::set<std::string> remainWords_;
};

// Found and almost-formed words among the remaining ones, from a spanning-text report.
void classifyCandidates(const std::vector<std::string>& candidates,
                        const std::set<std::string>& remain, std::vector<std::string>& found,
                        std::vector<std::string>& almost);

}  // namespace velkoro::tool::rules
