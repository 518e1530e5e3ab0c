#pragma once
// A countdown of whole ticks on the game's timers: it starts at once, fires every tick, and
// announces each tick on the application-wide event bus as "countDownTick" with `remain`, the
// ticks left after this one (and `id`, the countdown's own number, so that a listener can tell
// two countdowns apart). On the last tick it calls the elapsed listener and stops.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/engine.h"

namespace velkoro::level {

class CountDown {
 public:
  static constexpr const char* kTickEvent = "countDownTick";

  // Counts ceil(totalTime / tickTime) ticks (at least one), tickTime ms apart (at least 1 ms).
  CountDown(engine::Engine& eng, int64_t totalTimeMs, int64_t tickTimeMs,
            std::function<void()> elapsedListener);
  ~CountDown();
  CountDown(const CountDown&) = delete;
  CountDown& operator=(const CountDown&) = delete;

  void cancel();
  void pause();
  void resume();

  // Ticks still to come.
  int remain() const { return remain_; }
  bool running() const { return timer_.has_value(); }
  uint64_t id() const { return id_; }

 private:
  void tick();

  engine::Engine& eng_;
  std::function<void()> elapsed_;
  int remain_ = 0;
  uint64_t id_;
  std::optional<engine::TimerId> timer_;
  // Lets a tick that outlives the countdown notice that it is gone.
  std::shared_ptr<CountDown*> self_ = std::make_shared<CountDown*>(this);
};

}  // namespace velkoro::level
