#pragma once
// Plays records with the game's own modules: the board of puzzle/board.h for the reports after a
// drop and the word finding of level/word_finding.h for what a drop finds and joins, in the new
// game mode, exactly as the level screen runs them, with effects that show nothing. The checker
// uses it to prove that a record starts with nothing formed and ends with one block; the tool's
// own copy of the rules (rules/) only searches for the drops.
#include <memory>
#include <string>
#include <vector>

#include "tools/record.h"
#include "tools/solver.h"

namespace velkoro::tool {

// What the game's rules need around them when no game runs: the player's settings (the
// almost-formed popup counts its showings there), kept in a scratch folder that is removed
// afterwards, and achievements that go nowhere.
class GameRulesHost {
 public:
  GameRulesHost();
  ~GameRulesHost();
  GameRulesHost(const GameRulesHost&) = delete;
  GameRulesHost& operator=(const GameRulesHost&) = delete;

  struct Parts;
  Parts& parts() { return *parts_; }

 private:
  std::string folder_;
  std::unique_ptr<Parts> parts_;
};

// Faults of the start under the game's rules: an answer word already formed or spelt, blocks
// that would join at the first drop, picture pieces that already fit.
std::vector<std::string> gameStartFaults(const PuzzleRecord& puzzle, GameRulesHost& host);

// Replays the drops through the game's modules: every drop must land on free cells, join the
// same blocks as the tool's copy of the rules did, and the last must leave one block and hand the
// level to the completion. Empty when it does; else where and how the game differs.
std::string replayWithGameRules(const PuzzleRecord& puzzle, const Playthrough& play,
                                GameRulesHost& host);

}  // namespace velkoro::tool
