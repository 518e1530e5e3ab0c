// The one-off achievements: unlocked at once while signed in, kept pending in the store "aches"
// while signed out and sent once after a sign-in; the follow-tap counter; the streak.
#include "achievements/aches.h"

#include <gtest/gtest.h>

#include "achievements/achievement_table.h"
#include "tests/achievements/clock_fakes.h"
#include "tests/achievements/service_fakes.h"
#include "tests/app/frame_fixture.h"
#include "tests/doubles/network_clock_double.h"

namespace velkoro::achievements {
namespace {

using testing::Unlock;

class AchesTest : public app::testing::DocsTest {
 protected:
  // Only the documents outlive a module, so a second make() stands for a restart. In "aches =
  // make()" the new module is built before the old one is destroyed, so it finds only what was
  // stored by then.
  std::unique_ptr<Aches> make(bool ios = true) {
    return std::make_unique<Aches>(io_, service_, clock_, hand_.timers, ios);
  }
  platform::Json storedPending() const {
    // A text that does not parse falls back to a default Json, so the test fails on a comparison
    // and not on an empty optional.
    return platform::parse(readDoc("aches")).value_or(platform::Json{})["achIdToInc"];
  }

  testing::RecordingService service_;
  // Synchronised when the test says so.
  velkoro::testing::SettableNetworkClock clock_{
      velkoro::testing::SettableNetworkClock::kDefaultTime, false};
  testing::HandClock hand_;
};

TEST_F(AchesTest, PendingWhileSignedOutThenSubmittedOnceAfterSignIn) {
  auto aches = make();
  aches->unlock("coupon");
  // The table is keyed by identifier, so the repeated unlock leaves one entry and later causes one
  // send.
  aches->unlock("coupon");
  aches->unlock("share");
  EXPECT_TRUE(service_.unlocks.empty());
  EXPECT_EQ(storedPending(), (platform::Json{{"velkoro_coupon", true}, {"velkoro_share", true}}));

  // A restart keeps them; the sign-in's submit sends each once and empties the table.
  aches = make();
  service_.signedIn = true;
  aches->submit();
  EXPECT_EQ(service_.unlocks, (std::vector<Unlock>{{"velkoro_coupon", std::nullopt, true},
                                                   {"velkoro_share", std::nullopt, true}}));
  // The key stays in the document with an empty object as its value.
  EXPECT_EQ(storedPending(), platform::Json::object());
  aches->submit();
  EXPECT_EQ(service_.unlocks.size(), 2u) << "nothing left to send";
}

TEST_F(AchesTest, AnUnlockWhileSignedInSendsAndClearsItsPendingEntry) {
  auto aches = make();
  aches->unlock("time");
  aches->unlock("picture");
  service_.signedIn = true;
  aches->unlock("time");
  EXPECT_EQ(service_.unlocks, (std::vector<Unlock>{{"velkoro_time", std::nullopt, true}}));
  // Unlocking one key while signed in neither sends nor clears the other pending ones; those wait
  // for submit().
  EXPECT_EQ(storedPending(), (platform::Json{{"velkoro_picture", true}}));
  // Already unlocked: sent again, the service ignores it.
  aches->unlock("time");
  EXPECT_EQ(service_.unlocks.size(), 2u);
}

TEST_F(AchesTest, AndroidUsesItsTableAndIgnoresKeysWithoutAnEntry) {
  auto aches = make(false);
  // Still signed out here, where a key with an identifier would have been written to the store.
  aches->unlock("noSuchKey");
  EXPECT_FALSE(docExists("aches")) << "nothing stored for a key without an identifier";
  service_.signedIn = true;
  aches->unlock("coins100");
  ASSERT_EQ(service_.unlocks.size(), 1u);
  EXPECT_EQ(service_.unlocks[0].id, *serviceId("coins100", false));
}

TEST_F(AchesTest, FollowTapsCountOnlyWithTheClockAndStopAtFive) {
  auto aches = make();
  service_.signedIn = true;
  aches->followTapped();
  EXPECT_EQ(aches->followTaps(), 0) << "an unsynchronised clock counts nothing";
  clock_.synced = true;
  aches->followTapped();
  aches->followTapped();
  // Longer than the 3000 ms delay, so a timer started by either of the first two counted taps
  // would have shown up by now.
  hand_.advance(5000);
  EXPECT_TRUE(service_.unlocks.empty()) << "two taps unlock nothing";
  aches->followTapped();
  hand_.advance(2999);
  EXPECT_TRUE(service_.unlocks.empty()) << "the third tap unlocks 3000 ms later";
  hand_.advance(1);
  EXPECT_EQ(service_.unlocks, (std::vector<Unlock>{{"velkoro_follower", std::nullopt, true}}));
  // These are taps four to seven. The fourth and fifth bring the count to 5 and start one unlock
  // each, giving 1 + 2 = 3 sends; the sixth and seventh start none.
  for (int i = 0; i < 4; ++i) aches->followTapped();
  hand_.advance(3000);
  EXPECT_EQ(aches->followTaps(), 5);
  EXPECT_EQ(service_.unlocks.size(), 3u) << "the fourth and fifth count, later ones do not";
  EXPECT_EQ(make()->followTaps(), 5) << "kept across runs";
}

TEST_F(AchesTest, AFollowerTimerAfterTheModuleHasGoneDoesNothing) {
  clock_.synced = true;
  service_.signedIn = true;
  auto aches = make();
  // The third tap leaves a timer waiting in hand_.timers, which outlives the module, so its
  // callback must not touch the destroyed object when it fires.
  for (int i = 0; i < 3; ++i) aches->followTapped();
  aches.reset();
  hand_.advance(3000);
  EXPECT_TRUE(service_.unlocks.empty());
}

TEST_F(AchesTest, TheStreakUnlocksFromSevenDays) {
  auto aches = make();
  service_.signedIn = true;
  aches->aggregateOpens(6);
  EXPECT_TRUE(service_.unlocks.empty());
  // Seven is the first value that unlocks. Nothing remembers the earlier send, so 7 and 12 each
  // send the same identifier.
  aches->aggregateOpens(7);
  aches->aggregateOpens(12);
  EXPECT_EQ(service_.unlocks, (std::vector<Unlock>{{"velkoro_addicted7", std::nullopt, true},
                                                   {"velkoro_addicted7", std::nullopt, true}}));
}

TEST_F(AchesTest, StoredValuesOfTheWrongTypeCountAsAbsent) {
  struct Case {
    const char* what;
    const char* file;
    platform::Json pending;
    int taps;
  };
  // Each field is judged by itself: in a mixed table only entries that are exactly true survive,
  // and a count is held between 0 and 5, so 99 reads as 5 and -4 as 0. A count stored as the text
  // "3" reads as 0.
  const Case cases[] = {
      {"a list for the table", R"({"achIdToInc":[1,2],"logoTappedCount":"3"})",
       platform::Json::object(), 0},
      {"noise in the table",
       R"({"achIdToInc":{"a":true,"b":1,"c":null},"logoTappedCount":99})",
       {{"a", true}},
       5},
      {"a negative count", R"({"logoTappedCount":-4})", platform::Json::object(), 0},
      {"not an object at all", R"([true])", platform::Json::object(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeDoc("aches", c.file);
    auto aches = make();
    EXPECT_EQ(aches->pending(), c.pending);
    EXPECT_EQ(aches->followTaps(), c.taps);
    // Signed out, so the unlock goes to the pending table; this shows that a table read from bad
    // data still accepts entries.
    aches->unlock("smart");
    EXPECT_TRUE(aches->pending().contains("velkoro_smart"));
  }
}

}  // namespace
}  // namespace velkoro::achievements
