#pragma once
// A headless game for the level's intro, timer, training, skip and completion: the engine on the
// null backend with the generated resources, every service start-up loads (the coin wallet on
// its own store), the level screen with the real hooks, and plain scenes for the screens the
// level screen leads to, which remember the parameters they were opened with.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/configuration.h"
#include "app/device.h"
#include "app/event_recorder.h"
#include "app/settings.h"
#include "desktop_services.h"
#include "engine/core/engine.h"
#include "engine/core/input_script.h"
#include "engine/core/native_headless.h"
#include "engine/platform/wall_clock.h"
#include "game/scenes.h"
#include "game/services.h"
#include "game/startup.h"
#include "level/level_catalogue.h"
#include "level/level_completion.h"
#include "level/level_intro.h"
#include "level/scene_level.h"
#include "level/skip_level.h"
#include "level/time_count.h"
#include "level/training.h"
#include "screens/popup_dialog.h"
#include "tests/core/engine_fixture.h"
#include "tests/doubles/achievement_doubles.h"
#include "tests/doubles/frame_doubles.h"
#include "tests/doubles/no_fill_ads.h"
#include "tests/level/forward_daily.h"

namespace velkoro::level::testing {

using platform::Json;

// A screen the level screen goes to; it keeps what it was opened with.
class Destination : public engine::Scene {
 public:
  explicit Destination(std::vector<Json>* log) : log_(log) {}
  void create(const nlohmann::json& params) override { log_->push_back(params); }

 private:
  std::vector<Json>* log_;
};

// A rank the test sets, answered at once.
struct FixedRanks {
  bool connected = false;
  std::optional<long> rank, score;
  std::vector<std::string> boards;
  // Answers wait here, when the test holds them, until it calls answerHeld() (a real service
  // answers a moment later).
  bool holdAnswers = false;
  std::vector<std::function<void()>> held;
  void answerHeld() {
    auto answers = std::move(held);
    held.clear();
    for (auto& a : answers) a();
  }
};

// The signed-out game service, except that it is connected and answers with the test's rank
// when the test says so.
class RanksService : public achievements::SignedOutGameService {
 public:
  explicit RanksService(FixedRanks& ranks) : ranks_(ranks) {}
  bool isConnected() const override { return ranks_.connected; }
  void loadLocalPlayerScore(const std::string& board,
                            std::function<void(const achievements::PlayerScore&)> answer) override {
    ranks_.boards.push_back(board);
    achievements::PlayerScore score{.boardId = board, .rank = ranks_.rank, .score = ranks_.score};
    if (ranks_.holdAnswers) {
      ranks_.held.push_back([answer, score] { answer(score); });
      return;
    }
    answer(score);
  }

 private:
  FixedRanks& ranks_;
};

class FramingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = velkoro::testing::freshDir("framing");
    std::filesystem::create_directories(dir_ / "docs");
    std::filesystem::create_directories(dir_ / "tmp");
  }
  void TearDown() override {
    leaveScreens();
    player_.reset();
    startup_.reset();
    engine_.reset();
    std::filesystem::remove_all(dir_);
  }

  // Settings written before the game starts, as a previous run would have left them (what the
  // run on screen still has on its way to the disk lands first, as it would when it ended).
  void presetSettings(const Json& values) {
    if (engine_) engine_->files().flushWrites();
    std::ofstream(dir_ / "docs" / "settings1") << values.dump();
  }

  // A run of the game that opens on the level screen with these parameters (none: no screen).
  void start(Json levelParams = Json(), const std::string& script = "") {
    leaveScreens();
    player_.reset();
    startup_.reset();
    engine_.reset();
    auto backend = std::make_unique<engine::NullBackend>(device_.pixelWidth, device_.pixelHeight);
    backend_ = backend.get();
    platform::Files files(VELKORO_TEST_RES_DIR, (dir_ / "docs").string(), (dir_ / "tmp").string());
    const app::ContentSize content = app::Device(device_).contentSize();
    engine_ = std::make_unique<engine::Engine>(
        std::move(backend), std::move(files),
        engine::EngineOptions{content.width, content.height, 7, true});
    game::StartupOptions opts;
    opts.device = device_;
    opts.seed = 1;
    opts.firstScene = levelParams.is_null() ? "host" : SceneLevel::kName;
    if (levelParams.is_object()) opts.firstSceneParams = levelParams;
    game::ServiceTable f = game::productionServices(desktop::platformServices());
    f.replace(&app::Context::aches, [this](app::Context&) {
      auto a = std::make_unique<achievements::LoggedAchievements>();
      aches_ = a.get();
      return a;
    });
    f.replace(&app::Context::video, [this](app::Context&) {
      auto v = std::make_unique<AvailableVideo>();
      video_ = v.get();
      return v;
    });
    f.replace(&app::Context::gameService,
              [this](app::Context&) { return std::make_unique<RanksService>(ranks_); });
    f.replace(&app::Context::daily,
              [this](app::Context&) { return std::make_unique<ForwardDaily>(daily_); });
    startup_ = std::make_unique<game::Startup>(eng(), native_, wall_, opts, f);
    game::SceneSetup setup;
    setup.levelHooks = [this](LevelHooks& hooks) {
      intro_ = dynamic_cast<FramingIntro*>(hooks.intro.get());
      timer_ = dynamic_cast<LevelTimerGroup*>(hooks.timer.get());
      completion_ = dynamic_cast<LevelCompletionFlow*>(hooks.completion.get());
    };
    catalogue_ = game::registerScenes(eng().scenes(), ctx(), setup);
    // The screens the level screen leads to are watched here instead, unless the test keeps
    // the game's own.
    for (const char* name :
         {"host", "scene_main_menu", "scene_levels", "scene_packs", "popup_GetHints"}) {
      const std::string n = name;
      if (keepGameScenes_.count(n)) continue;
      eng().scenes().registerScene(
          n, [this, n] { return std::make_unique<Destination>(&opened_[n]); });
    }
    if (!script.empty()) {
      engine::ScriptParse p = engine::parseInputScript(script);
      ASSERT_TRUE(p.ok()) << p.error << " at line " << p.errorLine;
      player_ = std::make_unique<engine::ScriptPlayer>(eng(), std::move(p.actions));
      player_->attach();
    }
    ASSERT_TRUE(startup_->run());
    // The first screen is made between the steps of the first frame.
    eng().advance(17);
  }

  // The next runs open the game's own screen under this name instead of watching it.
  void keepGameScene(const std::string& name) { keepGameScenes_.insert(name); }

  // Until the intro of the level on screen can be dismissed, then a touch that dismisses it and
  // the time for the blocks to come.
  void passIntro() {
    for (int i = 0; i < 200 && !intro_->intro().dismissable(); ++i) eng().advance(50);
    ASSERT_TRUE(intro_->intro().dismissable());
    tap(400, 1066);
    eng().advance(1500);
  }

  // The screens go before the services they use: to a plain screen, the others destroyed.
  void leaveScreens() {
    if (!engine_ || !startup_) return;
    eng().scenes().hideOverlay(engine::Effect::None, 0);
    if (eng().scenes().currentName() != "host") {
      eng().scenes().gotoScene("host");
      eng().advance(100);
    }
    eng().scenes().removeHidden();
  }

  // The device the next start() imitates: the desktop simulator at 900 x 1600 unless a test
  // sets another.
  app::DeviceFacts device_ = simulatorDevice();
  static app::DeviceFacts simulatorDevice() {
    app::DeviceFacts d;
    d.model = "Desktop";
    d.environment = "simulator";
    return d;
  }

  engine::Engine& eng() { return *engine_; }
  app::Context& ctx() { return startup_->context(); }
  SceneLevel& scene() {
    auto* s = dynamic_cast<SceneLevel*>(eng().scenes().current());
    EXPECT_NE(s, nullptr) << "not on the level screen but on " << eng().scenes().currentName();
    return *s;
  }
  bool onLevelScreen() { return eng().scenes().currentName() == SceneLevel::kName; }

  void tap(double x, double y) {
    eng().input().touch(engine::TouchPhase::Began, 1, x, y);
    eng().advance(33);
    eng().input().touch(engine::TouchPhase::Ended, 1, x, y);
    eng().advance(17);
  }
  void backKey() {
    eng().input().key("back", engine::KeyPhase::Down);
    eng().input().key("back", engine::KeyPhase::Up);
    eng().advance(17);
  }
  // Waits until the celebration takes the tap (at most 10 s of game time).
  void untilReady() {
    for (int i = 0; i < 200 && !completion_->ready(); ++i) eng().advance(50);
    ASSERT_TRUE(completion_->ready());
  }
  long coins() { return ctx().wallet->coins(); }
  std::string headerCoins() { return scene().header().coinsTextView->text(); }
  int played(std::string_view sound) const {
    const std::string full = std::string(VELKORO_TEST_RES_DIR) + "/" + std::string(sound);
    int n = 0;
    for (const auto& p : backend_->sound_.played) n += p == full;
    return n;
  }
  void soundOn() { ctx().settings->set(app::settings::soundOn, true); }
  const std::vector<Json>& opened(const std::string& scene) { return opened_[scene]; }
  screens::PopupScene* popup() { return screens::Popup::onScreen(eng().scenes()); }
  std::string popupTitle() {
    auto* p = popup();
    return p && p->params().title ? *p->params().title : std::string();
  }
  bool unlocked(const std::string& key) const { return aches_ && aches_->log.has("unlock " + key); }
  // The analytics reports written so far, one JSON object a line.
  std::string analyticsLog() const {
    std::ifstream in(dir_ / "docs" / "analytics.jsonl");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  // A video that is always there and rewards at once when shown.
  class AvailableVideo : public ads::NoFillAds {
   public:
    void start(std::function<void()> onReward) override { reward_ = std::move(onReward); }
    bool isAvailable() override { return available; }
    void show() override {
      ++shown;
      if (reward_) reward_();
    }
    bool available = true;
    int shown = 0;

   private:
    std::function<void()> reward_;
  };

  std::filesystem::path dir_;
  engine::HeadlessNative native_;
  platform::ManualWallClock wall_{1'800'000'000};
  engine::NullBackend* backend_ = nullptr;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<game::Startup> startup_;
  std::shared_ptr<LevelCatalogue> catalogue_;
  std::unique_ptr<engine::ScriptPlayer> player_;
  std::map<std::string, std::vector<Json>> opened_;
  std::set<std::string> keepGameScenes_;
  FixedRanks ranks_;
  // The daily puzzle the run plays, when a test installs one.
  std::shared_ptr<daily::DailyPuzzle> daily_;
  achievements::LoggedAchievements* aches_ = nullptr;
  AvailableVideo* video_ = nullptr;
  FramingIntro* intro_ = nullptr;
  LevelTimerGroup* timer_ = nullptr;
  LevelCompletionFlow* completion_ = nullptr;
};

}  // namespace velkoro::level::testing
