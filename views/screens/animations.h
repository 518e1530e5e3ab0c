#pragma once
// The small animations the screens share: rocking an object, a heartbeat, and a counter that
// runs from one number to another.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/easing.h"
#include "engine/core/engine.h"

namespace velkoro::screens {

// Puts the properties at their start values now and tweens them back to the values they had, so
// that nothing shows in its final state during a delay before the tween begins.
void growFrom(engine::Tweens& tweens, const engine::ObjectPtr& obj,
              const std::vector<std::pair<engine::Prop, double>>& start, engine::TweenSpec spec);

class Animations {
 public:
  explicit Animations(engine::Engine& engine) : engine_(engine) {}

  // Rocks the object `times` times; each cycle begins 4 periods after the previous one began,
  // with the angle and the period changed by their steps.
  void shakeIt(const engine::ObjectPtr& object, double angle = 15, int times = 6,
               int64_t period = 50, int64_t delay = 0, double angleStep = 0,
               int64_t periodStep = 0);
  void beatTransition(const engine::ObjectPtr& object, int64_t duration, int64_t delay = 0,
                      int beats = 6);
  // Counts from `from` to `to` in the text, whole numbers only.
  void showScore(const std::shared_ptr<engine::TextObject>& text, double from, double to,
                 engine::Easing easing = engine::easing::linear, int64_t time = 500,
                 int64_t delay = 0, std::function<void()> onComplete = nullptr);

 private:
  engine::Engine& engine_;
};

}  // namespace velkoro::screens
