#pragma once
// A calendar clock that follows the game's own clock: a start date plus the game time. A
// headless run reads its dates and its uptime here, so the same touches give the same game
// however fast or slow the machine runs it.
#include <cstdint>

#include "engine/core/clock.h"
#include "engine/platform/wall_clock.h"

namespace velkoro::engine {

class GameWallClock : public platform::WallClock {
 public:
  GameWallClock(const GameClock& clock, double startSeconds)
      : clock_(clock), startSeconds_(startSeconds) {}
  double now() const override { return startSeconds_ + static_cast<double>(clock_.now()) / 1000.0; }
  // Milliseconds of game time: the uptime of a device that was switched on when the run began.
  double uptimeMs() const { return static_cast<double>(clock_.now()); }

 private:
  const GameClock& clock_;
  double startSeconds_;
};

}  // namespace velkoro::engine
