/*
 * Forwards reads and writes of the player's records straight to the settings and the achievements
 * service. It keeps no copy, so a read asks the settings anew.
 */
#include "level/player_records.h"

namespace velkoro::level {

namespace settings = app::settings;

std::int64_t PlayerRecords::almostFoundPopupsShown() const {
  return settings_.getInt(settings::almostFoundPopup);
}

void PlayerRecords::setAlmostFoundPopupsShown(std::int64_t count) {
  settings_.set(settings::almostFoundPopup, count);
}

std::int64_t PlayerRecords::maxSolvedLevel() const {
  return settings_.getInt(settings::maxSolvedLevelKey);
}

void PlayerRecords::unlockAchievement(const std::string& key) {
  aches_.unlock(key);
}

}  // namespace velkoro::level
