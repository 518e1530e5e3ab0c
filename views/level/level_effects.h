#pragma once
// What the level screen shows of a move: the sounds, the tile marks, the popups and bubbles, the
// saving and the view's fit that word finding asks for, the player's records it reads and writes,
// and the block controller's side of a join.
#include <memory>
#include <string>
#include <vector>

#include "level/player_records.h"
#include "level/word_finding.h"
#include "puzzle/controller.h"

namespace velkoro::level {

class SceneLevel;

class ScreenEffects : public LevelEffects {
 public:
  static constexpr int64_t kClueEntranceMs = 1500;

  explicit ScreenEffects(SceneLevel& scene) : scene_(scene) {}

  void playSound(std::string_view path) override;
  void markTile(Block& block, int row, int col, std::int64_t delayMs,
                std::string_view colour) override;
  void markCorrect(Block& block, const std::vector<puzzle::Pos>& positions, bool colourIt) override;
  void markFoundWord(Block& block, const std::vector<puzzle::Pos>& positions) override;
  void enlightShadow(Block& block) override;
  void drawEdge(Block& block, int stage, int imgRows, int imgCols) override;

  void showPopup(const PopupRequest& popup) override;
  void hideBubble() override;
  bool skipButtonVisible() override;
  void showSkipBubble(std::int64_t delayMs) override;
  void showHintBubble(std::int64_t delayMs) override;
  void removeHintHeader() override;

  void saveProgress() override;
  void fitView() override;
  void revealClue(const std::string& clue) override;
  void startCompletion(std::int64_t delayMs) override;
  void moveMade() override;

  void report(const std::string& category, const std::string& action,
              const std::string& label) override;
  void dailyPuzzlePlayed() override;
  void scheduleWordReminder(const std::string& word) override;

  bool hintSavedFor(const platform::Json& puzzleId) override;
  platform::Json savedHintWord() override;
  void clearSavedHint() override;
  std::int64_t almostFoundPopupsShown() override;
  void setAlmostFoundPopupsShown(std::int64_t count) override;
  std::int64_t maxSolvedLevel() override;
  void unlockAchievement(const std::string& key) override;

 private:
  PlayerRecords records() const;

  SceneLevel& scene_;
};

// The joins word finding asks for, carried out by the level's block controller (which is made
// after word finding has sorted the level's words, hence the late lookup).
class ControllerTable : public BlockTable {
 public:
  explicit ControllerTable(const std::unique_ptr<puzzle::Controller>& controller)
      : controller_(controller) {}
  BlockPtr unifyBlocks(const std::vector<BlockPtr>& blocks) override;
  void setBlocks(const std::vector<BlockPtr>& blocks) override;
  const puzzle::Board& board() const override;

 private:
  const std::unique_ptr<puzzle::Controller>& controller_;
  puzzle::Board empty_;
};

}  // namespace velkoro::level
