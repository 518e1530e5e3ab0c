/*
 * Builds and runs the button bar at the bottom of the level screen: restart, hint, and in the
 * middle either skip or ask a friend. The constructor creates the bar below the screen edge;
 * show() slides it up and decides which middle button the current level gets, and hide() slides it
 * away. The resting place depends on the banner height, which can change while the bar is up.
 * Taps, timers and dialogs can outlast the footer, so their callbacks reach it through a weak
 * handle whose pointer the destructor clears.
 */
#include "level/level_footer.h"

#include "app/colors.h"
#include "app/configuration.h"
#include "app/settings.h"
#include "app/sounds.h"
#include "screens/popup_dialog.h"
#include "screens/press_feedback.h"
#include "screens/share_icons.h"

namespace velkoro::level {

using engine::Group;
using engine::Prop;

// The two group lookups handed to the ask-a-friend view are evaluated when called, because
// footerGroup is not yet created when the view is constructed. The header is held by a weak
// handle, as it may go before the footer.
LevelFooter::LevelFooter(app::Context& ctx, Group& parent, LevelHeader& header, Bubbles& bubbles,
                         FooterOptions options)
    : ctx_(ctx),
      parent_(parent),
      header_(header.handle()),
      bubbles_(bubbles),
      options_(std::move(options)),
      askFriend_(
          ctx, parent,
          [h = header.handle()]() -> Group* {
            auto alive = h.lock();
            return alive && *alive ? (*alive)->headerGroup.get() : nullptr;
          },
          [this] { return footerGroup.get(); }) {
  // The header gets a plain pointer to a member of this object, so the destructor has to take it
  // back.
  header.setAskFriendView(&askFriend_);
  createFooter();
}

// The shared pointer is cleared first, which turns callbacks still waiting in dialogs or tweens
// into no-ops. The header is then told to forget the ask-a-friend view, if it still exists, and a
// pending explanation is cancelled.
LevelFooter::~LevelFooter() {
  *self_ = nullptr;
  if (auto h = header_.lock(); h && *h) (*h)->setAskFriendView(nullptr);
  if (explainTimer_) ctx_.engine->timers().cancel(*explainTimer_);
}

// The group's y is the middle line of the button row, hence half the bar's height above the
// banner's top edge.
double LevelFooter::restingY() const {
  return ctx_.engine->display().area().height - options_.bannerAdHeight - kHeight / 2;
}

double LevelFooter::hiddenY() const {
  return ctx_.engine->display().area().height + kHiddenBelow;
}

// The circle is created before the icon so that the icon lies on top. The scale of 0.9 is the
// button's resting size; skipButtonBack ends its flight at the same value.
LevelFooter::Button LevelFooter::makeButton(const char* icon, std::string_view colour, double x) {
  engine::Display& d = ctx_.engine->display();
  Button b;
  b.group = d.newGroup(footerGroup.get());
  b.group->x = x;
  b.group->xScale = b.group->yScale = 0.9;
  b.circle = d.newImage(b.group.get(), screens::ShareIcons::kCircleImage);
  if (b.circle) b.circle->fill = ctx_.colors->toRGB(colour, 0.75f);
  b.icon = d.newImage(b.group.get(), icon);
  // The buttons' own actions play what they need; the press itself is silent.
  ctx_.pressFeedback->addTapTransition(b.group, b.circle, b.icon, true);
  return b;
}

void LevelFooter::createFooter() {
  engine::Display& d = ctx_.engine->display();
  const engine::ContentArea& area = d.area();
  footerGroup = d.newGroup(&parent_);
  footerGroup->name = "footerGroup";
  footerGroup->y = hiddenY();
  // Down under a home indicator too.
  const double below = area.bandBelow();
  // The extra height goes entirely downwards: with 40 below, the centre moves down by 20 and the
  // height grows by 40, so the top edge stays at -kHeight / 2 while the bottom drops by 40.
  auto bar = d.newRect(footerGroup.get(), area.centerX(), below / 2,
                       std::max(area.width, area.actualWidth()), kHeight + below);
  bar->name = "footerBar";
  bar->fill = ctx_.colors->toRGB(app::colors::white, 0.8f);
  // Touches on the bar do not reach the board beneath it.
  bar->addTouchListener([](engine::TouchEvent&) { return true; });

  const double bw = 120;  // the circle image's width
  const double centre = area.centerX();
  // Each side button sits midway between the screen edge and the near edge of the middle circle.
  // For an area 640 wide with its centre at 320, restart is at (320 - 60) / 2 = 130 and hint at
  // 320 + (320 + 60) / 2 = 510.
  const double restartX = (0.5 * area.width - bw / 2) / 2;
  const double hintX = centre + (area.width - centre + bw / 2) / 2;
  std::weak_ptr<LevelFooter*> self = self_;
  // Wraps a handler without captures so that it runs only while the footer lives. The tap counts
  // as handled either way.
  auto on = [self](void (*fn)(LevelFooter&)) {
    return [self, fn](engine::TapEvent&) {
      if (auto s = self.lock(); s && *s) fn(**s);
      return true;
    };
  };

  Button restart = makeButton(kRestartIcon, app::colors::darkBlue, restartX);
  restartButton = restart.group;
  restartButton->name = "restartButton";
  restartIcon_ = restart.icon;
  restartButton->addTapListener(on([](LevelFooter& f) { f.restartTapped(); }));

  Button skip = makeButton(kSkipIcon, app::colors::purple, centre);
  skipButton = skip.group;
  skipButton->name = "skipButton";
  skipButton->isVisible = false;
  skipButton->addTapListener(on([](LevelFooter& f) {
    if (f.options_.showSkipLevel) f.options_.showSkipLevel();
  }));

  // Shares the middle place with the skip button; show() keeps exactly one of the two visible,
  // apart from the time the skip explanation hides its button.
  Button ask = makeButton(kFriendIcon, app::colors::purple, centre);
  sendQuestion = ask.group;
  sendQuestion->name = "sendQuestion";
  friendIcon_ = ask.icon;
  sendQuestion->addTapListener(on([](LevelFooter& f) { f.askFriendTapped(); }));

  Button hint = makeButton(kHintIcon, app::colors::green, hintX);
  hintButton = hint.group;
  hintButton->name = "hintButton";
  hintIcon = hint.icon;
  // The flash and close images lie over the hint icon in the same group and start fully clear.
  hintFlashIcon = d.newImage(hintButton.get(), kFlashIcon);
  if (hintFlashIcon) hintFlashIcon->alpha = 0;
  hintCloseIcon = d.newImage(hintButton.get(), kCloseIcon);
  if (hintCloseIcon) hintCloseIcon->alpha = 0;
  hintButton->addTapListener(on([](LevelFooter& f) {
    // The old bubble goes before the handler runs, so a bubble the handler opens is not taken away
    // again.
    f.bubbles_.hideBubble();
    if (f.options_.onHintButton) f.options_.onHintButton();
  }));

  bubbles_.setFooter(footerGroup, hintX);
}

// Any slide still running is cancelled first, otherwise an earlier hide() would pull the bar the
// other way. The level is asked for on each call, so the middle button follows the level now on
// screen.
void LevelFooter::show(int64_t delay, int64_t time) {
  shown_ = true;
  engine::Tweens& tw = ctx_.engine->tweens();
  tw.cancel(footerGroup.get());
  tw.to(footerGroup, {.props = {{Prop::Y, restingY()}},
                      .time = time,
                      .delay = delay,
                      .easing = engine::easing::inOutSine});

  const FooterLevel level = options_.level ? options_.level() : FooterLevel{};
  const app::Configuration& conf = *ctx_.config;
  const long from =
      static_cast<long>(level.isPicturePuzzle ? conf.getInt(app::conf::skipImage, 0)
                                              : conf.getInt(app::conf::skipWords, 1000));
  // Skipping starts at a configured level index, by default 0 for picture puzzles and 1000 for
  // word levels. With the defaults, word level 999 gets the ask-a-friend button and 1000 the skip
  // button; a daily puzzle gets no skip at any index.
  skipOffered_ = !level.isDaily && level.levelIndex >= from;
  skipButton->isVisible = skipOffered_;
  sendQuestion->isVisible = !skipOffered_;
  if (skipOffered_ && !ctx_.settings->getBool(app::settings::skipExplained)) explainSkip();
}

// A hidden bar only remembers the height, and the next show() uses it. A bar that is up, or on its
// way up, has its slide replaced by one to the new resting place.
void LevelFooter::setBannerAdHeight(double height) {
  if (options_.bannerAdHeight == height) return;
  options_.bannerAdHeight = height;
  if (!shown_ || !footerGroup) return;
  engine::Tweens& tw = ctx_.engine->tweens();
  tw.cancel(footerGroup.get());
  tw.to(footerGroup, {.props = {{Prop::Y, restingY()}},
                      .time = kRoomChangeMs,
                      .easing = engine::easing::inOutSine});
}

void LevelFooter::hide(int64_t delay, int64_t time) {
  // Cleared at once, not when the slide ends, so a banner change during the slide does not bring
  // the bar back.
  shown_ = false;
  engine::Tweens& tw = ctx_.engine->tweens();
  tw.cancel(footerGroup.get());
  tw.to(footerGroup, {.props = {{Prop::Y, hiddenY()}},
                      .time = time,
                      .delay = delay,
                      .easing = engine::easing::inOutSine});
}

void LevelFooter::explainSkip() {
  // Stored before the dialog opens, so another show() during the delay does not schedule a second
  // explanation.
  ctx_.settings->set(app::settings::skipExplained, true);
  // The button waits in the dialog, too small to see, and flies down to its place when the
  // dialog goes: the text points at it there.
  skipButton->isVisible = false;
  std::weak_ptr<LevelFooter*> self = self_;
  app::Context* ctx = &ctx_;
  explainTimer_ = ctx_.engine->timers().performWithDelay(
      kSkipExplainDelayMs, [self, ctx](const engine::TimerEvent&) {
        // The timer has fired, so its id is dropped and the destructor will not cancel it. The
        // context is captured separately because the dialog needs it without going through the
        // footer.
        if (auto s = self.lock(); s && *s) (*s)->explainTimer_.reset();
        screens::Popup(*ctx).show({.title = kSkipTitle,
                                   .titleSize = 48,
                                   .text = kSkipText,
                                   .width = 600,
                                   .height = 450,
                                   .positiveText = "حسناً",
                                   .onClosed =
                                       [self] {
                                         if (auto s = self.lock(); s && *s) (*s)->skipButtonBack();
                                       },
                                   .closeable = true});
      });
}

void LevelFooter::skipButtonBack() {
  if (!skipButton || skipButton->removed()) return;
  const engine::ContentArea& area = ctx_.engine->display().area();
  // Read again here because show() may have run for another level while the dialog was open.
  skipButton->isVisible = skipOffered_;
  // The position is relative to the footer group: in an area 960 high the button starts 480 above
  // its place in the row, at a tenth of its resting scale, and flies down to y 0.
  skipButton->y = -0.5 * area.height;
  skipButton->xScale = skipButton->yScale = 0.09;
  std::weak_ptr<LevelFooter*> self = self_;
  ctx_.engine->tweens().to(skipButton,
                           {.props = {{Prop::Y, 0}, {Prop::XScale, 0.9}, {Prop::YScale, 0.9}},
                            .time = 1200,
                            .delay = 150,
                            .onComplete = [self](engine::DisplayObject*) {
                              if (auto s = self.lock(); s && *s) (*s)->bubbles_.showSkipBubble(100);
                            }});
}

void LevelFooter::restartTapped() {
  ctx_.sounds->play(app::sounds::tap);
  if (restartIcon_) {
    // The turn is relative to the current angle, and resetting to 0 at the end keeps the angle
    // from growing by 360 with each tap.
    ctx_.engine->tweens().to(restartIcon_,
                             {.props = {{Prop::Rotation, 360}},
                              .delay = 800,
                              .delta = true,
                              .onComplete = [](engine::DisplayObject* o) { o->rotation = 0; }});
  }
  std::weak_ptr<LevelFooter*> self = self_;
  screens::Popup(ctx_).show({.title = kRestartTitle,
                             .text = kRestartText,
                             .height = 400,
                             .positiveText = "طبعاً",
                             .negativeText = "لا",
                             .onComplete =
                                 [self](const std::string& answer, const engine::TapEvent&) {
                                   auto s = self.lock();
                                   // The answer is compared with the dialog's key for the button,
                                   // not with its Arabic label. Any other answer leaves the level
                                   // as it is.
                                   if (answer == "positive" && s && *s &&
                                       (*s)->options_.levelRestart)
                                     (*s)->options_.levelRestart();
                                 },
                             .closeable = false});
}

void LevelFooter::askFriendTapped() {
  if (friendIcon_) {
    engine::Tweens& tw = ctx_.engine->tweens();
    tw.to(friendIcon_, {.props = {{Prop::XScale, 0.3}, {Prop::YScale, 0.3}},
                        .delay = 800,
                        .easing = engine::easing::inOutSine});
    // Starts 500 ms after the shrinking tween does and brings the icon back to full size.
    tw.to(friendIcon_, {.props = {{Prop::XScale, 1}, {Prop::YScale, 1}},
                        .delay = 1300,
                        .easing = engine::easing::inOutSine});
  }
  ctx_.sounds->play(app::sounds::tap);
  // In debug mode this button finishes the level instead of opening the ask-a-friend view.
  if (options_.debug) {
    if (options_.levelCompleted) options_.levelCompleted();
    return;
  }
  // A second tap while the view is up does nothing, and neither does a tap when the level offers
  // no subject to share.
  if (askFriend_.showing() || !options_.shareSubject) return;
  if (std::optional<ShareSubject> subject = options_.shareSubject()) askFriend_.open(*subject);
}

}  // namespace velkoro::level
