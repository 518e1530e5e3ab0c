#pragma once
// How every button of the game answers a finger: the tap sound, the touch focus and a short
// shrink while pressed, the round buttons' tilt, and invisible hit areas larger than what they
// cover. The same numbers on every screen give the game one feel.
#include <functional>
#include <optional>
#include <string>

#include "app/sounds.h"
#include "engine/core/engine.h"

namespace velkoro::screens {

struct TouchEffectOptions {
  std::optional<std::string> touchSound;  // played on touch; the tap sound when absent
  bool noSound = false;
};

struct TouchAreaOptions {
  engine::ObjectPtr object;
  engine::Group* parent = nullptr;  // the object's parent when null
  double widthMult = 1, heightMult = 1;
  std::optional<std::string> sound;  // played on touch; the tap sound when absent
  std::function<void()> onTap;
};

// The listeners made here call back into this object: it lives as long as the screens.
class PressFeedback {
 public:
  PressFeedback(engine::Engine& engine, app::Sounds& sounds) : engine_(engine), sounds_(sounds) {}

  // Press feedback: the touch sound, the touch focus, scale 0.9 in 50 ms and back in 65 ms.
  void addTouchEffects(const engine::ObjectPtr& object, TouchEffectOptions options = {});
  // Round-button press feedback on a group made of a circle and an icon.
  void addTapTransition(const std::shared_ptr<engine::Group>& group,
                        const engine::ObjectPtr& circle, const engine::ObjectPtr& icon,
                        bool silent = false);
  void runTapStartTransitions(const engine::ObjectPtr& group, const engine::ObjectPtr& circle,
                              const engine::ObjectPtr& icon);
  void runTapEndTransitions(const engine::ObjectPtr& group, const engine::ObjectPtr& circle,
                            const engine::ObjectPtr& icon);
  // An invisible hit rectangle over the object, in front of it.
  std::shared_ptr<engine::RectObject> addTouchArea(TouchAreaOptions options);

 private:
  engine::Engine& engine_;
  app::Sounds& sounds_;
};

}  // namespace velkoro::screens
