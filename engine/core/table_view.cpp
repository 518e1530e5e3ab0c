/*
 * Scrolls a vertical list whose row drawings exist only near the visible box. Touches, free
 * motion, tweens and the wheel all end in setOffset(), which shifts the content group and has
 * refreshRows() make or drop drawings. A new touch or scrollToY() first calls stop(), which clears
 * the speed and both tweens. Row numbers given to callers count from 1 with 0 for none, while
 * makeRow() and dropRow() take positions from 0. Render and touch callbacks may change the list,
 * so what they are handed is copied first.
 */
#include "engine/core/table_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"

namespace velkoro::engine {

namespace {
// How much of a pull past an end shows while bouncing is allowed.
constexpr double kPullResistance = 0.5;
constexpr int64_t kSpringMs = 300;
// The speed at release is taken over the finger's last this many ms.
constexpr int64_t kSpeedWindowMs = 100;
// A free motion never goes faster than this (units per ms).
constexpr double kMaxSpeed = 8;
}  // namespace

TableView::TableView(Engine& engine, Group* parent, TableViewOptions options)
    : eng_(engine), options_(std::move(options)) {
  Display& d = eng_.display();
  view_ = d.newGroup(parent);
  view_->name = "tableView";
  view_->x = options_.left;
  view_->y = options_.top;
  view_->clip = Bounds{0, 0, options_.width, options_.height};
  // Behind the rows, the area that takes the list's touches: rows draw without listeners of
  // their own, so a touch on a row falls through to it.
  hitArea_ = d.newRect(view_.get(), options_.width / 2, options_.height / 2, options_.width,
                       options_.height);
  hitArea_->name = "tableTouch";
  hitArea_->isVisible = false;
  hitArea_->isHitTestable = true;
  content_ = d.newGroup(view_.get());
  content_->name = "tableContent";
  contentHeight_ = options_.topPadding + options_.bottomPadding;

  hitArea_->addTouchListener([this](TouchEvent& e) { return onTouch(e); });
  frameListener_ = eng_.addFrameListener([this](int64_t dt) { onFrame(dt); });
  wheelListener_ = eng_.input().addWheelListener(
      [this](double x, double y, double notches) { return onWheel(x, y, notches); });
}

// The frame and wheel listeners hold a plain this pointer, so they must be removed before the
// table goes. Input focus is given back if a finger is still down, since it refers to hitArea_.
TableView::~TableView() {
  eng_.removeListener(frameListener_);
  eng_.input().removeListener(wheelListener_);
  if (pressTimer_) eng_.timers().cancel(pressTimer_);
  cancelScrollTween();
  if (springTween_) eng_.tweens().cancel(springTween_);
  if (finger_) eng_.input().setFocus(nullptr, *finger_);
}

int TableView::insertRow(double height, nlohmann::json params) {
  // The new row takes the place of the bottom padding, which moves down below it. With paddings of
  // 10 and 20 the content starts at 30; a first row of height 50 gets top 10 and makes it 80, so
  // the next row gets top 60.
  const double top = contentHeight_ - options_.bottomPadding;
  rows_.push_back({top, height, std::move(params), nullptr});
  contentHeight_ += height;
  refreshRows();
  return numRows();
}

void TableView::deleteAllRows() {
  // Rows are dropped before rows_ is cleared, so that a pressed row can still be sent Cancelled
  // with its parameters.
  for (int i = 0; i < numRows(); ++i) dropRow(i);
  rows_.clear();
  contentHeight_ = options_.topPadding + options_.bottomPadding;
  stop();
  setOffset(0);
}

Group* TableView::rowGroup(int index) const {
  if (index < 1 || index > numRows()) return nullptr;
  return rows_[index - 1].group.get();
}

double TableView::rowTop(int index) const {
  if (index < 1 || index > numRows()) return 0;
  return rows_[index - 1].top;
}

const nlohmann::json& TableView::rowParams(int index) const {
  // Static because the function returns a reference, which has to outlive the call.
  static const nlohmann::json none = nlohmann::json::object();
  if (index < 1 || index > numRows()) return none;
  return rows_[index - 1].params;
}

double TableView::maxScroll() const {
  // Content shorter than the box gives 0, which also keeps the range in clampOffset() from turning
  // inside out.
  return std::max(0.0, contentHeight_ - options_.height);
}

double TableView::clampOffset(double y) const {
  return std::clamp(y, 0.0, maxScroll());
}

void TableView::setOffset(double y) {
  // No clamping here: during a pull or a bounce the offset may lie below 0 or above maxScroll().
  offset_ = y;
  content_->y = -offset_;
  refreshRows();
}

void TableView::refreshRows() {
  // Rows are kept over a wider range than they are made in, so small moves back and forth do not
  // rebuild them. With the default height and margin and an offset of 3000, rows touching 2700 to
  // 4722 are made, and made rows stay while they touch 978 to 6444.
  const double shownFrom = offset_ - options_.renderMargin;
  const double shownTo = offset_ + options_.height + options_.renderMargin;
  const double keptFrom = offset_ - 2 * options_.renderMargin - options_.height;
  const double keptTo = offset_ + 2 * options_.height + 2 * options_.renderMargin;
  // onRowRender may insert rows and so reallocate rows_. The loop therefore goes by index, rereads
  // the count on each pass and does not touch r after makeRow().
  for (int i = 0; i < numRows(); ++i) {
    const Row& r = rows_[i];
    const double bottom = r.top + r.height;
    if (!r.group) {
      if (bottom >= shownFrom && r.top <= shownTo) makeRow(i);
    } else if (bottom < keptFrom || r.top > keptTo) {
      dropRow(i);
    }
  }
}

void TableView::makeRow(int i) {
  Row& r = rows_[i];
  // The group is set before the callback runs, so a nested refreshRows() sees this row as made and
  // does not make it again.
  r.group = eng_.display().newGroup(content_.get());
  r.group->name = "row" + std::to_string(i + 1);
  r.group->y = r.top;
  ++made_;
  if (options_.onRowRender) {
    // The callback may insert rows: it gets its own copy of the parameters.
    const nlohmann::json params = r.params;
    // This extra reference keeps the group alive through the callback, even if the row is dropped
    // or rows_ is reallocated meanwhile.
    std::shared_ptr<Group> group = r.group;
    RowRenderEvent e{*group, i + 1, params, options_.width, r.height};
    options_.onRowRender(e);
  }
}

void TableView::dropRow(int i) {
  Row& r = rows_[i];
  if (!r.group) return;
  // Done while the group still exists, so the Cancelled event can carry it.
  if (touchedRow_ == i + 1) cancelPress();
  r.group->removeSelf();
  r.group.reset();
  ++dropped_;
}

int TableView::rowAt(double contentY) const {
  for (int i = 0; i < numRows(); ++i) {
    const Row& r = rows_[i];
    // The bottom edge belongs to the next row: with rows at 0 to 50 and 50 to 100, a position of
    // 50 gives row 2. Positions in the padding give 0.
    if (contentY >= r.top && contentY < r.top + r.height) return i + 1;
  }
  return 0;
}

void TableView::stop() {
  speed_ = 0;
  cancelScrollTween();
  if (springTween_) eng_.tweens().cancel(springTween_);
  springTween_ = 0;
  springing_ = false;
}

void TableView::cancelScrollTween() {
  if (scrollTween_) eng_.tweens().cancel(scrollTween_);
  scrollTween_ = 0;
}

void TableView::scrollToY(double y, int64_t time, std::function<void()> onComplete) {
  stop();
  const double target = clampOffset(y);
  // With no time or no distance to cover, onComplete runs before this call returns.
  if (time <= 0 || target == offset_) {
    setOffset(target);
    if (onComplete) onComplete();
    return;
  }
  scrollTween_ = tweenOffset(target, time, [this, onComplete = std::move(onComplete)] {
    // Zeroed before onComplete, so that a new scroll started from there keeps its own tween id.
    scrollTween_ = 0;
    if (onComplete) onComplete();
  });
}

void TableView::scrollToIndex(int index, int64_t time, std::function<void()> onComplete) {
  // An index out of range has top 0 and so scrolls to the start. Rows near the end may stop short
  // of the top of the box, as the offset is clamped.
  scrollToY(rowTop(index), time, std::move(onComplete));
}

void TableView::springBack() {
  const double target = clampOffset(offset_);
  speed_ = 0;
  if (target == offset_) return;
  springing_ = true;
  springTween_ = tweenOffset(target, kSpringMs, [this] {
    springing_ = false;
    springTween_ = 0;
  });
}

// Eases the offset to `target` over `time` ms; `done` runs at the end unless the table has gone
// by then.
TweenId TableView::tweenOffset(double target, int64_t time, std::function<void()> done) {
  // The tween holds a weak reference that expires with the table, so a late update does nothing.
  std::weak_ptr<TableView*> self = self_;
  ValueTweenSpec t;
  t.from = offset_;
  t.to = target;
  t.time = time;
  t.easing = easing::outQuad;
  t.update = [self](double v) {
    if (auto s = self.lock()) (*s)->setOffset(v);
  };
  t.onComplete = [self, done = std::move(done)] {
    if (self.lock() && done) done();
  };
  return eng_.tweens().value(t, view_);
}

void TableView::pressNow() {
  pressTimer_ = 0;
  // The touch may have ended or become a drag, or its row may have been dropped, since the timer
  // was set.
  if (!finger_ || dragging_ || !touchedRow_ || pressed_) return;
  pressed_ = true;
  if (options_.onRowTouch) {
    const nlohmann::json params = rows_[touchedRow_ - 1].params;
    RowTouchEvent e{RowTouchPhase::Press, touchedRow_, rowGroup(touchedRow_), params};
    options_.onRowTouch(e);
  }
}

void TableView::cancelPress() {
  if (pressTimer_) eng_.timers().cancel(pressTimer_);
  pressTimer_ = 0;
  // The state is copied and cleared before the callback, so a nested cancelPress(), for example
  // through deleteAllRows(), cannot send Cancelled twice. Only a row that was told Press hears of
  // it.
  const int row = touchedRow_;
  const bool wasPressed = pressed_;
  touchedRow_ = 0;
  pressed_ = false;
  if (wasPressed && options_.onRowTouch && row >= 1 && row <= numRows()) {
    const nlohmann::json params = rows_[row - 1].params;
    RowTouchEvent e{RowTouchPhase::Cancelled, row, rowGroup(row), params};
    options_.onRowTouch(e);
  }
}

bool TableView::onTouch(TouchEvent& e) {
  switch (e.phase) {
    case TouchPhase::Began: {
      if (finger_) return true;  // one finger drives the list
      finger_ = e.id;
      eng_.input().setFocus(hitArea_.get(), e.id);
      // A touch that stops a motion only holds the rows.
      hadMotion_ = moving();
      // Must follow the reading of moving(), because stop() clears everything that looks at.
      stop();
      // A pull past an end that had not sprung back yet stays where it is.
      dragging_ = false;
      grabOffset_ = offset_;
      grabY_ = lastY_ = e.y;
      samples_.clear();
      samples_.push_back({e.time, e.y});
      touchedRow_ = 0;
      pressed_ = false;
      if (!hadMotion_) {
        // The content group moves with the scroll, so its local coordinates are the ones rowAt()
        // expects.
        const Point local = content_->contentToLocal({e.x, e.y});
        touchedRow_ = rowAt(local.y);
        if (touchedRow_) {
          std::weak_ptr<TableView*> self = self_;
          pressTimer_ = eng_.timers().performWithDelay(std::max<int64_t>(0, options_.rowTouchDelay),
                                                       [self](const TimerEvent&) {
                                                         if (auto s = self.lock()) (*s)->pressNow();
                                                       });
        }
      }
      return true;
    }
    case TouchPhase::Moved: {
      if (!finger_ || e.id != *finger_) return true;
      if (!dragging_ && std::abs(e.y - grabY_) > options_.dragThreshold) {
        dragging_ = true;
        cancelPress();
      }
      if (dragging_) {
        // Measured from where the finger went down, not from the last event, so the halving past
        // an end does not build up. Grabbed at offset 100 and pulled down by 160, y is -60, which
        // shows as -30 with bounce.
        double y = grabOffset_ - (e.y - grabY_);
        if (options_.bounce) {
          // Past an end the rows follow the finger at half its pace.
          if (y < 0) y *= kPullResistance;
          if (y > maxScroll()) y = maxScroll() + (y - maxScroll()) * kPullResistance;
        } else {
          y = clampOffset(y);
        }
        setOffset(y);
      }
      lastY_ = e.y;
      samples_.push_back({e.time, e.y});
      while (samples_.size() > 2 && e.time - samples_.front().first > kSpeedWindowMs)
        samples_.erase(samples_.begin());
      return true;
    }
    case TouchPhase::Ended:
    case TouchPhase::Cancelled: {
      if (!finger_ || e.id != *finger_) return true;
      eng_.input().setFocus(nullptr, e.id);
      finger_.reset();
      if (dragging_) {
        dragging_ = false;
        // The sign flips because a finger moving up scrolls down the list. From y = 500 to y = 420
        // within 80 ms gives a speed of 1 unit per ms. A finger that rested before lifting leaves
        // 0.
        double v = 0;
        if (samples_.size() >= 2) {
          const auto& a = samples_.front();
          const auto& b = samples_.back();
          // The finger must still have been moving at the end of the window.
          if (b.first > a.first && e.time - b.first <= kSpeedWindowMs)
            v = -(b.second - a.second) / static_cast<double>(b.first - a.first);
        }
        speed_ = std::clamp(v, -kMaxSpeed, kMaxSpeed);
        if (offset_ < 0 || offset_ > maxScroll()) springBack();
        return true;
      }
      const int row = touchedRow_;
      // Press is not required: a tap shorter than rowTouchDelay sends Release alone.
      const bool tapped = e.phase == TouchPhase::Ended && row && !hadMotion_;
      if (pressTimer_) eng_.timers().cancel(pressTimer_);
      pressTimer_ = 0;
      touchedRow_ = 0;
      pressed_ = false;
      if (offset_ < 0 || offset_ > maxScroll()) springBack();
      if (tapped && options_.onRowTouch && row <= numRows()) {
        const nlohmann::json params = rows_[row - 1].params;
        RowTouchEvent ev{RowTouchPhase::Release, row, rowGroup(row), params};
        options_.onRowTouch(ev);
      }
      return true;
    }
  }
  return true;
}

void TableView::onFrame(int64_t dt) {
  if (speed_ == 0 || dt <= 0) return;
  // The step uses the speed from before the slowdown. Raising the factor to the power dt makes the
  // slowdown independent of the frame rate: at speed 2 and 16 ms the rows move 32 units and the
  // speed falls to about 1.91.
  double y = offset_ + speed_ * static_cast<double>(dt);
  speed_ *= std::pow(options_.decelerationPerMs, static_cast<double>(dt));
  if (std::abs(speed_) < options_.stopSpeed) speed_ = 0;
  if (y < 0 || y > maxScroll()) {
    if (!options_.bounce) {
      y = clampOffset(y);
      speed_ = 0;
    } else if (y < -options_.height / 4 || y > maxScroll() + options_.height / 4 || speed_ == 0) {
      // Free motion may run past an end by a quarter of the box height, 355.5 for the default
      // 1422. Beyond that, or once it has stopped there, the spring takes over; springBack()
      // zeroes the speed, so later frames leave its tween alone.
      setOffset(y);
      springBack();
      return;
    } else {
      // Past an end the motion brakes hard.
      speed_ *= 0.7;
    }
  }
  setOffset(y);
  if (speed_ == 0 && (offset_ < 0 || offset_ > maxScroll())) springBack();
}

bool TableView::onWheel(double x, double y, double notches) {
  if (view_->removed() || !view_->isVisible) return false;
  // Only the list the pointer is over, and only when nothing stands in front of it there.
  std::vector<DisplayObject*> hits;
  hitTest(eng_.display().stage(), {x, y}, hits);
  DisplayObject* front = nullptr;
  // Objects without listeners are passed over, so plain row drawings do not hide the list's touch
  // area, while a listening object in front of the list does.
  for (DisplayObject* h : hits) {
    if (h->hasTouchListeners() || h->hasTapListeners()) {
      front = h;
      break;
    }
  }
  if (!front) return false;
  bool ours = false;
  for (const DisplayObject* p = front; p; p = p->parent())
    if (p == view_.get()) ours = true;
  // With a finger on the list the wheel event is still claimed, but it does not scroll.
  if (!ours || finger_) return ours;
  // Wheel up (positive notches) moves towards the top of the list.
  scrollToY(offset_ - notches * options_.wheelStep, 150);
  return true;
}

}  // namespace velkoro::engine
