#pragma once
// One-shot and repeating timers on the game clock. Timers fire in order of their due time (then
// of creation), also when several fall due within one step; a timer created while timers are
// firing waits for the next step, so a zero-delay timer never fires inside the call that made it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/clock.h"

namespace velkoro::engine {

using TimerId = uint64_t;

struct TimerEvent {
  TimerId id = 0;
  int count = 0;     // how many times this timer has fired, this time included
  int64_t time = 0;  // the time it was due
};

class Timers {
 public:
  using Callback = std::function<void(const TimerEvent&)>;
  explicit Timers(const GameClock& clock) : clock_(clock) {}

  // iterations: how many times to fire; 0 or less repeats until cancelled.
  TimerId performWithDelay(int64_t delayMs, Callback fn, int iterations = 1, std::string tag = {});
  bool cancel(TimerId id);
  bool pause(TimerId id);
  bool resume(TimerId id);
  void cancelTag(const std::string& tag);
  void pauseTag(const std::string& tag);
  void resumeTag(const std::string& tag);
  void cancelAll();

  bool active(TimerId id) const;
  bool paused(TimerId id) const;
  size_t count() const { return timers_.size(); }
  // ms until the timer is due, -1 when unknown.
  int64_t remaining(TimerId id) const;

  // Fires everything due at the clock's current time.
  void update();

 private:
  struct Timer {
    TimerId id;
    uint64_t seq;
    int64_t delay;
    int64_t due;
    int iterations;
    int fired = 0;
    bool paused = false;
    int64_t pausedRemaining = 0;
    std::string tag;
    Callback fn;
  };
  Timer* find(TimerId id);
  const Timer* find(TimerId id) const;

  const GameClock& clock_;
  std::vector<Timer> timers_;
  TimerId nextId_ = 0;
  uint64_t nextSeq_ = 0;
};

}  // namespace velkoro::engine
