// The level screen's banner on a phone, through the real screen and mediators over the desktop's
// networks: the room under the footer is kept while a network may still give a banner, and given
// back when none has one, also on a later visit while the refusal stands.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ads/mediators.h"
#include "app/scene_names.h"
#include "tests/level/level_screen_fixture.h"

namespace velkoro::level::testing {
namespace {

class LevelBannerTest : public LevelScreenTest {
 protected:
  void SetUp() override {
    LevelScreenTest::SetUp();
    model = "iPhone14,2";
    environment = "device";
  }
  void TearDown() override {
    LevelScreenTest::TearDown();
    unsetenv("VELKORO_ADS");
    unsetenv("VELKORO_AD_MADDICT");
  }
  double footerRest() { return scene().footer().restingY(); }
};

TEST_F(LevelBannerTest, TheRoomStaysForABannerThatComes) {
  setenv("VELKORO_AD_MADDICT", "fill:300", 1);
  open({{"level", 1}}, 2000);
  EXPECT_EQ(ctx().banner->state(), ads::BannerState::Requested);
  EXPECT_DOUBLE_EQ(scene().bannerAdHeight(), 105);
  EXPECT_DOUBLE_EQ(footerRest(), 1422 - 105 - 80);
}

TEST_F(LevelBannerTest, WithoutABannerAnywhereTheFooterTakesItsRoom) {
  setenv("VELKORO_ADS", "fail:200", 1);
  open({{"level", 1}}, 100);
  EXPECT_DOUBLE_EQ(scene().bannerAdHeight(), 105) << "while the networks are asked";
  eng().advance(500);
  EXPECT_EQ(ctx().banner->state(), ads::BannerState::NoFill);
  EXPECT_DOUBLE_EQ(scene().bannerAdHeight(), 0);
  EXPECT_DOUBLE_EQ(footerRest(), 1422 - 80);

  // Back to the levels and in again: the banner stays refused until the main menu hides it, and
  // the new screen keeps no room from the start.
  eng().scenes().gotoScene(app::scene::levels);
  eng().advance(500);
  eng().scenes().gotoScene(SceneLevel::kName, {.params = {{"level", 1}}});
  eng().advance(100);
  EXPECT_DOUBLE_EQ(scene().bannerAdHeight(), 0);
  EXPECT_DOUBLE_EQ(footerRest(), 1422 - 80);
}

}  // namespace
}  // namespace velkoro::level::testing
