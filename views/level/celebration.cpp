/*
 * Runs the show at the end of a level: the board is framed in a circle, coins fly to the counter,
 * then the rank counts up and "next" appears. open() must come first, as build() puts its objects
 * into the groups made there; play() starts the motion, and close() widens the circle again and
 * clears up. The mask tween and the coins may finish in either order, so both call revealIfDone(),
 * which goes on once maskDone_ is set and no coin is pending. Callbacks hold the screen as a plain
 * pointer, so it must outlive them.
 */
#include "level/celebration.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <random>

#include "app/colors.h"
#include "app/consts.h"
#include "app/sounds.h"
#include "comm/image_util.h"
#include "comm/text_fit.h"
#include "engine/core/particles.h"
#include "level/level_completion.h"
#include "level/level_header.h"
#include "level/level_hooks.h"
#include "level/level_screen.h"
#include "level/level_state.h"
#include "puzzle/block_view.h"
#include "puzzle/controller.h"
#include "puzzle/zoom_touch.h"
#include "screens/animations.h"
#include "screens/curves.h"

namespace velkoro::level {

using engine::Prop;
using text::centred;

namespace {

// Grows an object to scale 1 while it fades in.
void growIn(engine::Tweens& tw, const engine::ObjectPtr& o, int64_t time, int64_t delay,
            std::function<void()> onStart = nullptr, std::function<void()> onEnd = nullptr) {
  // With no object there is no tween, so neither onStart nor onEnd runs.
  if (!o) return;
  engine::TweenSpec t;
  // These are end values only; the start is whatever the caller set. The rank label, put at scale
  // 2, therefore shrinks to 1 through the same call.
  t.props = {{Prop::XScale, 1}, {Prop::YScale, 1}, {Prop::Alpha, 1}};
  t.time = time;
  t.delay = delay;
  t.easing = engine::easing::outBack;
  if (onStart) t.onStart = [fn = std::move(onStart)](engine::DisplayObject*) { fn(); };
  if (onEnd) t.onComplete = [fn = std::move(onEnd)](engine::DisplayObject*) { fn(); };
  tw.to(o, std::move(t));
}

}  // namespace

Celebration::Celebration(app::Context& ctx) : ctx_(ctx) {}

// Empties the slot that tween and touch callbacks look through, so one that fires later finds no
// celebration and returns.
Celebration::~Celebration() {
  *self_ = nullptr;
}

void Celebration::open(LevelScreen& scene, CelebrationEvents events) {
  events_ = std::move(events);
  // Both flags start afresh here, so one object can serve level after level.
  maskDone_ = false;
  revealed_ = false;
  engine::Display& d = ctx_.engine->display();
  const engine::ContentArea& area = d.area();
  back_ = d.newGroup(&scene.layer());
  back_->name = "completionBack";
  back_->toBack();
  front_ = d.newGroup(&scene.layer());
  front_->name = "completionFront";
  auto catcher = d.newRect(front_.get(), area.screenCenterX(), area.screenCenterY(),
                           area.actualWidth(), area.actualHeight());
  catcher->name = "completionTouch";
  // The rectangle is not drawn but still takes hits, so it catches touches over the whole screen
  // without hiding anything.
  catcher->isVisible = false;
  catcher->isHitTestable = true;
  std::weak_ptr<Celebration*> self = self_;
  catcher->addTouchListener([self](engine::TouchEvent& e) {
    auto me = self.lock();
    if (e.phase == engine::TouchPhase::Began && me && *me && (*me)->events_.touched) {
      // Called through a copy, since the handler may replace events_ or end the celebration while
      // it is still running.
      auto touched = (*me)->events_.touched;
      touched();
    }
    // Each phase is consumed, so nothing beneath reacts to the touch, though only its beginning is
    // reported.
    return true;
  });
  catcher->addTapListener([](engine::TapEvent&) { return true; });
}

// Lays out the objects at their starting scale and transparency. Only the praise gets its tween
// here; the rank waits for revealIfDone() and "next" for showNext(). The facts are kept because
// flyCoins() and revealIfDone() read them later.
void Celebration::build(LevelScreen& scene, const CelebrationFacts& facts) {
  facts_ = facts;
  engine::Engine& eng = *ctx_.engine;
  engine::Display& d = eng.display();
  engine::Tweens& tw = eng.tweens();
  const double W = d.area().width, H = d.area().height;

  // The white page.
  if (auto page = ctx_.imageUtil
                      ->scaleFill(completion::whitePage, completion::pageWidth,
                                  completion::pageHeight, W, H, back_.get())
                      .image) {
    page->name = "completionPage";
    page->x = W / 2;
    page->y = H / 2;
  }
  // The particles.
  if (auto e = engine::newEmitter(eng, back_.get(), completion::particles, W / 2, H / 2)) {
    e->name = "celebration";
  }
  // The background in a circle, and the blocks over it.
  const auto& qArea = scene.qAreaGroup();
  bgCopy_ = ctx_.imageUtil
                ->scaleFill("res/ui/bg_" + scene.bgColor(), LevelScreen::kBgWidth,
                            LevelScreen::kBgHeight, 2 * W, 2 * H, back_.get())
                .image;
  if (bgCopy_) {
    bgCopy_->name = "completionBackground";
    // Given the question area's place and scale, the copy covers the area's own background
    // exactly, so the change from one to the other does not show.
    if (qArea) {
      bgCopy_->x = qArea->x;
      bgCopy_->y = qArea->y;
      bgCopy_->xScale = qArea->xScale;
      bgCopy_->yScale = qArea->yScale;
    }
  }
  // The area's transform is worked into the blocks before they change parent: with the area at x
  // 400 and scale 0.5, blocks at x 50 move to 50 * 0.5 + 400 = 425. This counts on the blocks
  // having scale 1 inside the area.
  const auto& blocks = scene.blocksGroup();
  if (blocks && qArea) {
    // The same place on the screen, now outside the zoomed area.
    blocks->x = blocks->x * qArea->xScale + qArea->x;
    blocks->y = blocks->y * qArea->yScale + qArea->y;
    blocks->xScale = qArea->xScale;
    blocks->yScale = qArea->yScale;
    // From here on the blocks belong to the back group and leave the screen with it in clear().
    back_->insert(blocks);
  }

  // The texts: the praise (not for a timed level, whose badge stands there), "next", the rank.
  const double C = 0.85 * W;
  // G is the free height between the header and the circle. With W = 1000, H = 2000 and a header
  // of 100, C is 850 and G is 1000 - 425 - 100 = 475, which puts the praise at 337.5, halfway
  // between the two.
  const double G = 0.5 * H - 0.5 * C - completion::headerHeight;
  const engine::Color green = ctx_.colors->toRGB(app::colors::green);
  if (facts.skipped) {
    praiseText_ = completion::skippedPraise;
  } else {
    // The distribution includes its upper bound, hence the size less one.
    std::uniform_int_distribution<int> pick(0, std::size(completion::praises) - 1);
    praiseText_ = completion::praises[pick(eng.random())];
  }
  praise_ = d.newText(back_.get(), praiseText_ + " !", W / 2, 0.5 * G + completion::headerHeight,
                      centred(ctx_.consts->text(app::consts::rounded2), 95));
  praise_->name = "completionPraise";
  // Where the gap between the header and the circle is short (a tablet's wide circle), the
  // praise is made smaller to stay inside it rather than run under the header.
  comm::fixTextSize(*praise_, 95, 0.9 * W, std::max(0.0, G - 2 * completion::textMargin));
  praise_->fill = green;
  praise_->isVisible = !facts.timed;
  praise_->xScale = praise_->yScale = 0.1;
  praise_->alpha = 0;
  growIn(tw, praise_, 500, 1500);

  // Below the circle the rank stands at 0.3 of the gap; "next" moves from 0.5 down to 0.65 to make
  // room when a rank is shown.
  next_ = d.newText(back_.get(), completion::next, W / 2,
                    0.5 * H + 0.5 * C + (facts.rankShown ? 0.65 : 0.5) * G,
                    centred(ctx_.consts->text(app::consts::bold), 80));
  next_->name = "completionNext";
  // On a wide screen the gap can be smaller than the two margins, and the height limit must not
  // become negative.
  comm::fixTextSize(*next_, 80, 0.9 * W, std::max(0.0, G - 2 * completion::textMargin));
  next_->fill = ctx_.colors->toRGB(app::colors::darkBlue);
  next_->xScale = next_->yScale = 0.1;
  next_->alpha = 0;

  const double rankY = 0.5 * H + 0.5 * C + 0.3 * G;
  rankLabel_ =
      d.newText(back_.get(), facts.daily ? completion::dailyRankLabel : completion::rankLabel,
                W / 2, rankY, centred(ctx_.consts->text(app::consts::rounded1), 44));
  rankLabel_->name = "completionRankLabel";
  rankLabel_->fill = green;
  rankNumber_ = d.newText(back_.get(), std::to_string(facts.storedRank), 0, rankY,
                          centred(ctx_.consts->text(app::consts::rounded2), 60));
  rankNumber_->name = "completionRank";
  rankNumber_->fill = green;
  // The stored rank is written only to place the pair; the text is then emptied, so no old number
  // shows before the count begins.
  placeRank(facts.storedRank);
  rankNumber_->setText("");
  rankLabel_->xScale = rankLabel_->yScale = 2;
  rankLabel_->alpha = 0;
  rankNumber_->xScale = rankNumber_->yScale = 0.5;
  rankNumber_->alpha = 0;
}

void Celebration::play(LevelScreen& scene, int coins, long shownCoins) {
  frame(scene);
  flyCoins(scene, coins, shownCoins);
}

void Celebration::frame(LevelScreen& scene) {
  engine::Engine& eng = *ctx_.engine;
  engine::Display& d = eng.display();
  engine::Tweens& tw = eng.tweens();
  const double W = d.area().width, H = d.area().height;
  const double C = 0.85 * W;
  const auto& qArea = scene.qAreaGroup();
  const auto& blocks = scene.blocksGroup();
  puzzle::WrapperRect box{};
  if (scene.controller()) box = scene.controller()->getWrapperRect();
  // Fits the blocks' box into 70% of the circle. With W = 1000 the limit is 595, so a 700 by 350
  // box gets min(0.85, 1.7) = 0.85. An empty box, or no controller, gives scale 1 and avoids
  // dividing by zero.
  const double s =
      box.width > 0 && box.height > 0 ? std::min(0.7 * C / box.width, 0.7 * C / box.height) : 1.0;
  if (qArea) {
    const double minX = 0.2 * W, maxX = 0.8 * W;
    // An area panned far to one side is first brought within the middle 60% of the width: at W =
    // 1000, an x of 900 becomes 800.
    if (qArea->x < minX || qArea->x > maxX) {
      tw.to(qArea, {.props = {{Prop::X, std::clamp(qArea->x, minX, maxX)}},
                    .time = 100,
                    .easing = engine::easing::inOutSine});
    }
    tw.to(qArea, {.props = {{Prop::XScale, s}, {Prop::YScale, s}},
                  .time = 500,
                  .delay = 500,
                  .easing = engine::easing::inOutQuad});
    // The copy stands in for the area's own background, which close() makes visible again.
    for (const auto& child : qArea->children()) {
      if (child->name == "background") child->isVisible = false;
    }
  }
  if (bgCopy_) {
    if (std::optional<engine::Mask> mask = d.newMask(completion::circleMask)) {
      const double finalScale = C / completion::maskSide;
      // Centred on the screen, in the copy's own units once it stands at scale 1.
      mask->x = W / 2 - bgCopy_->x;
      mask->y = H / 2 - bgCopy_->y;
      // Starts four times as wide as the final circle, 3.4 screen widths, and then closes to the
      // diameter C.
      mask->xScale = mask->yScale = 4 * finalScale;
      bgCopy_->mask = mask;
      std::weak_ptr<Celebration*> self = self_;
      LevelScreen* sp = &scene;
      tw.to(bgCopy_, {.props = {{Prop::MaskScaleX, finalScale}, {Prop::MaskScaleY, finalScale}},
                      .time = 600,
                      .delay = 600,
                      .easing = engine::easing::inOutQuad,
                      .onComplete = [self, sp](engine::DisplayObject*) {
                        auto me = self.lock();
                        if (!me || !*me) return;
                        (*me)->maskDone_ = true;
                        (*me)->revealIfDone(*sp);
                      }});
    } else {
      // No tween will report back without a mask, so the flag is set here; otherwise the reveal
      // would wait for good.
      maskDone_ = true;
    }
    // Takes 100 ms while the mask starts to close at 600, so the mask's offset, worked out for
    // scale 1, already fits when the circle forms.
    tw.to(bgCopy_, {.props = {{Prop::XScale, 1}, {Prop::YScale, 1}}, .time = 100});
  } else {
    maskDone_ = true;
  }
  if (scene.zoom()) scene.zoom()->reset(false);
  if (blocks) {
    // Tweens still running on the blocks would pull at the same properties as the one below.
    tw.cancel(blocks.get());
    // Subtracting the scaled box position brings that point to the screen's middle: with W = 1000,
    // box.x = 100 and s = 0.85, x becomes 415, and 415 + 85 = 500.
    tw.to(blocks, {.props = {{Prop::XScale, s},
                             {Prop::YScale, s},
                             {Prop::X, 0.5 * W - box.x * s},
                             {Prop::Y, 0.5 * H - box.y * s}},
                   .time = 300,
                   .delay = 300,
                   .easing = engine::easing::inCirc});
    const auto& left = scene.state().blocks;
    if (!left.empty() && left.front()) {
      if (auto* v = puzzle::drawingOf(*left.front())) v->markTiles(1000, nullptr);
    }
  }
  // The copy goes over the page, the particles and the texts, and the blocks over the copy; the
  // texts come clear above and below once the mask has closed.
  if (bgCopy_) bgCopy_->toFront();
  if (blocks) blocks->toFront();
  if (maskDone_) revealIfDone(scene);
}

void Celebration::flyCoins(LevelScreen& scene, int coins, long shownCoins) {
  engine::Engine& eng = *ctx_.engine;
  engine::Display& d = eng.display();
  engine::Tweens& tw = eng.tweens();
  const double W = d.area().width, H = d.area().height;
  const double G = 0.5 * H - 0.5 * 0.85 * W - completion::headerHeight;
  // This is the total before the reward; coinLanded() counts on from it, so 3 coins on top of 120
  // show 121, 122 and 123.
  shownCoins_ = shownCoins;
  coinsDue_ = coins;
  pending_ = coinsDue_;
  // The gap between coins shrinks as their number grows: 3 coins leave 300 ms apart, 50 coins 112
  // ms apart. The test keeps zero coins from dividing by zero.
  const int64_t step = 100 + (coins > 0 ? 600 / coins : 0);

  double fromX = 0.5 * W, fromY = 0.4 * H, toX = 0.92 * W, toY = 0.6 * completion::headerHeight;
  // On a timed level the coins start from the badge, which takes the place of the hidden praise,
  // and head for a slightly different spot in the header.
  if (facts_.timed) {
    fromY = 0.5 * G + completion::headerHeight;
    toX = 0.9 * W;
    toY = completion::headerHeight / 2;
    auto badge = d.newGroup(front_.get());
    badge->name = "completionTimeBadge";
    badge->x = fromX;
    badge->y = fromY;
    d.newImage(badge.get(), "res/ui/bg_circle_" + scene.bgColor());
    d.newImage(badge.get(), completion::couponImage);
    badge->xScale = badge->yScale = 0.1;
    badge->alpha = 0;
    growIn(tw, badge, 500, 1200);
    scene.hooks().timer->countOut(2000, step * coins + 500);
  }

  std::weak_ptr<Celebration*> self = self_;
  LevelScreen* sp = &scene;
  for (int k = 1; k <= coinsDue_; ++k) {
    auto coin = d.newImage(front_.get(), completion::coinImage);
    if (!coin) {
      // A coin that could not be made will never land, so it must not be waited for.
      --pending_;
      continue;
    }
    coin->name = "completionCoin";
    coin->x = fromX;
    coin->y = fromY;
    coin->xScale = coin->yScale = 0.1;
    // Hidden until its own flight starts; otherwise the waiting coins would lie in a pile at the
    // starting point.
    coin->isVisible = false;
    const int64_t delay = completion::coinsStartMs + k * step;
    tw.to(coin, {.props = {{Prop::X, toX}, {Prop::Y, toY}, {Prop::XScale, 1}, {Prop::YScale, 1}},
                 .time = completion::coinFlightMs,
                 .delay = delay,
                 .easing = engine::easing::inQuad,
                 .onStart = [](engine::DisplayObject* c) { c->isVisible = true; },
                 .onComplete =
                     [self, sp](engine::DisplayObject* c) {
                       c->removeSelf();
                       if (auto me = self.lock(); me && *me) (*me)->coinLanded(*sp);
                     }});
    // Shares time, delay and easing with the flight, so the spin ends just as the coin arrives.
    tw.to(coin, {.props = {{Prop::Rotation, 270}},
                 .time = completion::coinFlightMs,
                 .delay = delay,
                 .easing = engine::easing::inQuad});
  }
  // With no coin in the air coinLanded() will never run, so the reveal is asked for here.
  if (pending_ == 0) revealIfDone(scene);
}

void Celebration::coinLanded(LevelScreen& scene) {
  ++shownCoins_;
  if (auto& text = scene.header().coinsTextView) text->setText(std::to_string(shownCoins_));
  ctx_.sounds->play(app::sounds::coinCollect);
  // The test keeps the count from falling below zero once clear() has reset it.
  if (pending_ > 0) --pending_;
  if (pending_ == 0) revealIfDone(scene);
}

// The label and the number side by side, centred together, the number as wide as `widest`
// written out.
void Celebration::placeRank(long widest) {
  const double W = ctx_.engine->display().area().width;
  const std::string shown = rankNumber_->text();
  // The number is written out just to measure it, and the text shown before is put back.
  rankNumber_->setText(std::to_string(widest));
  const double numberWidth = rankNumber_->width();
  rankNumber_->setText(shown);
  // The number stands to the left of the label with a gap of a tenth of its width. With W = 1000,
  // a number 100 wide and a label 300 wide, the label is at 560 and the number at 350, so they
  // span 410 to 710 and 300 to 400.
  rankLabel_->x = W / 2 + 0.6 * numberWidth;
  rankNumber_->x = rankLabel_->x - 0.5 * rankLabel_->width() - 0.6 * numberWidth;
}

void Celebration::revealIfDone(LevelScreen& /*scene*/) {
  // Whichever of the mask and the last coin finishes later gets past this test. revealed_ stops a
  // second run, and an empty back_ means the celebration has been cleared.
  if (revealed_ || !maskDone_ || pending_ > 0 || !back_) return;
  revealed_ = true;
  engine::Tweens& tw = ctx_.engine->tweens();
  // Asked for only now, so a rank that arrived during the animation counts; without a callback, or
  // with a rank of 0, "next" comes straight away.
  const long rank = events_.rank ? events_.rank() : 0;
  if (facts_.rankShown && rank > 0) {
    // The rank that arrived may be longer than the stored one: placed again for the longest
    // number the count shows, it cannot run into the label.
    placeRank(std::max(rank, completion::rankCountFrom(rank)));
    ctx_.animations->showScore(rankNumber_, completion::rankCountFrom(rank), rank,
                               engine::easing::inQuad, 1300, 500);
    std::weak_ptr<Celebration*> self = self_;
    // The label's end brings on "next" after 1500 ms, while the number, which starts 500 ms later,
    // is still growing.
    growIn(tw, rankLabel_, 1500, 0, nullptr, [self] {
      if (auto me = self.lock(); me && *me) (*me)->showNext();
    });
    growIn(tw, rankNumber_, 1500, 500);
  } else {
    showNext();
  }
}

void Celebration::showNext() {
  if (!next_) return;
  std::weak_ptr<Celebration*> self = self_;
  // nextComing fires as the text starts to grow and ready 500 ms later, when it has finished;
  // ready is held back if shown() no longer holds by then.
  growIn(
      ctx_.engine->tweens(), next_, 500, 0,
      [self] {
        auto me = self.lock();
        if (me && *me && (*me)->events_.nextComing) (*me)->events_.nextComing();
      },
      [self] {
        auto me = self.lock();
        if (!me || !*me || !(*me)->shown()) return;
        if ((*me)->events_.ready) (*me)->events_.ready();
      });
}

void Celebration::close(LevelScreen& scene, std::function<void()> then) {
  engine::Tweens& tw = ctx_.engine->tweens();
  if (const auto& blocks = scene.blocksGroup()) {
    tw.to(blocks, {.props = {{Prop::Alpha, 0}}, .time = 300, .delay = 100});
  }
  std::weak_ptr<Celebration*> self = self_;
  LevelScreen* sp = &scene;
  auto done = [self, sp, then = std::move(then)](engine::DisplayObject*) {
    // If the celebration is destroyed before the closing ends, nothing is cleaned up here and
    // `then` is not called.
    auto me = self.lock();
    if (!me || !*me) return;
    (*me)->clear();
    if (const auto& qArea = sp->qAreaGroup()) {
      for (const auto& child : qArea->children()) {
        if (child->name == "background") child->isVisible = true;
      }
      qArea->mask.reset();
    }
    // Comes last, so the caller finds the groups gone and the question area's background restored.
    if (then) then();
  };
  if (bgCopy_ && bgCopy_->mask) {
    // The same width the mask had before frame() closed it, so the circle opens until the
    // background fills the screen again.
    const double grown = 4 * 0.85 * ctx_.engine->display().area().width / completion::maskSide;
    tw.to(bgCopy_, {.props = {{Prop::MaskScaleX, grown}, {Prop::MaskScaleY, grown}},
                    .time = 600,
                    .easing = screens::overShoot,
                    .onComplete = done});
  } else {
    // Without a mask to widen, a timer of the same 600 ms leaves the blocks time to fade, which
    // ends at 400.
    scene.later(600, [done] { done(nullptr); });
  }
}

// Can be called again, or before open(), as empty groups are skipped. Releasing back_ and next_
// also makes a late revealIfDone() or showNext() return at once.
void Celebration::clear() {
  if (back_) back_->removeSelf();
  if (front_) front_->removeSelf();
  back_.reset();
  front_.reset();
  bgCopy_.reset();
  praise_.reset();
  next_.reset();
  rankLabel_.reset();
  rankNumber_.reset();
  pending_ = 0;
}

}  // namespace velkoro::level
