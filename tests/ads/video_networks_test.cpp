// The rewarded-video mediator: the configured networks in order, the crash-log lines of each
// question, the first network with a video shows it, and a completed video pays once.
#include "ads/video_networks.h"

#include "tests/ads/mediation_fixture.h"

namespace velkoro::ads::testing {
namespace {

using platform::Json;

// Returns the adapters' own names, which differ from the configured ones: "unityAds" in a list
// shows up as "UnityAds".
std::vector<std::string> names(const VideoNetworks& v) {
  std::vector<std::string> out;
  for (VideoAdapter* a : v.networks()) out.push_back(a->name());
  return out;
}

TEST_F(MediationTest, VideoNetworksComeInTheConfiguredOrderWithUnknownNamesSkipped) {
  struct Case {
    const char* what;
    Json list;
    std::vector<std::string> networks;
  };
  // A null list means that nothing is set, so the default applies. "admob" and "maddict" are
  // skipped because the table has them for banners and full-screen ads but not for video. In the
  // weighted case the one threshold is 100, so any draw from 1 to 100 gives adcolony.
  const std::vector<Case> cases = {
      {"built-in list", nullptr, {"AdmobVideo"}},
      {"every known name",
       Json::array({"unityAds", "vungle", "applovin", "adcolony", "admobVideo"}),
       {"UnityAds", "Vungle", "Applovin", "AdColony", "AdmobVideo"}},
      {"unknown and banner-only names",
       Json::array({"admob", "foo", "vungle", 7, "maddict"}),
       {"Vungle"}},
      {"not a list: the built-in list", "vungle", {"AdmobVideo"}},
      {"a weighted list of one alternative",
       Json::array({Json::array({100, {"adcolony"}})}),
       {"AdColony"}},
  };
  for (const Case& c : cases) {
    // The source is shared by all cases; without this an earlier list would stay in it for the
    // cases after.
    source.clear();
    if (!c.list.is_null()) source.set("videoNetworks", c.list);
    VideoNetworks v(table, config(), log());
    EXPECT_EQ(names(v), c.networks) << c.what;
  }
}

TEST_F(MediationTest, OnlyUnknownVideoNamesMeanNoVideoAndAShowThatDoesNothing) {
  source.set("videoNetworks", Json::array({"foo", "bar"}));
  VideoNetworks v(table, config(), log());
  // The built-in list's network has a video, so a mediator that fell back to that list when it
  // knew no name would be caught here.
  admobVideo.available = true;
  EXPECT_FALSE(v.isAvailable());
  v.show();
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(crash.empty());
}

TEST_F(MediationTest, TheFirstNetworkWithAVideoAnswersAndShowsIt) {
  source.set("videoNetworks", Json::array({"vungle", "adcolony", "admobVideo"}));
  VideoNetworks v(table, config(), log());
  adcolony.available = true;
  admobVideo.available = true;
  EXPECT_TRUE(v.isAvailable());
  EXPECT_EQ(crash, (Lines{"is Vungle available? no", "is AdColony available? yes"}))
      << "the question stops at the first network that has one";
  v.show();
  // AdmobVideo has a video as well, but it stands later in the list and must not be touched.
  EXPECT_EQ(calls, Lines{"AdColony show"});
  EXPECT_EQ(crash.back(), "show a video of AdColony");

  adcolony.available = false;
  admobVideo.available = false;
  crash.clear();
  EXPECT_FALSE(v.isAvailable());
  EXPECT_EQ(crash, (Lines{"is Vungle available? no", "is AdColony available? no",
                          "is AdmobVideo available? no"}));
  calls.clear();
  // Availability is asked afresh on each show; a remembered answer would still send AdColony a
  // show.
  v.show();
  EXPECT_TRUE(calls.empty()) << "no network has a video";
}

TEST_F(MediationTest, AVideoWatchedToItsEndPaysOnceAndSaysWhichNetworkShowedIt) {
  source.set("videoNetworks", Json::array({"vungle", "admobVideo"}));
  VideoNetworks v(table, config(), log());
  int rewards = 0;
  v.start([&] { ++rewards; });
  EXPECT_EQ(calls, (Lines{"Vungle start", "AdmobVideo start"}));
  admobVideo.complete();
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(has(crash, "showed a video AdmobVideo"));
  // Paying once is meant per video: a second completion, here from another network, pays again
  // through the same handler.
  vungle.complete();
  EXPECT_EQ(rewards, 2);
  EXPECT_TRUE(has(crash, "showed a video Vungle"));

  calls.clear();
  v.pause();
  v.resume();
  v.stop();
  // These go to all configured networks in list order, whether or not they showed the video.
  EXPECT_EQ(calls, (Lines{"Vungle pause", "AdmobVideo pause", "Vungle resume", "AdmobVideo resume",
                          "Vungle stop", "AdmobVideo stop"}));
}

TEST_F(MediationTest, AVideoWatchedWithNobodyToPayIsOnlyLogged) {
  source.set("videoNetworks", Json::array({"admobVideo"}));
  VideoNetworks v(table, config(), log());
  // The log line expected below shows that the network received a callback of the mediator's own,
  // since the fake's complete() does nothing with an empty one. Calling the empty reward handler
  // would throw, hence the check for no exception.
  v.start(nullptr);
  EXPECT_NO_THROW(admobVideo.complete());
  EXPECT_TRUE(has(crash, "showed a video AdmobVideo"));
}

}  // namespace
}  // namespace velkoro::ads::testing
