// The banner mediator: the configured networks with their units, the fall-through from a network
// without a banner to the next, one request until hidden, and the banner's height on Android.
#include "ads/banner_networks.h"

#include "tests/ads/mediation_fixture.h"

namespace velkoro::ads::testing {
namespace {

using platform::Json;

// Builds the mediator from each configuration and compares its networks, in order, with their
// units. The configured order is the order of asking, and names that are no known banner network
// are left out.
TEST_F(MediationTest, BannerNetworksAreTheConfiguredOnesWithTheirUnits) {
  struct Case {
    const char* what;
    // Null leaves the key unset, which selects the built-in list; an empty array would instead
    // mean no networks.
    Json list;
    bool maddictEnabled;
    std::vector<std::pair<std::string, std::string>> networks;
  };
  const std::vector<Case> cases = {
      {"built-in list",
       nullptr,
       true,
       {{"MaddictNetwork", "mad-banner"}, {"Comm_AdMob", "admob-banner"}}},
      {"maddict turned off", nullptr, false, {{"Comm_AdMob", "admob-banner"}}},
      {"admob first, unknown and video names skipped",
       Json::array({"admob", "admobVideo", "foo", "maddict"}),
       true,
       {{"Comm_AdMob", "admob-banner"}, {"MaddictNetwork", "mad-banner"}}},
      {"nothing known", Json::array({"vungle"}), true, {}},
  };
  for (const Case& c : cases) {
    // The cases share the fixture's source, so a list set by one would otherwise carry over to the
    // next.
    source.clear();
    if (!c.list.is_null()) source.set("bannerNetworks", c.list);
    source.set("maddict_enabled", c.maddictEnabled);
    BannerNetworks b(table, config(), ids, true);
    std::vector<std::pair<std::string, std::string>> got;
    for (auto& [adapter, unit] : b.networks()) got.emplace_back(adapter->name(), unit);
    EXPECT_EQ(got, c.networks) << c.what;
  }
}

// Each refusal moves the request on to the next network, at the same position, until the list is
// used up.
TEST_F(MediationTest, ABannerFallsThroughToTheNextNetworkAndStopsAfterTheLast) {
  BannerNetworks b(table, config(), ids, true);
  std::vector<BannerState> states;
  b.setStateListener([&](BannerState s) { states.push_back(s); });
  b.show("");
  EXPECT_EQ(calls, Lines{"MaddictNetwork showBanner mad-banner bottom"})
      << "an absent position is the bottom";
  EXPECT_TRUE(b.calledShowBanner());
  EXPECT_EQ(b.state(), BannerState::Requested);

  maddictBanner.fail();
  EXPECT_EQ(calls.back(), "Comm_AdMob showBanner admob-banner bottom");
  // The index is one past the network asked last. At 2, with two networks listed, the next refusal
  // ends in NoFill.
  EXPECT_EQ(b.index(), 2u);
  EXPECT_EQ(b.state(), BannerState::Requested);

  admobBanner.fail();
  EXPECT_EQ(calls.size(), 2u) << "after the last network nothing is asked";
  EXPECT_EQ(b.state(), BannerState::NoFill);
  // The listener hears changes of state only: asking the second network keeps Requested, so it is
  // listed once.
  EXPECT_EQ(states, (std::vector<BannerState>{BannerState::Requested, BannerState::NoFill}));
}

TEST_F(MediationTest, ASecondBannerShowDoesNothingUntilHidden) {
  BannerNetworks b(table, config(), ids, true);
  b.show("top");
  maddictBanner.fail();
  // Ignored as a whole, position included: the request under way stays at the top.
  b.show("bottom");
  EXPECT_EQ(calls, (Lines{"MaddictNetwork showBanner mad-banner top",
                          "Comm_AdMob showBanner admob-banner top"}));
  b.hide();
  EXPECT_EQ(calls.back(), "Comm_AdMob hideBanner") << "the network asked last hides";
  EXPECT_FALSE(b.calledShowBanner());
  EXPECT_EQ(b.state(), BannerState::Hidden);
  b.show("bottom");
  EXPECT_EQ(calls.back(), "MaddictNetwork showBanner mad-banner bottom")
      << "after hide the first network is asked again";
  EXPECT_EQ(b.position(), "bottom");
}

// Two requests to the same network are open here, and only the answer to the newer one may move
// the mediator on. Otherwise the late refusal would ask the second network while the first still
// owes an answer.
TEST_F(MediationTest, ARefusalOfABannerAlreadyHiddenMovesNothing) {
  BannerNetworks b(table, config(), ids, true);
  b.show("");
  b.hide();
  b.show("");
  // Drops the calls made by show and hide, so the log holds only what the refusals cause.
  calls.clear();
  maddictBanner.fail(1);  // the answer to the first request comes late
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(b.index(), 1u);
  maddictBanner.fail();
  EXPECT_EQ(calls, Lines{"Comm_AdMob showBanner admob-banner bottom"});
}

TEST_F(MediationTest, WithoutBannerNetworksARequestIsRefusedAtOnce) {
  // An empty list is a setting of its own and does not bring back the built-in networks.
  source.set("bannerNetworks", Json::array());
  BannerNetworks b(table, config(), ids, true);
  b.show("");
  EXPECT_EQ(b.state(), BannerState::NoFill);
  // No network was asked, so hiding has none to call.
  b.hide();
  EXPECT_TRUE(calls.empty());
}

TEST_F(MediationTest, TheBannerHeightIsTheAdmobNetworksOnAndroidOnly) {
  admobBanner.height = 140;
  // A different height, so that taking it from the wrong network would show.
  maddictBanner.height = 99;
  EXPECT_EQ(BannerNetworks(table, config(), ids, true).getHeightInPixels(), 140);
  EXPECT_EQ(BannerNetworks(table, config(true), ids, false).getHeightInPixels(), std::nullopt);
  // Without a height from this network the result is empty; the other network's 99 does not stand
  // in.
  admobBanner.height.reset();
  EXPECT_EQ(BannerNetworks(table, config(), ids, true).getHeightInPixels(), std::nullopt);
}

// No banner has been shown, so the calls go by the list, in its order, and not by which network
// was asked last.
TEST_F(MediationTest, BannerPauseAndResumeReachEveryListedNetwork) {
  BannerNetworks b(table, config(), ids, true);
  b.pause();
  b.resume();
  EXPECT_EQ(calls, (Lines{"MaddictNetwork pauseBanner", "Comm_AdMob pauseBanner",
                          "MaddictNetwork resumeBanner", "Comm_AdMob resumeBanner"}));
}

}  // namespace
}  // namespace velkoro::ads::testing
