// The level and daily milestones: what each report advances on either platform, the leaderboard
// score, and the last reported count that makes every step reported once.
#include "achievements/levels_achieve.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "app/configuration.h"
#include "app/picker.h"
#include "app/settings.h"
#include "tests/achievements/service_fakes.h"
#include "tests/app/frame_fixture.h"

namespace velkoro::achievements {
namespace {

using testing::Unlock;

// Checks the milestones at three levels: the pure calculation in milestoneSteps, LevelsAchieve
// reporting to a RecordingService, and the achievement table that holds the identifiers. A report
// compares the solved count with the last one kept in the settings, sends the board score and an
// unlock for each step, and stores the new count for the next report to start from. Nothing is
// stored while signed out, so a later report still covers everything.
TEST(MilestoneSteps, LaddersOnBothPlatforms) {
  const std::vector<int>& levels = levelsTrack().thresholds;
  const std::vector<int>& daily = dailyTrack().thresholds;
  struct Case {
    const char* what;
    const std::vector<int>& ladder;
    int last, count;
    bool ios;
    std::vector<MilestoneStep> want;
  };
  // Each wanted step is a rung's index and its amount, highest rung first, ending with the first
  // rung above the count: 15 works towards 20 and says nothing of 50. Android gets what is new to
  // the rung: going from 15 to 25, rung 20 gets 20 - 15 = 5, while rung 50, not reported before,
  // gets all 25. iOS gets the share reached, at most 100: 25 of 50 is 50.
  const Case cases[] = {
      {"15 levels on Android: 10 steps of 10, 15 of 20", levels, 0, 15, false, {{1, 15}, {0, 10}}},
      {"15 levels on iOS: 100% and 75%", levels, 0, 15, true, {{1, 75}, {0, 100}}},
      {"then 25 on Android: 5 more of 20, 25 of 50", levels, 15, 25, false, {{2, 25}, {1, 5}}},
      {"then 25 on iOS", levels, 15, 25, true, {{2, 50}, {1, 100}}},
      {"one daily puzzle on Android", daily, 0, 1, false, {{1, 1}, {0, 1}}},
      {"one daily puzzle on iOS", daily, 0, 1, true, {{1, 100.0 / 3}, {0, 100}}},
      {"level 450 completes 400 and nothing beyond", levels, 399, 450, false, {{5, 1}}},
      {"level 450 at once on Android",
       levels,
       0,
       450,
       false,
       {{5, 400}, {4, 200}, {3, 100}, {2, 50}, {1, 20}, {0, 10}}},
      {"level 450 at once on iOS",
       levels,
       0,
       450,
       true,
       {{5, 100}, {4, 100}, {3, 100}, {2, 100}, {1, 100}, {0, 100}}},
      {"a count on a threshold", levels, 10, 20, false, {{2, 20}, {1, 10}}},
      {"a count not above the last", levels, 20, 20, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(milestoneSteps(c.ladder, c.last, c.count, c.ios), c.want);
  }
}

class LevelsAchieveTest : public app::testing::DocsTest {
 protected:
  // The model and the ios flag are chosen together, so the configuration and the milestones agree
  // on the platform. The device and configuration are kept in members and so outlive the returned
  // object.
  LevelsAchieve make(bool ios) {
    app::DeviceFacts f;
    f.model = ios ? "iPhone14,2" : "Pixel 7";
    f.environment = "device";
    device_ = std::make_unique<app::Device>(f);
    config_ = std::make_unique<app::Configuration>(
        settings_, *device_, app::ConfigSources{source_, source_, source_}, app::randomFrom(rng_));
    return LevelsAchieve(settings_, *config_, service_, ios);
  }
  // Reads the identifier from the test's own configuration, so the expectations do not repeat it.
  // Call make() first: config_ is null until then.
  std::string board(std::string_view key) const { return config_->getString(key); }

  app::Settings settings_{io_};
  app::MemoryConfigSource source_;
  std::mt19937_64 rng_{7};
  std::unique_ptr<app::Device> device_;
  // Declared after the settings, source, generator and device it is built from, so it is destroyed
  // before them.
  std::unique_ptr<app::Configuration> config_;
  testing::RecordingService service_;
};

TEST_F(LevelsAchieveTest, SignedOutReportsAreDroppedNotQueued) {
  LevelsAchieve m = make(true);
  // The result has three values: empty when signed out, false when the count is not above the last
  // one, true when something was reported.
  EXPECT_EQ(m.solvedLevels(15, false), std::nullopt);
  EXPECT_TRUE(service_.scores.empty());
  EXPECT_TRUE(service_.unlocks.empty());
  // Were 15 stored here, the same count would no longer be new after the sign-in and its
  // milestones would be lost.
  EXPECT_EQ(settings_.getInt(app::settings::Ach_submitedLvls), 0) << "nothing recorded";
  // Signed in later, the same count is reported in full.
  service_.signedIn = true;
  EXPECT_EQ(m.solvedLevels(15, false), true);
  EXPECT_EQ(service_.unlocks,
            (std::vector<Unlock>{{"velkoro_lvl20", 75, true}, {"velkoro_lvl10", 100, true}}));
}

TEST_F(LevelsAchieveTest, EachTrackReportsToItsBoardOnceAStep) {
  LevelsAchieve m = make(false);
  service_.signedIn = true;
  const MilestoneTrack& lv = levelsTrack();
  EXPECT_EQ(m.solvedLevels(15, false), true);
  EXPECT_EQ(m.solvedLevels(25, false), true);
  EXPECT_EQ(m.solvedLevels(25, false), false) << "a count equal to the last one";
  EXPECT_EQ(m.solvedLevels(3, false), false) << "a lower count";
  // Four calls but two scores: a count that is not new sends nothing to the board either.
  EXPECT_EQ(service_.scores,
            (std::vector<std::pair<std::string, long>>{{board(app::conf::levelsLBId), 15},
                                                       {board(app::conf::levelsLBId), 25}}));
  // The second rung gets 15 and then 5, which add up to its 20.
  EXPECT_EQ(service_.unlocks, (std::vector<Unlock>{{lv.androidIds[1], 15, true},
                                                   {lv.androidIds[0], 10, true},
                                                   {lv.androidIds[2], 25, true},
                                                   {lv.androidIds[1], 5, true}}));
  // The lower count of 3 did not overwrite this; otherwise the next Android report would add the
  // same levels again.
  EXPECT_EQ(settings_.getInt(app::settings::Ach_submitedLvls), 25);

  // The daily track has its own last count and board.
  service_.scores.clear();
  // Only the service's record is emptied; the stored counts remain.
  service_.unlocks.clear();
  // 1 is far below the 25 stored for levels, so it counts as new only because the daily track
  // keeps its own number.
  EXPECT_EQ(m.solvedLevels(1, true), true);
  EXPECT_EQ(service_.scores,
            (std::vector<std::pair<std::string, long>>{{board(app::conf::dailyLBId), 1}}));
  EXPECT_EQ(service_.unlocks, (std::vector<Unlock>{{dailyTrack().androidIds[1], 1, true},
                                                   {dailyTrack().androidIds[0], 1, true}}));
  EXPECT_EQ(settings_.getInt(app::settings::Ach_submitedLvlsDaily), 1);
  EXPECT_EQ(settings_.getInt(app::settings::Ach_submitedLvls), 25);
}

// Every rung of both ladders is an achievement of the full list under both identifiers, and what
// it says to the player names the count it is unlocked at.
TEST(AchievementTable, EveryRungIsListedAndSaysItsCount) {
  for (const MilestoneTrack* track : {&levelsTrack(), &dailyTrack()}) {
    ASSERT_FALSE(track->thresholds.empty());
    for (size_t i = 0; i < track->thresholds.size(); ++i) {
      const int n = track->thresholds[i];
      SCOPED_TRACE(track->iosIds[i]);
      const AchievementDef* d = findById(track->androidIds[i]);
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(findById(track->iosIds[i]), d);
      // A count of 1 need not appear as a digit in the description.
      if (n > 1) {
        EXPECT_NE(d->description.find(std::to_string(n)), std::string::npos) << n;
      }
      // Checks that the identifier ends in the count: "velkoro_lvl10" has 13 characters, so the
      // comparison starts at 11. The size is tested first because the unsigned subtraction would
      // wrap round on a shorter identifier.
      EXPECT_TRUE(track->iosIds[i].size() > std::to_string(n).size() &&
                  track->iosIds[i].compare(track->iosIds[i].size() - std::to_string(n).size(),
                                           std::string::npos, std::to_string(n)) == 0)
          << n;
    }
  }
}

TEST(AchievementTable, IdentifiersAreUniqueAndEveryKeyHasBoth) {
  std::set<std::string> ids;
  for (const AchievementDef& d : allAchievements()) {
    // Both platforms' identifiers go into one set, since findById is given no platform and a
    // shared one would be ambiguous.
    EXPECT_TRUE(ids.insert(d.iosId).second) << d.iosId;
    EXPECT_TRUE(ids.insert(d.androidId).second) << d.androidId;
    EXPECT_FALSE(d.name.empty()) << d.key;
    EXPECT_FALSE(d.description.empty()) << d.key;
    // Compares addresses, so the lookup has to return the table's own entry and not an equal copy.
    EXPECT_EQ(findById(d.iosId), &d);
    EXPECT_EQ(findById(d.androidId), &d);
  }
  EXPECT_EQ(serviceId("coupon", true), "velkoro_coupon");
  // The expected value is read from the same entry, found through its iOS identifier.
  EXPECT_EQ(serviceId("coupon", false), findById("velkoro_coupon")->androidId);
  EXPECT_EQ(serviceId("noSuchKey", true), "velkoro_noSuchKey") << "iOS prefixes any key";
  // Android has to find the key in the table, so an unknown one gives no identifier.
  EXPECT_EQ(serviceId("noSuchKey", false), std::nullopt);
  EXPECT_EQ(levelsTrack().iosIds.front(), "velkoro_lvl10");
  EXPECT_EQ(dailyTrack().iosIds.back(), "velkoro_daily365");
}

}  // namespace
}  // namespace velkoro::achievements
