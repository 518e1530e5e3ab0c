#pragma once
// The player's records that a move reads and writes (the saved hint is the hint store's): how
// often the almost-formed popup has been shown, the highest level solved, and the achievements a
// move unlocks. The game keeps them in the settings and the achievements service;
// word finding reaches them only through LevelEffects, so a tool can play a level without either.
#include <cstdint>
#include <string>

#include "achievements/achievements.h"
#include "app/settings.h"
#include "engine/platform/json.h"

namespace velkoro::level {

class PlayerRecords {
 public:
  // Both must outlive this.
  PlayerRecords(app::Settings& settings, achievements::Achievements& aches)
      : settings_(settings), aches_(aches) {}

  std::int64_t almostFoundPopupsShown() const;
  void setAlmostFoundPopupsShown(std::int64_t count);
  std::int64_t maxSolvedLevel() const;
  void unlockAchievement(const std::string& key);

 private:
  app::Settings& settings_;
  achievements::Achievements& aches_;
};

}  // namespace velkoro::level
