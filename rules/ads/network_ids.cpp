/*
 * Flattens the deployment's JSON into one NetworkIds for a device. load reads and parses the file,
 * and a failure in either step becomes a null Json, for which fromDeployment returns the default
 * ids. The values are laid down in layers, so the order of the calls decides which layer wins.
 */
#include "ads/network_ids.h"

#include "engine/platform/files.h"

namespace velkoro::ads {

namespace {

// Leaves the target as it was when the object is null or the key gives no text, which is what lets
// one set be laid over another.
void readText(const platform::Json* from, const char* key, std::string& into) {
  if (!from) return;
  if (auto v = platform::getString(*from, key)) into = *v;
}

void readPlatformSet(const platform::Json* set, NetworkIds& ids) {
  readText(set, "appId", ids.appId);
  readText(set, "enterance", ids.entranceUnit);
  readText(set, "P1", ids.p1Unit);
  readText(set, "banner", ids.bannerUnit);
  readText(set, "video", ids.videoUnit);
  readText(set, "maddictEnterance", ids.maddictEntranceSite);
  readText(set, "maddictP1", ids.maddictP1Site);
  readText(set, "maddictBanner", ids.maddictBannerSite);
}

}  // namespace

NetworkIds NetworkIds::fromDeployment(const platform::Json& file, bool isiOS, bool isTablet) {
  NetworkIds ids;
  if (!file.is_object()) return ids;
  const platform::Json* set = platform::getObject(file, isiOS ? "ios" : "android");
  readPlatformSet(set, ids);
  // Must follow the platform's set: a tablet object holding only appId replaces that one value and
  // keeps the other units read above.
  if (isTablet && set) readPlatformSet(platform::getObject(*set, "tablet"), ids);
  // Outside 1 to 3600 the built-in 30 seconds stay.
  if (auto refresh = platform::getInt(file, "maddictBannerRefreshSec");
      refresh && *refresh > 0 && *refresh <= 3600) {
    ids.maddictBannerRefreshSec = static_cast<int>(*refresh);
  }
  const platform::Json* wall = platform::getObject(file, "offerWall");
  readText(wall, "appId", ids.offerWallAppId);
  readText(wall, "token", ids.offerWallToken);
  return ids;
}

NetworkIds NetworkIds::load(const platform::Files& files, bool isiOS, bool isTablet) {
  // The file is small; anything past 64 KB is not ours.
  platform::FileRead read = files.readAtMost(kFile, platform::Folder::Resource, 64 * 1024);
  if (read.status != platform::ReadStatus::Ok)
    return fromDeployment(platform::Json(), isiOS, isTablet);
  return fromDeployment(platform::parse(read.data).value_or(platform::Json()), isiOS, isTablet);
}

}  // namespace velkoro::ads
