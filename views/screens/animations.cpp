/*
 * Plays small effects on display objects by handing tweens to the engine. The rocking and the
 * heartbeat queue all their steps up front with growing delays instead of chaining callbacks, so a
 * changed duration must be carried into the delays after it.
 */
#include "screens/animations.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "screens/curves.h"

namespace velkoro::screens {

using engine::DisplayObject;
using engine::ObjectPtr;
using engine::Prop;
using engine::TweenSpec;

void growFrom(engine::Tweens& tweens, const ObjectPtr& obj,
              const std::vector<std::pair<Prop, double>>& start, TweenSpec spec) {
  // Properties the caller put into the spec are discarded; just its timing, easing and callbacks
  // count.
  spec.props.clear();
  for (const auto& [prop, value] : start) {
    // The present value is read before it is overwritten, as it becomes the target. A property
    // listed twice would therefore end at its first start value.
    spec.props.emplace_back(prop, obj->get(prop));
    obj->set(prop, value);
  }
  tweens.to(obj, std::move(spec));
}

void Animations::shakeIt(const ObjectPtr& object, double angle, int times, int64_t period,
                         int64_t delay, double angleStep, int64_t periodStep) {
  auto& tw = engine_.tweens();
  const engine::Easing curve = engine::easing::inOutSine;
  double a = angle;
  int64_t t = period, d = delay;
  // A period stepped down to nothing leaves nothing to rock.
  for (int i = 0; i < times && t > 0; ++i) {
    // One cycle takes t, 2t and t: with angle 15 and period 50 the object is at -7.5 after 50 ms,
    // at 7.5 after 150 and upright after 200.
    tw.to(object, {.props = {{Prop::Rotation, -a / 2}}, .time = t, .delay = d, .easing = curve});
    tw.to(object,
          {.props = {{Prop::Rotation, a / 2}}, .time = 2 * t, .delay = d + t, .easing = curve});
    tw.to(object, {.props = {{Prop::Rotation, 0}}, .time = t, .delay = d + 3 * t, .easing = curve});
    d += 4 * t;
    a += angleStep;
    t += periodStep;
  }
}

void Animations::beatTransition(const ObjectPtr& object, int64_t duration, int64_t delay,
                                int beats) {
  auto& tw = engine_.tweens();
  const double D = static_cast<double>(duration);
  auto ms = [](double v) { return static_cast<int64_t>(std::llround(v)); };
  auto scale = [](double s) {
    return std::vector<std::pair<Prop, double>>{{Prop::XScale, s}, {Prop::YScale, s}};
  };
  // Kept as a double and rounded for each tween, so that rounding does not add up over the beats.
  // For a duration of 600 the steps start at 0, 100, 150 and 300, and the next beat at 900.
  double d = static_cast<double>(delay);
  for (int i = 0; i < beats; ++i) {
    tw.to(object,
          {.props = scale(1.1), .time = ms(D / 6), .delay = ms(d), .easing = inOutCubicOvershoot});
    tw.to(object, {.props = scale(1.05), .time = ms(D / 6), .delay = ms(d + D / 6)});
    tw.to(object, {.props = scale(1.1),
                   .time = ms(D / 6),
                   .delay = ms(d + D / 4),
                   .easing = inOutCubicOvershoot});
    tw.to(object, {.props = scale(1), .time = ms(D / 10), .delay = ms(d + D / 2)});
    d += 1.5 * D;
  }
}

void Animations::showScore(const std::shared_ptr<engine::TextObject>& text, double from, double to,
                           engine::Easing easing, int64_t time, int64_t delay,
                           std::function<void()> onComplete) {
  std::weak_ptr<engine::TextObject> weak = text;
  // Truncation goes towards zero, so 9.9 shows as 9 and -9.9 as -9. The text is held weakly, and
  // updates after it has gone do nothing.
  auto show = [weak](double v) {
    if (auto t = weak.lock()) t->setText(std::to_string(static_cast<long long>(std::trunc(v))));
  };
  engine_.tweens().value({.from = from,
                          .to = to,
                          .time = time,
                          .delay = delay,
                          .easing = std::move(easing),
                          .update = show,
                          .onComplete = std::move(onComplete)},
                         text);
}

}  // namespace velkoro::screens
