#pragma once
// The game clock driven by hand with the timers on it, and a network clock that is synchronised
// when the test says so.
#include <cstdint>

#include "app/services.h"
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

class SwitchedClock : public app::NetworkClock {
 public:
  void sync() override {}
  bool isSynced() const override { return synced; }
  bool isSyncing() const override { return false; }
  std::optional<std::time_t> localTime() const override {
    if (!synced) return std::nullopt;
    return time;
  }
  std::optional<std::string> todayDate() const override { return std::nullopt; }
  bool synced = false;
  std::time_t time = 1'800'000'000;
};

}  // namespace velkoro::achievements::testing
