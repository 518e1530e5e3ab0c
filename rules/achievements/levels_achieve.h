#pragma once
// The level and daily milestones: a new count of solved levels (or of solved daily puzzles) is
// submitted to its leaderboard and advances every milestone of its ladder that it has reached
// into since the last count reported, which the settings remember.
#include <cstddef>
#include <vector>

#include "achievements/achievement_table.h"
#include "achievements/game_service.h"
#include "achievements/milestones.h"

namespace velkoro::app {
class Settings;
class Configuration;
}  // namespace velkoro::app

namespace velkoro::achievements {

// One milestone to advance: its place on the ladder and its progress value (a percentage on
// iOS, a number of steps to add on Android).
struct MilestoneStep {
  std::size_t index;
  double value;
  bool operator==(const MilestoneStep&) const = default;
};

// The milestones a report of `count` advances after the last report `last`, from the highest
// threshold down.
std::vector<MilestoneStep> milestoneSteps(const std::vector<int>& thresholds, int last, int count,
                                          bool ios);

class LevelsAchieve : public Milestones {
 public:
  LevelsAchieve(app::Settings& settings, const app::Configuration& config, GameService& service,
                bool ios);
  std::optional<bool> solvedLevels(int count, bool daily) override;

 private:
  app::Settings& settings_;
  const app::Configuration& config_;
  GameService& service_;
  bool ios_;
};

}  // namespace velkoro::achievements
