#pragma once
// Effects that show nothing, for playing a level where nobody watches: a tool that proves a
// puzzle solvable, a benchmark. It remembers only whether the level was handed over to the
// completion, how many moves were made and how often the almost-formed popup was asked for; the
// player it stands for has no saved hint, has solved no level and unlocks nothing. Override
// saveProgress to keep snapshots.
#include "level/word_finding.h"

namespace velkoro::level {

class QuietEffects : public LevelEffects {
 public:
  void playSound(std::string_view) override {}
  void markTile(Block&, int, int, std::int64_t, std::string_view) override {}
  void markCorrect(Block&, const std::vector<puzzle::Pos>&, bool) override {}
  void markFoundWord(Block&, const std::vector<puzzle::Pos>&) override {}
  void enlightShadow(Block&) override {}
  void drawEdge(Block&, int, int, int) override {}
  void showPopup(const PopupRequest&) override {}
  void hideBubble() override {}
  bool skipButtonVisible() override { return false; }
  void showSkipBubble(std::int64_t) override {}
  void showHintBubble(std::int64_t) override {}
  void removeHintHeader() override {}
  void saveProgress() override {}
  void fitView() override {}
  void revealClue(const std::string&) override {}
  void startCompletion(std::int64_t) override { completed = true; }
  void moveMade() override { ++moves; }
  void report(const std::string&, const std::string&, const std::string&) override {}
  void dailyPuzzlePlayed() override {}
  void scheduleWordReminder(const std::string&) override {}
  bool hintSavedFor(const platform::Json&) override { return false; }
  platform::Json savedHintWord() override { return nullptr; }
  void clearSavedHint() override {}
  std::int64_t almostFoundPopupsShown() override { return popupsShown; }
  void setAlmostFoundPopupsShown(std::int64_t count) override { popupsShown = count; }
  std::int64_t maxSolvedLevel() override { return 0; }
  void unlockAchievement(const std::string&) override {}

  bool completed = false;
  int moves = 0;
  std::int64_t popupsShown = 0;
};

}  // namespace velkoro::level
