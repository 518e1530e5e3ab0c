#pragma once
// The one game clock. It only moves when the loop advances it, so every timer and tween sees the
// same time whether the game runs in a window, headless as fast as it can, or stepped by a test.
#include <cstdint>

namespace velkoro::engine {

class GameClock {
 public:
  static constexpr int kFps = 30;
  // The time of frame n: 30 frames make exactly one second (frames of 33 and 34 ms).
  static int64_t frameTime(int64_t n) { return n * 1000 / kFps; }

  int64_t now() const { return now_; }
  int64_t frame() const { return frame_; }
  // Time of the next frame boundary after now.
  int64_t nextFrameTime() const { return frameTime(frame_ + 1); }

  // Moves to the next frame boundary; returns the step in ms.
  int64_t stepFrame() {
    int64_t before = now_;
    ++frame_;
    now_ = frameTime(frame_);
    return now_ - before;
  }
  // Moves forward without crossing a frame boundary (a test's partial step).
  void stepTo(int64_t t) {
    if (t > now_ && t < nextFrameTime()) now_ = t;
  }

 private:
  int64_t now_ = 0;
  int64_t frame_ = 0;
};

}  // namespace velkoro::engine
