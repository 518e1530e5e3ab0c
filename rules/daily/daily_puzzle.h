#pragma once
// The day's puzzle: downloaded once a day, cached in its store, and the record of which days the
// player opened, played and solved. The level screen, the completion, the daily tag, the
// reminders and the milestones all read it through this one interface.
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/json.h"

namespace velkoro::daily {

// What getPuzzleData delivers: the day's record, or a text for the player.
struct PuzzleAnswer {
  std::optional<platform::Json> record;
  std::string errorMessage;
};

class DailyPuzzle {
 public:
  virtual ~DailyPuzzle() = default;
  // Today's identifier ("%Y-%m-%d") when the clock is synchronised.
  virtual std::optional<std::string> todayPuzzleId() = 0;
  // The record when it is cached (and answer is called at once); otherwise nothing, and answer
  // follows the download. The level screen relies on the returned record alone.
  virtual std::optional<platform::Json> getPuzzleData(
      const std::string& id, std::function<void(const PuzzleAnswer&)> answer = {}) = 0;
  // Forgets the stored puzzle (its picture could not be shown, or it is stale).
  virtual void puzzleFlush() = 0;
  virtual void puzzleOpened(const std::string& id) = 0;
  virtual bool wasOpened(const std::string& id) = 0;
  // A word of the day's puzzle was found.
  virtual void puzzlePlayed(const std::string& id) = 0;
  virtual bool isSolved(const std::string& id) = 0;
  virtual int numOfSolved() = 0;
  // Records a solve; true when the day was newly recorded.
  virtual bool puzzleSolved(const std::string& id) = 0;
  // Whole days since the first opening, or since the last play: 10 when never set, nothing when
  // the clock has no time yet.
  virtual std::optional<int> sinceFirstOpen() = 0;
  virtual std::optional<int> sinceLastPlay() = 0;
  // The day's picture in the documents folder.
  virtual std::string imageFileName() const = 0;
};

}  // namespace velkoro::daily
