#pragma once
// The identifiers the ad networks and the offer wall issue to the game: the application id, the
// fullscreen units of the "enterance" and "P1" placements, the in-game banner unit, the
// rewarded-video unit, the maddict network's site ids for the same three slots and its banner
// refresh time, and the offer wall's account. They are deployment values: they ship in the
// resource file deployment/ad_networks.json (one set per platform, with the tablet's own values
// where a tablet has them), not in the code. A value missing from the file, or not a text, is
// empty here.
#include <string>

#include "engine/platform/json.h"

namespace velkoro::platform {
class Files;
}

namespace velkoro::ads {

struct NetworkIds {
  std::string appId;
  std::string entranceUnit, p1Unit, bannerUnit, videoUnit;
  std::string maddictEntranceSite, maddictP1Site, maddictBannerSite;
  int maddictBannerRefreshSec = 30;
  std::string offerWallAppId, offerWallToken;

  static constexpr const char* kFile = "deployment/ad_networks.json";

  // The values for one device out of the file's contents: the platform's set (iOS, or Android
  // for every other device), with its "tablet" values over it on an iPad or an Android tablet.
  static NetworkIds fromDeployment(const platform::Json& file, bool isiOS, bool isTablet);
  // The same, read from the resource folder; a missing or broken file gives empty values.
  static NetworkIds load(const platform::Files& files, bool isiOS, bool isTablet);
};

}  // namespace velkoro::ads
