#include "engine/core/engine.h"

#include <cmath>

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/platform/log.h"

namespace velkoro::engine {

Engine::Engine(std::unique_ptr<Backend> backend, platform::Files files, EngineOptions opts)
    : opts_(opts),
      backend_(std::move(backend)),
      files_(std::move(files)),
      text_(std::make_unique<text::TextEngine>()),
      rng_(opts.seed) {
  ContentArea area =
      ContentArea::fit(opts_.contentWidth, opts_.contentHeight, backend_->pixelWidth(),
                       backend_->pixelHeight(), opts_.safeInsets);
  firstWidth_ = backend_->pixelWidth();
  firstHeight_ = backend_->pixelHeight();
  display_ = std::make_unique<Display>(*text_, files_, area);
  input_ = std::make_unique<Input>(display_->stage(), clock_);
  http_ = std::make_unique<platform::HttpClient>();
  scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
  // Scenes go first: their destroy() may still use timers, tweens and the display.
  scenes_.reset();
  tweens_.cancelAll();
  timers_.cancelAll();
  files_.flushWrites();
}

uint64_t Engine::addFrameListener(std::function<void(int64_t)> fn) {
  frameListeners_.push_back({++nextId_, std::move(fn)});
  return nextId_;
}

uint64_t Engine::addAppListener(std::function<void(AppEventType)> fn) {
  appListeners_.push_back({++nextId_, std::move(fn)});
  return nextId_;
}

void Engine::removeListener(uint64_t id) {
  std::erase_if(frameListeners_, [id](auto& l) { return l.id == id; });
  std::erase_if(appListeners_, [id](auto& l) { return l.id == id; });
}

void Engine::appEvent(AppEventType t) {
  if (t == AppEventType::Start) {
    if (started_) return;  // once per process
    started_ = true;
  }
  auto listeners = appListeners_;
  for (auto& l : listeners) l.fn(t);
  // A suspended app may be killed without another word, and a quitting one is about to end:
  // what the background writer still holds (and what the listeners just saved) goes to disk now.
  if (t == AppEventType::Suspend || t == AppEventType::Exit) files_.flushWrites();
}

void Engine::resize(int pw, int ph) {
  if (pw <= 0 || ph <= 0) return;
  // A window made larger or smaller keeps the device's bands in proportion.
  Insets in = opts_.safeInsets;
  if (firstWidth_ > 0 && firstHeight_ > 0) {
    const double kx = static_cast<double>(pw) / firstWidth_;
    const double ky = static_cast<double>(ph) / firstHeight_;
    in = {in.top * ky, in.bottom * ky, in.left * kx, in.right * kx};
  }
  display_->setArea(ContentArea::fit(opts_.contentWidth, opts_.contentHeight, pw, ph, in));
}

void Engine::feed(const RawEvent& e) {
  const ContentArea& a = display_->area();
  switch (e.type) {
    case RawEvent::Type::Touch:
      input_->touch(e.phase, e.id, a.toContentX(e.px), a.toContentY(e.py));
      break;
    case RawEvent::Type::Key:
      input_->key(e.key, e.keyPhase);
      break;
    case RawEvent::Type::Text:
      input_->text(e.text);
      break;
    case RawEvent::Type::App:
      appEvent(e.app);
      break;
    case RawEvent::Type::Resize:
      resize(e.width, e.height);
      break;
    case RawEvent::Type::Wheel: {
      if (input_->wheel(a.toContentX(e.px), a.toContentY(e.py), e.notches)) break;
      // Wheel up zooms in: the fingers move apart.
      const double s = kWheelPinchSpread, spread = s * std::pow(kWheelPinchStep, e.notches);
      auto pinch = [&](TouchPhase phase, double d) {
        input_->touch(phase, kWheelPinchA, a.toContentX(e.px - d), a.toContentY(e.py));
        input_->touch(phase, kWheelPinchB, a.toContentX(e.px + d), a.toContentY(e.py));
      };
      pinch(TouchPhase::Began, s);
      pinch(TouchPhase::Moved, spread);
      pinch(TouchPhase::Cancelled, spread);
      break;
    }
    case RawEvent::Type::Quit:
      appEvent(AppEventType::Exit);
      quit_ = true;
      break;
  }
}

void Engine::update(int64_t dt, bool render) {
  if (opts_.holdTimeForHttp && !backend_->realtime()) {
    // Hold game time until every request in flight has its answer (each has its own time-out).
    // Answers are delivered as they come: a request counts as in flight until its callback has
    // run, so waiting for the others without delivering would never end.
    while (http_->inFlight() > 0) {
      http_->waitForCompletion(100);
      http_->deliver();
    }
  }
  http_->deliver();
  if (render) {
    if (!started_) appEvent(AppEventType::Start);
    if (beforeFrame) beforeFrame();
    events_.clear();
    backend_->poll(events_);
    for (auto& e : events_) feed(e);
  }
  scenes_->applyPending();
  timers_.update();
  scenes_->applyPending();
  tweens_.update();
  if (render) {
    auto listeners = frameListeners_;
    for (auto& l : listeners) l.fn(dt);
  }
  scenes_->applyPending();
  if (render) {
    lastDrawn_ = !opts_.skipFrames || drawNext_ || !screenshots_.empty();
    drawNext_ = false;
    if (lastDrawn_) draw();
  }
}

void Engine::draw() {
  if (!screenshots_.empty()) backend_->keepNextFrame();
  backend_->render(display_->stage(), display_->area());
  if (!drawnOnce_) {
    drawnOnce_ = true;
    if (opts_.reportFirstFrame) {
      backend_->finish();
      const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count();
      std::printf("first frame: %s %lld\n", scenes_->currentName().c_str(),
                  static_cast<long long>(ns));
      std::fflush(stdout);
    }
  }
  for (auto& path : screenshots_) {
    if (!backend_->saveScreenshot(path)) {
      platform::log::error("screenshot: could not write %s", path.c_str());
      ++failedScreenshots_;
    }
  }
  screenshots_.clear();
}

void Engine::frame() {
  int64_t dt = clock_.stepFrame();
  update(dt, true);
}

void Engine::advance(int64_t ms) {
  int64_t target = clock_.now() + std::max<int64_t>(0, ms);
  while (!quit_ && clock_.nextFrameTime() <= target) frame();
  if (clock_.now() < target) {
    clock_.stepTo(target);
    update(0, false);
  }
}

void Engine::run(int64_t limitMs) {
  const int64_t end = limitMs >= 0 ? clock_.now() + limitMs : -1;
  using Clock = std::chrono::steady_clock;
  auto wallStart = Clock::now();
  int64_t gameStart = clock_.now();
  while (!quit_) {
    if (end >= 0 && clock_.nextFrameTime() > end) break;
    if (backend_->realtime()) {
      int64_t wall =
          std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - wallStart).count();
      int64_t due = clock_.nextFrameTime() - gameStart;
      if (due > wall) {
        std::this_thread::sleep_for(std::chrono::milliseconds(due - wall));
        continue;
      }
      // Far behind (the window was dragged, the machine slept): skip rather than race.
      if (wall - due > 250) {
        wallStart = Clock::now();
        gameStart = clock_.now();
      }
    }
    // Skipping frames, the last one before the limit is still drawn: it is the run's result.
    if (end >= 0 && GameClock::frameTime(clock_.frame() + 2) > end) drawNext_ = true;
    frame();
  }
  // A run that quit shows the state it quit in.
  if (opts_.skipFrames && quit_ && !lastDrawn_) draw();
  if (end >= 0 && clock_.now() < end && !quit_) advance(end - clock_.now());
}

}  // namespace velkoro::engine
