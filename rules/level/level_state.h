#pragma once
// What a level in play consists of, apart from its drawing: the puzzle's identity and words, the
// live blocks, which blocks carry which words and in what order, and the counters of the moves.
// The level screen owns one; word finding reads and changes it; the progress store saves its
// blocks. A tool can build one from a puzzle record alone and play it without a screen.
#include <compare>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/platform/json.h"
#include "puzzle/block.h"

namespace velkoro::level {

using puzzle::Block;
using puzzle::BlockPtr;

// Two blocks that follow each other in a word's block order (by block id).
struct WordPair {
  std::string word;
  int first = 0;
  int second = 0;
  // Written out: the web build's C++ library cannot derive an ordering of std::string members.
  friend bool operator==(const WordPair& a, const WordPair& b) {
    return a.word == b.word && a.first == b.first && a.second == b.second;
  }
  friend bool operator<(const WordPair& a, const WordPair& b) {
    return std::tie(a.word, a.first, a.second) < std::tie(b.word, b.first, b.second);
  }
};

struct LevelState {
  // Which puzzle: the level number (0 for the daily puzzle) and the record's id.
  int levelIndex = 0;
  bool isDaily = false;
  platform::Json puzzleId;
  // What the saved hint names this puzzle by: the record's id for a level, a text naming the day
  // for a daily puzzle, whose id may be any number and so may equal a level's.
  platform::Json hintKey;
  // Where the progress is saved: "daily" or the level number as text.
  std::string progressKey;
  // The clue shown as the title, and the real clue while a disguised one is shown.
  std::string clue;
  std::optional<std::string> orgClue;

  // How the game plays: the "new" game mode joins correct neighbours before their word is
  // complete; found words are coloured when colorFoundWords is on.
  bool newGameMode = true;
  bool colorFoundWords = true;
  // The completion starts a little after the last join on Android.
  bool isAndroid = false;

  // Picture puzzles: the picture's grid.
  bool isPicture = false;
  int imgRows = 0, imgCols = 0;

  // The puzzle's answer words in catalogue order (word index i is levelWords[i - 1]).
  std::shared_ptr<const std::vector<std::string>> levelWords =
      std::make_shared<const std::vector<std::string>>();
  // The live blocks, in the order the controller keeps them.
  std::vector<BlockPtr> blocks;
  // Each word's blocks; once ordered, in the order their pieces spell the word (a block with
  // two separate pieces of the word stands in it twice).
  std::map<std::string, std::vector<BlockPtr>> words2Blocks;
  // New game mode: 1 when the word runs along a row, 2 down a column; absent when unknown.
  std::map<std::string, int> wordToOrientation;
  // New game mode: the consecutive block pairs of every word's order.
  std::set<WordPair> wordsBlocksOrder;

  // Words not found yet.
  std::set<std::string> remainWords;
  // Consecutive moves that found a word, and consecutive moves that found none (for pictures:
  // joined nothing).
  int foundConseq = 0;
  int dummyMoves = 0;

  const std::vector<std::string>& words() const { return *levelWords; }
};

// The saved hint's name for the daily puzzle of a day ("daily:2024-03-05"): a text, so that it
// never equals a level's id, which is a number.
platform::Json dailyHintKey(const std::string& dailyId);

// Fills the identity, the words and the blocks of a state from a puzzle record ({id, clue,
// words, blocks, imgRes, imgRows, imgCols, orgClue}): blocks numbered 1, 2, 3 ... in the
// record's order, each made with the factory (none: no drawing). Values of a wrong type count
// as absent. The counters and the word bookkeeping are left for WordFinding::startLevel.
void loadPuzzle(LevelState& state, const platform::Json& record,
                const puzzle::BlockViewFactory& factory = {});

// A state of its own blocks (copies without drawing), every word's block list naming the copies:
// what a tool tries a move on while the original stays as it was.
LevelState copyState(const LevelState& state);

}  // namespace velkoro::level
