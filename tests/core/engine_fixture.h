/*
 * Gives each test that uses the fixture its own engine and folders, so files written by one test
 * are not seen by another. SetUp builds both, and TearDown removes them.
 */
#pragma once
// An engine on the null backend, with its folders in a fresh temporary directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/core/engine.h"

namespace velkoro::testing {

inline std::filesystem::path freshDir(const std::string& tag) {
  // Static, so it is seeded once per process and later calls with the same tag draw further
  // numbers.
  static std::mt19937_64 rng(std::random_device{}());
  auto dir =
      std::filesystem::temp_directory_path() / ("velkoro-" + tag + "-" + std::to_string(rng()));
  std::filesystem::create_directories(dir);
  return dir;
}

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = freshDir("engine");
    auto backend = std::make_unique<engine::NullBackend>(900, 1600);
    // Kept before the move below empties the local pointer; backend_ does not own the object.
    backend_ = backend.get();
    platform::Files files((dir_ / "res").string(), (dir_ / "docs").string(),
                          (dir_ / "tmp").string());
    std::filesystem::create_directories(dir_ / "res");
    engine_ = std::make_unique<engine::Engine>(std::move(backend), std::move(files),
                                               engine::EngineOptions{800, 1422, 7, true});
  }
  void TearDown() override {
    // The engine is destroyed first, while its folders still exist.
    engine_.reset();
    std::filesystem::remove_all(dir_);
  }
  engine::Engine& eng() { return *engine_; }
  engine::Display& display() { return engine_->display(); }

  std::filesystem::path dir_;
  engine::NullBackend* backend_ = nullptr;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace velkoro::testing
