#pragma once
// The daily puzzle a test installs after start-up has made the services: the run's daily
// service forwards to it, and behaves as the desktop's (no puzzle) while none is installed.
#include <memory>

#include "tests/doubles/daily_doubles.h"

namespace velkoro::level::testing {

class ForwardDaily : public daily::DailyPuzzle {
 public:
  explicit ForwardDaily(const std::shared_ptr<daily::DailyPuzzle>& installed)
      : installed_(installed) {}
  std::optional<std::string> todayPuzzleId() override { return to().todayPuzzleId(); }
  std::optional<platform::Json> getPuzzleData(
      const std::string& id, std::function<void(const daily::PuzzleAnswer&)> answer) override {
    return to().getPuzzleData(id, std::move(answer));
  }
  void puzzleFlush() override { to().puzzleFlush(); }
  void puzzleOpened(const std::string& id) override { to().puzzleOpened(id); }
  bool wasOpened(const std::string& id) override { return to().wasOpened(id); }
  void puzzlePlayed(const std::string& id) override { to().puzzlePlayed(id); }
  bool isSolved(const std::string& id) override { return to().isSolved(id); }
  int numOfSolved() override { return to().numOfSolved(); }
  bool puzzleSolved(const std::string& id) override { return to().puzzleSolved(id); }
  std::optional<int> sinceFirstOpen() override { return to().sinceFirstOpen(); }
  std::optional<int> sinceLastPlay() override { return to().sinceLastPlay(); }
  std::string imageFileName() const override {
    return installed_ ? installed_->imageFileName() : none_.imageFileName();
  }

 private:
  daily::DailyPuzzle& to() { return installed_ ? *installed_ : none_; }
  const std::shared_ptr<daily::DailyPuzzle>& installed_;
  daily::NoDailyPuzzle none_;
};

}  // namespace velkoro::level::testing
