// Start-up: the order of loading, the application events, the back key, the consecutive-days
// count, the entrance ad and the rewarded video's pay.
#include "game/startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/configuration.h"
#include "app/event_recorder.h"
#include "app/settings.h"
#include "app/sounds.h"
#include "comm/crash_report.h"
#include "desktop_services.h"
#include "engine/core/engine.h"
#include "engine/core/native_headless.h"
#include "engine/platform/datetime.h"
#include "game/services.h"
#include "tests/core/engine_fixture.h"
#include "tests/doubles/achievement_doubles.h"
#include "tests/doubles/daily_doubles.h"
#include "tests/doubles/frame_doubles.h"
#include "tests/doubles/network_clock_double.h"
#include "tests/doubles/no_fill_ads.h"

namespace velkoro::app {
namespace {

using achievements::LoggedAchievements;
using achievements::SignedOutGameService;
using ads::NoFillAds;
using daily::SilentDailyTag;
using game::ServiceTable;
using game::Startup;
using game::StartupOptions;

// The tests look at which screen is current, by name, so the screens themselves can be empty.
class EmptyScene : public engine::Scene {};

// Hands the selected source's reads to a table the test keeps across restarts.
class ForwardSource : public ConfigSource {
 public:
  // Holds a reference, because the source goes with each Startup while the table stays in the
  // fixture with its values.
  explicit ForwardSource(MemoryConfigSource& to) : to_(to) {}
  platform::Json getVal(std::string_view key, const platform::Json& def) override {
    return to_.getVal(key, def);
  }
  void refresh() override { to_.refresh(); }

 private:
  MemoryConfigSource& to_;
};

// The remote-config service's source reads the test's table; nothing is chosen (the stored
// source, "firebase" by default, stands).
class ForwardRemoteConfig : public RemoteConfig {
 public:
  explicit ForwardRemoteConfig(MemoryConfigSource& to) : firebase_(to) {}
  // Only the first source reads the test's table. The other two share one that is never filled, so
  // a value the test sets can reach the game by the first alone.
  ConfigSources sources() override { return {firebase_, other_, other_}; }
  void choose(Configuration&) override {}

 private:
  ForwardSource firebase_;
  MemoryConfigSource other_;
};

// Logs the ads asked for without filling them. With consumeBack set it acts like an ad on screen
// that takes the back key.
class FakeFullscreen : public NoFillAds {
 public:
  bool onBackPressed() override { return consumeBack; }
  bool consumeBack = false;
};

// Local noon of the given day of the year (1 to 366) of the given year.
std::time_t dayOfYear(int year, int day) {
  // The day of the year is given as a day of January and left to the conversion to bring into
  // range: day 40 becomes 9 February. Noon keeps an hour's shift of daylight saving from moving
  // the date, and tm_isdst = -1 leaves that question to the library.
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = 0;
  tm.tm_mday = day;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  return platform::fromLocal(tm);
}

class StartupTest : public testing::EngineTest {
 protected:
  // A new process on the same folders: a fresh engine with the game's screens.
  void newProcess() {
    // Startup refers to the engine, so it has to go before the engine is replaced.
    startup_.reset();
    auto backend = std::make_unique<engine::NullBackend>(900, 1600);
    backend_ = backend.get();
    platform::Files files((dir_ / "res").string(), (dir_ / "docs").string(),
                          (dir_ / "tmp").string());
    engine_ = std::make_unique<engine::Engine>(std::move(backend), std::move(files),
                                               engine::EngineOptions{800, 1422, 7, true});
    // The registrations belong to the engine, so each new one needs them again.
    for (const char* name : {"scene_main_menu", "scene_packs", "scene_levels"}) {
      eng().scenes().registerScene(name, [] { return std::make_unique<EmptyScene>(); });
    }
  }
  void TearDown() override {
    // Same order as in newProcess(): Startup goes while the engine it refers to is still there.
    startup_.reset();
    EngineTest::TearDown();
  }

  // One run of the game on the scratch folders; calling it again stands for a restart.
  void start(const std::string& model = "Desktop", std::string environment = "simulator") {
    newProcess();
    StartupOptions opts;
    opts.device.model = model;
    opts.device.environment = std::move(environment);
    opts.seed = 1;
    // Begins with the desktop's production services and swaps only those the tests steer or watch,
    // so the rest of start-up runs the real modules.
    ServiceTable f = game::productionServices(desktop::platformServices());
    f.replace(&app::Context::fullscreen, [this](Context&) {
      auto p = std::make_unique<FakeFullscreen>();
      fullscreen_ = p.get();
      return p;
    });
    // online_ and now_ are handed over as the clock is made, so a test sets them before start().
    // Once the game runs, changes go through clock_.
    f.replace(&app::Context::clock, [this](Context&) {
      // A server clock the test sets; sync() succeeds at once when online.
      auto p = std::make_unique<velkoro::testing::SettableNetworkClock>(eng().bus(), online_, now_);
      clock_ = p.get();
      return p;
    });
    f.replace(&app::Context::wallet, [this](Context&) {
      auto p = std::make_unique<MemoryWallet>(eng().bus());
      wallet_ = p.get();
      return p;
    });
    // Values put in remote_ before start() are there from the first read, and stay for later
    // starts.
    f.replace(&app::Context::remoteConfig,
              [this](Context&) { return std::make_unique<ForwardRemoteConfig>(remote_); });
    // Start-up's calls to the game service, the achievements and the milestones are watched
    // through the logging stand-ins.
    f.replace(&app::Context::aches,
              [](Context&) { return std::make_unique<LoggedAchievements>(); });
    f.replace(&app::Context::milestones,
              [](Context&) { return std::make_unique<LoggedAchievements>(); });
    f.replace(&app::Context::gameService,
              [](Context& c) { return std::make_unique<SignedOutGameService>(c.device->isiOS); });
    f.replace(&app::Context::dailyTag, [](Context&) { return std::make_unique<SilentDailyTag>(); });
    startup_ = std::make_unique<Startup>(eng(), native_, wall_, opts, f);
    // A failed ASSERT leaves only this helper: the test that called start() goes on.
    ASSERT_TRUE(startup_->run());
  }
  Context& ctx() { return startup_->context(); }
  LoggedAchievements& aches() { return dynamic_cast<LoggedAchievements&>(*ctx().aches); }
  SilentDailyTag& dailyTag() { return dynamic_cast<SilentDailyTag&>(*ctx().dailyTag); }
  bool docExists(const std::string& name) { return std::filesystem::exists(dir_ / "docs" / name); }

  engine::HeadlessNative native_;
  MemoryConfigSource remote_;
  platform::ManualWallClock wall_{1'800'000'000};
  bool online_ = false;
  std::time_t now_ = 0;
  std::unique_ptr<Startup> startup_;
  FakeFullscreen* fullscreen_ = nullptr;
  velkoro::testing::SettableNetworkClock* clock_ = nullptr;
  MemoryWallet* wallet_ = nullptr;
};

TEST_F(StartupTest, FirstStartOpensTheFirstSceneAndChangesNoSetting) {
  start();
  eng().advance(3000);
  EXPECT_EQ(eng().scenes().currentName(), "scene_main_menu");
  EXPECT_TRUE(native_.statusBarHidden());
  // Start-up may read settings but must not store any on a first run, so the file is not even
  // created.
  EXPECT_FALSE(docExists("settings1"));
  const auto& crumbs = ctx().crash->breadcrumbs();
  EXPECT_NE(std::find(crumbs.begin(), crumbs.end(), "app event applicationStart"), crumbs.end());
  eng().appEvent(engine::AppEventType::Exit);
  EXPECT_EQ(crumbs.back(), "app event applicationStart") << "exit writes no line";
  // Offline: the days are not counted, and the daily tag is announced after 1000 ms.
  EXPECT_EQ(dailyTag().log.lines(), std::vector<std::string>{"update auto"});
}

// The stored day is a day of the year. One day on adds 1 to the run (day 40 with run 3, opened on
// day 41, gives 4), the same day leaves it, and a gap sets it to 1. The very first start records
// the day and leaves the run at 0. Day 1 continues the run from a stored 365 (2 becomes 3), but
// restarts it from a stored 366.
TEST_F(StartupTest, ConsecutiveDaysCount) {
  struct Case {
    const char* what;
    int lastDay, run;  // stored before the start (lastDay 0: never)
    int year, today;
    int wantDay, wantRun;
    bool achievement;
  };
  const Case cases[] = {
      {"first start ever", 0, 0, 2027, 40, 40, 0, false},
      {"same day again", 40, 3, 2027, 40, 40, 3, false},
      {"the next day", 40, 3, 2027, 41, 41, 4, false},
      {"a gap restarts at 1", 40, 3, 2027, 43, 43, 1, false},
      {"seventh day in a row", 40, 6, 2027, 41, 41, 7, true},
      {"day 365 then day 1", 365, 2, 2028, 1, 1, 3, false},
      {"day 366 then day 1", 366, 2, 2029, 1, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng().files().flushWrites();  // the last start's writes land before the folder goes
    std::filesystem::remove_all(dir_ / "docs");
    std::filesystem::create_directories(dir_ / "docs");
    // This start is offline, as online_ is false here, so it counts no days and only serves to
    // store the case's values. The online start below then reads them as a returning player's.
    if (c.lastDay != 0) {
      start();
      ctx().settings->set(settings::lastOpenedDay, c.lastDay);
      ctx().settings->set(settings::aggregateOpens, c.run);
    }
    online_ = true;
    now_ = dayOfYear(c.year, c.today);
    start();
    eng().advance(100);  // the first frame brings the application's start, and the count
    EXPECT_EQ(ctx().settings->getInt(settings::lastOpenedDay), c.wantDay);
    EXPECT_EQ(ctx().settings->getInt(settings::aggregateOpens), c.wantRun);
    // The report is delayed: 2900 ms into the run it has not been made, and by 3100 ms it has. Of
    // the runs in the table only 7 is reported.
    eng().advance(2800);
    EXPECT_FALSE(aches().log.has("aggregateOpens " + std::to_string(c.wantRun)));
    eng().advance(200);
    EXPECT_EQ(aches().log.has("aggregateOpens " + std::to_string(c.wantRun)), c.achievement);
    // The next case stores its values in an offline start again.
    online_ = false;
  }
}

TEST_F(StartupTest, DaysAreCountedWhenTheClockSyncsLater) {
  start();
  eng().advance(100);
  clock_->online = true;
  clock_->time = dayOfYear(2027, 200);
  // Resuming syncs the clock, which now succeeds at once, so the days are counted inside this call
  // with no frame needed. With no day stored before, the run stays 0, as on a first start.
  eng().appEvent(engine::AppEventType::Resume);
  EXPECT_EQ(ctx().settings->getInt(settings::lastOpenedDay), 200);
  EXPECT_EQ(ctx().settings->getInt(settings::aggregateOpens), 0);
}

// Each case goes back to the main menu once, then presses back there to leave the game. On Android
// the return is counted whether or not the ad is on, and a frequency of 100 shows the ad on the
// first return already; 0 turns it off. iOS neither counts nor shows.
TEST_F(StartupTest, BackKeyByPlatform) {
  struct Case {
    const char* what;
    const char* model;
    int crossBackFreq;
    bool backAd;  // the first return to the main menu shows the "BACK" ad
    int counted;  // "backExitApp" occurrences after it
  };
  const Case cases[] = {
      {"android, every 100th return", "Pixel 7", 100, true, 1},
      {"android, back ad off", "Pixel 7", 0, false, 1},
      {"ios never shows it", "iPhone14,2", 100, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng().files().flushWrites();  // the last start's writes land before the folder goes
    std::filesystem::remove_all(dir_ / "docs");
    std::filesystem::create_directories(dir_ / "docs");
    // native_ is kept across restarts, so its count from the case before must be cleared by hand.
    native_.exitRequests = 0;
    remote_.set(conf::crossBackFreq, c.crossBackFreq);
    start(c.model, "device");
    // Taken after start(), which replaces the engine and its scene manager.
    engine::SceneManager& sm = eng().scenes();

    sm.gotoScene("scene_packs");
    eng().advance(100);
    // With a screen to return to, the back key goes there; with an empty name, as below, it asks
    // to leave the game.
    sm.setReturnTo("scene_main_menu");
    EXPECT_TRUE(startup_->onKey("back", true));
    eng().advance(200);
    EXPECT_EQ(sm.currentName(), "scene_main_menu");
    EXPECT_EQ(fullscreen_->log.has("show BACK"), c.backAd);
    EXPECT_EQ(ctx().recorder->timesOccurred("backExitApp"), c.counted);

    sm.setReturnTo("");  // what the main menu does when it shows
    EXPECT_TRUE(startup_->onKey("escape", true));
    // The ad costs one extra press: it swallows the first, and the second leaves. Without the ad
    // the first press is enough, so both ways end with exactly one exit request.
    if (c.backAd) {
      EXPECT_EQ(native_.exitRequests, 0) << "the first press after the ad is swallowed";
      EXPECT_TRUE(startup_->onKey("back", true));
    }
    EXPECT_EQ(native_.exitRequests, 1);
    EXPECT_TRUE(eng().quitting());
  }
}

TEST_F(StartupTest, BackKeyAsksTheScreenAndTheOverlayFirst) {
  start();
  engine::SceneManager& sm = eng().scenes();
  sm.setReturnTo("scene_packs");
  // Each handler takes its first call and declines the second. Press 1 stops at the overlay. Press
  // 2 is declined there and taken by the screen, giving counts of 2 and 1. Press 3 is declined by
  // the screen too and falls through to the return to scene_packs.
  int overlayCalls = 0, screenCalls = 0;
  engine::BackKeys::Token overlay =
      sm.backKeys().push(engine::BackLayer::Overlay, [&] { return ++overlayCalls == 1; });
  engine::BackKeys::Token screen =
      sm.backKeys().push(engine::BackLayer::Screen, [&] { return ++screenCalls == 1; });
  EXPECT_TRUE(startup_->onKey("back", true));  // the overlay takes it
  EXPECT_TRUE(startup_->onKey("back", true));  // then the screen
  EXPECT_EQ(overlayCalls, 2);
  EXPECT_EQ(screenCalls, 1);
  EXPECT_TRUE(startup_->onKey("back", true));  // the screen declines: cleared, back goes on
  EXPECT_EQ(screenCalls, 2);
  // A handler that declines is removed, so it is not asked again on later presses.
  EXPECT_FALSE(screen.active());
  EXPECT_FALSE(sm.backKeys().has(engine::BackLayer::Screen));
  eng().advance(200);
  EXPECT_EQ(sm.currentName(), "scene_packs");
  EXPECT_FALSE(startup_->onKey("back", false)) << "key-ups are passed on";
  EXPECT_FALSE(startup_->onKey("left", true));
  // With no screen to return to, this press would ask to leave the game; the count of 0 shows that
  // the ad is asked before that.
  fullscreen_->consumeBack = true;
  sm.setReturnTo("");
  EXPECT_TRUE(startup_->onKey("back", true));
  EXPECT_EQ(native_.exitRequests, 0) << "an ad on screen takes the key";
}

TEST_F(StartupTest, VideoRewardPaysOrGrantsTheSkip) {
  // The sound has to exist in the resources folder before the game starts on it. The null backend
  // notes the play and decodes nothing, so any content will do.
  std::filesystem::create_directories(dir_ / "res/res/sounds");
  std::ofstream(dir_ / "res/res/sounds/pickItem.mp3") << "mp3";
  start();
  std::vector<nlohmann::json> events;
  eng().bus().add("OnCoinsChanged", [&](const engine::BusEvent& e) { events.push_back(e.fields); });
  startup_->videoReward();
  // A video watched for a skip pays no coins, but still posts OnCoinsChanged with a change of 0
  // and plays the sound. That gives two events and two plays, with the wallet at 10.
  ctx().settings->set(settings::videoWatchedFor, "skip");
  startup_->videoReward();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["change"], 10);
  EXPECT_EQ(events[0]["src"], "video");
  EXPECT_EQ(events[1]["change"], 0);
  EXPECT_EQ(events[1]["src"], "video");
  EXPECT_EQ(wallet_->coins(), 10);
  const auto& plays = backend_->sound_.played;
  EXPECT_EQ(std::count_if(plays.begin(), plays.end(),
                          [](const std::string& p) { return p.ends_with("pickItem.mp3"); }),
            2);
}

// The ad needs a high enough solved level and no recent ad request or suspension. The first part
// shows that it appears when nothing stands in the way; each case then breaks one condition.
TEST_F(StartupTest, EntranceAdRules) {
  start();
  ctx().settings->set(settings::maxSolvedLevelKey, 5);  // adsFsLevel is 3
  startup_->entranceAdCheck();
  EXPECT_TRUE(fullscreen_->log.has("show enterance"));

  struct Case {
    const char* what;
    int maxSolved;
    const char* recent;  // an event that just happened
    bool shows;
  };
  const Case cases[] = {
      {"below adsFsLevel", 2, nullptr, false},
      {"an ad a moment ago", 5, "fullscreenAdRequested", false},
      {"suspended a moment ago", 5, "appSuspended", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng().files().flushWrites();  // the last start's writes land before the folder goes
    std::filesystem::remove_all(dir_ / "docs");
    std::filesystem::create_directories(dir_ / "docs");
    // The emptied folder and the new start also drop the events recorded by the earlier part,
    // which could otherwise hold the ad back for the wrong reason.
    start();
    ctx().settings->set(settings::maxSolvedLevelKey, c.maxSolved);
    if (c.recent) ctx().recorder->record(c.recent);
    startup_->entranceAdCheck();
    EXPECT_EQ(fullscreen_->log.has("show enterance"), c.shows);
  }
}

// Resuming arms a 600 ms timer for the entrance check, and suspending disarms it. The first half
// suspends at 500 ms and then waits well past the deadline; the second lets the timer run out at
// exactly 600.
TEST_F(StartupTest, ResumeThenSuspendWithin600msRunsNoEntranceCheck) {
  start();
  eng().advance(100);
  ctx().settings->set(settings::maxSolvedLevelKey, 5);
  wall_.advance(1000);  // the start's suspend window is long past
  eng().appEvent(engine::AppEventType::Resume);
  EXPECT_TRUE(startup_->resumeAdTimerPending());
  eng().advance(500);
  eng().appEvent(engine::AppEventType::Suspend);
  EXPECT_FALSE(startup_->resumeAdTimerPending());
  eng().advance(1000);
  EXPECT_FALSE(fullscreen_->log.has("show enterance"));

  // The suspension just above is itself a recent event that blocks the ad, so wall time has to
  // move past it first.
  wall_.advance(1000);
  eng().appEvent(engine::AppEventType::Resume);
  eng().advance(600);
  EXPECT_FALSE(startup_->resumeAdTimerPending());
  EXPECT_TRUE(fullscreen_->log.has("show enterance"));
  EXPECT_EQ(clock_->syncs, 3) << "once at load, once per resume";
}

TEST_F(StartupTest, DailyAnnouncementWaitsForItsSpan) {
  start();
  ctx().recorder->record("dailyPopped");
  // Long enough in game time for the announcement's 1000 ms delay. It stays away because the wall
  // clock has not moved since the puzzle was recorded.
  eng().advance(3000);
  EXPECT_TRUE(dailyTag().log.lines().empty()) << "a daily puzzle was shown a moment ago";
  wall_.advance(1001);
  // Resuming starts the 1000 ms delay anew now that the span is over: nothing at 999 ms, the
  // announcement at 1000.
  eng().appEvent(engine::AppEventType::Resume);
  eng().advance(999);
  EXPECT_TRUE(dailyTag().log.lines().empty());
  eng().advance(1);
  EXPECT_EQ(dailyTag().log.lines(), std::vector<std::string>{"update auto"});
}

// iOS signs in once the clock has synced, unless the player refused three times. Android goes by
// progress instead: level 6 is enough even offline, level 5 is not, and a single recent refusal
// holds it back.
TEST_F(StartupTest, GameServiceSignInAtStart) {
  struct Case {
    const char* what;
    const char* model;
    int maxSolved, refusals;
    bool online;
    bool login;
  };
  const Case cases[] = {
      {"ios signs in once the clock syncs", "iPhone14,2", 0, 0, true, true},
      {"ios without a clock waits", "iPhone14,2", 0, 0, false, false},
      {"ios after three refusals", "iPhone14,2", 0, 3, true, false},
      {"android once level 6 is solved", "Pixel 7", 6, 0, false, true},
      {"android below it", "Pixel 7", 5, 0, false, false},
      {"android refused a moment ago", "Pixel 7", 6, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng().files().flushWrites();  // the last start's writes land before the folder goes
    std::filesystem::remove_all(dir_ / "docs");
    std::filesystem::create_directories(dir_ / "docs");
    // The first of two starts only stores the level and the refusals. The second, with the case's
    // clock, makes the decision that is checked.
    start(c.model, "device");
    ctx().settings->set(settings::maxSolvedLevelKey, c.maxSolved);
    for (int i = 0; i < c.refusals; ++i) ctx().recorder->record("gcWasRefused");
    online_ = c.online;
    now_ = dayOfYear(2027, 10);
    start(c.model, "device");
    eng().advance(100);
    // Reads the second start's game service, whose log holds nothing from the first.
    auto& gs = dynamic_cast<SignedOutGameService&>(*ctx().gameService);
    EXPECT_EQ(gs.log.has("login"), c.login);
    online_ = false;
  }
}

TEST_F(StartupTest, SignedInReportsMilestonesAndSubmitsAchievements) {
  start();
  ctx().settings->set(settings::maxSolvedLevelKey, 12);
  startup_->signedIn();
  auto& milestones = dynamic_cast<LoggedAchievements&>(*ctx().milestones);
  EXPECT_EQ(milestones.log.lines(),
            (std::vector<std::string>{"solvedLevels 12", "solvedLevels 0 daily"}));
  EXPECT_EQ(aches().log.lines(), std::vector<std::string>{"submit"});
}

TEST_F(StartupTest, PushMessagesAndLaunchNotifications) {
  start("Pixel 7", "device");
  // The text must reach the player's alert unchanged, non-Latin letters included, with a single
  // button to close it. The null second argument does not keep the alert from showing.
  startup_->handlePush("مرحبا", nullptr);
  ASSERT_EQ(native_.alerts.size(), 1u);
  EXPECT_EQ(native_.alerts[0].message, "مرحبا");
  EXPECT_EQ(native_.alerts[0].buttons, std::vector<std::string>{"حسناً"});
}

}  // namespace
}  // namespace velkoro::app
