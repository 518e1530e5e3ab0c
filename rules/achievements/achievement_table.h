#pragma once
// Every achievement the game awards and every milestone ladder, with the identifiers each game
// service knows them by and the names and descriptions the desktop service shows. One table for
// the whole game: the achievements module turns keys into identifiers with it, the milestones
// walk its ladders, and the desktop service draws its screens from it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkoro::achievements {

// One achievement as the services define it. steps is the number of steps of an Android
// incremental achievement (the milestones: their threshold), 0 for a one-off.
struct AchievementDef {
  std::string key;  // the game's short key ("coupon"), or the milestone's ("lvl10")
  std::string iosId, androidId;
  std::string name, description;  // in Arabic
  int steps = 0;
};

// A ladder of milestones over one count (solved levels, solved daily puzzles).
struct MilestoneTrack {
  std::vector<int> thresholds;
  std::vector<std::string> iosIds, androidIds;
};

// The one-off achievements, in the order the service's screen lists them.
const std::vector<AchievementDef>& oneOffAchievements();
// The levels ladder (10 to 400) and the daily ladder (1 to 365).
const MilestoneTrack& levelsTrack();
const MilestoneTrack& dailyTrack();
// Every achievement of either kind: the one-offs, then the levels ladder, then the daily one.
const std::vector<AchievementDef>& allAchievements();

// The service's identifier of an achievement key: "velkoro_" and the key on iOS, the fixed
// table elsewhere (nothing for a key without an entry).
std::optional<std::string> serviceId(std::string_view key, bool ios);
// The definition behind a service identifier of either platform; null when there is none.
const AchievementDef* findById(std::string_view id);

}  // namespace velkoro::achievements
