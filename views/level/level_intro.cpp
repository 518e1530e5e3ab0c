/*
 * Builds a level's opening circle as one group of texts and pictures, animates it with delayed
 * tweens, and hands control back when a touch has shrunk it away. showIntro lays everything out,
 * then fits the clue and moves the group clear of a bubble. The last important fade sets the flag
 * that touched() waits for, and the end of the shrink runs the caller's callback. Delayed
 * callbacks mostly reach the view through a weak handle, because they may fire after it has gone.
 * The hook class at the end passes its calls on to this view, the training and the skip dialog.
 */
#include "level/level_intro.h"

#include "app/colors.h"
#include "app/consts.h"
#include "app/settings.h"
#include "app/sounds.h"
#include "comm/text_fit.h"
#include "engine/text/utf8.h"
#include "level/bubbles.h"
#include "level/level_header.h"
#include "level/level_hooks.h"
#include "level/level_screen.h"
#include "level/skip_level.h"
#include "level/training.h"
#include "screens/curves.h"

namespace velkoro::level {

using engine::Prop;
using platform::Json;

namespace intro {

// Cuts by character, not by byte, because an Arabic letter takes two bytes in UTF-8 and half of
// one would be invalid text. An empty clue gives just the prefix and the dots.
std::string maskedClue(const std::string& clue) {
  const auto chars = text::utf8::characters(clue);
  return std::string(mysteryPrefix) + (chars.empty() ? std::string() : std::string(chars[0])) +
         "...";
}

// A string in orgClue marks the record as already masked. Without that check a second call would
// store the masked text as the real clue and lose the original. A record with no clue gets an
// empty orgClue, which still counts as masked.
bool maskMystery(Json& record) {
  if (!record.is_object() || !platform::getBool(record, "mys").value_or(false)) return false;
  if (const Json* org = platform::member(record, "orgClue"); org && org->is_string()) return false;
  const std::string clue = platform::getString(record, "clue").value_or("");
  record["orgClue"] = clue;
  record["clue"] = maskedClue(clue);
  return true;
}

}  // namespace intro

namespace {

constexpr double kLabelSize = 90;
constexpr double kClueSize = 70;
constexpr double kClueWidth = 500;
constexpr double kNoteSize = 50;
constexpr double kNumberSize = 70;
constexpr double kNoticeSize = 40;
constexpr double kStartSize = 90;
// Where the clue stands on a timed intro: in the circle's upper part, above the timer.
constexpr double kTimedClueY = -150;
// Positions in the group are measured from the circle's centre with y growing downwards, so the
// timer stands just below the centre and the clue above it.
constexpr double kTimerY = 10;
// The texts in the circle keep this far from its rim.
constexpr double kRimMargin = 22;
// Between a text and what stands under it.
constexpr double kGap = 12;

using text::centred;

}  // namespace

// The handle is cleared first, so a callback that still reaches it finds null and leaves the view
// alone.
LevelIntroView::~LevelIntroView() {
  *self_ = nullptr;
  remove();
}

// Drops the callback without running it, and can be called when nothing is up. Cancelling the
// group's tweens also covers a shrink already started by touched(), whose end would otherwise
// report a dismissal.
void LevelIntroView::remove() {
  if (catcher_) catcher_->removeSelf();
  catcher_.reset();
  if (group_) {
    ctx_.engine->tweens().cancel(group_.get());
    group_->removeSelf();
  }
  group_.reset();
  clue_.reset();
  note_.reset();
  notice_.reset();
  start_.reset();
  dismissed_ = nullptr;
  dismissable_ = false;
}

// The object is made transparent at once, not when the delay is over, so it stays unseen until its
// turn. A null object, such as an image that failed to load, is passed over, and then neither
// callback runs.
void LevelIntroView::fadeIn(const engine::ObjectPtr& o, int64_t delay, int64_t time,
                            std::function<void()> onStart, std::function<void()> onEnd) {
  if (!o) return;
  o->alpha = 0;
  engine::TweenSpec t;
  t.props = {{Prop::Alpha, 1}};
  t.time = time;
  t.delay = delay;
  t.tag = intro::tag;
  if (onStart) t.onStart = [fn = std::move(onStart)](engine::DisplayObject*) { fn(); };
  if (onEnd) t.onComplete = [fn = std::move(onEnd)](engine::DisplayObject*) { fn(); };
  ctx_.engine->tweens().to(o, std::move(t));
}

// One round is two tweens: down to 0.15 in the first second, back to 1 in the next. The end of the
// second starts a new round without delay, so a call with 3000 dims from 3000 to 4000 ms,
// brightens until 5000 and repeats. The loop stops once start_ has been reset.
void LevelIntroView::blinkStart(int64_t delay) {
  if (!start_) return;
  std::weak_ptr<LevelIntroView*> self = self_;
  engine::Tweens& tw = ctx_.engine->tweens();
  tw.to(start_, {.props = {{Prop::Alpha, 0.15}},
                 .time = 1000,
                 .delay = delay,
                 .easing = engine::easing::inOutSine,
                 .tag = intro::tag});
  tw.to(start_, {.props = {{Prop::Alpha, 1}},
                 .time = 1000,
                 .delay = delay + 1000,
                 .easing = engine::easing::inOutSine,
                 .tag = intro::tag,
                 .onComplete = [self](engine::DisplayObject*) {
                   if (auto s = self.lock(); s && *s) (*s)->blinkStart(0);
                 }});
}

// An intro still up is removed first, and its callback is dropped. The scene must have a current
// record, which is changed in place when a mystery clue is masked.
void LevelIntroView::showIntro(LevelScreen& scene, std::function<void()> dismissed) {
  remove();
  scene_ = &scene;
  dismissed_ = std::move(dismissed);
  engine::Display& d = ctx_.engine->display();
  const engine::ContentArea& area = d.area();
  Json& record = *scene.record();
  const bool picture = scene.isPictureClue();
  pictureClue_ = picture;
  const std::optional<double> timer = platform::getNumber(record, "timer");
  const bool timed = timer && *timer > 0;
  timerTop_.reset();
  const bool mystery = platform::getBool(record, "mys").value_or(false);
  const engine::Color blue = ctx_.colors->toRGB(app::colors::darkBlue);
  const engine::Color green = ctx_.colors->toRGB(app::colors::green);
  const engine::Color red = ctx_.colors->toRGB(app::colors::red);
  const std::string titleFont = ctx_.consts->text(app::consts::levelTitleFont);
  const std::string numFont = ctx_.consts->text(app::consts::numFont);
  const std::string boldFont = ctx_.consts->text(app::consts::bold);
  const int64_t B = intro::B;
  std::weak_ptr<LevelIntroView*> self = self_;

  // The circle (over the clue's picture) with the level's number, growing in.
  group_ = d.newGroup(&scene.layer());
  group_->name = "intro";
  group_->x = area.centerX();
  group_->y = area.centerY();
  if (picture) {
    auto image = d.newImageRect(group_.get(), scene.clueImageFile(), intro::circleSide,
                                intro::circleSide, scene.clueImageFolder());
    if (image) image->name = "introPicture";
  }
  auto circle = d.newImage(group_.get(), intro::circleImage);
  if (circle) circle->name = "introCircle";
  // The text is made at size 180 and drawn at half scale, which comes to 90 when the group is at
  // full size.
  auto label = d.newText(group_.get(), scene.levelLabel(), 0, 0, centred(numFont, 2 * kLabelSize));
  label->name = "introLabel";
  label->fill = blue;
  label->xScale = label->yScale = 0.5;

  engine::Tweens& tw = ctx_.engine->tweens();
  group_->xScale = group_->yScale = 0.15;
  // The circle reaches 0.4 by 400 ms and holds there with the number. At 1200 ms the number fades
  // and the circle grows again, reaching full size at 1450, just before the note (1460) and the
  // clue (1510) begin to appear.
  tw.to(group_, {.props = {{Prop::XScale, 0.4}, {Prop::YScale, 0.4}},
                 .time = 200,
                 .delay = 200,
                 .easing = engine::easing::outCubic,
                 .tag = intro::tag});
  tw.to(group_, {.props = {{Prop::XScale, 1}, {Prop::YScale, 1}},
                 .time = 250,
                 .delay = 1200,
                 .easing = engine::easing::outCubic,
                 .tag = intro::tag});
  tw.to(label, {.props = {{Prop::Alpha, 0}}, .time = 50, .delay = 1200, .tag = intro::tag});
  if (picture && circle) {
    tw.to(circle, {.props = {{Prop::Alpha, 0}}, .time = 250, .delay = 1250, .tag = intro::tag});
  }

  // The clue (masked when the level is a mystery) and the note under it.
  intro::maskMystery(record);
  const std::string clue =
      picture ? intro::pictureClue : platform::getString(record, "clue").value_or("");
  clue_ = d.newText(group_.get(), clue, 0, 0, centred(titleFont, kClueSize, kClueWidth));
  clue_->name = "introClue";
  clue_->fill = mystery ? red : blue;
  note_ = d.newText(group_.get(), intro::mysteryNote, 0, 0, centred(titleFont, kNoteSize));
  note_->name = "introNote";
  note_->fill = green;
  note_->isVisible = mystery;
  if (picture) {
    // A picture's clue line stands at -384, above the circle's top edge at -256, so it does not
    // cover the picture.
    clue_->y = -0.75 * intro::circleSide;
  } else if (timed) {
    clue_->y = kTimedClueY;
  }
  note_->y = clue_->y + clue_->height() / 2 + 10 + note_->height() / 2;
  Bubbles& bubbles = scene.bubbles();
  // The explanation is marked as seen only when the bubble was really shown; otherwise the next
  // mystery level tries again. The subject lets touched() recognise the bubble and hide it.
  if (mystery && !ctx_.settings->getBool(app::settings::mysExp)) {
    if (bubbles.showTitleBubble(2000, intro::mysteryBubble)) {
      bubbles.setSubject(intro::bubbleSubject);
      ctx_.settings->set(app::settings::mysExp, true);
    }
  }

  // A timed level warns the player before it starts (a picture level gives its seconds too).
  if (timed) {
    // Fractions of a second are cut off, so 90.5 is shown as 90.
    const int seconds = static_cast<int>(*timer);
    std::string noticeText = intro::timedNotice;
    if (picture) noticeText += " (" + std::to_string(seconds) + intro::seconds;
    notice_ = d.newText(group_.get(), noticeText, 0, 0, centred(boldFont, kNoticeSize));
    notice_->name = "introNotice";
    notice_->fill = red;
    if (picture) {
      notice_->y = 0.6 * intro::circleSide;
    } else {
      // The stopwatch and its figure side by side, the figure to the left.
      auto icon = d.newImage(group_.get(), intro::timerImage);
      // The fallback sizes keep the figure and the notice in sensible places when the image cannot
      // be loaded.
      const double iconW = icon ? icon->width() : 140, iconH = icon ? icon->height() : 160;
      auto number = d.newText(group_.get(), std::to_string(seconds), 0, kTimerY,
                              centred(numFont, kNumberSize));
      number->name = "introSeconds";
      number->fill = green;
      // The pair is centred as a whole. With an icon 140 wide and a figure 100 wide the span is
      // 256: the figure is centred at -78 and covers -128 to -28, the icon is centred at 58 and
      // covers -12 to 128, which leaves the gap of 16.
      const double gap = 16, span = iconW + gap + number->width();
      if (icon) {
        icon->name = "introTimer";
        icon->x = span / 2 - iconW / 2;
        icon->y = kTimerY;
      }
      number->x = -span / 2 + number->width() / 2;
      // The taller of the two sets the edge that the clue must stay above. With a height of 160 it
      // is 10 - 80 = -70.
      timerTop_ = kTimerY - std::max(iconH, number->height()) / 2;
      notice_->y = kTimerY + iconH / 2 + 10 + notice_->height() / 2;
      fadeIn(icon, B + 500, 500);
      fadeIn(number, B + 500, 500);
    }
    // On a timed level this fade opens the intro to touches, at 1710 + 1200 = 2910 ms, so the
    // warning cannot be dismissed before it is fully visible. An untimed intro opens at 1810, when
    // its clue is in.
    fadeIn(
        notice_, B + 600, 1200, [this] { ctx_.sounds->play(app::sounds::showTitleTimed); },
        [self] {
          if (auto s = self.lock(); s && *s) (*s)->dismissable_ = true;
        });
    if (!ctx_.settings->getBool(app::settings::timedExp)) {
      if (bubbles.showTitleBubble(2000, intro::timedBubble)) {
        bubbles.setSubject(intro::bubbleSubject);
        ctx_.settings->set(app::settings::timedExp, true);
      }
    }
  }

  // The clue stays inside the circle: a long one wraps to the circle's chord and is made
  // smaller until its lines clear the rim; above the timer or the note when there is one.
  if (!picture) fitClue(mystery, timed);

  // The note, then the clue, fade in; the untimed intro may be dismissed once the clue is in.
  fadeIn(
      note_, B + 350, 300,
      timed ? std::function<void()>() : [this] { ctx_.sounds->play(app::sounds::showTitle); });
  fadeIn(
      clue_, B + 400, 300, nullptr, timed ? std::function<void()>() : [self] {
        if (auto s = self.lock(); s && *s) (*s)->dismissable_ = true;
      });

  // "start", which blinks after a while so that a player who waits knows what to do.
  start_ = d.newText(group_.get(), intro::startText, 0, 0.8 * intro::circleSide,
                     centred(boldFont, kStartSize));
  start_->name = "introStart";
  start_->fill = blue;
  fadeIn(start_, 1800, 100);
  blinkStart(3000);

  // A touch anywhere starts the level once the intro may be dismissed. The header stays in
  // front and keeps its buttons.
  catcher_ = d.newRect(&scene.layer(), area.screenCenterX(), area.screenCenterY(),
                       area.actualWidth(), area.actualHeight());
  catcher_->name = "introTouch";
  catcher_->isVisible = false;
  catcher_->isHitTestable = true;
  catcher_->addTouchListener([self](engine::TouchEvent& e) {
    if (e.phase == engine::TouchPhase::Began) {
      if (auto s = self.lock(); s && *s) (*s)->touched();
    }
    return true;
  });
  catcher_->addTapListener([](engine::TapEvent&) { return true; });
  if (scene.header().headerGroup) scene.header().headerGroup->toFront();
  // Runs last because it needs the clue's final place and the lower edge of "start".
  keepClearOfBubble();
}

// Works out the lowest edge the clue may have. With the timer's top at -70 and no note it is -82;
// a note 60 high takes another 70 and makes it -152. An untimed mystery with that note gets -35,
// which leaves the note around the centre. A plain clue gets no limit.
void LevelIntroView::fitClue(bool mystery, bool timed) {
  if (!clue_ || !note_) return;
  const double radius = intro::circleSide / 2 - kRimMargin;
  const double noteSpan = mystery ? note_->height() + 10 : 0;
  std::optional<double> bottom;
  if (timed && timerTop_) {
    bottom = *timerTop_ - kGap - noteSpan;
  } else if (mystery) {
    bottom = -noteSpan / 2;
  }
  comm::fitInCircle(*clue_, kClueSize, kClueWidth, radius, bottom);
  if (timed && notice_) comm::fitInCircle(*notice_, kNoticeSize, kClueWidth, radius);
  // The fitting can change the clue's height and place, so the note is placed again from the
  // result.
  const double clueBottom = clue_->y + clue_->height() / 2;
  note_->y = clueBottom + 10 + note_->height() / 2;
}

void LevelIntroView::keepClearOfBubble() {
  if (!scene_ || !group_ || !clue_) return;
  const auto& bubble = scene_->bubbles().bubble();
  if (!bubble || !bubble->parent()) return;
  // Both measured at their full size: the bubble grows in, the intro grows from a dot.
  const double bx = bubble->xScale, by = bubble->yScale;
  bubble->xScale = bubble->yScale = 1;
  const double bubbleBottom = bubble->contentBounds().yMax;
  bubble->xScale = bx;
  bubble->yScale = by;
  // Uses the clue's place in the group without the group's scale, which is the place it will have
  // once the circle is fully grown.
  const double clueTop = group_->y + clue_->y - clue_->height() / 2;
  const double need = bubbleBottom + kGap - clueTop;
  if (need <= 0) return;
  // As far down as the screen lets "start" stay on it.
  const engine::ContentArea& area = ctx_.engine->display().area();
  const double screenBottom = area.safeOriginY() + area.safeHeight();
  const double startBottom = group_->y + (start_ ? start_->y + start_->height() / 2 : 0);
  const double room = std::max(0.0, screenBottom - kGap - startBottom);
  // The move is the smaller of what the bubble needs and what the screen allows: a need of 32 with
  // room for 20 moves the intro by 20. It never moves up, as room is at least 0.
  group_->y += std::min(need, room);
}

// Returns whether the touch was accepted. Accepting one clears the flag and removes the catcher,
// so a second touch during the shrink does nothing.
bool LevelIntroView::touched() {
  if (!dismissable_ || !group_ || !scene_) return false;
  LevelScreen& scene = *scene_;
  Bubbles& bubbles = scene.bubbles();
  // Comes before the tips for levels 2 and 3, so that it hides the intro's own explanation and not
  // a tip just shown.
  if (bubbles.subject() == intro::bubbleSubject) bubbles.hideBubble();
  if (!scene.isDaily()) {
    if (scene.levelIndex() == 2) {
      bubbles.showTitleBubble(2000, intro::level2Bubble, true);
    } else if (scene.levelIndex() == 3) {
      LevelScreen* sp = &scene;
      bubbles.showHintBubble(4000, std::string(intro::level3Bubble),
                             [sp] { sp->hooks().hints->toggleDrawer(*sp); });
    }
  }
  engine::Tweens& tw = ctx_.engine->tweens();
  // The fades, the growing and the blinking share this tag. They must end before the closing
  // tweens, which carry no tag, or two tweens would set the same alpha or scale.
  tw.cancelTag(intro::tag);
  if (start_) tw.to(start_, {.props = {{Prop::Alpha, 0}}, .time = 100});
  // This text lies outside the circle, so it is gone at 80 ms, before the shrink begins at 100.
  if (pictureClue_ && clue_) tw.to(clue_, {.props = {{Prop::Alpha, 0}}, .time = 80});
  if (catcher_) catcher_->removeSelf();
  catcher_.reset();
  dismissable_ = false;

  std::weak_ptr<LevelIntroView*> self = self_;
  // The tween's end keeps its own hold on the group, so it can take it off the screen even if the
  // view has been destroyed or shows another intro by then. In those cases the callback is not
  // run.
  auto going = group_;
  tw.to(going, {.props = {{Prop::XScale, 0.001}, {Prop::YScale, 0.001}},
                .time = 500,
                .delay = 100,
                .easing = screens::overShoot,
                .onComplete = [self, going](engine::DisplayObject*) {
                  going->removeSelf();
                  auto s = self.lock();
                  if (!s || !*s || (*s)->group_ != going) return;
                  LevelIntroView& v = **s;
                  // The callback is moved out and the members are cleared before it runs, because
                  // it may lead to a new intro on this same view, which must not be wiped
                  // afterwards.
                  std::function<void()> done = std::move(v.dismissed_);
                  v.group_.reset();
                  v.clue_.reset();
                  v.note_.reset();
                  v.notice_.reset();
                  v.start_.reset();
                  if (done) done();
                }});
  return true;
}

// ---- the hook ----

FramingIntro::FramingIntro(app::Context& ctx)
    : intro_(std::make_unique<LevelIntroView>(ctx)),
      training_(std::make_unique<Training>(ctx)),
      skip_(std::make_unique<SkipLevel>(ctx)) {}

// Defined here, where Training and SkipLevel are complete types; the header only declares them,
// and unique_ptr needs the full type to delete its object.
FramingIntro::~FramingIntro() = default;

void FramingIntro::showIntro(LevelScreen& scene, std::function<void()> dismissed) {
  intro_->showIntro(scene, std::move(dismissed));
}

void FramingIntro::showTraining(LevelScreen& scene) {
  training_->showTraining(scene);
}

void FramingIntro::restartTraining(LevelScreen& scene, bool stop) {
  training_->restartTraining(scene, stop);
}

void FramingIntro::showSkipLevel(LevelScreen& scene) {
  skip_->showSkipLevel(scene);
}

}  // namespace velkoro::level
