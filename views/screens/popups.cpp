/*
 * Builds the dimming overlay and the frame that dialogs stand on, and moves objects in and out of
 * view. The overlay and the pop-in hand their starting values to growFrom, while the two pop-outs
 * tween to the end values given here. The close cross gets its touch area from PressFeedback, so
 * its sound and tap handling come from there. Popups keeps none of the objects it builds: the
 * caller receives them.
 */
#include "screens/popups.h"

#include <algorithm>
#include <stdexcept>

#include "screens/animations.h"
#include "screens/curves.h"

namespace velkoro::screens {

namespace {

using engine::DisplayObject;
using engine::Group;
using engine::ObjectPtr;
using engine::Prop;
using engine::TouchEvent;
using engine::TouchPhase;
using engine::TweenSpec;

double dialogWidth(std::string_view letter) {
  if (letter == "a") return 500;
  if (letter == "b") return 550;
  if (letter == "c") return 600;
  if (letter == "d") return 700;
  // Throws instead of falling back to a default, so a mistyped letter shows at the first call and
  // not as a frame of the wrong size.
  throw std::invalid_argument("dialog width letter must be a, b, c or d");
}

}  // namespace

std::shared_ptr<engine::RectObject> Popups::createBgOverlay(Group* parent, double opacity,
                                                            int64_t delay,
                                                            std::optional<int64_t> time) {
  const engine::ContentArea& area = engine_.display().area();
  // The whole device screen, letterbox bars included, so nothing around the content can be
  // touched either.
  auto rect = engine_.display().newRect(parent, area.screenCenterX(), area.screenCenterY(),
                                        std::max(area.width, area.actualWidth()),
                                        std::max(area.height, area.actualHeight()));
  rect->name = "bgOverlay";
  // The opacity goes into the fill's own alpha, which leaves the object's Alpha property free for
  // the fade below.
  rect->fill = engine::Color{0, 0, 0, static_cast<float>(opacity)};
  // Touches and taps are separate events, so each needs a listener that returns true to stop it
  // here.
  rect->addTouchListener([](TouchEvent&) { return true; });
  rect->addTapListener([](engine::TapEvent&) { return true; });
  TweenSpec spec{.delay = delay};
  if (time) spec.time = *time;
  growFrom(engine_.tweens(), rect, {{Prop::Alpha, 0}}, std::move(spec));
  return rect;
}

// The letter is turned into a width before anything is drawn, so a wrong one throws without
// leaving a half-built group in the parent.
DialogFrame Popups::buildDialogBg(Group* parent, std::string_view widthLetter, double height,
                                  bool hasClose, std::function<void(Group&)> onClose,
                                  std::optional<std::string> fill) {
  return buildDialogBg(parent, dialogWidth(widthLetter), height, hasClose, std::move(onClose),
                       std::move(fill));
}

DialogFrame Popups::buildDialogBg(Group* parent, double width, double height, bool hasClose,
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
  const double c = probe ? probe->naturalWidth() : 0;
  if (probe) probe->removeSelf();
  // Offsets of the corner centres. A 600 by 400 frame with corners of 40 gives 280 and 180, so a
  // corner spans 260 to 300 and ends exactly at the frame's edge.
  const double dx = (width - c) / 2, dy = (height - c) / 2;
  struct Corner {
    double x, y, rotation;
  };
  // One picture serves all four corners: unturned at the top left, then a quarter turn more for
  // each corner going clockwise.
  const Corner corners[] = {{-dx, -dy, 0}, {dx, -dy, 90}, {dx, dy, 180}, {-dx, dy, 270}};
  for (const Corner& k : corners) {
    auto img = d.newImage(g, kCornerImage);
    if (!img) break;
    img->x = k.x;
    img->y = k.y;
    img->rotation = k.rotation;
    if (tint) img->fill = *tint;
  }
  // Two crossing bars fill all but the corner squares. The extra 1 makes each bar overlap the
  // corners by half a unit on either side, so no seam shows: at height 400 with corners of 40 this
  // bar is 321 high.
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
      // The cross's centre lies a full icon width plus 5 from the left edge: for a frame 600 wide
      // and an icon of 40, x is -255.
      icon.x = -width / 2 + icon.width() + 5;
      icon.y = -height / 2 + icon.height();
      // The touch area is a child of this group, so a strong pointer in its handler could keep the
      // group alive through its own child.
      std::weak_ptr<Group> weak = frame.group;
      frame.closeArea = press_.addTouchArea({.object = frame.closeIcon,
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

void Popups::addShowupTransition(const ObjectPtr& object, ShowupOptions o) {
  TweenSpec spec{.delay = o.delay, .easing = inOutCubicOvershoot2};
  if (o.time) spec.time = *o.time;
  // Wrapped only when set, since calling an empty std::function throws.
  if (o.onComplete) spec.onComplete = [f = std::move(o.onComplete)](DisplayObject*) { f(); };
  growFrom(
      engine_.tweens(), object,
      {{Prop::Rotation, o.rotation}, {Prop::XScale, 0.2}, {Prop::YScale, 0.2}, {Prop::Alpha, 0}},
      std::move(spec));
}

// Only animates; whatever should happen to the object afterwards belongs in onComplete.
void Popups::addDismissTransition(const ObjectPtr& object, DismissOptions o) {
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

// The overlay starts to close when the 250 ms pop-out ends, so the whole exit takes about 450 ms.
// The scene manager is captured by reference and must outlive the tween.
void Popups::dismissPopup(engine::SceneManager& scenes, const ObjectPtr& object) {
  engine_.tweens().to(
      object,
      {.props =
           {{Prop::Rotation, 20}, {Prop::XScale, 0.2}, {Prop::YScale, 0.2}, {Prop::Alpha, 0.05}},
       .time = 250,
       .easing = engine::easing::inBack,
       .onComplete = [&scenes](DisplayObject*) { scenes.hideOverlay(engine::Effect::Fade, 200); }});
}

}  // namespace velkoro::screens
