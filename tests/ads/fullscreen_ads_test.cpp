// The fullscreen mediator: the placement table and the maddict network's rule, loading through
// the slots of a placement, showing when loaded, the busy flag and its queue, the failure count,
// and the back key.
#include "ads/fullscreen_ads.h"

#include "tests/ads/mediation_fixture.h"

namespace velkoro::ads::testing {
namespace {

using platform::Json;

class FullscreenTest : public MediationTest {
 protected:
  // Put values into source and settings before calling this, since the configuration and the
  // placements are built here. The init lines are cleared from calls, so a test's first recorded
  // line is its own first request.
  std::unique_ptr<FullscreenAds> make(bool isAndroid = true, double draw = 0.5) {
    PlacementInputs in{.table = table,
                       .config = config(!isAndroid),
                       .settings = settings,
                       .ids = ids,
                       .isAndroid = isAndroid,
                       .random01 = [draw] { return draw; }};
    auto f = std::make_unique<FullscreenAds>(in, settings, log());
    f->init([this](const std::string& name) { shown.push_back(name); });
    calls.clear();
    return f;
  }
  // An unknown placement and one without networks both give an empty list; ask placement() where
  // the difference matters.
  std::vector<std::pair<std::string, std::string>> slots(const FullscreenAds& f, const char* name) {
    std::vector<std::pair<std::string, std::string>> out;
    const Placement* p = f.placement(name);
    if (!p) return out;
    for (const Slot& s : p->interstitials) out.emplace_back(s.network->name(), s.id);
    return out;
  }
  std::int64_t madFails() const { return settings.getInt(app::settings::madFailCount); }

  // The names passed to the mediator's callback, in the order in which the ads were shown.
  Lines shown;
};

TEST_F(FullscreenTest, ThePlacementsHoldTheConfiguredNetworksWithTheirUnits) {
  source.set("crossBackPlacement", "back-unit");
  auto f = make();
  using Slots = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(slots(*f, "enterance"),
            (Slots{{"MaddictNetwork", "mad-ent"}, {"Comm_AdMob", "admob-ent"}}));
  EXPECT_EQ(slots(*f, "P1"), (Slots{{"MaddictNetwork", "mad-p1"}, {"Comm_AdMob", "admob-p1"}}));
  EXPECT_EQ(slots(*f, "BACK"), (Slots{{"Comm_AdMob", "back-unit"}}));
  // Admob serves three placements and maddict two, yet each appears once, in the order in which
  // the placements first use them.
  ASSERT_EQ(f->networks().size(), 2u) << "each network once";
  EXPECT_EQ(f->networks()[0]->name(), "MaddictNetwork");
  EXPECT_EQ(f->networks()[1]->name(), "Comm_AdMob");

  // Applovin has a fullscreen adapter in the table and is still skipped, just like the unknown
  // foo.
  source.set("interstitialNetworks", Json::array({"admob", "applovin", "foo"}));
  f = make();
  EXPECT_EQ(slots(*f, "P1"), (Slots{{"Comm_AdMob", "admob-p1"}})) << "other names are skipped";
}

TEST_F(FullscreenTest, TheMaddictNetworkJoinsWhileItsFailuresStayBelowTheLimitOrByChance) {
  struct Case {
    const char* what;
    bool enabled;
    int fails;
    double lowFreq;
    double draw;
    bool joins;
  };
  // The limit here is 10 failures. From there on the network joins when the draw is at most the
  // low frequency divided by 10: with 5 a draw of 0.5 joins and 0.51 does not, and with 10 every
  // draw below 1 joins. Being turned off outweighs both.
  const std::vector<Case> cases = {
      {"below the limit", true, 9, 0, 0.99, true},
      {"at the limit, lucky draw", true, 10, 5, 0.5, true},
      {"at the limit, unlucky draw", true, 10, 5, 0.51, false},
      {"past the limit, low frequency 10: always", true, 40, 10, 0.99, true},
      {"turned off", false, 0, 10, 0, false},
  };
  for (const Case& c : cases) {
    // Each row sets all three values, so nothing carries over from the row before.
    source.set("maddict_enabled", c.enabled);
    source.set("madLowFreq2", c.lowFreq);
    settings.set(app::settings::madFailCount, c.fails);
    auto f = make(true, c.draw);
    // Maddict takes the first slot when it joins. The test for emptiness must come first, since
    // front() of an empty list is undefined.
    const bool joined =
        !slots(*f, "enterance").empty() && slots(*f, "enterance").front().first == "MaddictNetwork";
    EXPECT_EQ(joined, c.joins) << c.what;
  }
}

TEST_F(FullscreenTest, AShowLoadsThroughTheSlotsUntilOneHasAnAd) {
  auto f = make();
  f->show("P1");
  EXPECT_EQ(calls, Lines{"MaddictNetwork load mad-p1"});
  EXPECT_TRUE(has(crash, "show P1"));
  EXPECT_TRUE(f->busy());
  EXPECT_EQ(f->placement("P1")->status, "loading");

  // A failure moves on to the next slot without ending the request: the placement stays loading
  // and still wants to be shown.
  maddict.report("fail", "mad-p1");
  EXPECT_EQ(calls.back(), "Comm_AdMob load admob-p1");
  EXPECT_EQ(f->placement("P1")->status, "loading");
  EXPECT_TRUE(f->placement("P1")->toShow);
  EXPECT_EQ(madFails(), 1);

  // The wish to show is used up when the network is asked to show. The mediator stays busy until
  // the network reports "shown", which also clears the status and runs the callback.
  admob.report("loaded", "admob-p1");
  EXPECT_EQ(calls.back(), "Comm_AdMob show admob-p1");
  EXPECT_FALSE(f->placement("P1")->toShow);
  admob.report("shown", "admob-p1");
  EXPECT_FALSE(f->busy());
  EXPECT_EQ(f->placement("P1")->status, "");
  EXPECT_EQ(shown, Lines{"P1"});
  EXPECT_EQ(madFails(), 1) << "an admob ad leaves the maddict count alone";
}

TEST_F(FullscreenTest, AShownMaddictAdResetsItsFailureCount) {
  // The count of 4 is below the limit, so maddict is still in the placement and can be the one to
  // show.
  settings.set(app::settings::madFailCount, 4);
  auto f = make();
  f->show("enterance");
  maddict.report("loaded", "mad-ent");
  EXPECT_EQ(calls.back(), "MaddictNetwork show mad-ent");
  maddict.report("shown", "mad-ent");
  EXPECT_EQ(madFails(), 0);
  EXPECT_EQ(shown, Lines{"enterance"});
}

TEST_F(FullscreenTest, ARequestWhileBusyWaitsAndIsDroppedWhenAnAdShows) {
  auto f = make();
  f->show("enterance");
  f->show("P1");
  EXPECT_EQ(f->queue(), std::deque<std::string>{"P1"});
  EXPECT_EQ(calls, Lines{"MaddictNetwork load mad-ent"}) << "the second waits";
  // The waiting request is dropped because the user has just seen an ad. The two calls are the
  // load and the show for enterance.
  maddict.report("loaded", "mad-ent");
  maddict.report("shown", "mad-ent");
  EXPECT_TRUE(f->queue().empty());
  EXPECT_FALSE(f->busy());
  EXPECT_EQ(calls.size(), 2u) << "the waiting P1 was dropped";
}

TEST_F(FullscreenTest, ARequestWhileBusyIsServedWhenEverySlotOfTheFirstHasFailed) {
  auto f = make();
  f->show("enterance");
  f->show("P1");
  // The queue is served only after the last slot has failed. The mediator is busy again at once,
  // now for P1, and P1 starts at its own first slot.
  maddict.report("fail", "mad-ent");
  admob.report("fail", "admob-ent");
  EXPECT_EQ(f->placement("enterance")->status, "");
  EXPECT_TRUE(f->busy()) << "P1 is asked for now";
  EXPECT_EQ(calls.back(), "MaddictNetwork load mad-p1");
  EXPECT_TRUE(f->queue().empty());
  EXPECT_EQ(madFails(), 1);
  maddict.report("loaded", "mad-p1");
  maddict.report("shown", "mad-p1");
  EXPECT_EQ(shown, Lines{"P1"});
}

TEST_F(FullscreenTest, AShowOfALoadingPlacementWaitsForTheLoadInsteadOfRestartingIt) {
  auto f = make();
  // The second load finds the placement loading and does nothing. The show after it only marks the
  // placement, so the one load under way ends in a show.
  f->load("P1");
  f->load("P1");
  EXPECT_EQ(calls, Lines{"MaddictNetwork load mad-p1"});
  EXPECT_FALSE(f->placement("P1")->toShow) << "a load alone does not show";
  f->show("P1");
  EXPECT_EQ(calls.size(), 1u) << "the load goes on";
  EXPECT_TRUE(f->placement("P1")->toShow);
  maddict.report("loaded", "mad-p1");
  EXPECT_EQ(calls.back(), "MaddictNetwork show mad-p1");
}

TEST_F(FullscreenTest, ALoadedPlacementShowsAtOnceAndAPlainLoadShowsNothing) {
  auto f = make();
  f->load("enterance");
  maddict.report("loaded", "mad-ent");
  // The ad is kept in this state until a show asks for it; a further load does not fetch another.
  EXPECT_EQ(f->placement("enterance")->status, "loaded");
  EXPECT_EQ(calls, Lines{"MaddictNetwork load mad-ent"});
  f->load("enterance");
  EXPECT_EQ(calls.size(), 1u) << "loaded already";
  f->show("enterance");
  EXPECT_EQ(calls.back(), "MaddictNetwork show mad-ent");
}

TEST_F(FullscreenTest, AShowThatFoundNoAdLeavesNoShowPendingForALaterLoad) {
  auto f = make();
  f->show("P1");
  // The last failure must also clear the wish to show. Otherwise the plain load below would put an
  // ad on screen that nobody asked for.
  maddict.report("fail", "mad-p1");
  admob.report("fail", "admob-p1");
  EXPECT_FALSE(f->busy());
  f->load("P1");
  EXPECT_EQ(calls.back(), "MaddictNetwork load mad-p1") << "a new load starts at the first slot";
  maddict.report("loaded", "mad-p1");
  EXPECT_NE(calls.back(), "MaddictNetwork show mad-p1") << "nobody asked to show it";
  EXPECT_EQ(f->placement("P1")->status, "loaded");
}

TEST_F(FullscreenTest, APlacementWithoutNetworksFailsAtOnceAndHoldsNothingBack) {
  source.set("interstitialNetworks", Json::array());
  auto f = make();
  f->show("P1");
  EXPECT_FALSE(f->busy());
  // Had the empty P1 left the mediator busy, this request would wait in the queue and no load
  // would be recorded. BACK has its admob slot regardless of the configured list, with a built-in
  // unit when none is configured.
  f->show("BACK");
  EXPECT_EQ(calls, Lines{"Comm_AdMob load velkoro_back_fullscreen"});
}

TEST_F(FullscreenTest, AnUnknownPlacementIsSaidOnTheConsole) {
  auto f = make(false);
  EXPECT_EQ(f->placement("BACK"), nullptr) << "iOS has no back placement";
  f->show("BACK");
  f->load("nowhere");
  // Both show and load report the unknown name. The show stops before it writes to the crash log
  // or becomes busy, so it cannot hold back later requests.
  EXPECT_EQ(console, (Lines{"no such placement BACK", "no such placement nowhere"}));
  EXPECT_FALSE(has(crash, "show BACK"));
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(f->busy());
}

TEST_F(FullscreenTest, EventsOfAnUnknownUnitAreIgnored) {
  auto f = make();
  f->show("P1");
  // The network is known but the unit belongs to no placement. Such a failure must not raise the
  // count or move P1 to its next slot.
  maddict.report("fail", "someone-else");
  maddict.report("shown", "someone-else");
  EXPECT_TRUE(f->busy());
  EXPECT_EQ(madFails(), 0);
  EXPECT_TRUE(shown.empty());
}

TEST_F(FullscreenTest, TheBackKeyIsAskedOfEveryNetworkAndPauseReachesEachOnce) {
  auto f = make();
  EXPECT_FALSE(f->onBackPressed());
  // Admob is the second network, so a first network that declines the key does not end the search.
  admob.takesBack = true;
  EXPECT_TRUE(f->onBackPressed());
  f->pause();
  f->resume();
  EXPECT_EQ(calls, (Lines{"MaddictNetwork pause", "Comm_AdMob pause", "MaddictNetwork resume",
                          "Comm_AdMob resume"}));
}

TEST_F(FullscreenTest, InitReachesEachNetworkOnce) {
  // Built by hand because make clears the recorded init lines, which are what this test checks.
  PlacementInputs in{.table = table,
                     .config = config(),
                     .settings = settings,
                     .ids = ids,
                     .isAndroid = true,
                     .random01 = [] { return 0.0; }};
  FullscreenAds f(in, settings, log());
  f.init([](const std::string&) {});
  EXPECT_EQ(calls, (Lines{"MaddictNetwork init", "Comm_AdMob init"}));
}

}  // namespace
}  // namespace velkoro::ads::testing
