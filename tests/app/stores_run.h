#pragma once
// The stores and services one run of the game opens, without start-up or screens, on a documents
// folder that outlives the run: the engine on the null backend, the saved-state stores and
// settings, the configuration over one source in memory, the event recorder and the analytics
// reporter, a wall clock the test moves, and the achievements and game service recorded. The
// context lists them all; a test adds the services it tests over them. A new run on the same
// folder stands for the player starting the game again.
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "app/config_source.h"
#include "app/configuration.h"
#include "app/context.h"
#include "app/device.h"
#include "app/event_recorder.h"
#include "app/io_utils.h"
#include "app/picker.h"
#include "app/settings.h"
#include "comm/analytics.h"
#include "engine/core/engine.h"
#include "engine/platform/files.h"
#include "engine/platform/wall_clock.h"
#include "tests/achievements/service_fakes.h"

namespace velkoro::testing {

struct StoresRun {
  explicit StoresRun(const std::filesystem::path& dir)
      : engine(std::make_unique<engine::NullBackend>(),
               platform::Files((dir / "res").string(), (dir / "docs").string(),
                               (dir / "tmp").string()),
               engine::EngineOptions{800, 1422, 7, true}),
        io(engine.files()),
        settings(io),
        config(settings, device, app::ConfigSources{source, source, source}, app::randomFrom(rng)),
        recorder(io, wall),
        analytics(engine.files(), recorder, wall, true) {
    ctx.engine = &engine;
    ctx.io = &io;
    ctx.settings = &settings;
    ctx.config = &config;
    ctx.recorder = &recorder;
    ctx.analytics = &analytics;
    ctx.aches = &aches;
    ctx.gameService = &board;
  }

  platform::ManualWallClock wall;
  engine::Engine engine;
  app::IoUtils io;
  app::Settings settings;
  app::Device device{app::DeviceFacts{.model = "Pixel 7"}};
  app::MemoryConfigSource source;
  std::mt19937_64 rng{7};
  app::Configuration config;
  app::EventRecorder recorder;
  comm::Analytics analytics;
  achievements::testing::RecordingAches aches;
  achievements::testing::ScoreBoard board;
  app::Context ctx;
};

// A file's whole text as a fresh reader sees it (empty when there is none).
inline std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace velkoro::testing
