#pragma once
// Colour fades: an object's colour moves from one "#rrggbb" colour to another, red, green and
// blue each interpolated with the tween's progress.
#include <cstdint>
#include <string_view>

#include "app/colors.h"
#include "engine/core/display.h"
#include "engine/core/easing.h"
#include "engine/core/tweens.h"

namespace velkoro::puzzle {

struct FadeOptions {
  int64_t time = 1000;
  int64_t delay = 0;
  engine::Easing easing = engine::easing::linear;
};

// Fades the object's colour (a text's colour, any other object's fill, which the engine keeps in
// the same field) and returns the tween. The object's alpha channel is left as it is. Colour texts
// must be "#" and six hex digits.
engine::TweenId fromtocolor(engine::Tweens& tweens, app::Colors& colors,
                            const engine::ObjectPtr& object, std::string_view fromColor,
                            std::string_view toColor, FadeOptions options = {});

}  // namespace velkoro::puzzle
