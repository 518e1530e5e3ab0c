/*
 * Runs a level's visible countdown, from the dial and its figure to the way the whole group leaves
 * the screen. A CountDown publishes ticks on the engine's bus; TimeCount picks out its own and
 * redraws the figure and both dials from them. When the time is up, the countdown's callback
 * reaches LevelTimerGroup, which schedules the slide-away; a completed level takes the countOut
 * path instead, which first stops the countdown and any slide. Callbacks of the group hold a weak
 * handle to it, so one that fires late finds nothing to act on.
 */
#include "level/time_count.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/colors.h"
#include "app/consts.h"
#include "app/sounds.h"
#include "comm/text_fit.h"
#include "level/level_screen.h"
#include "screens/animations.h"

namespace velkoro::level {

using engine::Prop;

// ---- the widget ----

std::vector<engine::SheetFrame> TimeCount::sheetFrames() {
  std::vector<engine::SheetFrame> frames;
  for (int i = 0; i < kFrames; ++i) {
    // Frames are 87 wide at a step of 89, which leaves 2 pixels between neighbours: the first
    // starts at x = 1 and the ninth at 1 + 89 * 8 = 713, ending inside the 801 wide sheet.
    frames.push_back({1 + kFrameStep * i, 1, kFrameSide, kFrameSide});
  }
  return frames;
}

int TimeCount::slotFor(double r, double total) {
  // A zero total would divide by zero below, so it counts as an empty dial.
  if (total <= 0) return 1;
  // Rounding up keeps the empty frame for zero alone. Of 60 seconds, 60 gives frame 9, 30 gives 4
  // + 1 = 5, 1 still gives 2, and 0 gives 1; the clamp catches a remainder larger than the total.
  const int slot = static_cast<int>(std::ceil(8 * std::max(0.0, r) / total)) + 1;
  return std::clamp(slot, 1, kFrames);
}

TimeCount::TimeCount(app::Context& ctx, engine::Group* parent, int totalTime, double width,
                     double height, double x, double y, std::function<void()> elapsed)
    : ctx_(ctx),
      totalTime_(std::max(0, totalTime)),
      remainSeconds_(totalTime_),
      width_(width),
      height_(height) {
  engine::Display& d = ctx_.engine->display();
  group_ = d.newGroup(parent);
  group_->name = "timeCount";
  group_->x = x;
  group_->y = y;

  auto sheet = d.newImageSheet(kSheet, sheetFrames());
  for (int i = 0; i < 2; ++i) {
    // A missing sheet costs only the dials: the figure and the countdown below work without them,
    // which is why later code tests each image.
    if (!sheet) break;
    // Both sprites start on the full frame; the upper one drops to the next lower frame when
    // setRemain first runs.
    currImage_[i] = d.newSprite(group_.get(), sheet, kFrames);
    if (!currImage_[i]) break;
    currImage_[i]->setWidth(width);
    currImage_[i]->setHeight(height);
    currImage_[i]->name = i == 0 ? "dial" : "dialBlink";
  }

  text::TextStyle style;
  style.family = ctx_.consts->text(app::consts::numFont);
  style.size = kTextSize;
  style.align = text::Align::Center;
  timeText_ = d.newText(group_.get(), std::to_string(totalTime_), 0, 0, style);
  timeText_->name = "timeText";
  timeText_->fill = ctx_.colors->toRGB(app::colors::darkBlue);
  comm::fixTextSize(*timeText_, kTextSize, kTextBoxWidth, 0.6 * height);

  if (currImage_[1]) blink(kBlinkStartMs);

  // The listener holds a plain this, so destroy() has to take it off the bus before the widget
  // goes. A tick delivered while the countdown is still being constructed is dropped by onTick,
  // which needs countDown_ for its id.
  listener_ = ctx_.engine->bus().add(CountDown::kTickEvent,
                                     [this](const engine::BusEvent& e) { onTick(e); });
  // Widening to 64 bits before multiplying keeps a very long total from overflowing int in
  // milliseconds.
  countDown_ = std::make_unique<CountDown>(*ctx_.engine, int64_t{totalTime_} * 1000, 1000,
                                           std::move(elapsed));
}

TimeCount::~TimeCount() {
  destroy();
}

namespace {
// Out and back in, over and over: each half starts the next; the chain ends by itself once the
// image is removed (its tweens then end without completing).
void blinkHalf(engine::Tweens& tw, const std::shared_ptr<engine::ImageObject>& image, bool out,
               int64_t delay) {
  // The callback holds the image weakly, so the endless chain does not keep it alive. Each half
  // takes 2100 / 2 = 1050 ms, and only the first one waits for the delay.
  std::weak_ptr<engine::ImageObject> weak = image;
  tw.to(image, {.props = {{Prop::Alpha, out ? 0.0 : 1.0}},
                .time = TimeCount::kBlinkPeriodMs / 2,
                .delay = delay,
                .easing = engine::easing::inOutSine,
                .onComplete = [&tw, weak, out](engine::DisplayObject*) {
                  auto img = weak.lock();
                  if (img && !img->removed()) blinkHalf(tw, img, !out, 0);
                }});
}
}  // namespace

void TimeCount::blink(int64_t delay) {
  blinkHalf(ctx_.engine->tweens(), currImage_[1], true, delay);
}

void TimeCount::onTick(const engine::BusEvent& e) {
  if (destroyed_ || !countDown_) return;
  const platform::Json* id = platform::member(e.fields, "id");
  // The bus is shared, so ticks carrying another countdown's id are skipped; a tick without an
  // unsigned id is still accepted.
  if (id && id->is_number_unsigned() && id->get<uint64_t>() != countDown_->id()) return;
  const platform::Json* remain = platform::member(e.fields, "remain");
  if (!remain || !remain->is_number()) return;
  remainSeconds_ = remain->get<int>();
  timeText_->setText(std::to_string(remainSeconds_));
  // The colour first changes at 9 and is not set back by later ticks.
  if (remainSeconds_ < kRedBelow) timeText_->fill = ctx_.colors->toRGB(app::colors::red);
  // Equality, not a range, ties the sound to the single tick at 3; a countdown that starts below 3
  // stays silent.
  if (remainSeconds_ == kTickSoundAt) ctx_.sounds->play(app::sounds::tick);
  setRemain(remainSeconds_);
}

void TimeCount::setRemain(double seconds) {
  currSlot_ = slotFor(seconds, totalTime_);
  if (currImage_[0]) currImage_[0]->setFrame(currSlot_);
  if (currImage_[1]) {
    // Frame 1 has no lower neighbour, so the blinking dial is hidden there instead of being given
    // frame 0. With 30 of 60 seconds left, the dial shows frame 5 and frame 4 blinks over it.
    currImage_[1]->isVisible = currSlot_ > 1;
    if (currSlot_ > 1) currImage_[1]->setFrame(currSlot_ - 1);
  }
  // setFrame gives the frame's own size back; the dial keeps the widget's.
  for (auto& img : currImage_) {
    if (!img) continue;
    img->setWidth(width_);
    img->setHeight(height_);
  }
}

// Only the countdown halts; the blink is a separate tween and carries on.
void TimeCount::pause() {
  if (countDown_) countDown_->pause();
}

void TimeCount::resume() {
  if (countDown_) countDown_->resume();
}

void TimeCount::destroy() {
  // Owners may call this before the destructor does, so a second call must do nothing.
  if (destroyed_) return;
  destroyed_ = true;
  countDown_.reset();
  if (listener_) ctx_.engine->bus().remove(*listener_);
  listener_.reset();
  if (group_) {
    ctx_.engine->tweens().cancel(group_.get());
    for (auto& img : currImage_) {
      // The blink tweens belong to the images, not to the group, so they are cancelled one by one.
      if (img) ctx_.engine->tweens().cancel(img.get());
    }
    group_->removeSelf();
  }
}

// ---- on the level screen ----

LevelTimerGroup::~LevelTimerGroup() {
  *self_ = nullptr;
  destroy();
}

void LevelTimerGroup::start(engine::Group& view, int seconds) {
  destroy();
  engine::Display& d = ctx_.engine->display();
  group_ = d.newGroup(&view);
  group_->name = "timerGroup";
  group_->y = kHeaderHeight + kBelowHeader;
  const double x = kMargin + kSize / 2;
  std::weak_ptr<LevelTimerGroup*> self = self_;
  // The widget's centre is at x = 12 + 85 / 2 = 54.5, which puts its left edge on the margin of
  // 12; the coupon icon follows at 54.5 + 85 + 12 = 151.5.
  widget_ = std::make_unique<TimeCount>(ctx_, group_.get(), seconds, kSize, kSize, x, 0, [self] {
    if (auto s = self.lock(); s && *s) (*s)->ranOut();
  });
  if (auto icon = d.newImage(group_.get(), kCouponIcon)) {
    icon->name = "timerCoupon";
    icon->x = x + kSize + kMargin;
  }
}

void LevelTimerGroup::start(LevelScreen& scene, double seconds) {
  // Fractions round to the nearest second, so 29.6 starts a timer of 30.
  start(scene.layer(), static_cast<int>(std::lround(seconds)));
}

void LevelTimerGroup::ranOut() {
  if (!group_) return;
  std::weak_ptr<LevelTimerGroup*> self = self_;
  // The teardown is deferred because this runs inside the widget's own countdown, which destroy()
  // would delete in the middle of its call.
  slideTimer_ =
      ctx_.engine->timers().performWithDelay(kSlideDelayMs, [self](const engine::TimerEvent&) {
        auto s = self.lock();
        if (!s || !*s || !(*s)->group_) return;
        LevelTimerGroup& t = **s;
        // The timer has fired, so its id is dropped and a later pause() or destroy() does not
        // cancel a spent one.
        t.slideTimer_.reset();
        t.ctx_.engine->tweens().to(t.group_, {.props = {{Prop::X, kSlideToX}},
                                              .time = kSlideMs,
                                              .easing = engine::easing::inOutQuad,
                                              .onComplete = [self](engine::DisplayObject*) {
                                                if (auto s2 = self.lock(); s2 && *s2) {
                                                  (*s2)->destroy();
                                                }
                                              }});
      });
}

void LevelTimerGroup::pause() {
  if (widget_) widget_->pause();
  if (slideTimer_) ctx_.engine->timers().cancel(*slideTimer_);
  slideTimer_.reset();
  // A slide already under way stops where it is and its completion does not run, so the group
  // stays until countOut or destroy removes it.
  if (group_) ctx_.engine->tweens().cancel(group_.get());
}

void LevelTimerGroup::countOut(int64_t delay, int64_t time) {
  if (!group_ || !widget_) return;
  // Stopping first keeps ticks from overwriting the figure during the count and a pending slide
  // from destroying the group under it.
  pause();
  std::weak_ptr<LevelTimerGroup*> self = self_;
  auto group = group_;
  ctx_.animations->showScore(widget_->timeText(), widget_->getRemainSeconds(), 0,
                             engine::easing::inQuad, time, delay, [self, group] {
                               auto s = self.lock();
                               // A start() during the count puts up another group, and this stale
                               // callback must leave that one alone. Capturing the old group
                               // strongly keeps its address from being reused, so comparing
                               // pointers is reliable.
                               if (!s || !*s || (*s)->group_ != group) return;
                               LevelTimerGroup& t = **s;
                               t.ctx_.engine->tweens().to(
                                   group, {.props = {{Prop::Alpha, 0}},
                                           .time = kFadeOutMs,
                                           .onComplete = [self, group](engine::DisplayObject*) {
                                             auto s2 = self.lock();
                                             if (s2 && *s2 && (*s2)->group_ == group)
                                               (*s2)->destroy();
                                           }});
                             });
}

void LevelTimerGroup::destroy() {
  if (slideTimer_) ctx_.engine->timers().cancel(*slideTimer_);
  slideTimer_.reset();
  // The widget goes before the group that contains it, so it can still cancel its tweens and
  // remove its own part. Each step tests for null, so calling this with no timer up is harmless.
  widget_.reset();
  if (group_) {
    ctx_.engine->tweens().cancel(group_.get());
    group_->removeSelf();
  }
  group_.reset();
}

}  // namespace velkoro::level
