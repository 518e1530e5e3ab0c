// The deployment file of the networks' identifiers, and the desktop networks' settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ads/desktop_behaviour.h"
#include "ads/network_ids.h"
#include "engine/platform/files.h"

namespace velkoro::ads {
namespace {

using platform::Json;

// Text that does not parse, as when the file cannot be opened, becomes a null Json, which the
// caller's is_object assertion reports before any identifier is read.
Json shippedFile() {
  std::ifstream in(std::string(VELKORO_SOURCE_DIR) + "/res/deployment/ad_networks.json");
  std::stringstream text;
  text << in.rdbuf();
  return platform::parse(text.str()).value_or(Json());
}

// All four pairings of platform and size are read from one file, so a value left out for a single
// device class fails with that pairing in its message.
TEST(NetworkIds, TheShippedFileHasEveryIdentifierOfEachDeviceClass) {
  const Json file = shippedFile();
  ASSERT_TRUE(file.is_object());
  for (bool ios : {false, true}) {
    for (bool tablet : {false, true}) {
      const NetworkIds ids = NetworkIds::fromDeployment(file, ios, tablet);
      // Pointers to the members let one loop check them all without copying; they stay valid
      // because ids lives until the end of this pass.
      for (const std::string* v :
           {&ids.appId, &ids.entranceUnit, &ids.p1Unit, &ids.bannerUnit, &ids.videoUnit,
            &ids.maddictEntranceSite, &ids.maddictP1Site, &ids.maddictBannerSite}) {
        EXPECT_FALSE(v->empty()) << "ios " << ios << " tablet " << tablet;
      }
      EXPECT_EQ(ids.maddictBannerRefreshSec, 30);
      // The offer wall's account, as the game has always sent it.
      EXPECT_EQ(ids.offerWallAppId, "velkoro-and");
      EXPECT_EQ(ids.offerWallToken, "velkoro-offers");
    }
  }
  // Both are Android. The tablet's own values are laid over the phone's, so a site it overrides
  // differs, while a unit it leaves out, such as the banner's, falls back to the phone's.
  const NetworkIds phone = NetworkIds::fromDeployment(file, false, false);
  const NetworkIds tablet = NetworkIds::fromDeployment(file, false, true);
  EXPECT_NE(phone.maddictBannerSite, tablet.maddictBannerSite) << "a tablet has its own sites";
  EXPECT_EQ(phone.bannerUnit, tablet.bannerUnit) << "and the phone's values elsewhere";
  EXPECT_NE(NetworkIds::fromDeployment(file, true, false).p1Unit,
            NetworkIds::fromDeployment(file, true, true).p1Unit)
      << "an iPad has its own units";
}

// The banner's refresh is taken from 1 to 3600 seconds; outside that the built-in 30 stays.
TEST(NetworkIds, TheBannerRefreshIsTakenWithinAnHour) {
  // Both ends of the range are taken (1 and 3600) and their outer neighbours, 0 and 3601, are
  // refused, so a changed comparison shows at the edge.
  for (auto [given, taken] : {std::pair{1, 1}, std::pair{3600, 3600}, std::pair{0, 30},
                              std::pair{-5, 30}, std::pair{3601, 30}, std::pair{45, 45}}) {
    SCOPED_TRACE(given);
    const NetworkIds ids =
        NetworkIds::fromDeployment(Json{{"maddictBannerRefreshSec", given}}, false, false);
    EXPECT_EQ(ids.maddictBannerRefreshSec, taken);
  }
}

TEST(NetworkIds, ValuesOfTheWrongTypeOrAMissingFileLeaveThemEmpty) {
  // Each entry is wrong in its own way: a number for a text, a text for the tablet's object, a
  // text for the seconds, a list for the offer wall. Only P1 has the right type, and it must still
  // be read beside the others.
  const Json odd = {{"android", {{"banner", 5}, {"P1", "p1"}, {"tablet", "big"}}},
                    {"maddictBannerRefreshSec", "soon"},
                    {"offerWall", Json::array({"a", "b"})}};
  // Asked as a tablet, so that the misfit "tablet" entry is really looked at.
  const NetworkIds ids = NetworkIds::fromDeployment(odd, false, true);
  EXPECT_EQ(ids.bannerUnit, "");
  EXPECT_EQ(ids.p1Unit, "p1");
  EXPECT_EQ(ids.maddictBannerRefreshSec, 30);
  EXPECT_EQ(ids.offerWallToken, "");
  EXPECT_EQ(NetworkIds::fromDeployment(Json::array({1}), true, false).videoUnit, "");

  // The three folders are ones this test puts nothing in, so load has no file to read and must
  // return empty identifiers rather than fail.
  const std::string dir = ::testing::TempDir() + "velkoro-ads-ids";
  platform::Files files(dir + "/res", dir + "/docs", dir + "/tmp");
  EXPECT_EQ(NetworkIds::load(files, false, false).appId, "") << "no file";
}

TEST(NetworkBehaviour, SettingsReadFillOrFailWithTheirTime) {
  struct Case {
    const char* text;
    std::optional<std::pair<bool, std::int64_t>> want;
  };
  // A bare word takes the default time. After a colon the whole rest must be a number from 0 to
  // 60000, so "12ms" is refused although it begins with digits, and the word itself is
  // case-sensitive.
  const std::vector<Case> cases = {
      {"fill", std::pair{true, NetworkBehaviour::kDefaultMs}},
      {"fail", std::pair{false, NetworkBehaviour::kDefaultMs}},
      {"fail:0", std::pair{false, 0}},
      {"fill:2500", std::pair{true, 2500}},
      {"fill:60000", std::pair{true, 60000}},
      {"fill:60001", std::nullopt},
      {"fill:-1", std::nullopt},
      {"fill:", std::nullopt},
      {"fill:12ms", std::nullopt},
      {"Fill", std::nullopt},
      {"", std::nullopt},
      {"yes", std::nullopt},
  };
  for (const Case& c : cases) {
    auto b = NetworkBehaviour::parse(c.text);
    // Once this holds, both optionals are filled or both are empty, so the lines after the
    // continue can read them.
    ASSERT_EQ(b.has_value(), c.want.has_value()) << c.text;
    if (!b) continue;
    EXPECT_EQ(b->fills, c.want->first) << c.text;
    EXPECT_EQ(b->afterMs, c.want->second) << c.text;
  }
}

// The environment belongs to the whole process. The checks here are EXPECTs, which go on after a
// failure, so the unsetenv calls at the end are reached and later tests start without these
// settings.
TEST(NetworkBehaviour, EachNetworkHasItsOwnVariable) {
  EXPECT_EQ(NetworkBehaviour::variableFor("admobVideo"), "VELKORO_AD_ADMOBVIDEO");
  EXPECT_EQ(NetworkBehaviour::variableFor("unityAds"), "VELKORO_AD_UNITYADS");
  EXPECT_FALSE(NetworkBehaviour::fromEnvironment("maddict").fills) << "offline when unset";
  setenv("VELKORO_AD_VUNGLE", "fail:30", 1);
  setenv("VELKORO_AD_ADCOLONY", "sometimes", 1);
  setenv("VELKORO_ADS", "fill:5", 1);
  const NetworkBehaviour vungle = NetworkBehaviour::fromEnvironment("vungle");
  EXPECT_FALSE(vungle.fills) << "its own setting comes first";
  EXPECT_EQ(vungle.afterMs, 30);
  const NetworkBehaviour adcolony = NetworkBehaviour::fromEnvironment("adcolony");
  EXPECT_TRUE(adcolony.fills) << "a value that does not read is not there";
  EXPECT_EQ(adcolony.afterMs, 5);
  EXPECT_TRUE(NetworkBehaviour::fromEnvironment("maddict").fills) << "the setting of all";
  unsetenv("VELKORO_ADS");
  // "sometimes" is still set for adcolony here; with no common setting left to fall back on, it
  // gets the offline default.
  EXPECT_FALSE(NetworkBehaviour::fromEnvironment("adcolony").fills);
  EXPECT_EQ(NetworkBehaviour::fromEnvironment("adcolony").afterMs, NetworkBehaviour::kDefaultMs);
  unsetenv("VELKORO_AD_VUNGLE");
  unsetenv("VELKORO_AD_ADCOLONY");
}

}  // namespace
}  // namespace velkoro::ads
