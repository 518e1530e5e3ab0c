#pragma once
// The game's entry: loads the services of its table in their order, wires the application events
// and the back key, counts the days on which the game is opened in a row, pays for a watched
// rewarded video and opens the first screen. It owns every service it loads and hands them to
// the screens through the Context.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/context.h"
#include "app/device.h"
#include "app/scene_names.h"
#include "engine/core/backend.h"
#include "engine/core/timers.h"
#include "game/service_table.h"

namespace velkoro::game {

struct StartupOptions {
  app::DeviceFacts device;
  // The random generator's seed; the current time in seconds when not given.
  std::optional<uint64_t> seed;
  // The first screen; the main menu unless a test or the command line asks for another.
  std::string firstScene = app::scene::mainMenu;
  nlohmann::json firstSceneParams = nlohmann::json::object();
  // The device's uptime in ms, for the share bridge and so the network clock; the system's
  // monotonic clock when empty.
  std::function<double()> uptimeMs;
  // A notification the app was launched from: {"type": "remote"|"local", "custom": {...}}.
  nlohmann::json launchNotification;
};

class Startup {
 public:
  Startup(engine::Engine& engine, engine::Native& native, const platform::WallClock& wallClock,
          StartupOptions options, ServiceTable services);
  ~Startup();
  Startup(const Startup&) = delete;
  Startup& operator=(const Startup&) = delete;

  // The start-up order, once. Returns false when the first scene could not be opened.
  bool run();

  app::Context& context() { return ctx_; }
  // Before run(): open another first screen.
  void setFirstScene(std::string name) { options_.firstScene = std::move(name); }

  // Handlers, public so that tests can drive them directly.
  void onAppEvent(engine::AppEventType type);
  // Handles "back" and "escape" key-downs (consumed); other keys are passed on (false).
  bool onKey(const std::string& keyName, bool down);
  void videoReward();
  void entranceAdCheck();
  void consecutiveDays();
  void dailyAnnouncement();
  // Android only: shows the "BACK" ad every crossBackFreq-th return to the main menu.
  bool backAdRule();
  void signedIn();
  void handlePush(const std::string& text, const nlohmann::json& data);

  int exitCounter() const { return exitCounter_; }
  bool resumeAdTimerPending() const { return resumeFullscreenAdTimer_.has_value(); }

 private:
  void iosSignIn();
  // Runs fn once the network clock has a time: at once, or on its first sync.
  void whenSynced(std::function<void()> fn);

  engine::Engine& engine_;
  StartupOptions options_;
  ServiceTable services_;
  app::Context ctx_;
  std::unique_ptr<ServiceRun> loaded_;
  std::optional<engine::TimerId> resumeFullscreenAdTimer_;
  int exitCounter_ = 1;
  bool ran_ = false;
};

}  // namespace velkoro::game
