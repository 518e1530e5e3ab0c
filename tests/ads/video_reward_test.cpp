// A rewarded video from the level's hint drawer, through the whole game: the desktop's video
// network, the mediator, start-up's reward handler, the wallet and the level screen. Watched to
// its end it pays the video award once, and the hint it was started for is given; closed early
// it pays nothing and gives nothing.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ads/desktop_ad_views.h"
#include "app/configuration.h"
#include "economy/hint_shop.h"
#include "level/level_hints.h"
#include "tests/level/level_screen_fixture.h"

namespace velkoro::level::testing {
namespace {

class VideoRewardTest : public LevelScreenTest {
 protected:
  void SetUp() override {
    // The run's video network has a video a moment after start-up asks for one.
    setenv("VELKORO_AD_ADMOBVIDEO", "fill:300", 1);
    LevelScreenTest::SetUp();
    makeHints = [this](app::Context& c) {
      auto h = std::make_shared<LevelHintsFlow>(c);
      flow = h.get();
      return h;
    };
  }
  void TearDown() override {
    LevelScreenTest::TearDown();
    unsetenv("VELKORO_AD_ADMOBVIDEO");
  }

  void listenForCoins() {
    ctx().engine->bus().add("OnCoinsChanged", [this](const engine::BusEvent& e) {
      videoPays.push_back(platform::getInt(e.fields, "change").value_or(-1));
      if (platform::getString(e.fields, "src").value_or("") != "video") videoPays.pop_back();
    });
  }
  void tapObject(const engine::ObjectPtr& o) {
    const engine::Point p = o->localToContent({0, 0});
    tap(p.x, p.y);
  }
  void startVideoFromTheDrawer() {
    tapObject(scene().footer().hintButton);
    eng().advance(700);
    ASSERT_TRUE(flow->hintDrawer() && flow->hintDrawer()->isUp());
    EXPECT_DOUBLE_EQ(flow->hintDrawer()->videoIcon->alpha, 1) << "a video is there";
    tapObject(flow->hintDrawer()->videoButton());
    eng().advance(100);
  }
  // The close button in the corner of the video.
  void closeVideo() { tap(eng().display().area().width - 60, 60); }

  LevelHintsFlow* flow = nullptr;
  std::vector<std::int64_t> videoPays;
};

TEST_F(VideoRewardTest, AVideoWatchedToItsEndPaysTheAwardOnceAndBuysTheHint) {
  open({{"level", 1}});
  listenForCoins();
  startVideoFromTheDrawer();
  ASSERT_TRUE(scene().videoRewardExpected());
  eng().advance(ads::DesktopAdViews::kVideoSeconds * 1000 - 500);
  EXPECT_TRUE(videoPays.empty()) << "not yet at the end";
  EXPECT_FALSE(flow->hintHeader());
  eng().advance(1000);
  EXPECT_EQ(videoPays, std::vector<std::int64_t>{ctx().config->getInt(app::conf::videoAward)});
  ASSERT_TRUE(flow->hintHeader()) << "the hint the video was for";
  EXPECT_EQ(ctx().wallet->coins(), 0) << "the award paid for the hint";
  closeVideo();
  eng().advance(10000);
  EXPECT_EQ(videoPays.size(), 1u) << "paid once";
}

TEST_F(VideoRewardTest, AVideoClosedEarlyPaysNothing) {
  open({{"level", 1}});
  listenForCoins();
  startVideoFromTheDrawer();
  eng().advance(2000);
  closeVideo();
  eng().advance(ads::DesktopAdViews::kVideoSeconds * 1000);
  EXPECT_TRUE(videoPays.empty());
  EXPECT_FALSE(flow->hintHeader());
  EXPECT_EQ(ctx().wallet->coins(), 0);
}

TEST_F(VideoRewardTest, AVideoWatchedFromTheHintShopPaysTheAwardOnceAndTheShopCloses) {
  open({{"level", 1}});
  listenForCoins();
  const engine::Bounds b = scene().header().coinsGroup->contentBounds();
  tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  eng().advance(600);
  ASSERT_EQ(eng().scenes().overlayName(), app::scene::hintShop);
  auto* shop = static_cast<economy::HintShopScene*>(eng().scenes().overlay());
  const economy::HintButton* watch = nullptr;
  for (const auto& button : shop->buttons())
    if (button.kind == "watch") watch = &button;
  ASSERT_TRUE(watch) << "a video is there, so the shop offers one";
  tapObject(watch->group);
  eng().advance(ads::DesktopAdViews::kVideoSeconds * 1000 + 500);
  EXPECT_EQ(videoPays, std::vector<std::int64_t>{ctx().config->getInt(app::conf::videoAward)});
  EXPECT_EQ(ctx().wallet->coins(), ctx().config->getInt(app::conf::videoAward))
      << "the coins stay: no hint was asked for";
  EXPECT_NE(eng().scenes().overlayName(), app::scene::hintShop)
      << "no further video yet: the shop has closed";
  closeVideo();
  eng().advance(3000);
  EXPECT_EQ(videoPays.size(), 1u);
}

}  // namespace
}  // namespace velkoro::level::testing
