// The desktop's simulated networks under the real mediators, on the game clock of a headless
// engine: a refusing network hands the banner to the next, the strip stands at the bottom, an
// interstitial covers the screen and closes only after its delay, a video pays only when watched
// to its end, and a suspended app stops the clocks of the ads.
#include "ads/desktop_networks.h"

#include <gtest/gtest.h>

#include <map>

#include "ads/banner_networks.h"
#include "ads/fullscreen_ads.h"
#include "ads/video_networks.h"
#include "app/config_source.h"
#include "app/configuration.h"
#include "app/device.h"
#include "app/io_utils.h"
#include "app/settings.h"
#include "tests/core/engine_fixture.h"

namespace velkoro::ads {
namespace {

using platform::Json;

class DesktopNetworksTest : public velkoro::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    io_ = std::make_unique<app::IoUtils>(eng().files());
    settings_ = std::make_unique<app::Settings>(*io_);
  }
  // The order is the reverse of the one in make: the mediators go before the networks whose
  // adapter table they were given, the networks before the configuration, and the engine last
  // because the networks were built on it. A new object built on any of these must be reset ahead
  // of what it uses.
  void TearDown() override {
    video_.reset();
    fullscreen_.reset();
    banner_.reset();
    networks_.reset();
    config_.reset();
    settings_.reset();
    io_.reset();
    EngineTest::TearDown();
  }

  // The networks with the given settings (the rest fill after 100 ms) and the three mediators.
  void make(std::map<std::string, NetworkBehaviour> behaviours, const char* model = "Pixel 7") {
    // Call this once per test, after any source_.set. The video mediator is started here, so the
    // time a network takes to load its first video counts from this call and not from the first
    // show.
    app::DeviceFacts f;
    f.model = model;
    device_ = std::make_unique<app::Device>(f);
    // All three configuration sources are the same object, so a value set in source_ is seen
    // whichever of them is read. The picker returns its lower bound, which keeps choices from
    // ranges the same on every run.
    config_ = std::make_unique<app::Configuration>(*settings_, *device_,
                                                   app::ConfigSources{source_, source_, source_},
                                                   [](int lo, int) { return lo; });
    // The lambda holds its own copy of the map, so it stays usable after this function's argument
    // is gone. A network not in the map fills after 100 ms.
    networks_ = std::make_unique<DesktopNetworks>(
        eng(), *device_, "font", [behaviours](std::string_view name) {
          auto it = behaviours.find(std::string(name));
          return it != behaviours.end() ? it->second : NetworkBehaviour{true, 100};
        });
    ids_.bannerUnit = "admob-banner";
    ids_.maddictBannerSite = "mad-banner";
    ids_.p1Unit = "admob-p1";
    ids_.maddictP1Site = "mad-p1";
    banner_ = std::make_unique<BannerNetworks>(networks_->table(), *config_, ids_, true);
    // The draw is fixed at 0, so which networks join a placement does not vary between runs.
    PlacementInputs in{.table = networks_->table(),
                       .config = *config_,
                       .settings = *settings_,
                       .ids = ids_,
                       .isAndroid = true,
                       .random01 = [] { return 0.0; }};
    fullscreen_ = std::make_unique<FullscreenAds>(in, *settings_, MediationLog{});
    fullscreen_->init([this](const std::string& p) { shown_.push_back(p); });
    video_ = std::make_unique<VideoNetworks>(networks_->table(), *config_, MediationLog{});
    video_->start([this] { ++rewards_; });
  }

  // Gives null when the stage has no child of that name. The cast relies on that child being a
  // group.
  engine::Group* layer() {
    auto& stage = display().stage();
    for (int i = 0; i < stage.numChildren(); ++i) {
      if (stage.child(i)->name == DesktopAdViews::kLayerName)
        return static_cast<engine::Group*>(stage.child(i).get());
    }
    return nullptr;
  }
  // Without a layer the text is empty, so a check that some name is absent would pass for the
  // wrong reason. Assert that something is shown before making such a check.
  std::string layerText() { return layer() ? engine::dumpTree(*layer()) : ""; }
  // Both phases use touch id 1 at one point, so they read as a single tap; the 40 ms let the
  // engine act on it before the test looks.
  void tap(double x, double y) {
    eng().input().touch(engine::TouchPhase::Began, 1, x, y);
    eng().input().touch(engine::TouchPhase::Ended, 1, x, y);
    eng().advance(40);
  }
  // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on
  // without the tap having been made.
  void tapClose() {
    engine::Group* close = networks_->views().closeButton();
    ASSERT_NE(close, nullptr);
    tap(close->x, close->y);
  }

  // The owners are declared after the objects they use, so plain member destruction would also run
  // from users to used.
  std::unique_ptr<app::IoUtils> io_;
  std::unique_ptr<app::Settings> settings_;
  app::MemoryConfigSource source_;
  std::unique_ptr<app::Device> device_;
  std::unique_ptr<app::Configuration> config_;
  NetworkIds ids_;
  std::unique_ptr<DesktopNetworks> networks_;
  std::unique_ptr<BannerNetworks> banner_;
  std::unique_ptr<FullscreenAds> fullscreen_;
  std::unique_ptr<VideoNetworks> video_;
  std::vector<std::string> shown_;
  int rewards_ = 0;
};

TEST_F(DesktopNetworksTest, EachNetworkOffersTheKindsOfAdOfItsName) {
  make({});
  const AdapterTable& t = networks_->table();
  // Writes each entry as key=name in the table's own order. The expected lists are alphabetical by
  // key, so the comparison relies on the tables iterating that way.
  auto keys = [](const auto& m) {
    std::vector<std::string> out;
    for (const auto& [k, v] : m) out.push_back(k + "=" + v->name());
    return out;
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(keys(t.video), (Names{"adcolony=AdColony", "admobVideo=AdmobVideo", "applovin=Applovin",
                                  "unityAds=UnityAds", "vungle=Vungle"}));
  EXPECT_EQ(keys(t.banner), (Names{"admob=Comm_AdMob", "maddict=MaddictNetwork"}));
  EXPECT_EQ(keys(t.fullscreen),
            (Names{"admob=Comm_AdMob", "applovin=Applovin", "maddict=MaddictNetwork"}));
}

TEST_F(DesktopNetworksTest, ARefusingBannerNetworkHandsTheBannerToTheNext) {
  // Admob is asked only once maddict has refused, so the times add up: refusal at 200 ms, fill at
  // 200 + 300 = 500 ms. The checks fall at 150, 250 and 600 ms, on either side of each answer.
  make({{"maddict", {false, 200}}, {"admob", {true, 300}}});
  banner_->show("");
  eng().advance(150);
  EXPECT_FALSE(networks_->views().bannerShown()) << "maddict has not answered yet";
  eng().advance(100);
  // The index reads 2 as soon as the second network is asked, before it has answered.
  EXPECT_EQ(banner_->index(), 2u) << "maddict refused at 200 ms";
  EXPECT_FALSE(networks_->views().bannerShown());
  eng().advance(350);
  ASSERT_TRUE(networks_->views().bannerShown());
  EXPECT_NE(layerText().find("Comm_AdMob"), std::string::npos);
  EXPECT_NE(layerText().find("admob-banner"), std::string::npos);
  EXPECT_EQ(layerText().find("MaddictNetwork"), std::string::npos);

  // The strip lies along the bottom, as high as the admob network says its banner is.
  const double pixels = DesktopNetworks::bannerPixelsFor(*device_);
  // The mediator passes on the height of the network whose banner is showing.
  EXPECT_EQ(banner_->getHeightInPixels(), pixels);
  const engine::ContentArea& a = display().area();
  const engine::Bounds b = layer()->contentBounds();
  EXPECT_NEAR(b.yMax, a.height, 1);
  // The height is in device pixels while the bounds are in content units, hence the division by
  // the scale. The tolerance of 1 leaves room for rounding.
  EXPECT_NEAR(b.yMax - b.yMin, pixels / a.scale, 1);

  banner_->hide();
  EXPECT_FALSE(networks_->views().bannerShown());
}

TEST_F(DesktopNetworksTest, WhenEveryBannerNetworkRefusesNothingShows) {
  // A delay of 0 is a refusal too. Both answers are due after about 50 ms, well within the 500 ms
  // waited.
  make({{"maddict", {false, 0}}, {"admob", {false, 50}}});
  banner_->show("");
  eng().advance(500);
  EXPECT_EQ(banner_->state(), BannerState::NoFill);
  EXPECT_FALSE(networks_->views().bannerShown());
}

TEST_F(DesktopNetworksTest, ABannerHiddenBeforeItsNetworkAnswersNeverShows) {
  make({{"maddict", {true, 300}}});
  banner_->show("top");
  // The hide comes at 100 ms and the fill would come at 300 ms. Running on to 600 ms makes sure
  // the late answer has had its chance to show a banner.
  eng().advance(100);
  banner_->hide();
  eng().advance(500);
  EXPECT_FALSE(networks_->views().bannerShown());
}

TEST_F(DesktopNetworksTest, AnInterstitialCoversTheScreenAndClosesOnlyAfterItsDelay) {
  make({{"maddict", {false, 100}}, {"admob", {true, 100}}});
  // Something of the game's under the ad, listening for taps.
  int gameTaps = 0;
  // The rectangle is large enough to lie under the tap at 400, 700, so only the ad on top can keep
  // that tap from it.
  auto button = display().newRect(nullptr, 400, 700, 800, 1422);
  button->addTapListener([&](engine::TapEvent&) {
    ++gameTaps;
    return true;
  });
  fullscreen_->show("P1");
  // Maddict refuses at 100 ms and admob fills at 200 ms, which leaves 50 ms to spare.
  eng().advance(250);
  ASSERT_TRUE(networks_->views().fullscreenShown()) << "admob's after maddict refused";
  EXPECT_EQ(shown_, std::vector<std::string>{"P1"});
  EXPECT_FALSE(fullscreen_->busy());
  EXPECT_EQ(networks_->views().closeButton(), nullptr) << "no close button at first";
  // The refusal is counted in the settings, even though another network then filled the placement.
  EXPECT_EQ(settings_->getInt(app::settings::madFailCount), 1);

  tap(400, 700);
  EXPECT_EQ(gameTaps, 0) << "the ad takes the touches";
  EXPECT_TRUE(fullscreen_->onBackPressed()) << "the back key is the ad's";
  EXPECT_TRUE(networks_->views().fullscreenShown()) << "but does not close it yet";

  // The ad has been up since about 200 ms, so a full delay from here is certain to pass the moment
  // when it may be closed.
  eng().advance(DesktopAdViews::kCloseDelayMs);
  tapClose();
  EXPECT_FALSE(networks_->views().fullscreenShown());
  EXPECT_FALSE(fullscreen_->onBackPressed()) << "nothing on screen";
  // The same tap now reaches the game, which shows that the earlier zero was the ad's doing and
  // not a tap that missed.
  tap(400, 700);
  EXPECT_EQ(gameTaps, 1);
}

TEST_F(DesktopNetworksTest, TheBackKeyClosesAnInterstitialOnceItMayBeClosed) {
  make({});
  fullscreen_->show("P1");
  // The first network fills after 100 ms, so these 200 ms leave a margin of about 100 ms beyond
  // the close delay.
  eng().advance(200 + DesktopAdViews::kCloseDelayMs);
  ASSERT_TRUE(networks_->views().fullscreenShown());
  EXPECT_TRUE(fullscreen_->onBackPressed());
  EXPECT_FALSE(networks_->views().fullscreenShown());
}

TEST_F(DesktopNetworksTest, AVideoPaysWhenWatchedToItsEndAndNotWhenClosedEarly) {
  make({{"admobVideo", {true, 300}}});
  EXPECT_FALSE(video_->isAvailable()) << "still loading";
  eng().advance(350);
  ASSERT_TRUE(video_->isAvailable());

  // Closed after two seconds: nothing paid, and the next video loads.
  video_->show();
  EXPECT_TRUE(networks_->views().fullscreenShown());
  EXPECT_FALSE(video_->isAvailable()) << "the video is on screen";
  eng().advance(2000);
  tapClose();
  EXPECT_FALSE(networks_->views().fullscreenShown());
  // The wait gives the next video its 300 ms to load and would also show a reward paid late for
  // the closed one.
  eng().advance(10000);
  EXPECT_EQ(rewards_, 0);
  ASSERT_TRUE(video_->isAvailable()) << "loaded again";

  // Watched to its end: paid once, the close after the end pays nothing more.
  video_->show();
  // The two steps straddle the end: 100 ms before it nothing is paid, and 100 ms after it the
  // reward has come.
  eng().advance(DesktopAdViews::kVideoSeconds * 1000 - 100);
  EXPECT_EQ(rewards_, 0) << "a moment before the end";
  eng().advance(200);
  EXPECT_EQ(rewards_, 1);
  EXPECT_NE(layerText().find(DesktopAdViews::kRewarded), std::string::npos);
  tapClose();
  eng().advance(2000);
  EXPECT_EQ(rewards_, 1);
}

TEST_F(DesktopNetworksTest, AVideoNetworkWithoutVideosNeverOffersOneAndTheNextDoes) {
  // This has to be set before make, which builds the configuration and starts the video mediator.
  source_.set("videoNetworks", Json::array({"vungle", "unityAds"}));
  make({{"vungle", {false, 10}}, {"unityAds", {true, 400}}});
  // At 100 ms vungle has long refused and unityAds is still loading. At 500 ms unityAds has its
  // video, so the first name in the list does not block the second.
  eng().advance(100);
  EXPECT_FALSE(video_->isAvailable());
  eng().advance(400);
  EXPECT_TRUE(video_->isAvailable());
  video_->show();
  EXPECT_NE(layerText().find("UnityAds"), std::string::npos);
}

TEST_F(DesktopNetworksTest, ASuspendedAppStopsTheVideosCountdown) {
  make({});
  eng().advance(200);
  video_->show();
  eng().advance(1000);
  video_->pause();
  eng().advance(30000);
  EXPECT_EQ(rewards_, 0);
  video_->resume();
  // The full length is waited after the resume, so the reward is due even if the second played
  // before the pause counted for nothing.
  eng().advance(DesktopAdViews::kVideoSeconds * 1000);
  EXPECT_EQ(rewards_, 1);
}

TEST_F(DesktopNetworksTest, BannersAreFiftyPointsAcrossAPhoneAndNinetyAcrossATablet) {
  struct Case {
    const char* model;
    int pixelWidth;
    double inches;
    double pixels;
  };
  const std::vector<Case> cases = {
      {"Pixel 7", 900, 0, 125},       // 50 of 360
      {"iPhone14,2", 900, 0, 120},    // 50 of 375
      {"iPad13,4", 1536, 0, 180},     // 90 of 768
      {"Galaxy Tab", 1600, 10, 180},  // 90 of 800
  };
  // The height is points times pixels per point. For 900 pixels over 360 points that is 2.5 × 50 =
  // 125, over 375 points 2.4 × 50 = 120; the tablets have 2 pixels per point, and 2 × 90 = 180.
  for (const Case& c : cases) {
    app::DeviceFacts f;
    f.model = c.model;
    f.pixelWidth = c.pixelWidth;
    // Sides of 0.6 and 0.8 give a diagonal of exactly the stated inches: 10 becomes 6 by 8. Where
    // inches is 0 the device class can come only from the other facts, as for the iPad.
    f.displayWidthInches = c.inches * 0.6;
    f.displayHeightInches = c.inches * 0.8;
    EXPECT_EQ(DesktopNetworks::bannerPixelsFor(app::Device(f)), c.pixels) << c.model;
  }
}

}  // namespace
}  // namespace velkoro::ads
