// The hint store on the settings file: one saved hint for the whole game, a picture's edge count
// kept at four, values of the wrong type read as absent, and everything there after a restart.
#include "economy/hint_store.h"

#include <gtest/gtest.h>

#include "app/settings.h"
#include "tests/app/frame_fixture.h"

namespace velkoro::economy {
namespace {

class HintStoreTest : public app::testing::DocsTest {};

// The inner block ends the first settings object before a second one is made on the same files, so
// the later values can only come from what was stored.
TEST_F(HintStoreTest, OneSavedHintForOnePuzzleKeptAcrossRuns) {
  {
    app::Settings settings(io_);
    SettingsHintStore store(settings);
    EXPECT_FALSE(store.savedFor(7));
    // A null puzzle id matches no saved hint.
    EXPECT_FALSE(store.savedFor(nullptr));
    store.saveWordHint(7, "كتاب", 2);
    EXPECT_FALSE(store.savedFor(8)) << "another puzzle has none";
    store.savePictureHint(9, 12);
    EXPECT_FALSE(store.savedFor(7)) << "the newest hint replaces the last";
    ASSERT_TRUE(store.savedFor(9));
    // The word field holds a text for a word hint and a number for a picture hint. Here 12 edges
    // are cut to 4.
    EXPECT_EQ(store.savedFor(9)->word, 4) << "never above four edges";
    store.saveWordHint(7, "كتاب", 3);
    store.addRateTime();
    store.addRateTime();
    store.setImageHintExp(1);
  }
  app::Settings settings(io_);
  SettingsHintStore store(settings);
  ASSERT_TRUE(store.savedFor(7));
  EXPECT_EQ(store.savedFor(7)->word, "كتاب");
  EXPECT_EQ(store.savedFor(7)->blocks, 3);
  EXPECT_EQ(store.rateTimes(), 2);
  EXPECT_EQ(store.imageHintExp(), 1);
  // This one was never set, unlike imageHintExp, and so reads as absent.
  EXPECT_FALSE(store.imagePairExp());
  store.clear();
  EXPECT_FALSE(store.savedFor(7));
}

// The two counters are separate: two follows and one rating must come back as 2 and 1.
TEST_F(HintStoreTest, FollowsAndRatingsCountOneEachAndStayCounted) {
  {
    app::Settings settings(io_);
    SettingsHintStore store(settings);
    EXPECT_EQ(store.followUsCount(), 0);
    store.addFollowUs();
    EXPECT_EQ(store.followUsCount(), 1);
    store.addFollowUs();
    store.addRateTime();
  }
  app::Settings settings(io_);
  SettingsHintStore store(settings);
  EXPECT_EQ(store.followUsCount(), 2);
  EXPECT_EQ(store.rateTimes(), 1);
}

TEST_F(HintStoreTest, CountersOfTheWrongTypeReadAsNothing) {
  // Only hintLevel has a usable type, so puzzle 7 still has its hint, while the unreadable
  // hintBlock gives 0 blocks instead of discarding it. The file must be written before Settings is
  // made.
  writeDoc("settings1", R"({"rateTimes":"many","hintLevel":7,"hintBlock":"two","imagePairExp":3})");
  app::Settings settings(io_);
  SettingsHintStore store(settings);
  EXPECT_EQ(store.rateTimes(), 0);
  EXPECT_FALSE(store.imagePairExp());
  ASSERT_TRUE(store.savedFor(7));
  EXPECT_EQ(store.savedFor(7)->blocks, 0);
}

}  // namespace
}  // namespace velkoro::economy
