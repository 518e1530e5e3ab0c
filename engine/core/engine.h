#pragma once
// The engine: one object that owns the clock, timers, tweens, display, input, event bus, scenes,
// files, HTTP and the backend, and runs frames. Everything is passed to the game from here;
// there are no globals.
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/backend.h"
#include "engine/core/clock.h"
#include "engine/core/content_area.h"
#include "engine/core/display_factory.h"
#include "engine/core/event_bus.h"
#include "engine/core/input.h"
#include "engine/core/scenes.h"
#include "engine/core/timers.h"
#include "engine/core/tweens.h"
#include "engine/platform/files.h"
#include "engine/platform/http.h"
#include "engine/text/text_layout.h"

namespace velkoro::engine {

struct EngineOptions {
  double contentWidth = 800, contentHeight = 1422;
  uint64_t seed = 1;
  // Headless runs wait for answers to HTTP requests before moving game time on, so that an
  // answer always lands at the same game time.
  bool holdTimeForHttp = true;
  // Draws only the frames that are looked at: those a screenshot is asked for and the last one
  // of a run with a time limit (or the state it quit in). Game time, input and every rule run as
  // always; for tools that replay long scripts and read the saved state, not the frames.
  bool skipFrames = false;
  // Prints "first frame: <scene> <ns>" on stdout once the first frame is drawn and finished, ns
  // on the system's monotonic clock: a benchmark's cold start ends there.
  bool reportFirstFrame = false;
  // The device's unsafe bands at the backend's pixel size; the content area fits inside them.
  Insets safeInsets;
};

class Engine {
 public:
  Engine(std::unique_ptr<Backend> backend, platform::Files files, EngineOptions opts);
  ~Engine();

  GameClock& clock() { return clock_; }
  int64_t now() const { return clock_.now(); }
  Timers& timers() { return timers_; }
  Tweens& tweens() { return tweens_; }
  Display& display() { return *display_; }
  Input& input() { return *input_; }
  EventBus& bus() { return bus_; }
  SceneManager& scenes() { return *scenes_; }
  platform::Files& files() { return files_; }
  platform::HttpClient& http() { return *http_; }
  text::TextEngine& text() { return *text_; }
  Backend& backend() { return *backend_; }
  std::mt19937_64& random() { return rng_; }
  void seed(uint64_t s) { rng_.seed(s); }

  // Called once a frame after timers and tweens, with the frame's step in ms.
  uint64_t addFrameListener(std::function<void(int64_t)> fn);
  // Application start, resume, suspend and exit.
  uint64_t addAppListener(std::function<void(AppEventType)> fn);
  void removeListener(uint64_t id);

  // Runs one frame at the next frame boundary.
  void frame();
  // Headless stepping: runs every frame boundary up to now + ms, then settles timers and tweens
  // exactly at that time.
  void advance(int64_t ms);
  // Runs until quit(): on the wall clock with a window, as fast as possible headless. A positive
  // limit stops after that much game time.
  void run(int64_t limitMs = -1);
  void quit() { quit_ = true; }
  bool quitting() const { return quit_; }

  // Sends an application event to the listeners (the backend's come through here too).
  void appEvent(AppEventType t);
  // Feeds one native event, as the backend would.
  void feed(const RawEvent& e);

  // A file to write after the next frame is drawn.
  void requestScreenshot(std::string path) { screenshots_.push_back(std::move(path)); }
  // Screenshots asked for that could not be written (each is also said on stderr).
  int failedScreenshots() const { return failedScreenshots_; }
  // Called before each frame; the input-script player hooks in here.
  std::function<void()> beforeFrame;

 private:
  void update(int64_t dt, bool render);
  void draw();
  void resize(int pw, int ph);

  EngineOptions opts_;
  int firstWidth_ = 0, firstHeight_ = 0;  // the pixels safeInsets were given for
  std::unique_ptr<Backend> backend_;
  platform::Files files_;
  std::unique_ptr<text::TextEngine> text_;
  GameClock clock_;
  Timers timers_{clock_};
  Tweens tweens_{clock_};
  std::unique_ptr<Display> display_;
  std::unique_ptr<Input> input_;
  EventBus bus_;
  std::unique_ptr<platform::HttpClient> http_;
  std::unique_ptr<SceneManager> scenes_;
  std::mt19937_64 rng_;
  struct FrameListener {
    uint64_t id;
    std::function<void(int64_t)> fn;
  };
  struct AppListener {
    uint64_t id;
    std::function<void(AppEventType)> fn;
  };
  std::vector<FrameListener> frameListeners_;
  std::vector<AppListener> appListeners_;
  uint64_t nextId_ = 0;
  bool started_ = false;
  bool quit_ = false;
  bool drawNext_ = false;   // skipFrames: the coming frame is drawn
  bool lastDrawn_ = false;  // skipFrames: the last frame was drawn
  bool drawnOnce_ = false;
  std::vector<std::string> screenshots_;
  int failedScreenshots_ = 0;
  std::vector<RawEvent> events_;
};

}  // namespace velkoro::engine
