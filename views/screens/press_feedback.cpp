/*
 * Answers presses with a sound, touch focus and short tweens, and builds invisible hit rectangles.
 * Both press listeners take the focus when a touch begins and give it back when it ends, so the
 * object also hears of a release outside its bounds and can return to rest. Hit rectangles work
 * differently: they take no focus, play their sound on touch and run their action on tap.
 */
#include "screens/press_feedback.h"

#include <cmath>

namespace velkoro::screens {

namespace {

using engine::DisplayObject;
using engine::Group;
using engine::ObjectPtr;
using engine::Prop;
using engine::TouchEvent;
using engine::TouchPhase;
using engine::TweenSpec;

// A cancelled touch counts as an ending, otherwise an interrupted press would leave the object
// shrunk and still holding the focus.
bool ending(TouchPhase p) {
  return p == TouchPhase::Ended || p == TouchPhase::Cancelled;
}

// The object's drawn centre in `into`'s coordinates.
engine::Point centreIn(const DisplayObject& obj, const Group& into) {
  // Uses the middle of the bounds because an object's origin need not be its centre: bounds from 0
  // to 100 give 50. Empty bounds fall back to the origin.
  engine::Bounds b = obj.localBounds();
  engine::Point local{b.empty() ? 0 : (b.xMin + b.xMax) / 2, b.empty() ? 0 : (b.yMin + b.yMax) / 2};
  return into.contentToLocal(obj.localToContent(local));
}

}  // namespace

void PressFeedback::addTouchEffects(const ObjectPtr& object, TouchEffectOptions options) {
  // The listener belongs to the object, so a raw pointer is enough here and a shared one would
  // make the object own itself. The shared pointer needed by the tweens is taken anew at each
  // event.
  DisplayObject* obj = object.get();
  object->addTouchListener([this, obj, options](TouchEvent& e) {
    ObjectPtr self = obj->shared_from_this();
    if (e.phase == TouchPhase::Began) {
      if (!options.noSound)
        sounds_.play(options.touchSound.value_or(std::string(app::sounds::tap)));
      engine_.input().setFocus(obj, e.id);
      engine_.tweens().to(self, {.props = {{Prop::XScale, 0.9}, {Prop::YScale, 0.9}}, .time = 50});
    } else if (ending(e.phase)) {
      engine_.tweens().to(self, {.props = {{Prop::XScale, 1}, {Prop::YScale, 1}}, .time = 65});
      engine_.input().setFocus(nullptr, e.id);
    }
    return true;
  });
}

void PressFeedback::addTapTransition(const std::shared_ptr<Group>& group, const ObjectPtr& circle,
                                     const ObjectPtr& icon, bool silent) {
  Group* g = group.get();
  // The circle and icon may be gone by the time of a press; lock then gives null and the
  // transitions skip that part.
  std::weak_ptr<DisplayObject> wc = circle, wi = icon;
  group->addTouchListener([this, g, wc, wi, silent](TouchEvent& e) {
    ObjectPtr self = g->shared_from_this();
    if (e.phase == TouchPhase::Began) {
      engine_.input().setFocus(g, e.id);
      if (!silent) sounds_.play(app::sounds::tap);
      runTapStartTransitions(self, wc.lock(), wi.lock());
    } else if (ending(e.phase)) {
      engine_.input().setFocus(nullptr, e.id);
      runTapEndTransitions(self, wc.lock(), wi.lock());
    }
    return true;
  });
}

void PressFeedback::runTapStartTransitions(const ObjectPtr& group, const ObjectPtr& circle,
                                           const ObjectPtr& icon) {
  auto& tw = engine_.tweens();
  const engine::Easing curve = engine::easing::inOutSine;
  if (group) tw.to(group, {.props = {{Prop::Rotation, 18}}, .easing = curve});
  if (circle)
    tw.to(circle, {.props = {{Prop::XScale, 0.88}, {Prop::YScale, 0.88}}, .easing = curve});
  if (icon) tw.to(icon, {.props = {{Prop::XScale, 0.93}, {Prop::YScale, 0.93}}, .easing = curve});
}

// Goes to fixed values, not back to remembered ones, so the parts are expected to rest at rotation
// 0 and scale 1.
void PressFeedback::runTapEndTransitions(const ObjectPtr& group, const ObjectPtr& circle,
                                         const ObjectPtr& icon) {
  auto& tw = engine_.tweens();
  const engine::Easing curve = engine::easing::inOutSine;
  if (group) tw.to(group, {.props = {{Prop::Rotation, 0}}, .easing = curve});
  if (circle) tw.to(circle, {.props = {{Prop::XScale, 1}, {Prop::YScale, 1}}, .easing = curve});
  if (icon) tw.to(icon, {.props = {{Prop::XScale, 1}, {Prop::YScale, 1}}, .easing = curve});
}

std::shared_ptr<engine::RectObject> PressFeedback::addTouchArea(TouchAreaOptions o) {
  if (!o.object) return nullptr;
  Group* parent = o.parent ? o.parent : o.object->parent();
  if (!parent) parent = &engine_.display().stage();
  const engine::Point c = centreIn(*o.object, *parent);
  // A mirrored object has a negative scale, and abs keeps the size positive: width 40, xScale -1
  // and a multiplier of 2.2 give 88.
  const double w = o.object->width() * std::abs(o.object->xScale) * o.widthMult;
  const double h = o.object->height() * std::abs(o.object->yScale) * o.heightMult;
  auto area = engine_.display().newRect(parent, c.x, c.y, w, h);
  area->name = "touchArea";
  area->isVisible = false;
  // An invisible object would not receive touches without this flag.
  area->isHitTestable = true;
  std::string sound = o.sound.value_or(std::string(app::sounds::tap));
  area->addTouchListener([this, sound](TouchEvent& e) {
    if (e.phase == TouchPhase::Began) sounds_.play(sound);
    return true;
  });
  area->addTapListener([onTap = std::move(o.onTap)](engine::TapEvent&) {
    if (onTap) onTap();
    return true;
  });
  return area;
}

}  // namespace velkoro::screens
