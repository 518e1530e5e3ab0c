#pragma once
// A headless game for the popup dialog and the level screen's header and footer: the engine on
// the null backend, every service start-up loads (with a wallet in memory), a plain host scene
// whose view the pieces are built in, and resource images that carry only their size. Taps and
// keys go through the engine's input as a player's would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/settings.h"
#include "desktop_services.h"
#include "engine/core/engine.h"
#include "engine/core/native_headless.h"
#include "engine/platform/wall_clock.h"
#include "game/services.h"
#include "game/startup.h"
#include "tests/core/engine_fixture.h"
#include "tests/core/png_header.h"
#include "tests/doubles/frame_doubles.h"

namespace velkoro::testing {

class HostScene : public engine::Scene {};

// Remembers the overlay parameters it was shown with.
class RecordingScene : public engine::Scene {
 public:
  explicit RecordingScene(std::vector<nlohmann::json>& log) : log_(log) {}
  void create(const nlohmann::json& params) override { log_.push_back(params); }

 private:
  std::vector<nlohmann::json>& log_;
};

// Draws nothing, but a capture writes a small file and remembers what the object held.
class CaptureBackend : public engine::NullBackend {
 public:
  CaptureBackend() : NullBackend(900, 1600) {}
  bool capture(const engine::DisplayObject& obj, const engine::ContentArea&,
               const std::string& path) override {
    std::vector<std::string> names;
    if (obj.kind() == engine::Kind::Group)
      for (const auto& c : static_cast<const engine::Group&>(obj).children())
        names.push_back(c->name);
    captures.push_back({path, names});
    std::ofstream(path, std::ios::binary) << "picture";
    return true;
  }
  struct Capture {
    std::string path;
    std::vector<std::string> children;  // names of the captured group's children
  };
  std::vector<Capture> captures;
};

class ChromeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = freshDir("chrome");
    const std::pair<const char*, std::pair<int, int>> images[] = {
        {"bttn_circle", {120, 120}},
        {"bttn_yes", {64, 64}},
        {"bttn_no", {60, 60}},
        {"dialog_bg_corner", {40, 40}},
        {"bttn_close", {44, 44}},
        {"bttn_back", {64, 56}},
        {"coin_icon", {64, 64}},
        {"bttn_addcoins", {36, 36}},
        {"bubble_L_center", {620, 360}},
        {"bubble_M_center", {480, 300}},
        {"bubble_M_right", {480, 300}},
        {"bttn_restart", {72, 72}},
        {"bttn_forward", {72, 72}},
        {"bttn_friend", {76, 76}},
        {"bttn_hint", {72, 72}},
        {"bttn_hint_3", {72, 72}},
        {"plus2", {40, 40}},
        {"header_askfriend", {532, 86}},
        {"mask_askfriend", {531, 532}},
        {"mirvane_tag", {130, 130}},
        {"bg_yellow", {1600, 2844}},
        {"bttn_facebook", {70, 70}},
        {"bttn_twitter", {70, 70}},
        {"bttn_instagram", {70, 70}},
        {"bttn_whatsapp", {70, 70}},
        {"bttn_other", {70, 70}},
    };
    for (const auto& [name, size] : images)
      velkoro::testing::writePngHeader(dir_ / "res" / "res" / "ui" / (std::string(name) + ".png"),
                                       size.first, size.second);
    velkoro::testing::writePngHeader(dir_ / "res" / "y" / "clue.png", 300, 300);
    std::filesystem::create_directories(dir_ / "res" / "res" / "sounds");
    for (const char* s : {"tap10.mp3", "popup.mp3"})
      std::ofstream(dir_ / "res" / "res" / "sounds" / s) << "sound";
    std::filesystem::create_directories(dir_ / "docs");
    std::filesystem::create_directories(dir_ / "tmp");
    start();
  }
  void TearDown() override {
    startup_.reset();
    engine_.reset();
    std::filesystem::remove_all(dir_);
  }

  // A run of the game on the folders; the device is the simulator unless a model is given.
  void start(const std::string& model = "Desktop", const std::string& environment = "simulator") {
    startup_.reset();
    engine_.reset();
    auto backend = std::make_unique<CaptureBackend>();
    backend_ = backend.get();
    platform::Files files((dir_ / "res").string(), (dir_ / "docs").string(),
                          (dir_ / "tmp").string());
    engine_ = std::make_unique<engine::Engine>(std::move(backend), std::move(files),
                                               engine::EngineOptions{800, 1422, 7, true});
    for (const char* name : {"host", "scene_main_menu", "scene_levels", "scene_packs"})
      eng().scenes().registerScene(name, [] { return std::make_unique<HostScene>(); });
    eng().scenes().registerScene(
        "popup_GetHints", [this] { return std::make_unique<RecordingScene>(hintShopShown_); });
    game::StartupOptions opts;
    opts.device.model = model;
    opts.device.environment = environment;
    opts.seed = 1;
    opts.firstScene = "host";
    game::ServiceTable f = game::productionServices(desktop::platformServices());
    f.replace(&app::Context::wallet, [this](app::Context&) {
      auto w = std::make_unique<app::MemoryWallet>(eng().bus(), 120);
      wallet_ = w.get();
      return w;
    });
    startup_ = std::make_unique<game::Startup>(eng(), native_, wall_, opts, f);
    ASSERT_TRUE(startup_->run());
    eng().advance(100);
    ASSERT_EQ(eng().scenes().currentName(), "host");
  }

  engine::Engine& eng() { return *engine_; }
  app::Context& ctx() { return startup_->context(); }
  engine::Group& host() { return eng().scenes().current()->view(); }

  // The content point at the centre of what an object draws.
  static engine::Point centreOf(const engine::DisplayObject& o) {
    engine::Bounds b = o.contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }
  // A finger down and up one frame later, where a player would tap.
  void tap(double x, double y) {
    eng().input().touch(engine::TouchPhase::Began, 1, x, y);
    eng().advance(33);
    eng().input().touch(engine::TouchPhase::Ended, 1, x, y);
  }
  void tap(const engine::DisplayObject& o) {
    engine::Point p = centreOf(o);
    tap(p.x, p.y);
  }
  void backKey() {
    eng().input().key("back", engine::KeyPhase::Down);
    eng().input().key("back", engine::KeyPhase::Up);
  }
  // How many times the sound was played, by its resource path.
  int played(std::string_view sound) const {
    const std::string full = (dir_ / "res").string() + "/" + std::string(sound);
    int n = 0;
    for (const auto& p : backend_->sound_.played) n += p == full;
    return n;
  }
  void soundOn() { ctx().settings->set(app::settings::soundOn, true); }

  std::filesystem::path dir_;
  engine::HeadlessNative native_;
  platform::ManualWallClock wall_{1'800'000'000};
  CaptureBackend* backend_ = nullptr;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<game::Startup> startup_;
  app::MemoryWallet* wallet_ = nullptr;
  std::vector<nlohmann::json> hintShopShown_;  // the hint shop's parameters, each time
};

}  // namespace velkoro::testing
