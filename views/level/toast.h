#pragma once
// A short message that fades in over the screen, stays a moment and fades out. Toasts shown
// while others are still up stack 100 units below them, each in the highest place free.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/core/engine.h"

namespace velkoro::level {

struct ToastOptions {
  std::optional<int64_t> duration;  // ms on screen between the fades; 1000 when absent
  engine::Group* parent = nullptr;  // the stage when null
  std::optional<double> yOffset;    // y of the first toast; a quarter of the screen down
};

class Toast {
 public:
  static constexpr int64_t kFadeInMs = 300;
  static constexpr int64_t kFadeOutMs = 100;
  static constexpr int64_t kBareDurationMs = 500;      // show(text) without options
  static constexpr int64_t kDefaultDurationMs = 1000;  // options without a duration
  static constexpr double kStackStep = 100;
  static constexpr double kTextSize = 40;

  explicit Toast(engine::Engine& engine) : engine_(engine) {}

  // The toast's group (removed again when it has faded out).
  std::shared_ptr<engine::Group> show(const std::string& text,
                                      std::optional<ToastOptions> options = std::nullopt);
  // How many toasts are up.
  int onScreen() const { return static_cast<int>(taken_->size()); }

 private:
  engine::Engine& engine_;
  // The places (0 the first, 100 below it the next ...) of the toasts up. Shared with the
  // fade-out callbacks, which may run after this object is gone.
  std::shared_ptr<std::set<int>> taken_ = std::make_shared<std::set<int>>();
};

}  // namespace velkoro::level
