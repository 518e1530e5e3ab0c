#pragma once
// The dial timer of a timed level. TimeCount is the widget: a dial drawn from the nine-frame
// sheet "res/ui/timer.png" (frame 9 full, frame 1 empty) with the seconds left over it, driven
// by its own CountDown through the "countDownTick" events. The next lower dial blinks over the
// current one; the figure turns red under 10 seconds and the tick sound plays at 3.
//
// LevelTimerGroup is how the level screen shows it: the widget and the coupon icon in a group
// under the header at the left; when the time runs out the group slides away after a second and
// the level goes on untimed.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/context.h"
#include "engine/core/engine.h"
#include "level/count_down.h"
#include "level/level_hooks.h"

namespace velkoro::level {

class TimeCount {
 public:
  static constexpr const char* kSheet = "res/ui/timer.png";
  static constexpr int kSheetWidth = 801, kSheetHeight = 89;
  static constexpr int kFrames = 9, kFrameSide = 87, kFrameStep = 89;
  static constexpr double kTextSize = 80;
  static constexpr double kTextBoxWidth = 100;
  static constexpr int64_t kBlinkPeriodMs = 2100;
  static constexpr int64_t kBlinkStartMs = 1000;
  static constexpr int kRedBelow = 10;
  static constexpr int kTickSoundAt = 3;

  // Builds the widget in `parent` centred at (x, y), width x height, and starts counting
  // totalTime seconds; elapsed runs on the last tick. Needs the context's engine, sounds,
  // colours and constants.
  TimeCount(app::Context& ctx, engine::Group* parent, int totalTime, double width, double height,
            double x, double y, std::function<void()> elapsed);
  ~TimeCount();
  TimeCount(const TimeCount&) = delete;
  TimeCount& operator=(const TimeCount&) = delete;

  // Shows the dial for that many seconds left.
  void setRemain(double seconds);
  void pause();
  void resume();
  // Seconds left as of the last tick.
  int getRemainSeconds() const { return remainSeconds_; }
  // Cancels the countdown, stops listening to ticks and removes the widget.
  void destroy();
  bool destroyed() const { return destroyed_; }

  // The dial frame for r seconds left of total: ceil(8 r / total) + 1, within 1 and 9.
  static int slotFor(double r, double total);
  // The sheet's frames: 87 x 87 at x = 1 + 89 (i - 1), y = 1.
  static std::vector<engine::SheetFrame> sheetFrames();

  int totalTime() const { return totalTime_; }
  int currSlot() const { return currSlot_; }
  const std::shared_ptr<engine::Group>& group() const { return group_; }
  const std::shared_ptr<engine::TextObject>& timeText() const { return timeText_; }
  // The dial and the blinking dial over it (null when the sheet is missing).
  const std::shared_ptr<engine::ImageObject>& currImage(int i) const { return currImage_[i]; }

 private:
  void onTick(const engine::BusEvent& e);
  void blink(int64_t delay);

  app::Context& ctx_;
  int totalTime_;
  int remainSeconds_;
  double width_, height_;
  int currSlot_ = kFrames;
  std::shared_ptr<engine::Group> group_;
  std::shared_ptr<engine::ImageObject> currImage_[2];
  std::shared_ptr<engine::TextObject> timeText_;
  std::unique_ptr<CountDown> countDown_;
  std::optional<uint64_t> listener_;
  bool destroyed_ = false;
};

class LevelTimerGroup : public LevelTimer {
 public:
  static constexpr double kHeaderHeight = 137;
  static constexpr double kBelowHeader = 52;
  static constexpr double kSize = 85;
  static constexpr double kMargin = 12;
  static constexpr const char* kCouponIcon = "res/ui/bttn_coupon.png";
  static constexpr int64_t kSlideDelayMs = 1000;
  static constexpr int64_t kSlideMs = 500;
  static constexpr double kSlideToX = -300;
  static constexpr int64_t kFadeOutMs = 1000;

  explicit LevelTimerGroup(app::Context& ctx) : ctx_(ctx) {}
  ~LevelTimerGroup() override;
  LevelTimerGroup(const LevelTimerGroup&) = delete;
  LevelTimerGroup& operator=(const LevelTimerGroup&) = delete;

  // The timer group in `view` with a widget of that many seconds (any timer up goes first).
  void start(engine::Group& view, int seconds);
  // The same in the level screen's view.
  void start(LevelScreen& scene, double seconds) override;
  // Whether the group is on screen: from start until it has slid away or been destroyed (a
  // level completed after the time ran out but before the slide ended still counts as timed).
  bool present() const override { return group_ != nullptr; }
  int getRemainSeconds() const override { return widget_ ? widget_->getRemainSeconds() : 0; }
  // Stops the countdown and any pending slide-away.
  void pause() override;
  // The completion's end of the timer: the figure counts down to 0 over `time` ms after `delay`,
  // then the group fades out over a second and is destroyed.
  void countOut(int64_t delay, int64_t time) override;
  void destroy() override;

  TimeCount* widget() { return widget_.get(); }
  const std::shared_ptr<engine::Group>& timerGroup() const { return group_; }

 private:
  void ranOut();

  app::Context& ctx_;
  std::shared_ptr<engine::Group> group_;
  std::unique_ptr<TimeCount> widget_;
  std::optional<engine::TimerId> slideTimer_;
  std::shared_ptr<LevelTimerGroup*> self_ = std::make_shared<LevelTimerGroup*>(this);
};

}  // namespace velkoro::level
