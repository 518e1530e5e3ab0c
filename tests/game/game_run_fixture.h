#pragma once
// The whole game running headless for the screens' tests: the engine on the null backend at
// 900 x 1600 with the generated resources and a scratch documents folder, start-up with the
// services the test's factories make, and touches that go through the engine's input like a
// finger's. Each fixture over it registers its screens and opens its first one; a new run on the
// same documents folder stands for the player starting the game again.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/native_headless.h"
#include "engine/platform/wall_clock.h"
#include "game/services.h"
#include "game/startup.h"
#include "tests/core/engine_fixture.h"

namespace velkoro::testing {

class GameRunTest : public ::testing::Test {
 protected:
  // tag names the scratch folder (one fresh folder per test).
  explicit GameRunTest(std::string tag) : tag_(std::move(tag)) {}

  void SetUp() override { dir_ = freshDir(tag_); }
  void TearDown() override {
    stop();
    std::filesystem::remove_all(dir_);
  }

  // Ends the run on screen, if any; the fixtures over this one put their screens away first.
  virtual void stop() {
    startup_.reset();
    engine_.reset();
  }

  // A fresh install: the run on screen ends (what it still had on its way to the disk lands, so
  // that none of it comes back afterwards) and the documents folder goes.
  void clearDocs() {
    stop();
    std::filesystem::remove_all(dir_ / "docs");
  }

  // A new engine over the documents folder of the runs before.
  void makeEngine() {
    auto backend = std::make_unique<engine::NullBackend>(pixelWidth, pixelHeight);
    backend_ = backend.get();
    platform::Files files(VELKORO_TEST_RES_DIR, (dir_ / "docs").string(), (dir_ / "tmp").string());
    engine_ = std::make_unique<engine::Engine>(std::move(backend), std::move(files),
                                               engine::EngineOptions{.contentWidth = contentWidth,
                                                                     .contentHeight = contentHeight,
                                                                     .seed = 1,
                                                                     .holdTimeForHttp = true,
                                                                     .safeInsets = safeInsets});
  }
  // What every run starts with: a fixed seed and the first screen with its parameters.
  static game::StartupOptions startOptions(const std::string& firstScene, platform::Json params) {
    game::StartupOptions so;
    so.seed = 1;
    so.firstScene = firstScene;
    so.firstSceneParams = std::move(params);
    return so;
  }
  // Start-up over the engine, with the test's last changes to the factories (adjustServices).
  void makeStartup(const game::StartupOptions& so, game::ServiceTable f) {
    if (adjustServices) adjustServices(f);
    startup_ = std::make_unique<game::Startup>(*engine_, native_, wall_, so, std::move(f));
  }
  // Runs start-up, then settleMs of game time.
  void runFor(int64_t settleMs) {
    ASSERT_TRUE(startup_->run());
    engine_->advance(settleMs);
  }

  engine::Engine& eng() { return *engine_; }
  app::Context& ctx() { return startup_->context(); }

  void tap(double x, double y) {
    eng().input().touch(engine::TouchPhase::Began, 1, x, y);
    eng().advance(33);
    eng().input().touch(engine::TouchPhase::Ended, 1, x, y);
    eng().advance(33);
  }
  // Finger id from (x1, y1) to (x2, y2) in `steps` moves, a frame each.
  void drag(int id, double x1, double y1, double x2, double y2, int steps = 10) {
    engine::Input& in = eng().input();
    in.touch(engine::TouchPhase::Began, id, x1, y1);
    eng().advance(33);
    for (int i = 1; i <= steps; ++i) {
      in.touch(engine::TouchPhase::Moved, id, x1 + (x2 - x1) * i / steps,
               y1 + (y2 - y1) * i / steps);
      eng().advance(33);
    }
    in.touch(engine::TouchPhase::Ended, id, x2, y2);
    eng().advance(33);
  }

  // Sounds asked of the null backend (played, or loaded), as paths under the resources.
  std::vector<std::string> soundsPlayed() const { return underResources(backend_->sound_.played); }
  std::vector<std::string> soundsLoaded() const { return underResources(backend_->sound_.loaded); }
  static std::vector<std::string> underResources(const std::vector<std::string>& paths) {
    std::vector<std::string> out;
    const std::string root = std::string(VELKORO_TEST_RES_DIR) + "/";
    for (const auto& p : paths) out.push_back(p.rfind(root, 0) == 0 ? p.substr(root.size()) : p);
    return out;
  }

  // Changes the factories last (a test that runs a real module in place of a stand-in).
  std::function<void(game::ServiceTable&)> adjustServices;

  // The screen the next engine draws on: the device's pixels and the content area in them.
  int pixelWidth = 900, pixelHeight = 1600;
  double contentWidth = 800, contentHeight = 1422;
  engine::Insets safeInsets;  // the pixels' unsafe bands (a notch, a home indicator)

  std::filesystem::path dir_;
  engine::NullBackend* backend_ = nullptr;
  std::unique_ptr<engine::Engine> engine_;
  engine::HeadlessNative native_;
  platform::ManualWallClock wall_{1'800'000'000};
  std::unique_ptr<game::Startup> startup_;

 private:
  std::string tag_;
};

}  // namespace velkoro::testing
