#pragma once
// What the level screen reads from its entry parameters and from the device before it builds
// anything: which level (or which day's puzzle), the background, where the progress is saved,
// the label shown for the level, and whether an ad banner takes room at the bottom.
#include <cstdint>
#include <string>

#include "app/configuration.h"
#include "app/device.h"
#include "engine/platform/json.h"

namespace velkoro::level {

struct LevelParams {
  int levelIndex = 1;   // the level number (regular levels)
  std::string dailyId;  // the day "YYYY-MM-DD" (the daily puzzle)
  bool isDaily = false;
  std::string bgColor = "yellow.png";
  std::string progressKey;
  std::string levelLabel;
};

// From {levelIndex, bgColor, isDaily} (and `level`, the command line's name for levelIndex).
// Without a level number the level after the highest solved one is played. Values of the wrong
// type count as absent. Numbers from outside can be anything, so the highest solved level is
// taken within 0..catalogueSize and the level within 0..catalogueSize + 1: 0 stands for no such
// level (the screen goes back to the menu), catalogueSize + 1 for the end of the game (the
// screen congratulates the player on every level).
LevelParams readLevelParams(const platform::Json& params, std::int64_t maxSolvedLevel,
                            std::int64_t catalogueSize);
// The label of a day: its day of month, "/", its month number ("2024-03-05" -> "5/3"); the id
// itself when it is not a date.
std::string dailyLabel(const std::string& dailyId);

// Whether the screen shows ads: never in the simulator nor on a short screen (the small iPhone 4
// screen when noBannerInShort is set; an Android screen lower than bannerLimitH inches).
bool showsAds(const app::Device& device, const app::Configuration& config);
// The room the banner takes at the bottom, in content units: none without ads; on iOS 122 on an
// iPad, 100 on the iPhone 4 screen, 105 elsewhere; on Android the banner's pixel height in
// content units.
double bannerRoom(bool toShowAd, const app::Device& device, double bannerPixels,
                  double contentHeight);

}  // namespace velkoro::level
