#pragma once
// The menus running in a headless game (tests/game/game_run_fixture.h): start-up with its
// desktop stand-ins, the built-in catalogue and the game's screens registered as the program
// registers them. open() again stands for a new run of the game on the same documents folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/config_source.h"
#include "app/settings.h"
#include "desktop_services.h"
#include "engine/core/engine.h"
#include "game/scenes.h"
#include "game/services.h"
#include "game/startup.h"
#include "level/level_catalogue.h"
#include "level/scene_level.h"
#include "screens/popup_dialog.h"
#include "screens/scene_levels.h"
#include "screens/scene_main_menu.h"
#include "screens/scene_packs.h"
#include "tests/doubles/achievement_doubles.h"
#include "tests/doubles/daily_doubles.h"
#include "tests/doubles/frame_doubles.h"
#include "tests/game/game_run_fixture.h"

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

class MenusTest : public velkoro::testing::GameRunTest {
 protected:
  MenusTest() : GameRunTest("menus") {}

  void stop() override {
    if (engine_) engine_->scenes().destroyAll();
    GameRunTest::stop();
    catalogue_.reset();
  }

  // A run of the game from the main menu (or the scene given), then settleMs of game time.
  void open(const std::string& first = "scene_main_menu", Json params = Json::object(),
            int64_t settleMs = 1500) {
    stop();
    makeEngine();
    game::StartupOptions so = startOptions(first, std::move(params));
    so.device.model = model;
    so.device.environment = model == "Desktop" ? "simulator" : "device";
    so.device.version = version;
    so.device.pixelWidth = pixelWidth;
    so.device.pixelHeight = pixelHeight;
    so.device.displayWidthInches = inchesWidth;
    so.device.displayHeightInches = inchesHeight;
    so.device.safeInsets = {.top = static_cast<int>(safeInsets.top),
                            .bottom = static_cast<int>(safeInsets.bottom),
                            .left = static_cast<int>(safeInsets.left),
                            .right = static_cast<int>(safeInsets.right)};
    game::ServiceTable f = game::productionServices(desktop::platformServices());
    f.replace(&app::Context::remoteConfig,
              [this](app::Context&) { return std::make_unique<SharedRemoteConfig>(config); });
    f.replace(&app::Context::wallet, [this](app::Context&) {
      return std::make_unique<app::MemoryWallet>(engine_->bus(), coins);
    });
    f.replace(&app::Context::daily,
              [this](app::Context&) { return std::make_unique<CountedDaily>(dailySolved); });
    f.replace(&app::Context::gameService, [this](app::Context&) {
      auto gs = std::make_unique<TestGameService>();
      gs->signedIn = signedIn;
      gs->score = scoreReply;
      return gs;
    });
    makeStartup(so, std::move(f));
    // The game's own screens over the built-in catalogue.
    catalogue_ = game::registerScenes(engine_->scenes(), ctx(),
                                      {.levelOptions = level::SceneLevelOptions{.debug = false}});
    runFor(settleMs);
  }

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
  using GameRunTest::tap;
  void tap(const engine::DisplayObject& o) {
    engine::Point p = centre(o);
    tap(p.x, p.y);
  }
  // One finger straight up or down the screen.
  void drag(double x, double y1, double y2, int steps = 6) {
    GameRunTest::drag(1, x, y1, x, y2, steps);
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
        for (const auto& c : static_cast<const engine::Group*>(o)->children())
          stack.push_back(c.get());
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
    tap(*find(popup()->params().contentGroup.get(), "استعد تقدمك"));
    eng().advance(600);
    ASSERT_EQ(popupTitle(), "استعادة تقدمك في اللعبة");
    tap(*popup()->button("positive"));
    eng().advance(waitMs);
  }

  // Settings changed in the file between runs: what the run on screen still has on its way to
  // the disk lands first, as it would when that run ended.
  void setSetting(std::string_view key, Json value) {
    if (engine_) engine_->files().flushWrites();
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

  // How many times a sound was asked of the null backend.
  int played(std::string_view sound) const {
    const std::vector<std::string> sounds = soundsPlayed();
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound));
  }

  // What each run starts with.
  std::string model = "Desktop";
  std::string version = "1.0";
  double inchesWidth = 0, inchesHeight = 0;
  app::MemoryConfigSource config;
  long coins = 0;
  int dailySolved = 0;
  bool signedIn = false;
  achievements::PlayerScore scoreReply{.errorType = "notSignedIn"};

  std::shared_ptr<level::LevelCatalogue> catalogue_;
};

}  // namespace velkoro::screens::testing
