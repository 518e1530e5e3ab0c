#pragma once
// The menus running in a headless game: start-up with its desktop stand-ins on a scratch
// documents folder, the generated resources and the built-in catalogue, the game's screens
// registered as the program registers them, and touches
// that go through the engine's input like a finger's. open() again stands for a new run of the
// game on the same documents folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "achievements/desktop_standins.h"
#include "app/config_source.h"
#include "app/settings.h"
#include "app/standins.h"
#include "daily/desktop_standins.h"
#include "engine/core/engine.h"
#include "engine/core/native_headless.h"
#include "engine/platform/wall_clock.h"
#include "game/scenes.h"
#include "game/services.h"
#include "game/startup.h"
#include "level/level_catalogue.h"
#include "level/scene_level.h"
#include "screens/popup_dialog.h"
#include "screens/scene_levels.h"
#include "screens/scene_main_menu.h"
#include "screens/scene_packs.h"
#include "tests/core/engine_fixture.h"

namespace velkoro::screens::testing {

using platform::Json;

// The configuration every source answers from.
class SharedSource : public app::ConfigSource {
 public:
  explicit SharedSource(app::MemoryConfigSource& to) : to_(to) {}
  Json getVal(std::string_view key, const Json& def) override { return to_.getVal(key, def); }
  void refresh() override {}

 private:
  app::MemoryConfigSource& to_;
};

// Every configuration source answers from the test's table; nothing is chosen (the stored
// source stands).
class SharedRemoteConfig : public app::RemoteConfig {
 public:
  explicit SharedRemoteConfig(app::MemoryConfigSource& to) : source_(to) {}
  app::ConfigSources sources() override { return {source_, source_, source_}; }
  void choose(app::Configuration&) override {}

 private:
  SharedSource source_;
};

class CountedDaily : public daily::NoDailyPuzzle {
 public:
  explicit CountedDaily(int& solved) : solved_(solved) {}
  int numOfSolved() override { return solved_; }

 private:
  int& solved_;
};

// The desktop's game service, signed in when the test says so, answering the score the test
// sets and keeping the refusal listener for the test to call.
class TestGameService : public achievements::SignedOutGameService {
 public:
  bool isConnected() const override { return signedIn; }
  void setRefuseListener(std::function<void(int)> fn) override { onRefused = std::move(fn); }
  void loadLocalPlayerScore(const std::string& board,
                            std::function<void(const achievements::PlayerScore&)> answer) override {
    log.add("load score " + board);
    answer(score);
  }
  bool signedIn = false;
  achievements::PlayerScore score{.errorType = "notSignedIn"};
  std::function<void(int)> onRefused;
};

class MenusTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = velkoro::testing::freshDir("menus"); }
  void TearDown() override {
    stop();
    std::filesystem::remove_all(dir_);
  }

  void stop() {
    if (engine_) engine_->scenes().destroyAll();
    startup_.reset();
    engine_.reset();
    catalogue_.reset();
  }

  // A run of the game from the main menu (or the scene given), then settleMs of game time.
  void open(const std::string& first = "scene_main_menu", Json params = Json::object(),
            int64_t settleMs = 1500) {
    stop();
    auto backend = std::make_unique<engine::NullBackend>(900, 1600);
    backend_ = backend.get();
    platform::Files files(VELKORO_TEST_RES_DIR, (dir_ / "docs").string(), (dir_ / "tmp").string());
    engine_ = std::make_unique<engine::Engine>(std::move(backend), std::move(files),
                                               engine::EngineOptions{800, 1422, 1, true});
    game::StartupOptions so;
    so.device.model = model;
    so.device.environment = model == "Desktop" ? "simulator" : "device";
    so.device.version = version;
    so.seed = 1;
    so.firstScene = first;
    so.firstSceneParams = std::move(params);
    game::ServiceFactories f = game::productionServices();
    f.remoteConfig = [this](app::Context&) { return std::make_unique<SharedRemoteConfig>(config); };
    f.wallet = [this](app::Context&) {
      return std::make_unique<app::MemoryWallet>(engine_->bus(), coins);
    };
    f.daily = [this](app::Context&) { return std::make_unique<CountedDaily>(dailySolved); };
    f.gameService = [this](app::Context&) {
      auto gs = std::make_unique<TestGameService>();
      gs->signedIn = signedIn;
      gs->score = scoreReply;
      return gs;
    };
    if (adjustServices) adjustServices(f);
    startup_ = std::make_unique<game::Startup>(*engine_, native_, wall_, so, f);
    app::Context& ctx = startup_->context();
    // The game's own screens over the built-in catalogue.
    catalogue_ = game::registerScenes(engine_->scenes(), ctx,
                                      {.levelOptions = level::SceneLevelOptions{.debug = false}});
    ASSERT_TRUE(startup_->run());
    engine_->advance(settleMs);
  }

  engine::Engine& eng() { return *engine_; }
  app::Context& ctx() { return startup_->context(); }
  std::string current() { return eng().scenes().currentName(); }
  template <class S>
  S& scene() {
    auto* s = dynamic_cast<S*>(eng().scenes().current());
    if (!s) throw std::runtime_error("not on the expected screen but on " + current());
    return *s;
  }
  PopupScene* popup() { return Popup::onScreen(eng().scenes()); }
  std::string popupTitle() {
    PopupScene* p = popup();
    return p && p->titleObject() ? p->titleObject()->text() : "";
  }
  std::string popupText() {
    PopupScene* p = popup();
    return p && p->textObject() ? p->textObject()->text() : "";
  }

  // The middle of an object on screen.
  static engine::Point centre(const engine::DisplayObject& o) {
    engine::Bounds b = o.contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }
  void tap(double x, double y) {
    eng().input().touch(engine::TouchPhase::Began, 1, x, y);
    eng().advance(33);
    eng().input().touch(engine::TouchPhase::Ended, 1, x, y);
    eng().advance(33);
  }
  void tap(const engine::DisplayObject& o) {
    engine::Point p = centre(o);
    tap(p.x, p.y);
  }
  void drag(double x, double y1, double y2, int steps = 6) {
    engine::Input& in = eng().input();
    in.touch(engine::TouchPhase::Began, 1, x, y1);
    eng().advance(33);
    for (int i = 1; i <= steps; ++i) {
      in.touch(engine::TouchPhase::Moved, 1, x, y1 + (y2 - y1) * i / steps);
      eng().advance(33);
    }
    in.touch(engine::TouchPhase::Ended, 1, x, y2);
    eng().advance(33);
  }
  void backKey() {
    eng().input().key("back", engine::KeyPhase::Down);
    eng().input().key("back", engine::KeyPhase::Up);
    eng().advance(33);
  }
  // Scrolls a list so that a row stands in view, then taps its middle.
  void tapRow(engine::TableView& list, int row) {
    list.scrollToY(list.rowTop(row) - 200, 0);
    eng().advance(33);
    engine::Group* g = list.rowGroup(row);
    ASSERT_NE(g, nullptr) << "row " << row << " is not drawn";
    const double h = row < list.numRows() ? list.rowTop(row + 1) - list.rowTop(row) : 100;
    engine::Point p = g->localToContent({list.width() / 2, h / 2});
    tap(p.x, p.y);
  }
  // A text of a row's drawing, by name.
  static std::string rowText(engine::Group* row, const std::string& name) {
    if (!row) return "<no row>";
    std::vector<const engine::DisplayObject*> stack{row};
    while (!stack.empty()) {
      const engine::DisplayObject* o = stack.back();
      stack.pop_back();
      if (o->kind() == engine::Kind::Text && o->name == name && o->isVisible)
        return static_cast<const engine::TextObject*>(o)->text();
      if (o->kind() == engine::Kind::Group)
        for (const auto& c : static_cast<const engine::Group*>(o)->children()) stack.push_back(c.get());
    }
    return "<none>";
  }
  static const engine::DisplayObject* find(const engine::DisplayObject* root,
                                           const std::string& name) {
    if (!root) return nullptr;
    if (root->name == name) return root;
    if (root->kind() == engine::Kind::Group)
      for (const auto& c : static_cast<const engine::Group*>(root)->children())
        if (auto* f = find(c.get(), name)) return f;
    return nullptr;
  }

  // Opens the settings, asks for the restore of progress, confirms it and waits waitMs for its
  // answer.
  void confirmRestore(int64_t waitMs = 1200) {
    scene<SceneMainMenu>().showSettings();
    eng().advance(600);
    tap(*find(popup()->params().contentGroup.get(), "إستعد تقدمك"));
    eng().advance(600);
    ASSERT_EQ(popupTitle(), "استعادة تقدمك في اللعبة");
    tap(*popup()->button("positive"));
    eng().advance(waitMs);
  }

  void setSetting(std::string_view key, Json value) {
    Json all = Json::object();
    std::ifstream in(dir_ / "docs" / "settings1", std::ios::binary);
    if (in) {
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      all = platform::parse(text).value_or(Json::object());
    }
    all[std::string(key)] = std::move(value);
    std::filesystem::create_directories(dir_ / "docs");
    std::ofstream(dir_ / "docs" / "settings1", std::ios::binary) << all.dump();
  }

  // Sounds asked of the null backend, as resource paths.
  int played(std::string_view sound) const {
    int n = 0;
    const std::string want = std::string(VELKORO_TEST_RES_DIR) + "/" + std::string(sound);
    for (const auto& p : backend_->sound_.played) n += p == want;
    return n;
  }

  // What each run starts with.
  std::string model = "Desktop";
  std::string version = "1.0";
  app::MemoryConfigSource config;
  long coins = 0;
  int dailySolved = 0;
  bool signedIn = false;
  achievements::PlayerScore scoreReply{.errorType = "notSignedIn"};
  // Changes the factories last (a test that runs a real module in place of a stand-in).
  std::function<void(game::ServiceFactories&)> adjustServices;

  std::filesystem::path dir_;
  engine::NullBackend* backend_ = nullptr;
  std::unique_ptr<engine::Engine> engine_;
  engine::HeadlessNative native_;
  platform::ManualWallClock wall_{1'800'000'000};
  std::unique_ptr<game::Startup> startup_;
  std::shared_ptr<level::LevelCatalogue> catalogue_;
};

}  // namespace velkoro::screens::testing
