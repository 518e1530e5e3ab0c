// Configuration: built-in defaults per platform, the selected source, weighted picks, and readers
// that survive values of the wrong type.
#include "app/configuration.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "tests/app/frame_fixture.h"

namespace velkoro::app {
namespace {

// The model and the environment are the only facts given; the rest keep their defaults. The
// platform the tests expect follows from these two.
Device deviceFor(const std::string& model, const std::string& env = "device") {
  DeviceFacts f;
  f.model = model;
  f.environment = env;
  return Device(f);
}

class ConfigurationTest : public testing::DocsTest {
 protected:
  // Each call stands for a new run of the app: it shares the stored settings, the three sources
  // and the random generator with the others, but starts with no remembered picks.
  Configuration make(const Device& device, std::string_view filesHost = {}) {
    return Configuration(settings_, device, ConfigSources{firebase_, parse_, farse_},
                         app::randomFrom(rng_), filesHost);
  }

  Settings settings_{io_};
  MemoryConfigSource firebase_, parse_, farse_;
  // A fixed seed keeps the statistical tests below from changing their outcome between runs.
  std::mt19937_64 rng_{20240611};
  Device android_ = deviceFor("Pixel 7");
  Device ios_ = deviceFor("iPhone14,2");
};

// The text is the key looked up in a source, so changing one would stop values already stored
// under it from being found. conf::levelCoins, for instance, reads "levelCoins2".
TEST_F(ConfigurationTest, RenamedConstantsHoldTheKeyTexts) {
  const std::vector<std::pair<std::string_view, std::string_view>> renamed = {
      {conf::appPageLinkKey, "appPageLink"},     {conf::appAndroidLinkKey, "appAndroidLink"},
      {conf::appIphoneLinkKey, "appIphoneLink"}, {conf::developerPageURL, "developerURL"},
      {conf::appRatingPageKey, "appRatingPage"}, {conf::madFailLimit, "madFailLimit2"},
      {conf::madLowFreq, "madLowFreq2"},         {conf::adsFsReviewDate3, "ReviewDate11"},
      {conf::adsFsReviewDate4, "ReviewDate12"},  {conf::showPlusOneLevel, "showPlusOneLevel2"},
      {conf::levelCoins, "levelCoins2"},
  };
  for (auto& [constant, text] : renamed) EXPECT_EQ(constant, text);
  EXPECT_FALSE(conf::MARLOTEX_DEBUG);
}

TEST_F(ConfigurationTest, EmptySourceGivesTheBuiltInDefaults) {
  Configuration c = make(android_);
  EXPECT_EQ(c.get(conf::levelCoins), Json::array({3, 5}));
  EXPECT_EQ(c.get(conf::videoAward), 10);
  EXPECT_EQ(c.get(conf::bannerLimitH), 3.6);
  EXPECT_EQ(c.get(conf::adsFsReviewDate3), "3 Feb 2017 11:59:00");
  EXPECT_EQ(c.get(conf::adsFsReviewDate4), "3 Feb 2017 14:59:00");
  EXPECT_EQ(c.get(conf::adBannerList), "xxx");
  EXPECT_EQ(c.get(conf::interstitialNetworks), Json::array({"maddict", "admob"}));
  EXPECT_EQ(c.get(conf::shareHashTags), "#لعبة #برنقوز من #سفرنيل #سندريف");

  // JSON object keys are texts, so pack 21 is stored under "21"; atIntKey does that conversion and
  // returns null for a pack without a limit, such as 22. The two checks in the loop show that both
  // ways of reading reach the same entry.
  const Json limits = c.get(conf::packLimit);
  const std::vector<std::tuple<int, int, int>> packs = {
      {21, 100, 7}, {23, 500, 15}, {25, 1000, 30}, {26, 2000, 100}};
  for (auto [pack, price, dailies] : packs) {
    // Must stop the test when the pack is missing, as the next line dereferences the pointer.
    ASSERT_NE(atIntKey(limits, pack), nullptr) << pack;
    EXPECT_EQ(*atIntKey(limits, pack), Json::array({price, dailies}));
    EXPECT_EQ(limits.at(std::to_string(pack)), Json::array({price, dailies}));
  }
  EXPECT_EQ(atIntKey(limits, 22), nullptr);
}

TEST_F(ConfigurationTest, PerPlatformDefaults) {
  // The static file's link differs by platform, under a deployment's files host.
  Configuration ios = make(ios_, "https://f.example.com/");
  Configuration android = make(android_, "https://f.example.com/");
  Configuration simulator = make(deviceFor("Desktop Simulator", "simulator"));
  struct Row {
    std::string_view key;
    Json ios, android;
  };
  // The Android leaderboard id is taken from the defaults themselves, so this row proves only that
  // get passes it on; the check after the loop makes sure that it is not the iOS id.
  const std::vector<Row> rows = {
      {conf::gcAutoLoginLevel, 0, 6},
      {conf::googleServiceChecks, 0, 3},
      {conf::showFyberHints, false, true},
      {conf::levelsLBId, "velkoro_levels_leader", android.defaults()["levelsLBId"]},
      {conf::appPageLinkKey, std::string(conf::iosLink), std::string(conf::androidLink)},
      {conf::appRatingPageKey, std::string(conf::iosLink) + "?action=write-review",
       std::string(conf::androidLink)},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(ios.get(r.key), r.ios) << r.key;
    EXPECT_EQ(android.get(r.key), r.android) << r.key;
    EXPECT_EQ(simulator.get(r.key), r.android) << r.key;  // the simulator imitates Android
  }
  EXPECT_NE(android.getString(conf::levelsLBId), "velkoro_levels_leader");
  // The last letter of the link tells the platforms apart: i for iOS, a for the other.
  EXPECT_EQ(ios.getString(conf::farseLink).back(), 'i');
  EXPECT_EQ(android.getString(conf::farseLink).back(), 'a');
  // The text for posts names both stores whatever the device, with the iPhone link first.
  EXPECT_EQ(ios.get(conf::socialPostLinks), "\n#أيفون:" + std::string(conf::iosLink) +
                                                "\n#اندرويد:" + std::string(conf::androidLink));
}

TEST_F(ConfigurationTest, SourceValuesWinAndUnknownKeysYieldNothing) {
  Configuration c = make(android_);
  // An empty key and keys without a default give null, not an exception, so callers can ask for
  // anything.
  EXPECT_TRUE(c.get("").is_null());
  EXPECT_TRUE(c.get(conf::Pz_textMys).is_null());
  EXPECT_TRUE(c.get(conf::configSrc).is_null());

  // These are set after the configuration was made and are seen at once, because get looks into
  // the source on each call. The stored false counts as well: what matters is that the key is
  // there, not whether its value is true.
  firebase_.set(conf::Pz_textMys, 4);
  firebase_.set(conf::videoAward, 25);
  firebase_.set(conf::noBannerInShort, false);
  firebase_.set(conf::appIphoneLinkKey, "https://example.invalid/other");
  EXPECT_EQ(c.get(conf::Pz_textMys), 4);
  EXPECT_EQ(c.get(conf::videoAward), 25);
  EXPECT_EQ(c.get(conf::noBannerInShort), false);
  // Links built from the store links use the built-in ones, whatever the source says.
  EXPECT_EQ(c.get(conf::appPageLinkKey), std::string(conf::androidLink));
}

// The readers try the source's value, then the built-in default, then the caller's fallback, and
// go on to the next whenever a value does not fit the type asked for.
TEST_F(ConfigurationTest, TypedReadersTreatOtherTypesAsAbsent) {
  Configuration c = make(android_);
  firebase_.set(conf::videoAward, "lots");
  firebase_.set(conf::gcAutoLoginLevel, Json{{"level", 3}});
  // Of the misfits, a text of digits still reads as a number, so "130" gives 130, and a whole
  // float such as 90.0 gives 90. But 12.5 is not whole, so rateFreq falls back to its default of
  // 15.
  firebase_.set(conf::adsFsSpanSec, "130");
  firebase_.set(conf::crossBackFreq, Json::array({5}));
  firebase_.set(conf::rateFreq, 12.5);
  firebase_.set(conf::adsFsReviewDate3, 20170203);
  // The text "false" is not a boolean, so the default of true stands.
  firebase_.set(conf::maddict_enabled, "false");
  firebase_.set(conf::levelCoins, Json{{"first", 3}});
  firebase_.set(conf::packLimit, Json::array({100, 7}));
  firebase_.set(conf::Pz_textTimed, "often");
  firebase_.set(conf::adsFsResumeSpanSec, 90.0);  // whole number written as a float
  firebase_.set(conf::bannerLimitH, 4);

  EXPECT_EQ(c.getInt(conf::videoAward), 10);
  EXPECT_EQ(c.getInt(conf::gcAutoLoginLevel), 6);
  EXPECT_EQ(c.getInt(conf::adsFsSpanSec), 130);
  EXPECT_EQ(c.getInt(conf::crossBackFreq), 100);
  EXPECT_EQ(c.getInt(conf::rateFreq), 15);
  EXPECT_EQ(c.getString(conf::adsFsReviewDate3), "3 Feb 2017 11:59:00");
  EXPECT_TRUE(c.getBool(conf::maddict_enabled));
  EXPECT_EQ(c.getArray(conf::levelCoins), Json::array({3, 5}));
  EXPECT_EQ(c.getObject(conf::packLimit), c.defaults()["packLimit"]);
  EXPECT_EQ(c.getInt(conf::Pz_textTimed, 7), 7);  // no default: the caller's fallback
  EXPECT_EQ(c.getInt(conf::adsFsResumeSpanSec), 90);
  EXPECT_DOUBLE_EQ(c.getNumber(conf::bannerLimitH), 4.0);
  // With neither a value nor a default there is no list to give, and the result is null rather
  // than an empty list.
  EXPECT_TRUE(c.getArray(conf::Pz_textMys).is_null());
  EXPECT_EQ(c.getInt("", 3), 3);
}

TEST_F(ConfigurationTest, UpdateConfSrcFollowsTheSetting) {
  firebase_.set(conf::videoAward, 1);
  parse_.set(conf::videoAward, 2);
  farse_.set(conf::videoAward, 3);
  Configuration c = make(android_);
  // No source has been chosen in the settings yet, and that starts on firebase; an empty text,
  // tried below, selects farse instead.
  EXPECT_EQ(c.sourceName(), "firebase");
  EXPECT_EQ(c.get(conf::videoAward), 1);

  // Each row holds the stored setting, the source it selects and that source's award. Only the
  // exact names parse and firebase lead away from farse, so "static", the empty text and the
  // capitalised "Firebase" all end there.
  const std::vector<std::tuple<std::string, std::string, int>> cases = {
      {"parse", "parse", 2}, {"farse", "farse", 3},       {"static", "farse", 3},
      {"", "farse", 3},      {"firebase", "firebase", 1}, {"Firebase", "farse", 3},
  };
  // Holds the award of the source in use, beginning with firebase's 1, so each pass can show that
  // storing the setting alone changes nothing.
  int before = 1;
  for (auto& [setting, source, value] : cases) {
    settings_.set(settings::configSrc, setting);
    EXPECT_EQ(c.get(conf::videoAward), before) << setting;  // unchanged until told
    c.updateConfSrc();
    EXPECT_EQ(c.sourceName(), source) << setting;
    EXPECT_EQ(c.get(conf::videoAward), value) << setting;
    before = value;
  }
  // A setting that is not a text is treated like an unknown name.
  settings_.set(settings::configSrc, 5);
  c.updateConfSrc();
  EXPECT_EQ(c.sourceName(), "farse");
}

TEST_F(ConfigurationTest, SourceChangesOnlyWhenTold) {
  parse_.set(conf::videoAward, 2);
  Configuration c = make(android_);
  settings_.set(settings::configSrc, "parse");
  // Only parse has a value here, so the built-in 10 shows that firebase is still the one being
  // asked.
  EXPECT_EQ(c.get(conf::videoAward), 10);  // still the first source, which lacks it
  c.updateConfSrc();
  EXPECT_EQ(c.get(conf::videoAward), 2);
  // A configuration made after the setting was stored starts on that source.
  EXPECT_EQ(make(android_).sourceName(), "parse");
}

TEST_F(ConfigurationTest, RefreshGoesToTheSelectedSourceOnly) {
  Configuration c = make(android_);
  c.refresh();
  settings_.set(settings::configSrc, "farse");
  c.updateConfSrc();
  c.refresh();
  c.refresh();
  // One refresh came before the switch and two after it; parse was never selected and must stay at
  // zero.
  EXPECT_EQ(firebase_.refreshes, 1);
  EXPECT_EQ(parse_.refreshes, 0);
  EXPECT_EQ(farse_.refreshes, 2);
}

TEST(Picker, ThresholdsAreInclusiveAndOddListsDoNotBreak) {
  const Json weighted = Json::parse(R"([[30, "a"], [100, "b"]])");
  // Makes a generator that ignores the range and returns the given draw, so each threshold can be
  // tested exactly.
  auto fixed = [](int n) { return app::RandomInt([n](int, int) { return n; }); };
  const std::vector<std::pair<int, Json>> draws = {{1, "a"}, {30, "a"}, {31, "b"}, {100, "b"}};
  // The first pair whose threshold is not below the draw wins: 30 still gives "a" and 31 gives
  // "b".
  for (auto& [draw, expected] : draws) EXPECT_EQ(app::pick(weighted, fixed(draw)), expected);

  // Not weighted: the value itself, and no draw is needed.
  auto never = app::RandomInt([](int, int) -> int { throw std::logic_error("drew"); });
  // None of these is a list of pairs, so each comes back as it is; a draw would throw and fail the
  // test.
  for (const char* plain : {R"(["maddict", "admob"])", "[]", "5", R"("admob")", "null"}) {
    EXPECT_EQ(app::pick(Json::parse(plain), never), Json::parse(plain)) << plain;
  }
  // A list that stops short of 100 gives its last alternative; broken pairs are skipped.
  EXPECT_EQ(app::pick(Json::parse(R"([[30, "a"], [60, "b"]])"), fixed(90)), "b");
  // A draw of 50 is past 30, the two broken entries are passed over, and the pair at 100 takes it.
  // When no usable pair is left, as in the next check, the result is null.
  EXPECT_EQ(app::pick(Json::parse(R"([[30, "a"], ["x", "y"], [7], [100, "c"]])"), fixed(50)), "c");
  EXPECT_TRUE(app::pick(Json::parse(R"([[], ["x", 1]])"), fixed(50)).is_null());
}

TEST(Picker, DrawsAreUniformFromOneToHundred) {
  std::mt19937_64 rng(7);
  auto random = app::randomFrom(rng);
  int low = 100, high = 1;
  // With this many draws, missing either end of the range by chance is practically impossible, so
  // a generator that excludes 1 or 100 is found out.
  for (int i = 0; i < 20000; ++i) {
    int d = random(1, 100);
    low = std::min(low, d);
    high = std::max(high, d);
  }
  EXPECT_EQ(low, 1);
  EXPECT_EQ(high, 100);
}

TEST(Picker, WeightedListSplitsDrawsByItsThresholds) {
  const Json weighted = Json::parse(R"([[30, "a"], [80, "b"], [100, "c"]])");
  std::mt19937_64 rng(99);
  auto random = app::randomFrom(rng);
  std::map<std::string, int> counts;
  const int draws = 20000;
  for (int i = 0; i < draws; ++i) ++counts[app::pick(weighted, random).get<std::string>()];
  // Thresholds are cumulative, so a share is the distance to the one before: 30, then 80 - 30 =
  // 50, then 100 - 80 = 20 percent. The margin of 0.015 is more than four standard deviations at
  // 20000 draws.
  EXPECT_NEAR(counts["a"] / double(draws), 0.30, 0.015);
  EXPECT_NEAR(counts["b"] / double(draws), 0.50, 0.015);
  EXPECT_NEAR(counts["c"] / double(draws), 0.20, 0.015);
}

TEST_F(ConfigurationTest, WeightedPickSplitsRunsAndHoldsWithinARun) {
  const Json weighted = Json::array({Json::array({30, Json::array({"maddict"})}),
                                     Json::array({100, Json::array({"admob", "maddict"})})});
  firebase_.set(conf::bannerNetworks, weighted);
  const int runs = 400;  // each run is a new configuration on the same random generator
  int first = 0;
  for (int run = 0; run < runs; ++run) {
    // A new configuration has to draw again; reusing one would repeat its first pick for all 400
    // runs, and the share would come out as 0 or 1.
    Configuration c = make(android_);
    const Json chosen = c.pick(conf::bannerNetworks);
    // If each pick drew anew, a 30 to 70 split would soon disagree with the first choice.
    for (int again = 0; again < 5; ++again) ASSERT_EQ(c.pick(conf::bannerNetworks), chosen);
    if (chosen == Json::array({"maddict"})) {
      ++first;
    } else {
      ASSERT_EQ(chosen, Json::array({"admob", "maddict"}));
    }
  }
  // With 400 runs the standard deviation is about 0.023, so 0.07 allows roughly three of them.
  EXPECT_NEAR(static_cast<double>(first) / runs, 0.30, 0.07);
}

TEST_F(ConfigurationTest, PickOfPlainListAndNothing) {
  Configuration c = make(android_);
  firebase_.set(conf::bannerNetworks, Json::array({"admob"}));
  EXPECT_EQ(c.pick(conf::bannerNetworks), Json::array({"admob"}));
  EXPECT_EQ(c.pick(conf::interstitialNetworks), Json::array({"maddict", "admob"}));  // default

  // Nothing to pick is not remembered: a later value is picked up.
  EXPECT_TRUE(c.pick(conf::Pz_jigsawTimed).is_null());
  // A pick need not be a list: the plain number comes back unchanged.
  firebase_.set(conf::Pz_jigsawTimed, 2);
  EXPECT_EQ(c.pick(conf::Pz_jigsawTimed), 2);
  // A remembered pick stays for the run even when the source changes.
  firebase_.set(conf::bannerNetworks, Json::array({"maddict"}));
  // What is remembered is the result, not the source's list, so networks cannot change in the
  // middle of a run; get, unlike pick, would return the new list.
  EXPECT_EQ(c.pick(conf::bannerNetworks), Json::array({"admob"}));
}

}  // namespace
}  // namespace velkoro::app
