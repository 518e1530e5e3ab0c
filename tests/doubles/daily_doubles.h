#pragma once
// Stand-ins for the daily puzzle and its tag, for tests that watch a screen without them: no
// day's puzzle is ever there, and the tag's calls are logged so that a test can see them.
#include <string>

#include "daily/daily_puzzle.h"
#include "daily/daily_tag.h"
#include "tests/doubles/call_log.h"

namespace velkoro::daily {

class NoDailyPuzzle : public DailyPuzzle {
 public:
  std::optional<std::string> todayPuzzleId() override { return std::nullopt; }
  std::optional<platform::Json> getPuzzleData(
      const std::string&, std::function<void(const PuzzleAnswer&)> answer) override;
  void puzzleFlush() override {}
  void puzzleOpened(const std::string&) override {}
  bool wasOpened(const std::string&) override { return false; }
  void puzzlePlayed(const std::string&) override {}
  bool isSolved(const std::string&) override { return false; }
  int numOfSolved() override { return 0; }
  bool puzzleSolved(const std::string&) override { return false; }
  std::optional<int> sinceFirstOpen() override { return 10; }
  std::optional<int> sinceLastPlay() override { return 10; }
  std::string imageFileName() const override { return "dp_im"; }
};

class SilentDailyTag : public DailyTag {
 public:
  void update(bool automatic, std::optional<std::int64_t>) override {
    log.add(automatic ? "update auto" : "update");
  }
  void hide(std::int64_t delayMs) override { log.add("hide " + std::to_string(delayMs)); }
  void remove() override { log.add("remove"); }
  bool isNew() const override { return false; }
  app::CallLog log;
};

}  // namespace velkoro::daily
