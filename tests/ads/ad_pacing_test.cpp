// When the game asks for fullscreen ads, played through start-up with the real mediators over the
// desktop's networks (every one with an ad 100 ms after it is asked) and a calendar clock the test
// moves: the entrance ad at start from the configured level, the resume ad only after a long
// enough suspension and ad-free span, the back key given to an ad on screen, Android's back ad on
// the first return to the main menu, and the level screen's ad.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "ads/desktop_ad_views.h"
#include "ads/mediators.h"
#include "app/event_recorder.h"
#include "app/scene_names.h"
#include "desktop_services.h"
#include "engine/core/engine.h"
#include "engine/core/native_headless.h"
#include "engine/platform/wall_clock.h"
#include "game/services.h"
#include "game/startup.h"
#include "tests/core/engine_fixture.h"
#include "tests/level/level_screen_fixture.h"

namespace velkoro::ads {
namespace {

class EmptyScene : public engine::Scene {};

// Whether a desktop interstitial or video covers the screen.
bool adOnScreen(engine::Engine& eng) {
  auto& stage = eng.display().stage();
  for (int i = 0; i < stage.numChildren(); ++i) {
    if (stage.child(i)->name != DesktopAdViews::kLayerName) continue;
    auto& layer = static_cast<engine::Group&>(*stage.child(i));
    for (int k = 0; k < layer.numChildren(); ++k)
      if (layer.child(k)->name == "adCover") return true;
  }
  return false;
}

class AdPacingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("VELKORO_ADS", "fill:100", 1);
    dir_ = velkoro::testing::freshDir("ad-pacing");
  }
  void TearDown() override {
    startup_.reset();
    engine_.reset();
    std::filesystem::remove_all(dir_);
    unsetenv("VELKORO_ADS");
  }

  // One run of the game with this many levels solved, past its start event; calling it again
  // stands for a restart.
  void start(int solved, const std::string& model = "Desktop",
             const std::string& environment = "simulator") {
    startup_.reset();
    engine_.reset();
    std::filesystem::create_directories(dir_ / "docs");
    std::ofstream(dir_ / "docs" / "settings1") << "{\"maxSolvedLevelKey\":" << solved << "}";
    engine_ = std::make_unique<engine::Engine>(
        std::make_unique<engine::NullBackend>(900, 1600),
        platform::Files(VELKORO_TEST_RES_DIR, (dir_ / "docs").string(), (dir_ / "tmp").string()),
        engine::EngineOptions{800, 1422, 7, true});
    for (const char* name : {app::scene::mainMenu, app::scene::packs, app::scene::levels})
      engine_->scenes().registerScene(name, [] { return std::make_unique<EmptyScene>(); });
    game::StartupOptions so;
    so.device.model = model;
    so.device.environment = environment;
    so.seed = 1;
    game::ServiceTable f = game::productionServices(desktop::platformServices());
    if (adjustServices) adjustServices(f);
    startup_ = std::make_unique<game::Startup>(*engine_, native_, wall_, so, std::move(f));
    ASSERT_TRUE(startup_->run());
    engine_->advance(50);
  }
  void appEvent(engine::AppEventType t) { startup_->onAppEvent(t); }
  bool back() { return startup_->onKey("back", true); }
  std::int64_t adsShown() {
    return startup_->context().recorder->timesOccurred("fullscreenAdRequested");
  }
  // Lets an ad that is on screen be closed, and closes it with the back key.
  void closeAd() {
    engine_->advance(DesktopAdViews::kCloseDelayMs + 50);
    EXPECT_TRUE(back());
    engine_->advance(50);
    EXPECT_FALSE(adOnScreen(*engine_));
  }

  std::function<void(game::ServiceTable&)> adjustServices;
  std::filesystem::path dir_;
  engine::HeadlessNative native_;
  platform::ManualWallClock wall_{1'800'000'000};
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<game::Startup> startup_;
};

TEST_F(AdPacingTest, TheEntranceAdShowsAtStartOnlyFromTheConfiguredLevel) {
  start(2);
  engine_->advance(1000);
  EXPECT_FALSE(adOnScreen(*engine_)) << "two levels solved, adsFsLevel is 3";
  EXPECT_EQ(adsShown(), 0);

  start(3);
  engine_->advance(300);
  EXPECT_TRUE(adOnScreen(*engine_));
  EXPECT_EQ(adsShown(), 1);
  // The back key is the ad's: it stays until its close button has come, and the game stays.
  EXPECT_TRUE(back());
  engine_->advance(50);
  EXPECT_TRUE(adOnScreen(*engine_));
  EXPECT_FALSE(engine_->quitting());
  closeAd();
  EXPECT_FALSE(engine_->quitting());
}

TEST_F(AdPacingTest, AResumeShowsTheEntranceAdOnlyAfterALongSuspensionAndAdFreeSpan) {
  start(5);
  engine_->advance(300);
  ASSERT_EQ(adsShown(), 1);
  closeAd();

  // Suspended ten seconds: no ad on resume.
  appEvent(engine::AppEventType::Suspend);
  wall_.advance(10);
  appEvent(engine::AppEventType::Resume);
  engine_->advance(1500);
  EXPECT_FALSE(adOnScreen(*engine_));

  // Suspended two and a half minutes, the last ad over two minutes ago: the ad 600 ms after the
  // resume (and its network's 100 ms).
  wall_.advance(200);
  appEvent(engine::AppEventType::Suspend);
  wall_.advance(150);
  appEvent(engine::AppEventType::Resume);
  engine_->advance(500);
  EXPECT_FALSE(adOnScreen(*engine_)) << "not before 600 ms";
  engine_->advance(400);
  EXPECT_TRUE(adOnScreen(*engine_));
  EXPECT_EQ(adsShown(), 2);
  closeAd();

  // A suspension within the 600 ms cancels the resume's ad.
  wall_.advance(500);
  appEvent(engine::AppEventType::Suspend);
  wall_.advance(150);
  appEvent(engine::AppEventType::Resume);
  engine_->advance(300);
  appEvent(engine::AppEventType::Suspend);
  engine_->advance(2000);
  EXPECT_FALSE(adOnScreen(*engine_));
  EXPECT_EQ(adsShown(), 2);
}

TEST_F(AdPacingTest, OnAndroidTheFirstReturnToTheMainMenuShowsTheBackAd) {
  start(0, "Pixel 7", "device");
  auto toLevels = [&] {
    engine_->scenes().gotoScene(app::scene::levels);
    engine_->advance(100);
    engine_->scenes().setReturnTo(app::scene::mainMenu);
  };
  toLevels();
  EXPECT_TRUE(back());
  engine_->advance(300);
  EXPECT_EQ(engine_->scenes().currentName(), app::scene::mainMenu);
  EXPECT_TRUE(adOnScreen(*engine_)) << "crossBackFreq 100 counts from the first return";
  EXPECT_EQ(adsShown(), 1);
  closeAd();

  wall_.advance(60);
  toLevels();
  EXPECT_TRUE(back());
  engine_->advance(500);
  EXPECT_FALSE(adOnScreen(*engine_)) << "the second return";
  EXPECT_EQ(adsShown(), 1);
}

// The offer wall's account comes from the deployment file, as the game has always sent it.
class RecordingOfferWall : public OfferWall {
 public:
  void configure(const std::string& appId, const std::string& token) override {
    accounts.emplace_back(appId, token);
  }
  void open() override {}
  long creditedCoins() override { return 0; }
  std::vector<std::pair<std::string, std::string>> accounts;
};

TEST_F(AdPacingTest, AndroidConfiguresTheOfferWallWithTheDeployedAccountAtStart) {
  RecordingOfferWall* wall = nullptr;
  adjustServices = [&wall](game::ServiceTable& f) {
    f.replace(&app::Context::offerWall, [&wall](app::Context&) {
      auto w = std::make_unique<RecordingOfferWall>();
      wall = w.get();
      return w;
    });
  };
  start(0, "Pixel 7", "device");
  ASSERT_NE(wall, nullptr);
  using Accounts = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(wall->accounts, (Accounts{{"velkoro-and", "velkoro-offers"}}));
}

// The level screen's ad through the real level screen.
class LevelAdTest : public level::testing::LevelScreenTest {
 protected:
  void SetUp() override {
    setenv("VELKORO_ADS", "fill:100", 1);
    LevelScreenTest::SetUp();
    catalogue = {
        {"words", platform::Json::array(
                      {level::testing::twoWordPuzzle(101), level::testing::twoWordPuzzle(102),
                       level::testing::twoWordPuzzle(103), level::testing::twoWordPuzzle(104)})}};
  }
  void TearDown() override {
    LevelScreenTest::TearDown();
    unsetenv("VELKORO_ADS");
  }
};

TEST_F(LevelAdTest, TheLevelScreensAdShowsFromTheConfiguredLevelAndNotAgainWithinItsSpan) {
  writeDoc("settings1", {{"maxSolvedLevelKey", 2}});
  open({{"level", 3}}, 1000);
  EXPECT_FALSE(adOnScreen(eng()));
  EXPECT_EQ(ctx().recorder->timesOccurred("fullscreenAdRequested"), 0);

  writeDoc("settings1", {{"maxSolvedLevelKey", 3}});
  open({{"level", 4}}, 1000);
  EXPECT_TRUE(adOnScreen(eng())) << "the P1 placement";
  EXPECT_EQ(ctx().recorder->timesOccurred("fullscreenAdRequested"), 1);
  eng().advance(DesktopAdViews::kCloseDelayMs);
  tap(eng().display().area().width - 60, 60);
  eng().advance(100);
  ASSERT_FALSE(adOnScreen(eng()));

  // Leaving a completed level asks again: within adsFsSpanSecP1 of the last ad, nothing.
  scene().tryShowLevelAd();
  eng().advance(1000);
  EXPECT_FALSE(adOnScreen(eng()));
}

}  // namespace
}  // namespace velkoro::ads
