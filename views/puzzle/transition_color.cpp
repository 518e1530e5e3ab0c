/*
 * Fades a colour with a single tween from 0 to 1: both colour texts are converted once at the
 * start, and each update writes their mix into the object's fill.
 */
#include "puzzle/transition_color.h"

namespace velkoro::puzzle {

using namespace velkoro::engine;

TweenId fromtocolor(Tweens& tweens, app::Colors& colors, const ObjectPtr& object,
                    std::string_view fromColor, std::string_view toColor, FadeOptions options) {
  if (!object) return 0;
  const Color from = colors.toRGB(fromColor);
  const Color to = colors.toRGB(toColor);
  // The fade does not keep the object alive; paint does nothing once it is gone.
  std::weak_ptr<DisplayObject> weak = object;
  auto paint = [weak, from, to](double p) {
    auto o = weak.lock();
    if (!o) return;
    // At the end the target is taken exactly, free of float rounding; halfway from 0.2 to 0.6
    // gives 0.4.
    auto mix = [p](float a, float b) { return p >= 1 ? b : static_cast<float>(a + (b - a) * p); };
    o->fill = Color{mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), o->fill.a};
  };
  return tweens.value({.from = 0,
                       .to = 1,
                       .time = options.time,
                       .delay = options.delay,
                       .easing = options.easing ? options.easing : Easing(easing::linear),
                       .update = paint},
                      object);
}

}  // namespace velkoro::puzzle
