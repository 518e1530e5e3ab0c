#pragma once
// The level and daily milestones: a new count of solved levels (or solved daily puzzles) goes to
// its leaderboard and advances the achievements it reaches into.
#include <optional>

namespace velkoro::achievements {

class Milestones {
 public:
  virtual ~Milestones() = default;
  // true when the count was reported, false when it was not above the last reported count,
  // nothing when the player is not signed in.
  virtual std::optional<bool> solvedLevels(int count, bool daily) = 0;
};

}  // namespace velkoro::achievements
