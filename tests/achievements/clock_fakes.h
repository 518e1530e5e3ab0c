#pragma once
// The game clock driven by hand with the timers on it.
#include <cstdint>

#include "engine/core/clock.h"
#include "engine/core/timers.h"

namespace velkoro::achievements::testing {

struct HandClock {
  // Moves the game clock on by ms, firing the timers at every frame on the way.
  void advance(std::int64_t ms) {
    const std::int64_t end = clock.now() + ms;
    while (clock.nextFrameTime() <= end) {
      clock.stepFrame();
      timers.update();
    }
    clock.stepTo(end);
    timers.update();
  }
  engine::GameClock clock;
  engine::Timers timers{clock};
};

}  // namespace velkoro::achievements::testing
