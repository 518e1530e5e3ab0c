/*
 * Builds the parts the screens share: text fitting, a dimming layer, press feedback, dialog
 * frames, a row of share buttons, and the transitions and easing curves that move them. Entrances
 * go through growFrom, which takes the object's present values as the end of the tween, so an
 * object must be fully placed, scaled and rotated before its entrance is started. Press feedback
 * instead returns to fixed values, scale 1 and rotation 0, whatever the object had before. Touch,
 * tap and timer work runs later from listeners, several of which hold this Utils by plain pointer,
 * so it must outlive the objects they are attached to.
 */
#include "screens/utils.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "app/review_window.h"
#include "engine/platform/log.h"

namespace velkoro::screens {

namespace {

using engine::DisplayObject;
using engine::Group;
using engine::ObjectPtr;
using engine::Prop;
using engine::TouchEvent;
using engine::TouchPhase;
using engine::TweenSpec;

// A cancelled touch counts as a release, so a button whose touch is taken away still returns to
// its resting pose and gives up the input focus.
bool ending(TouchPhase p) {
  return p == TouchPhase::Ended || p == TouchPhase::Cancelled;
}

// The object's drawn centre in `into`'s coordinates.
engine::Point centreIn(const DisplayObject& obj, const Group& into) {
  // The origin of an object need not be its middle: bounds from 0 to 100 give a local centre of
  // 50. Empty bounds fall back to the origin. Going through content coordinates lets the object
  // and `into` sit in different groups.
  engine::Bounds b = obj.localBounds();
  engine::Point local{b.empty() ? 0 : (b.xMin + b.xMax) / 2, b.empty() ? 0 : (b.yMin + b.yMax) / 2};
  return into.contentToLocal(obj.localToContent(local));
}

// Puts the properties at their start values now and tweens them back to the values they had, so
// that nothing shows in its final state during a delay before the tween begins.
void growFrom(engine::Tweens& tweens, const ObjectPtr& obj,
              const std::vector<std::pair<Prop, double>>& start, TweenSpec spec) {
  // Whatever properties the caller put in the spec are dropped; only its timing, easing and
  // callbacks are kept.
  spec.props.clear();
  for (const auto& [prop, value] : start) {
    // The end value has to be read before the start value is written. For the same reason a
    // property may be listed only once: a second entry would read the start value and tween to
    // that.
    spec.props.emplace_back(prop, obj->get(prop));
    obj->set(prop, value);
  }
  tweens.to(obj, std::move(spec));
}

// An unknown letter throws, and as the width is worked out before the frame is begun, nothing has
// been added to the parent by then.
double dialogWidth(std::string_view letter) {
  if (letter == "a") return 500;
  if (letter == "b") return 550;
  if (letter == "c") return 600;
  if (letter == "d") return 700;
  throw std::invalid_argument("dialog width letter must be a, b, c or d");
}

}  // namespace

Utils::Utils(engine::Engine& engine, app::Sounds& sounds, app::Colors& colors,
             const app::Configuration& config, const app::Device& device,
             const platform::WallClock& clock, comm::SystemShare& share)
    : engine_(engine),
      sounds_(sounds),
      colors_(colors),
      config_(config),
      device_(device),
      clock_(clock),
      share_(share) {}

// ---- text and overlay ----

void Utils::fixTextSize(engine::TextObject& text, double maxSize, double boxWidth,
                        double boxHeight) {
  // The search runs between 20 and maxSize and stops once the range is no wider than 1, so a
  // maximum of 21 or less leaves the text at the size it came with.
  if (maxSize <= 21) return;
  double lo = 20, hi = maxSize;
  bool lastFits = true;
  // Halves the range on each try. With maxSize 40 and a text that fits throughout, the sizes tried
  // are 30, 35, 37.5, 38.75 and 39.375, and the last one stays; maxSize itself is never tried. If
  // nothing fits, lo is still 20 and the text ends there, even if it spills over.
  while (hi - lo > 1) {
    const double mid = (lo + hi) / 2;
    text.setSize(mid);
    lastFits = !(text.width() > boxWidth || text.height() > boxHeight);
    if (lastFits) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  // The last size tried may be one that spills over (a wrapped text gains a whole line past some
  // size): the text ends at the largest size found to fit, or at the smallest of the range.
  if (!lastFits) text.setSize(lo);
}

std::shared_ptr<engine::RectObject> Utils::createBgOverlay(Group* parent, double opacity,
                                                           int64_t delay,
                                                           std::optional<int64_t> time) {
  const engine::ContentArea& area = engine_.display().area();
  // The whole device screen, letterbox bars included, so nothing around the content can be
  // touched either.
  auto rect = engine_.display().newRect(parent, area.screenCenterX(), area.screenCenterY(),
                                        std::max(area.width, area.actualWidth()),
                                        std::max(area.height, area.actualHeight()));
  rect->name = "bgOverlay";
  // The wanted darkness is in the fill's alpha, while the fade below runs on the object's own
  // alpha, so the two multiply and the fade need not know the opacity.
  rect->fill = engine::Color{0, 0, 0, static_cast<float>(opacity)};
  // Both listeners report the event as handled, which keeps touches and taps from reaching what
  // lies under the layer.
  rect->addTouchListener([](TouchEvent&) { return true; });
  rect->addTapListener([](engine::TapEvent&) { return true; });
  TweenSpec spec{.delay = delay};
  if (time) spec.time = *time;
  growFrom(engine_.tweens(), rect, {{Prop::Alpha, 0}}, std::move(spec));
  return rect;
}

// ---- press feedback ----

void Utils::addTouchEffects(const ObjectPtr& object, TouchEffectOptions options) {
  // The listener is owned by the object, so it holds a plain pointer; a shared one would make the
  // object keep itself alive. The shared pointer the tweens need is taken afresh for each event.
  DisplayObject* obj = object.get();
  object->addTouchListener([this, obj, options](TouchEvent& e) {
    ObjectPtr self = obj->shared_from_this();
    if (e.phase == TouchPhase::Began) {
      if (!options.noSound)
        sounds_.play(options.touchSound.value_or(std::string(app::sounds::tap)));
      // The focus is taken per touch id and must be given back in the ending branch, or later
      // events of that touch would stay tied to this object.
      engine_.input().setFocus(obj, e.id);
      engine_.tweens().to(self, {.props = {{Prop::XScale, 0.9}, {Prop::YScale, 0.9}}, .time = 50});
    } else if (ending(e.phase)) {
      // The scale returns to exactly 1, not to what it was before the press, so an object resting
      // at another scale, or mirrored by a negative one, would lose it.
      engine_.tweens().to(self, {.props = {{Prop::XScale, 1}, {Prop::YScale, 1}}, .time = 65});
      engine_.input().setFocus(nullptr, e.id);
    }
    return true;
  });
}

void Utils::addTapTransition(const std::shared_ptr<Group>& group, const ObjectPtr& circle,
                             const ObjectPtr& icon, bool silent) {
  Group* g = group.get();
  // Circle and icon may be null or may go before the group does; lock() then yields null and the
  // run functions skip that part.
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

// Each part is optional. The targets are absolute, so a second press before the first tween has
// ended does not add up to a larger turn or a smaller scale.
void Utils::runTapStartTransitions(const ObjectPtr& group, const ObjectPtr& circle,
                                   const ObjectPtr& icon) {
  auto& tw = engine_.tweens();
  const engine::Easing curve = engine::easing::inOutSine;
  if (group) tw.to(group, {.props = {{Prop::Rotation, 18}}, .easing = curve});
  if (circle)
    tw.to(circle, {.props = {{Prop::XScale, 0.88}, {Prop::YScale, 0.88}}, .easing = curve});
  if (icon) tw.to(icon, {.props = {{Prop::XScale, 0.93}, {Prop::YScale, 0.93}}, .easing = curve});
}

void Utils::runTapEndTransitions(const ObjectPtr& group, const ObjectPtr& circle,
                                 const ObjectPtr& icon) {
  auto& tw = engine_.tweens();
  const engine::Easing curve = engine::easing::inOutSine;
  if (group) tw.to(group, {.props = {{Prop::Rotation, 0}}, .easing = curve});
  if (circle) tw.to(circle, {.props = {{Prop::XScale, 1}, {Prop::YScale, 1}}, .easing = curve});
  if (icon) tw.to(icon, {.props = {{Prop::XScale, 1}, {Prop::YScale, 1}}, .easing = curve});
}

// Returns null without an object. The area goes into the given parent, else the object's own, else
// the stage. Its place and size are worked out once, here, so it does not follow an object that is
// moved or scaled later unless their common parent moves.
std::shared_ptr<engine::RectObject> Utils::addTouchArea(TouchAreaOptions o) {
  if (!o.object) return nullptr;
  Group* parent = o.parent ? o.parent : o.object->parent();
  if (!parent) parent = &engine_.display().stage();
  const engine::Point c = centreIn(*o.object, *parent);
  // The absolute value keeps the size positive for a mirrored object. An icon 40 wide at scale -1
  // with a multiplier of 2.2 gives an area 88 wide.
  const double w = o.object->width() * std::abs(o.object->xScale) * o.widthMult;
  const double h = o.object->height() * std::abs(o.object->yScale) * o.heightMult;
  auto area = engine_.display().newRect(parent, c.x, c.y, w, h);
  area->name = "touchArea";
  // The rectangle is never drawn, so it has to be marked hit-testable to go on receiving touches.
  area->isVisible = false;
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

// ---- dialog frame ----

DialogFrame Utils::buildDialogBg(Group* parent, std::string_view widthLetter, double height,
                                 bool hasClose, std::function<void(Group&)> onClose,
                                 std::optional<std::string> fill) {
  return buildDialogBg(parent, dialogWidth(widthLetter), height, hasClose, std::move(onClose),
                       std::move(fill));
}

DialogFrame Utils::buildDialogBg(Group* parent, double width, double height, bool hasClose,
                                 std::function<void(Group&)> onClose,
                                 std::optional<std::string> fill) {
  engine::Display& d = engine_.display();
  DialogFrame frame;
  frame.group = d.newGroup(parent);
  frame.group->name = "dialogBg";
  Group* g = frame.group.get();
  std::optional<engine::Color> tint;
  if (fill) tint = colors_.toRGB(*fill);

  // Corner side: the corner image's width. Without the image the rectangles fill the frame.
  const std::shared_ptr<engine::ImageObject> probe = d.newImage(g, kCornerImage);
  // The corner picture is loaded once just to measure it and removed again. Its width serves for
  // both directions, so the picture has to be square.
  const double c = probe ? probe->naturalWidth() : 0;
  if (probe) probe->removeSelf();
  // Centres of the corner pictures, measured from the frame's middle. With width 600 and a corner
  // of 40, dx is 280, so the right-hand corners cover 260 to 300 and end flush with the edge.
  const double dx = (width - c) / 2, dy = (height - c) / 2;
  struct Corner {
    double x, y, rotation;
  };
  // One picture serves all four corners, turned a further 90 degrees clockwise from the top left.
  const Corner corners[] = {{-dx, -dy, 0}, {dx, -dy, 90}, {dx, dy, 180}, {-dx, dy, 270}};
  for (const Corner& k : corners) {
    auto img = d.newImage(g, kCornerImage);
    if (!img) break;
    img->x = k.x;
    img->y = k.y;
    img->rotation = k.rotation;
    if (tint) img->fill = *tint;
  }
  // Two crossed rectangles fill all but the corners. The extra 1 makes them reach half a unit into
  // the corner pictures, which hides a seam: height 400 with a corner of 40 gives 321, or 160.5
  // each way, where the corners begin at 160.
  auto across = d.newRect(g, 0, 0, width, height - 2 * c + 1);
  auto down = d.newRect(g, 0, 0, width - 2 * c + 1, height);
  if (tint) {
    across->fill = *tint;
    down->fill = *tint;
  }

  if (hasClose) {
    frame.closeIcon = d.newImage(g, kCloseImage);
    if (frame.closeIcon) {
      auto& icon = *frame.closeIcon;
      icon.name = "closeButton";
      icon.marks.keepClear = true;
      icon.fill = colors_.toRGB(app::colors::darkBlue);
      // Top left, inset by the icon's own size. In a frame 600 wide a 40-wide icon is centred at
      // -255 and covers -275 to -235, leaving 25 to the edge.
      icon.x = -width / 2 + icon.width() + 5;
      icon.y = -height / 2 + icon.height();
      // The touch area is a child of this group and owns the callback, so a shared pointer here
      // would form a cycle and the frame would never be freed.
      std::weak_ptr<Group> weak = frame.group;
      frame.closeArea = addTouchArea({.object = frame.closeIcon,
                                      .parent = g,
                                      .widthMult = 2.2,
                                      .heightMult = 2.2,
                                      .onTap = [weak, onClose] {
                                        if (auto f = weak.lock(); f && onClose) onClose(*f);
                                      }});
    }
  }
  return frame;
}

// ---- show, dismiss, rock, beat, count ----

void Utils::addShowupTransition(const ObjectPtr& object, ShowupOptions o) {
  TweenSpec spec{.delay = o.delay, .easing = inOutCubicOvershoot2};
  if (o.time) spec.time = *o.time;
  // The tween hands its object to the callback, which callers here do not want, so their function
  // is wrapped; the same is done on dismissal.
  if (o.onComplete) spec.onComplete = [f = std::move(o.onComplete)](DisplayObject*) { f(); };
  growFrom(
      engine_.tweens(), object,
      {{Prop::Rotation, o.rotation}, {Prop::XScale, 0.2}, {Prop::YScale, 0.2}, {Prop::Alpha, 0}},
      std::move(spec));
}

// Shrinks and fades the object but leaves it in its parent; removing it is up to onComplete. The
// inBack curve first swells it slightly before it shrinks.
void Utils::addDismissTransition(const ObjectPtr& object, DismissOptions o) {
  TweenSpec spec{.props = {{Prop::Rotation, o.rotation},
                           {Prop::XScale, 0.2},
                           {Prop::YScale, 0.2},
                           {Prop::Alpha, 0}},
                 .time = 250,
                 .delay = o.delay,
                 .easing = engine::easing::inBack};
  if (o.onComplete) spec.onComplete = [f = std::move(o.onComplete)](DisplayObject*) { f(); };
  engine_.tweens().to(object, std::move(spec));
}

// The overlay is hidden only when the 250 ms shrink has ended, and then fades for 200 ms more. The
// scene manager is held by reference and must still exist at that point.
void Utils::dismissPopup(engine::SceneManager& scenes, const ObjectPtr& object) {
  engine_.tweens().to(
      object,
      {.props =
           {{Prop::Rotation, 20}, {Prop::XScale, 0.2}, {Prop::YScale, 0.2}, {Prop::Alpha, 0.05}},
       .time = 250,
       .easing = engine::easing::inBack,
       .onComplete = [&scenes](DisplayObject*) { scenes.hideOverlay(engine::Effect::Fade, 200); }});
}

void Utils::shakeIt(const ObjectPtr& object, double angle, int times, int64_t period, int64_t delay,
                    double angleStep, int64_t periodStep) {
  auto& tw = engine_.tweens();
  const engine::Easing curve = engine::easing::inOutSine;
  double a = angle;
  int64_t t = period, d = delay;
  // A period stepped down to nothing leaves nothing to rock.
  for (int i = 0; i < times && t > 0; ++i) {
    // One rock takes four periods: out to one side, twice as long across to the other, and back to
    // 0, which keeps the average speed even. Angle 10, period 100 and no delay give -5 at 100 ms,
    // 5 at 300 and 0 at 400, where the next rock begins.
    tw.to(object, {.props = {{Prop::Rotation, -a / 2}}, .time = t, .delay = d, .easing = curve});
    tw.to(object,
          {.props = {{Prop::Rotation, a / 2}}, .time = 2 * t, .delay = d + t, .easing = curve});
    tw.to(object, {.props = {{Prop::Rotation, 0}}, .time = t, .delay = d + 3 * t, .easing = curve});
    d += 4 * t;
    a += angleStep;
    // With period 100 and a step of -40 the rocks use 100, 60 and 20, and the loop stops at -20
    // even if more were asked for.
    t += periodStep;
  }
}

void Utils::beatTransition(const ObjectPtr& object, int64_t duration, int64_t delay, int beats) {
  auto& tw = engine_.tweens();
  const double D = static_cast<double>(duration);
  auto ms = [](double v) { return static_cast<int64_t>(std::llround(v)); };
  auto scale = [](double s) {
    return std::vector<std::pair<Prop, double>>{{Prop::XScale, s}, {Prop::YScale, s}};
  };
  // The running delay stays a double and is rounded only per tween, so rounding errors do not
  // build up over many beats.
  double d = static_cast<double>(delay);
  for (int i = 0; i < beats; ++i) {
    // A double beat. For a duration of 600 from 0 ms, the scale rises to 1.1 over 0 to 100, eases
    // toward 1.05 from 100, rises again from 150 to 250 and returns to 1 from 300 to 360. It then
    // rests until the next beat at 900.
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

void Utils::showScore(const std::shared_ptr<engine::TextObject>& text, double from, double to,
                      engine::Easing easing, int64_t time, int64_t delay,
                      std::function<void()> onComplete) {
  std::weak_ptr<engine::TextObject> weak = text;
  // The value is cut toward zero, not rounded, so counting from 0 to 10 still shows 9 at 9.9. A
  // text that has gone meanwhile is skipped.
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

// ---- share row ----

std::string_view Utils::networkColor(std::string_view name) {
  if (name == "facebook") return "#3b5998";
  if (name == "twitter") return "#55acee";
  if (name == "whatsapp") return "#2db540";
  if (name == "instagram") return "#3f729b";
  return "#b65dcf";  // "other": the system's share panel
}

// The system panel needs no app, and facebook on iOS is offered without asking; for the rest the
// share bridge decides.
bool Utils::shareNetworkInstalled(const std::string& name) const {
  if (name == "other") return true;
  if (name == "facebook" && device_.isiOS) return true;
  return share_.isServiceInstalled(name);
}

ShareRow Utils::getShareIcons(Group& parent, double y, double rowWidth, int64_t delay,
                              std::function<void(Group&, const std::string&)> onSelect) {
  ShareRow row;
  const bool ipadReview = device_.is_iPad && inReviewWindow(2);
  // The list order is the priority. Normally the first two installed networks are taken and
  // "other" makes the third button; with all four installed that is facebook, twitter and other.
  // When ipadReview is set, up to three networks are taken and "other" is left out.
  const size_t most = ipadReview ? 3 : 2;
  for (const char* n : {"facebook", "twitter", "instagram", "whatsapp"}) {
    if (row.networks.size() < most && shareNetworkInstalled(n)) row.networks.push_back(n);
  }
  if (!ipadReview) row.networks.push_back("other");

  engine::Display& d = engine_.display();
  row.group = d.newGroup(&parent);
  row.group->name = "shareIcons";
  row.group->x = 0;
  row.group->y = y;
  const size_t n = row.networks.size();
  // The outer buttons end flush with the row and the rest is shared between them. If kSharePitch
  // were 120, three buttons in a row of 540 would get gaps of 90 and centres at -210, 0 and 210. A
  // single button sits at 0, and the test also avoids dividing by zero.
  const double gap = n > 1 ? (rowWidth - kSharePitch * n) / (n - 1) : 0;
  const double span = n > 0 ? kSharePitch * n + gap * (n - 1) : 0;
  // The buttons live under the parent, so their listeners refer to it weakly to avoid a cycle.
  std::weak_ptr<DisplayObject> weakParent = parent.weak_from_this();
  for (size_t i = 0; i < n; ++i) {
    const std::string name = row.networks[i];
    auto button = d.newGroup(row.group.get());
    button->name = "share_" + name;
    button->x = -span / 2 + kSharePitch / 2 + i * (kSharePitch + gap);
    auto circle = d.newImageRect(button.get(), kCircleImage, 120, 120);
    if (circle) circle->fill = colors_.toRGB(networkColor(name));
    auto icon = d.newImage(button.get(), "res/ui/bttn_" + name + ".png");
    addTapTransition(button, circle, icon);
    button->addTapListener(
        [this, weakParent, name, onSelect, flag = row.handlingClick](engine::TapEvent&) {
          // The flag is shared by the whole row, so a tap on one button also blocks the others
          // until the timer clears it.
          if (*flag) return true;
          *flag = true;
          // The timer holds its own copy of the flag's pointer, so it can fire after the row has
          // been taken down.
          engine_.timers().performWithDelay(kShareTapBlockMs,
                                            [flag](const engine::TimerEvent&) { *flag = false; });
          if (auto p = weakParent.lock(); p && onSelect) onSelect(static_cast<Group&>(*p), name);
          return true;
        });
    // The buttons appear one after another, 150, 300 and 450 ms after the given delay, and are
    // invisible until their turn.
    growFrom(engine_.tweens(), button, {{Prop::XScale, 0.1}, {Prop::Alpha, 0}},
             {.delay = delay + 150 * static_cast<int64_t>(i + 1)});
  }
  return row;
}

// ---- curves ----

double Utils::inOutCubicOvershoot(double t, double d, double b, double c) {
  // Arguments are elapsed time, duration, start value and change. A duration of 0 or less gives
  // the end value and avoids the division.
  if (d <= 0 || t >= d) return b + c;
  const double p = std::max(0.0, t / d);
  constexpr double s = 2.8;
  auto g = [](double x) { return (s + 1) * x * x * x - s * x * x; };
  // The second half mirrors the first about the middle, where both give 0.5. The curve leaves the
  // range at both ends: g(0.5) is -0.225, so f is -0.1125 at a quarter of the time and 1.1125 at
  // three quarters.
  const double f = p < 0.5 ? g(2 * p) / 2 : 0.5 + (1 - g(2 - 2 * p)) / 2;
  return b + c * f;
}

// Shares the curve above, so a change there alters the show-up transition as well as the beats.
double Utils::inOutCubicOvershoot2(double t, double d, double b, double c) {
  return inOutCubicOvershoot(t, d, b, c);
}

double Utils::overShoot(double t, double d, double b, double c) {
  // The polynomial's coefficients sum to 1, but not exactly so in floating point.
  if (d <= 0 || t >= d) return b + c;
  // A negative elapsed time counts as 0 and gives the start value.
  const double p = std::max(0.0, t / d);
  const double p2 = p * p, p3 = p2 * p, p4 = p3 * p, p5 = p4 * p;
  // Passes the end once and settles back: about 0.62 of the change at half time, 1.08 at 0.8 and 1
  // at the end.
  return b + c * (14.9975 * p5 - 35.8925 * p4 + 24.595 * p3 - 2.7 * p2);
}

// ---- review window ----

bool Utils::inReviewWindow(int n) const {
  return app::inReviewWindow(n, config_, device_, clock_);
}

}  // namespace velkoro::screens
