/*
 * Follows each finger that lands on the group with an invisible circle, and turns the circles'
 * movement into panning and zooming. A touch that begins on the group adds a dot; later events of
 * that finger go to its circle, whose listener moves the dot and then recomputes the group.
 * Positions are written to the group here, while the scale is just kept in scaleChange and handed
 * to the listener. The last centre and each dot's distance are the baseline for the next move, so
 * both are retaken when a finger joins or leaves.
 */
#include "puzzle/zoom_touch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"

namespace velkoro::puzzle {

using namespace velkoro::engine;

namespace {
// One-finger drags ignore this many move events, so that a tap or a slightly shaky press on the
// background does not jerk the view.
constexpr int kStillMoves = 6;
// While fingers are down the scale may pass its range by this factor; it springs back on lift.
constexpr double kOvershoot = 1.1;
// Vertical panning tolerates content this close to the screen's edges.
constexpr double kVerticalMargin = 20;
constexpr double kSlideMsPerUnit = 2.5;
constexpr double kDotRadius = 50;

double dist(Point a, Point b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}
}  // namespace

ZoomTouch::ZoomTouch(Engine& eng, std::shared_ptr<Group> group, ZoomListener listener,
                     ZoomParams params)
    : maxScale(params.maxScale),
      minScale(params.minScale),
      leftLimit(params.leftLimit),
      rightLimit(params.rightLimit),
      topLimit(params.topLimit),
      bottomLimit(params.bottomLimit),
      eng_(eng),
      group_(std::move(group)),
      listener_(std::move(listener)) {
  scaleChange = group_->xScale;
  orgImageScale = group_->xScale;
  orgX = group_->x;
  orgY = group_->y;
  touchId_ = group_->addTouchListener([this](TouchEvent& e) { return onGroupTouch(e); });
  tapId_ = group_->addTapListener([this](TapEvent& e) {
    // Every second tap of a quick series is a double tap.
    if (e.numTaps < 2 || e.numTaps % 2 != 0) return false;
    if (listener_.onDoubleTap) listener_.onDoubleTap(scaleChange, e.x, e.y);
    return true;
  });
}

// The listeners and the slide's completion callback capture this, so they are taken down here, and
// each finger's focus is released before its circle goes.
ZoomTouch::~ZoomTouch() {
  stopSliding();
  if (resetTween_) eng_.tweens().cancel(resetTween_);
  group_->removeListener(touchId_);
  group_->removeListener(tapId_);
  for (auto& d : dots_) {
    eng_.input().setFocus(nullptr, d.id);
    d.circle->removeSelf();
  }
}

// Averages the finger positions; the early return for no fingers avoids a division by zero after
// the last lift.
Point ZoomTouch::centre() const {
  Point c;
  if (dots_.empty()) return c;
  for (auto& d : dots_) {
    c.x += d.circle->x;
    c.y += d.circle->y;
  }
  c.x /= static_cast<double>(dots_.size());
  c.y /= static_cast<double>(dots_.size());
  return c;
}

void ZoomTouch::measureDistances(Point c) {
  for (auto& d : dots_) d.distance = dist({d.circle->x, d.circle->y}, c);
}

// Divides the width on screen by the length of the transform's x axis, which takes out the scale
// of the group and its parents: 1200 on screen at a total scale of 1.5 gives 800. A scale of zero
// gives 0, which scaleBy() treats as nothing to cover.
double ZoomTouch::localWidth() const {
  Affine m = group_->contentTransform();
  double s = std::hypot(m.a, m.b);
  return s > 0 ? group_->contentBounds().width() / s : 0;
}

double ZoomTouch::localHeight() const {
  Affine m = group_->contentTransform();
  double s = std::hypot(m.c, m.d);
  return s > 0 ? group_->contentBounds().height() / s : 0;
}

bool ZoomTouch::onGroupTouch(TouchEvent& e) {
  if (e.phase != TouchPhase::Began) return false;
  // The circle lives on the stage, so its position is the finger's content position.
  auto circle = eng_.display().newCircle(nullptr, e.x, e.y, kDotRadius);
  circle->isVisible = false;
  circle->name = "zoom finger";
  int id = e.id;
  circle->addTouchListener([this](TouchEvent& ev) {
    onDotTouch(ev);
    return true;
  });
  eng_.input().setFocus(circle.get(), id);
  dots_.push_back({id, circle, 0});
  // A new finger shifts the centre, so the count of ignored moves and the baseline start afresh;
  // otherwise the view would jump to the new centre.
  moveTimes_ = 0;
  prevCentre_ = centre();
  measureDistances(prevCentre_);
  return false;  // the touch is not consumed
}

void ZoomTouch::onDotTouch(TouchEvent& e) {
  auto it = std::find_if(dots_.begin(), dots_.end(), [&e](const Dot& d) { return d.id == e.id; });
  if (it == dots_.end()) return;
  if (e.phase == TouchPhase::Moved) {
    it->circle->x = e.x;
    it->circle->y = e.y;
    fingerMoved();
  } else if (e.phase != TouchPhase::Began) {
    fingerLifted(e.id);
  }
}

void ZoomTouch::fingerMoved() {
  ++moveTimes_;
  // The centre is still carried along during the ignored moves, so the seventh one pans by its own
  // step and not by the whole distance since the press.
  if (dots_.size() == 1 && moveTimes_ <= kStillMoves) {
    prevCentre_ = centre();
    return;
  }
  Point c = centre();
  std::vector<double> last(dots_.size());
  for (size_t i = 0; i < dots_.size(); ++i) {
    last[i] = dots_[i].distance;
    dots_[i].distance = dist({dots_[i].circle->x, dots_[i].circle->y}, prevCentre_);
  }

  // The zoom ratio is the mean of the fingers' own ratios. With fingers at 0 and 200 the centre is
  // 100 and both distances are 100; moving the second to 220 gives 1 and 1.2, so r is 1.1. One
  // finger keeps r at 1, a pure pan.
  double r = 1;
  if (dots_.size() >= 2) {
    // Fingers that sat on the centre have no ratio to give; the others decide.
    double sum = 0;
    int n = 0;
    for (size_t i = 0; i < dots_.size(); ++i) {
      if (last[i] <= 1e-9) continue;
      sum += dots_[i].distance / last[i];
      ++n;
    }
    if (n > 0) r = sum / n;
    // With a range of 0.7 to 1.5 the scale may reach 1.65 above and about 0.64 below. A step
    // beyond that is dropped whole, position included.
    if (scaleChange * r > maxScale * kOvershoot || scaleChange * r < minScale / kOvershoot) return;
    scaleChange *= r;
    // Told before the position is worked out, so that a listener that applies the scale at once
    // lets the half sizes below use the new one.
    if (listener_.onScaled) listener_.onScaled(scaleChange, scaleChange, false);
  }

  // Work in the parent's coordinates, where the group's position lives.
  Point pc = c, pprev = prevCentre_;
  if (Group* p = group_->parent()) {
    pc = p->contentToLocal(c);
    pprev = p->contentToLocal(prevCentre_);
  }

  double x = group_->x;
  double nx = x + (pc.x - pprev.x);
  // Scaling about the fingers' centre keeps the point under it in place: with the centre at 400,
  // the group at 300 and r 1.1, the group goes to 290.
  nx = pc.x + (nx - pc.x) * r;
  double hw = localWidth() * 0.5 * group_->xScale;
  double left = nx - hw, right = nx + hw;
  // A step is taken if it closes a gap at one side or leaves the full width covered. With limits 0
  // and 800 and a half width of 600, going from 210 to 150 would put the right side at 750, so x
  // stays. Each axis is decided alone.
  if ((nx < x && left > leftLimit) || (nx > x && right < rightLimit) ||
      (left < leftLimit && right > rightLimit))
    group_->x = nx;

  double y = group_->y;
  double ny = y + (pc.y - pprev.y);
  ny = pc.y + (ny - pc.y) * r;
  double hh = localHeight() * 0.5 * group_->yScale;
  double top = ny - hh, bottom = ny + hh;
  if ((ny < y && top > topLimit) || (ny > y && bottom < bottomLimit) ||
      (top < topLimit + kVerticalMargin && bottom > bottomLimit - kVerticalMargin))
    group_->y = ny;

  if (dots_.size() == 1 && listener_.onMoved) listener_.onMoved(group_->x, group_->y);
  prevCentre_ = c;
}

void ZoomTouch::fingerLifted(int id) {
  auto it = std::find_if(dots_.begin(), dots_.end(), [id](const Dot& d) { return d.id == id; });
  if (it == dots_.end()) return;
  it->circle->removeSelf();
  dots_.erase(it);
  prevCentre_ = centre();
  measureDistances(prevCentre_);
  // Lifting one finger is enough to bring an overshot scale back: 1.6 becomes 1.5, and the
  // listener is asked to animate it.
  double limited = std::clamp(scaleChange, minScale, maxScale);
  if (limited != scaleChange) {
    scaleChange = limited;
    if (listener_.onScaled) listener_.onScaled(scaleChange, scaleChange, true);
  }
}

void ZoomTouch::reset(bool animate) {
  if (resetTween_) eng_.tweens().cancel(resetTween_);
  resetTween_ = 0;
  if (animate) {
    resetTween_ = eng_.tweens().to(group_, {.props = {{Prop::X, orgX}, {Prop::Y, orgY}}});
  } else {
    group_->x = orgX;
    group_->y = orgY;
  }
  scaleChange = orgImageScale;
  if (listener_.onScaled) listener_.onScaled(scaleChange, scaleChange, animate);
  moveTimes_ = 0;
}

// The factor applies to the starting scale, not the current one, so repeated calls do not build
// up.
void ZoomTouch::scaleBy(double factor, bool animate) {
  double s = std::clamp(orgImageScale * factor, minScale, maxScale);
  double w = localWidth(), h = localHeight();
  double x = group_->x, y = group_->y;
  // Keep the content covering the screen, even past the scale range.
  if (w > 0) {
    // Each correction can just raise s, so a later one never uncovers a side fixed earlier. With w
    // 800, x 400 and s 0.7 the right side lies at 680, short of 800, and s becomes 1.
    if (x + w * 0.5 * s < rightLimit) s = 2 * (rightLimit - x) / w;
    if (x - w * 0.5 * s > leftLimit) s = 2 * (x - leftLimit) / w;
  }
  if (h > 0) {
    if (y - h * 0.5 * s > topLimit) s = 2 * (y - topLimit) / h;
    if (y + h * 0.5 * s < bottomLimit) s = 2 * (bottomLimit - y) / h;
  }
  scaleChange = s;
  if (listener_.onScaled) listener_.onScaled(s, s, animate);
  moveTimes_ = 0;
}

Point ZoomTouch::getScreenCenter(std::optional<double> scale, std::optional<double> x,
                                 std::optional<double> y) const {
  double s = scale.value_or(group_->xScale);
  if (s == 0) s = 1;
  // Solves orgX = x + s * local for the local point: a start of 400, x 300 and scale 2 give 50.
  // The optional arguments let a caller ask about a position or scale not yet applied.
  return {(orgX - x.value_or(group_->x)) / s, (orgY - y.value_or(group_->y)) / s};
}

std::pair<double, double> ZoomTouch::slideToSide(bool toRight, double margin,
                                                 std::function<void()> done) {
  stopSliding();
  double hw = localWidth() * 0.5 * group_->xScale;
  double x = group_->x;
  // The distance is relative, matching the delta tween. With a right limit of 800, margin 50, x
  // 300 and half width 600 it is 850 - 900 = -50, covered in 125 ms.
  double d = toRight ? rightLimit + margin - (x + hw) : leftLimit - margin - (x - hw);
  double t = std::abs(d) * kSlideMsPerUnit;
  slideTween_ =
      eng_.tweens().to(group_, {.props = {{Prop::X, d}},
                                .time = static_cast<int64_t>(std::lround(t)),
                                .delta = true,
                                .onComplete = [this, done = std::move(done)](DisplayObject*) {
                                  // Cleared before done runs, so that done sees no slide running
                                  // and may start another one.
                                  slideTween_ = 0;
                                  if (done) done();
                                }});
  double s = group_->xScale != 0 ? group_->xScale : 1;
  return {d / s, t / s};
}

void ZoomTouch::stopSliding() {
  if (!slideTween_) return;
  TweenId id = slideTween_;
  slideTween_ = 0;
  eng_.tweens().cancel(id);
}

bool ZoomTouch::sliding() const {
  return slideTween_ != 0 && eng_.tweens().active(slideTween_);
}

}  // namespace velkoro::puzzle
