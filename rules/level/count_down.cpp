/*
 * Counts down on one repeating engine timer whose repeat count equals the ticks to come. Timer
 * callbacks and bus listeners may run when the countdown is gone or make it go, so they reach it
 * through a shared cell that the destructor sets to null.
 */
#include "level/count_down.h"

#include <algorithm>
#include <atomic>

namespace velkoro::level {

namespace {
// The first id is 1, so 0 never names a countdown until the counter wraps.
uint64_t nextCountDownId() {
  static std::atomic<uint64_t> next{0};
  return ++next;
}
}  // namespace

CountDown::CountDown(engine::Engine& eng, int64_t totalTimeMs, int64_t tickTimeMs,
                     std::function<void()> elapsedListener)
    : eng_(eng), elapsed_(std::move(elapsedListener)), id_(nextCountDownId()) {
  const int64_t tickMs = std::max<int64_t>(1, tickTimeMs);
  const int64_t total = std::max<int64_t>(0, totalTimeMs);
  // Rounds up: 2500 ms in ticks of 1000 gives (2500 + 999) / 1000 = 3, and a total of 0 still
  // gives one tick.
  remain_ = static_cast<int>(std::max<int64_t>(1, (total + tickMs - 1) / tickMs));
  std::weak_ptr<CountDown*> self = self_;
  timer_ = eng_.timers().performWithDelay(
      tickMs,
      [self](const engine::TimerEvent&) {
        if (auto s = self.lock(); s && *s) (*s)->tick();
      },
      remain_);
}

CountDown::~CountDown() {
  cancel();
  *self_ = nullptr;
}

void CountDown::tick() {
  if (remain_ <= 0) return;
  --remain_;
  // Held in a local because the dispatch may destroy this object, after which no member may be
  // read.
  std::weak_ptr<CountDown*> self = self_;
  eng_.bus().dispatch(kTickEvent, {{"remain", remain_}, {"id", id_}});
  // A listener may have cancelled or destroyed the countdown.
  auto s = self.lock();
  if (!s || !*s) return;
  if (remain_ == 0) {
    // Cancelled before the listener is called, so running() is already false inside it.
    cancel();
    if (elapsed_) {
      // Called through a copy, since the listener may destroy the countdown and elapsed_ with it.
      auto fn = elapsed_;
      fn();
    }
  }
}

// Leaves remain_ as it was; pause() and resume() do nothing afterwards.
void CountDown::cancel() {
  if (timer_) eng_.timers().cancel(*timer_);
  timer_.reset();
}

void CountDown::pause() {
  if (timer_) eng_.timers().pause(*timer_);
}

void CountDown::resume() {
  if (timer_) eng_.timers().resume(*timer_);
}

}  // namespace velkoro::level
