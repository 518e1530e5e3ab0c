/*
 * Slides a card in and out at the screen's right edge and opens the day's puzzle when it is
 * tapped. update() gathers facts, the pure decideTag() turns them into one decision, and show(), a
 * retry timer or a wait for the clock carries it out. show() builds the card on first need, hide()
 * schedules the slide out, and that slide ends in remove(), which drops the objects until the next
 * show(). A tap runs through getPuzzleData(), answered() and open(). Callbacks that can come late
 * hold self_ weakly and check it before touching the view.
 */
#include "daily/daily_view.h"

#include <cstdio>

#include "app/colors.h"
#include "app/configuration.h"
#include "app/consts.h"
#include "app/context.h"
#include "app/event_recorder.h"
#include "app/scene_names.h"
#include "app/services.h"
#include "app/settings.h"
#include "daily/daily_puzzle.h"
#include "daily/network_clock.h"
#include "engine/core/engine.h"
#include "engine/platform/datetime.h"
#include "engine/platform/log.h"
#include "screens/popup_dialog.h"

namespace velkoro::daily {

// The result is a centre, so half the width separates it from an edge. With right = 1000 and w =
// 210, Hidden gives 1105 (left edge exactly on the screen's edge), Peeking 1042 (63 of the 210
// units in view) and Visible 915 (right edge at 1020).
double tagX(TagPlace place, double right, double w) {
  switch (place) {
    case TagPlace::Hidden:
      return right + w / 2;
    case TagPlace::Peeking:
      return right + 0.2 * w;
    case TagPlace::Visible:
      break;
  }
  return right - w / 2 + tag::hiddenPart;
}

// With top = 0 and height = 1000 the centre is at 250 on the level screen and at 600 elsewhere.
double tagY(bool onLevelScreen, double top, double height) {
  return top + (onLevelScreen ? 0.25 : 0.6) * height;
}

TagDecision decideTag(const TagFacts& f, bool hasRetryDelay) {
  using Kind = TagDecision::Kind;
  // The daily puzzle opens to players who have solved enough levels.
  if (!f.levelsEnough) return {};
  // The announcement of start-up and resume leaves the main menu and the level screen alone:
  // they show the tag themselves.
  if (f.automatic && f.onMenuOrLevel) return {};
  // The retry is tested before the automatic and the asked-for cases, so both can wait for it. The
  // timer's own update(false) passes no delay and cannot match here again: one delay gives one
  // retry.
  if (!f.today && hasRetryDelay) return {.kind = Kind::Retry};
  if (f.automatic) {
    // An announcement is only for a day not opened yet; it leaves by itself after autoLeaveMs.
    if (f.today && !f.opened) {
      return {.kind = Kind::Show, .isNew = true, .leaveAfterMs = tag::autoLeaveMs};
    }
    return {};
  }
  // When asked for, a day that was opened but not solved slides in fully without its badge; a
  // solved one only peeks.
  if (f.today) return {.kind = Kind::Show, .isNew = !f.opened, .peeking = f.solved};
  // Offline on the main menu: a loading tag waits for the clock.
  if (f.onMainMenu) return {.kind = Kind::WaitForClock, .loading = true};
  return {};
}

DailyView::DailyView(app::Context& ctx, std::function<void(const std::string&)> showInLevel)
    : ctx_(ctx), showInLevel_(std::move(showInLevel)) {}

// Clearing *self_ comes first, so that a callback still holding the weak pointer finds null and
// returns. The stage was given the group as well, so it has to be taken off there too.
DailyView::~DailyView() {
  *self_ = nullptr;
  stopWaiting();
  engine::Engine& e = *ctx_.engine;
  if (retryTimer_) e.timers().cancel(*retryTimer_);
  if (leaveTimer_) e.timers().cancel(*leaveTimer_);
  if (group_) {
    e.tweens().cancel(group_.get());
    group_->removeSelf();
  }
}

void DailyView::update(bool automatic, std::optional<std::int64_t> retryDelayMs) {
  const std::string scene = ctx_.engine->scenes().currentName();
  TagFacts f;
  f.automatic = automatic;
  // With the default of 8, seven solved levels are enough.
  f.levelsEnough = ctx_.settings->getInt(app::settings::maxSolvedLevelKey) >=
                   ctx_.config->getInt(app::conf::dailyStartLevel, 8) - 1;
  f.onMainMenu = scene == app::scene::mainMenu;
  f.onMenuOrLevel = f.onMainMenu || scene == app::scene::level;
  // Keep this condition in step with the first two returns of decideTag(): the day is looked up
  // only when the decision gets far enough to read it. A skipped lookup leaves day_ alone, so a
  // tag already on screen keeps its day.
  if (f.levelsEnough && !(automatic && f.onMenuOrLevel)) {
    f.today = ctx_.daily->todayPuzzleId();
    day_ = f.today;
    if (f.today) {
      f.opened = ctx_.daily->wasOpened(*f.today);
      f.solved = ctx_.daily->isSolved(*f.today);
    }
  }
  const TagDecision d = decideTag(f, retryDelayMs.has_value());
  const bool onLevel = scene == app::scene::level;
  switch (d.kind) {
    // A tag that is already on screen stays as it is.
    case TagDecision::Kind::Nothing:
      return;
    case TagDecision::Kind::Retry: {
      // The latest retry replaces the one before. Without the cancel the older timer's id would be
      // lost and both would fire.
      if (retryTimer_) ctx_.engine->timers().cancel(*retryTimer_);
      std::weak_ptr<DailyView*> self = self_;
      // The retry runs as if the tag were asked for, not announced: it can show an opened day, or
      // start the wait for the clock on the main menu, and it sets no automatic leave.
      retryTimer_ = ctx_.engine->timers().performWithDelay(*retryDelayMs, [self](const auto&) {
        auto s = self.lock();
        if (!s || !*s) return;
        (*s)->retryTimer_.reset();
        (*s)->update(false);
      });
      return;
    }
    case TagDecision::Kind::Show:
      show({.isNew = d.isNew,
            .peeking = d.peeking,
            .leaveAfterMs = d.leaveAfterMs,
            .onLevelScreen = onLevel});
      return;
    case TagDecision::Kind::WaitForClock:
      show({.loading = true, .onLevelScreen = onLevel});
      waitForClock();
      return;
  }
}

void DailyView::waitForClock() {
  // One listener serves however many updates end in a wait.
  if (clockListener_) return;
  std::weak_ptr<DailyView*> self = self_;
  clockListener_ = ctx_.engine->bus().add(NetworkClock::kSyncedEvent, [self](
                                                                          const engine::BusEvent&) {
    auto s = self.lock();
    if (!s || !*s) return;
    DailyView& v = **s;
    // Listening stops before update() runs, so that an update which has to wait again can add a
    // new listener; with the old id still set, waitForClock() would return at once.
    v.stopWaiting();
    const bool onMenu = v.ctx_.engine->scenes().currentName() == app::scene::mainMenu;
    // The event is recorded by show() for a tag with the badge. Away from the main menu, such a
    // tag shown 60 seconds ago blocks this update, one shown 150 seconds ago does not.
    if (onMenu || !v.ctx_.recorder->hasOccurredRecently(tag::poppedEvent, tag::latePopSeconds)) {
      v.update(false);
    }
  });
}

void DailyView::stopWaiting() {
  if (clockListener_) ctx_.engine->bus().remove(*clockListener_);
  clockListener_.reset();
}

double DailyView::screenRight() const {
  const engine::ContentArea& a = ctx_.engine->display().area();
  return a.safeOriginX() + a.safeWidth();
}

void DailyView::build() {
  engine::Display& d = ctx_.engine->display();
  engine::Group& stage = d.stage();
  group_ = d.newGroup(nullptr);
  group_->name = "daily_tag";
  group_->marks.bleeds = true;  // glued to the screen's right edge
  // Above every screen, just below the dialogs' layer (insert counts from 1, indexOf from 0).
  stage.remove(group_.get());
  // Read after the group's removal, so the group cannot shift the index. A layer at index 3 is
  // number 4 for insert(): the tag takes that place and the layer moves up to stand above it.
  // Without the layer the tag goes on top of everything.
  const int overlayAt = stage.indexOf(&ctx_.engine->scenes().overlayLayer());
  stage.insert(overlayAt < 0 ? stage.numChildren() + 1 : overlayAt + 1, group_);

  card_ = d.newImage(group_.get(), tag::card);
  // When the image is missing, 210 by 250 stands in for its size; show() and hide() fall back to
  // the same 210, so the places they work out agree with this layout.
  const double w = card_ ? card_->width() : 210;
  const double h = card_ ? card_->height() : 250;
  app::Colors& colors = *ctx_.colors;
  auto style = [this](std::string_view font, double size) {
    return text::centred(ctx_.consts->text(font), size);
  };
  // The texts stand in the middle of the part of the card the screen shows.
  const double mid = -tag::hiddenPart / 2;
  // For a card of 210 by 250 the part in view runs from -105 to 85, which puts mid at -10; the
  // three lines then stand at y = -40, 20 and 75.
  auto word = d.newText(group_.get(), tag::word, mid, -h * 0.16, style(app::consts::rounded2, 55));
  word->fill = colors.toRGB(app::colors::orange);
  dayLine_ = d.newText(group_.get(), tag::today, mid, h * 0.08, style(app::consts::rounded2, 55));
  dayLine_->fill = colors.toRGB(app::colors::textColor);
  const long coins = ctx_.config->getInt(app::conf::dailyLevelCoins, 10);
  plus_ = d.newText(group_.get(), "+" + std::to_string(coins), mid, h * 0.3,
                    style(app::consts::numFont, 45));
  plus_->fill = colors.toRGB(app::colors::green);

  badge_ = d.newGroup(group_.get());
  badge_->x = -w / 2 + 15;
  badge_->y = -h / 2 + 15;
  auto seal = d.newImageRect(badge_.get(), tag::badge, 90, 90);
  auto isNew = d.newText(badge_.get(), tag::newText, 0, 0, style(app::consts::rounded1, 36));
  isNew->fill = colors.toRGB(app::colors::red);
  if (seal) {
    // Inside the seal's round middle.
    isNew->marks.sitsOn = seal;
    // For the 90 wide seal the room is 59.4, so a word 80 wide goes from size 36 to about 26.7.
    const double room = 0.66 * seal->width();
    if (isNew->width() > room) isNew->setSize(isNew->size() * room / isNew->width());
  }
  // The badge waits small and unseen; show() grows it to full size for a new day.
  badge_->xScale = badge_->yScale = 0.1;
  badge_->isVisible = false;
  if (seal) spin(seal, tag::badgeTurnMs);

  // While the puzzle loads the spinner takes the place of the day and the coins.
  spinner_ = d.newImageRect(group_.get(), tag::spinner, 0.34 * h, 0.34 * h);
  if (spinner_) {
    spinner_->x = mid;
    spinner_->y = 0.22 * h;
    spinner_->marks.keepClear = true;
    spinner_->marks.round = true;
    spinner_->isVisible = false;
    spin(spinner_, tag::spinnerTurnMs);
  }

  // The tag takes every touch on it, so that the screen beneath does not react.
  group_->addTouchListener([](engine::TouchEvent&) { return true; });
  std::weak_ptr<DailyView*> self = self_;
  group_->addTapListener([self](engine::TapEvent&) {
    if (auto s = self.lock(); s && *s) (*s)->tap();
    return true;
  });

  // This is the pose hide() ends in, so the first slide in begins off the screen, tilted and
  // narrowed.
  group_->x = tagX(TagPlace::Hidden, screenRight(), w);
  group_->rotation = tag::tilt;
  group_->xScale = tag::narrow;
}

void DailyView::spin(const std::shared_ptr<engine::ImageObject>& image, std::int64_t turnMs) {
  // One turn after another at an even pace, for as long as the image and the tag are there (the
  // tag holds the loop; the loop holds only itself weakly).
  std::weak_ptr<engine::ImageObject> weak = image;
  engine::Tweens& tweens = ctx_.engine->tweens();
  auto turn = std::make_shared<std::function<void()>>();
  // The function refers to itself, so a strong pointer in its own capture would keep it alive for
  // ever.
  std::weak_ptr<std::function<void()>> again = turn;
  *turn = [weak, &tweens, turnMs, again]() {
    auto img = weak.lock();
    if (!img || img->removed()) return;
    // Back to 0 before each turn: a tween from 360 to 360 would not move the image.
    img->rotation = 0;
    tweens.to(img, {.props = {{engine::Prop::Rotation, 360}},
                    .time = turnMs,
                    .onComplete = [again](engine::DisplayObject*) {
                      if (auto fn = again.lock()) (*fn)();
                    }});
  };
  // This is the reference that keeps the loop going. Without it the function would die when spin()
  // returns, and the image would stop after one turn.
  spinners_.push_back(turn);
  (*turn)();
}

void DailyView::show(const ShowOptions& o) {
  engine::Engine& e = *ctx_.engine;
  // Built on first need, after remove(), and when something else has taken the group off the
  // screen.
  if (!group_ || group_->removed()) build();
  hidden_ = false;
  // Calls off a leave that is under way. The timer would start the slide out, and a slide already
  // running would end in remove() and take the tag away just after it was shown.
  if (leaveTimer_) e.timers().cancel(*leaveTimer_);
  leaveTimer_.reset();
  e.tweens().cancel(group_.get());

  const engine::ContentArea& a = e.display().area();
  const double w = card_ ? card_->width() : 210;
  group_->y = tagY(o.onLevelScreen, a.safeOriginY(), a.safeHeight());
  // The tween starts from wherever the tag stands, so the same call brings it in from outside,
  // pulls a peeking tag out, or turns back one that is leaving.
  e.tweens().to(group_,
                {.props = {{engine::Prop::X, tagX(o.peeking ? TagPlace::Peeking : TagPlace::Visible,
                                                  screenRight(), w)},
                           {engine::Prop::Rotation, 0},
                           {engine::Prop::XScale, 1}},
                 .time = tag::slideMs,
                 .easing = engine::easing::outBack});

  // Without a known time or day the line keeps the text it has, at first the general word set by
  // build(). The room for a card of 210 is 210 - 20 - 36 = 154, so a name 200 wide is scaled to
  // 0.77.
  if (const std::optional<std::time_t> now = ctx_.clock->localTime(); now && day_) {
    dayLine_->setText(std::string(platform::arabicWeekday(platform::toLocal(*now).tm_wday)));
    // The longer names ("الأربعاء") are made smaller to stay inside the card.
    const double room = (card_ ? card_->width() : 210) - tag::hiddenPart - 2 * tag::textMargin;
    const double wide = dayLine_->width();
    dayLine_->xScale = dayLine_->yScale = wide > room ? room / wide : 1.0;
  }
  peeking_ = o.peeking;
  loading_ = o.loading;
  // A tag shown again while its download runs keeps the spinner.
  showSpinner(loading_ || inFlight_);

  isNew_ = o.isNew;
  // A shrink still running would hide the badge at its end, even if this call has just shown it
  // for a new day.
  e.tweens().cancel(badge_.get());
  if (o.isNew) {
    ctx_.recorder->record(tag::poppedEvent);
    badge_->isVisible = true;
    e.tweens().to(badge_, {.props = {{engine::Prop::XScale, 1}, {engine::Prop::YScale, 1}},
                           .time = tag::badgeGrowMs,
                           .delay = tag::badgeDelayMs,
                           .easing = engine::easing::outBack});
  } else if (badge_->isVisible) {
    e.tweens().to(badge_, {.props = {{engine::Prop::XScale, 0.1}, {engine::Prop::YScale, 0.1}},
                           .time = tag::badgeGrowMs,
                           .onComplete = [](engine::DisplayObject* b) { b->isVisible = false; }});
  }
  if (o.leaveAfterMs) hide(*o.leaveAfterMs);
}

void DailyView::hide(std::int64_t delayMs) {
  // The first call decides: hidden_ is set when the leave is scheduled, not when the tag is gone,
  // so a further hide() with another delay changes nothing until show() clears the flag.
  if (!group_ || hidden_) return;
  hidden_ = true;
  std::weak_ptr<DailyView*> self = self_;
  leaveTimer_ = ctx_.engine->timers().performWithDelay(delayMs, [self](const auto&) {
    auto s = self.lock();
    if (!s || !*s) return;
    DailyView& v = **s;
    v.leaveTimer_.reset();
    if (!v.group_) return;
    const double w = v.card_ ? v.card_->width() : 210;
    v.ctx_.engine->tweens().to(
        v.group_, {.props = {{engine::Prop::X, tagX(TagPlace::Hidden, v.screenRight(), w)},
                             {engine::Prop::Rotation, tag::tilt},
                             {engine::Prop::XScale, tag::narrow}},
                   .time = tag::leaveMs,
                   .easing = engine::easing::inBack,
                   .onComplete = [self](engine::DisplayObject*) {
                     if (auto s2 = self.lock(); s2 && *s2) (*s2)->remove();
                   }});
  });
}

void DailyView::remove() {
  stopWaiting();
  engine::Engine& e = *ctx_.engine;
  if (leaveTimer_) e.timers().cancel(*leaveTimer_);
  leaveTimer_.reset();
  if (!group_) return;
  e.tweens().cancel(group_.get());
  group_->removeSelf();
  group_.reset();
  card_.reset();
  spinner_.reset();
  badge_.reset();
  dayLine_.reset();
  plus_.reset();
  // Dropping the loops ends them: when a turn finishes, its weak pointer no longer finds a
  // function to call.
  spinners_.clear();
  hidden_ = true;
  isNew_ = peeking_ = loading_ = false;
}

void DailyView::showSpinner(bool on) {
  // Without the spinner image the day and the coins stay in view, as nothing would take their
  // place.
  if (!spinner_) return;
  spinner_->isVisible = on;
  if (dayLine_) dayLine_->isVisible = !on;
  if (plus_) plus_->isVisible = !on;
}

void DailyView::tap() {
  if (!group_ || loading_) return;
  // The first tap on a peeking tag only pulls it out; the next one asks for the puzzle.
  if (peeking_) {
    show({.onLevelScreen = ctx_.engine->scenes().currentName() == app::scene::level});
    return;
  }
  if (inFlight_) return;
  // Set before the request, so that an answer given during the call itself would still find and
  // clear it.
  inFlight_ = true;
  showSpinner(true);
  std::weak_ptr<DailyView*> self = self_;
  ctx_.daily->getPuzzleData(day_.value_or(""), [self](const PuzzleAnswer& answer) {
    if (auto s = self.lock(); s && *s) (*s)->answered(answer);
  });
}

void DailyView::answered(const PuzzleAnswer& answer) {
  inFlight_ = false;
  showSpinner(loading_);
  // An error is told even when the tag has left, as this comes before the hidden_ test. A tag
  // still on screen stays there for another try.
  if (!answer.record) {
    platform::log::info("daily tag: %s", answer.errorMessage.c_str());
    screens::PopupParams p;
    p.title = tag::errorTitle;
    p.text = answer.errorMessage;
    p.width = 600;
    p.height = 400;
    p.positiveText = tag::ok;
    p.closeable = true;
    screens::Popup(ctx_).show(std::move(p));
    return;
  }
  // A download that ends after the tag has left opens nothing.
  if (!group_ || hidden_) return;
  const std::optional<std::string> id = platform::getString(*answer.record, "dailyId");
  if (!id) return;
  open(*id);
  hide(0);
}

void DailyView::open(const std::string& id) {
  engine::SceneManager& scenes = ctx_.engine->scenes();
  // The level screen is not entered a second time: it is handed the id and goes on in place.
  if (scenes.currentName() == app::scene::level) {
    if (showInLevel_) showInLevel_(id);
    return;
  }
  // Has to come before gotoScene(), while currentName() still names the screen to return to.
  scenes.setReturnTo(scenes.currentName());
  scenes.gotoScene(app::scene::level, {.effect = engine::Effect::SlideLeft,
                                       .time = 300,
                                       .params = {{"isDaily", true}, {"levelIndex", id}}});
}

}  // namespace velkoro::daily
