#pragma once
// What a move achieved. After every drop the block controller hands the board's report to one of
// the move handlers here, which match it against the words still to be found, join the blocks
// that belong together, keep the bookkeeping of which blocks carry which words, count idle moves,
// unlock the move achievements and, when one block is left, declare the level solved.
//
// Nothing here draws or plays: every visible consequence (sounds, tile marks, popups, bubbles,
// saving, the view's fit, the completion) and every record of the player's that a move reads or
// writes (the saved hint, the popup's count, the achievements) is asked of LevelEffects, which the
// level screen implements and which a test or a tool can replace with a recording. The joins
// themselves go through BlockTable, the controller's side of them.
//
// Letters are compared as whole characters, never as bytes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/json.h"
#include "level/level_state.h"
#include "puzzle/board.h"
#include "puzzle/drop_report.h"

namespace velkoro::level {

// What the move handlers need of the block controller.
class BlockTable {
 public:
  virtual ~BlockTable() = default;
  // One new block of all the given blocks' cells, each on the board cell it stood on, with the
  // first block's id, placed on the board in their stead. The old blocks are left for the
  // caller to destroy.
  virtual BlockPtr unifyBlocks(const std::vector<BlockPtr>& blocks) = 0;
  // The level's blocks after joins.
  virtual void setBlocks(const std::vector<BlockPtr>& blocks) = 0;
  virtual const puzzle::Board& board() const = 0;
};

// The popup that tells the player a word's letters are formed from the wrong pieces.
struct PopupRequest {
  std::string title;
  int titleSize = 0;
  std::string text;
  std::string button;
  int width = 0, height = 0;
  bool closeable = true;
  std::int64_t delayMs = 0;
};

// Everything a move causes that the player sees or that lives outside the rules. Delays are in
// ms from the call.
class LevelEffects {
 public:
  virtual ~LevelEffects() = default;

  virtual void playSound(std::string_view path) = 0;
  // Block effects; positions are cells of the block's grid.
  virtual void markTile(Block& block, int row, int col, std::int64_t delayMs,
                        std::string_view colour) = 0;
  virtual void markCorrect(Block& block, const std::vector<puzzle::Pos>& positions,
                           bool colourIt) = 0;
  virtual void markFoundWord(Block& block, const std::vector<puzzle::Pos>& positions) = 0;
  // The short shadow flash, the shadow put back afterwards.
  virtual void enlightShadow(Block& block) = 0;
  virtual void drawEdge(Block& block, int stage, int imgRows, int imgCols) = 0;

  virtual void showPopup(const PopupRequest& popup) = 0;
  virtual void hideBubble() = 0;
  // Whether the footer offers skipping the level right now.
  virtual bool skipButtonVisible() = 0;
  virtual void showSkipBubble(std::int64_t delayMs) = 0;
  // The hint bubble with its default text.
  virtual void showHintBubble(std::int64_t delayMs) = 0;
  virtual void removeHintHeader() = 0;

  // Saves the progress (the store's saveStatus).
  virtual void saveProgress() = 0;
  // Fits the view to the blocks, averaged with the current zoom, animated.
  virtual void fitView() = 0;
  // The real clue replaces a disguised one in the title, with its entrance.
  virtual void revealClue(const std::string& clue) = 0;
  virtual void startCompletion(std::int64_t delayMs) = 0;
  // The training demonstration's hook: a move happened.
  virtual void moveMade() = 0;

  // Analytics report (category, action, label).
  virtual void report(const std::string& category, const std::string& action,
                      const std::string& label) = 0;
  // The daily puzzle had a word found: recorded as played, daily reminders when wanted.
  virtual void dailyPuzzlePlayed() = 0;
  // The return reminder naming a word still to be found, when return reminders are wanted.
  virtual void scheduleWordReminder(const std::string& word) = 0;

  // The player's records (level/player_records.h keeps them in the game).
  // Whether the saved hint was bought for this puzzle.
  virtual bool hintSavedFor(const platform::Json& puzzleId) = 0;
  // The saved hint's word (for a picture puzzle, the stage of its edges); null when none.
  virtual platform::Json savedHintWord() = 0;
  virtual void clearSavedHint() = 0;
  virtual std::int64_t almostFoundPopupsShown() = 0;
  virtual void setAlmostFoundPopupsShown(std::int64_t count) = 0;
  virtual std::int64_t maxSolvedLevel() = 0;
  virtual void unlockAchievement(const std::string& key) = 0;
};

struct Classified {
  std::vector<std::string> found;
  std::vector<std::string> almost;
};

struct PartialJoins {
  // Every block of a valid pair, each once, in the order met.
  std::vector<BlockPtr> blocks;
  // Words with a valid pair that are not among the found words, each once.
  std::vector<std::string> words;
};

namespace word_finding {
inline constexpr std::string_view almostFoundText = "الكلمة موجودة ولكن عليك تشكيلها بطريقة أخرى";
inline constexpr std::string_view almostFoundButton = "حسناً";
// The almost-formed popup is shown this many times over the app's life.
inline constexpr int almostFoundPopupLimit = 3;
inline constexpr int idleMovesForBubble = 5;
}  // namespace word_finding

class WordFinding {
 public:
  // All three must outlive this.
  WordFinding(LevelState& state, BlockTable& table, LevelEffects& effects);

  // At level start, once the state's blocks are made: each word's blocks, the words still to
  // be found (a word inside one block is found from the start), and in the new game mode every
  // remaining word's block order and orientation.
  void startLevel();
  // Colours the words already found in every block (a restored level).
  void markAllFoundWords();

  // Remaining words whose text the candidates hold with "v" (found) or "x" (almost formed).
  Classified classifyCandidates(const std::vector<std::string>& candidates) const;
  // Adjacent pairs that are correct neighbours in their word's block order.
  PartialJoins findPartialJoins(const std::vector<puzzle::JoinCandidate>& pairs,
                                const std::vector<std::string>& found) const;

  // A drop as the board reported it: the picture's or the words' handler below.
  void onBlockDropped(const puzzle::DropReport& drop);
  // The controller's handler for word puzzles; pairs only in the new game mode.
  void onWordBlockMoved(Block& moved, const std::vector<std::string>& candidates,
                        const std::vector<puzzle::JoinCandidate>* pairs);
  // The controller's handler for picture puzzles.
  void onPictureBlockMoved(Block& moved, const std::vector<Block*>& group);

  // A move counts as idle when count is 0; the fifth idle move in a row brings a bubble.
  void countIdleMove(int count);
  void markFoundWords(Block& block, const std::vector<std::string>& newlyFound);
  void onFoundItem(bool isLast);
  void onWordFound(const std::vector<std::string>& found, bool isLast);

  // Puts the word's blocks in the order their pieces spell it (depth-first search); returns
  // whether an order was found (the list stays as it was otherwise).
  bool orderWordBlocks(const std::string& word);
  // 1 when the word runs along a row, 2 down a column, nothing when it cannot be told.
  std::optional<int> wordOrientation(const std::string& word) const;
  // The first word of the puzzle's list still to be found.
  std::optional<std::string> firstRemainingWord() const;

  LevelState& state() { return state_; }

 private:
  BlockPtr shared(const Block* block) const;
  // Joins the blocks, swaps the new block into every word's list (ordering those lists again
  // when asked), destroys the old blocks and hands the new list to the controller.
  BlockPtr join(const std::vector<BlockPtr>& blocks, bool reorder);
  void countFoundMove(std::size_t found);
  void markAlmostFormed(const std::string& word);
  std::optional<std::int64_t> savedPictureEdges() const;
  bool hintSavedForPuzzle() const;

  LevelState& state_;
  BlockTable& table_;
  LevelEffects& effects_;
};

}  // namespace velkoro::level
