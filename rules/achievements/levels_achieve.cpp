/*
 * Turns a new count of solved levels or daily puzzles into a leaderboard score and milestone
 * progress. solvedLevels() reads the last reported count from the settings, milestoneSteps() works
 * out what has advanced since, and the new count is stored at the end as the base of the next
 * report.
 */
#include "achievements/levels_achieve.h"

#include <algorithm>
#include <cstdio>

#include "app/configuration.h"
#include "app/settings.h"
#include "engine/platform/log.h"

namespace velkoro::achievements {

// Thresholds must ascend, since each milestone starts where the one below it ends. With 10, 50,
// 100, last 8 and count 60, iOS gets 60, 100, 100 percent and Android 60, 50, 2 steps, highest
// first.
std::vector<MilestoneStep> milestoneSteps(const std::vector<int>& thresholds, int last, int count,
                                          bool ios) {
  std::vector<MilestoneStep> steps;
  for (std::size_t k = thresholds.size(); k-- > 0;) {
    const int top = thresholds[k];
    const int bottom = k == 0 ? 0 : thresholds[k - 1];
    // Complete at the last report, or not reached yet: nothing to say.
    if (last >= top || bottom > count) continue;
    double value;
    if (ios) {
      value = std::min(100.0, count * 100.0 / top);
    } else if (bottom <= last) {
      // Advanced at an earlier report already: only the steps since.
      value = std::min(count - last, top - last);
    } else {
      // The last report ended below this milestone's start and added nothing to it, so the whole
      // count is due, capped at the top.
      value = std::min(count, top);
    }
    // Drops the zero a count of 0 would give.
    if (value > 0) steps.push_back({k, value});
  }
  return steps;
}

LevelsAchieve::LevelsAchieve(app::Settings& settings, const app::Configuration& config,
                             GameService& service, bool ios)
    : settings_(settings), config_(config), service_(service), ios_(ios) {}

std::optional<bool> LevelsAchieve::solvedLevels(int count, bool daily) {
  // Leaves the stored count alone, so a report made after signing in covers the levels solved
  // meanwhile.
  if (!service_.isConnected()) return std::nullopt;
  const std::string_view lastKey =
      daily ? app::settings::Ach_submitedLvlsDaily : app::settings::Ach_submitedLvls;
  const int last = static_cast<int>(settings_.getInt(lastKey));
  if (count <= last) return false;
  service_.setHighScore(config_.getString(daily ? app::conf::dailyLBId : app::conf::levelsLBId),
                        count);
  const MilestoneTrack& track = daily ? dailyTrack() : levelsTrack();
  const std::vector<std::string>& ids = ios_ ? track.iosIds : track.androidIds;
  for (const MilestoneStep& s : milestoneSteps(track.thresholds, last, count, ios_)) {
    // The index comes from the thresholds, so each id list must run parallel to them.
    service_.unlockAchievement(ids[s.index], s.value);
    platform::log::info("milestone %s: %g", ids[s.index].c_str(), s.value);
  }
  // Android steps add up on the service, so without this the next report would send the same ones
  // again.
  settings_.set(lastKey, count);
  return true;
}

}  // namespace velkoro::achievements
