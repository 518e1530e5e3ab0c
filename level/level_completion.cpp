/*
 * Runs everything between the completion of a level and the next one: books the solve, pays the
 * coins, plays the celebration and takes the player on. levelCompleted() starts it and captures
 * what was solved, because levelSolved() then moves the scene to the next level. The closing mask
 * and the flying coins finish in their own time and both report to revealIfDone(), which brings on
 * the rank and then the next text; only after that does tapGoToNext() accept a touch. Tween
 * callbacks that return to the flow hold a weak token and test it first. The functions in the
 * completion namespace are plain rules without state.
 */
#include "level/level_completion.h"

#include "achievements/achievements.h"
#include "achievements/game_service.h"
#include "achievements/milestones.h"
#include "app/scene_names.h"
#include "daily/daily_puzzle.h"
#include "daily/daily_tag.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <random>

#include "app/colors.h"
#include "app/configuration.h"
#include "app/consts.h"
#include "app/event_recorder.h"
#include "app/services.h"
#include "app/settings.h"
#include "app/sounds.h"
#include "comm/analytics.h"
#include "comm/image_util.h"
#include "comm/utils.h"
#include "engine/core/particles.h"
#include "level/rating_stars.h"
#include "level/scene_level.h"
#include "puzzle/block_view.h"
#include "screens/popup_dialog.h"
#include "screens/tada.h"

namespace velkoro::level {

using engine::Prop;
using platform::Json;
namespace settings = app::settings;
namespace conf = app::conf;

// ---- the rules ----

namespace completion {

// A skip pays nothing, even on the daily puzzle. Otherwise an ordinary level's amount depends on
// what the player holds before this payment: with nine coins rule.few is paid, with ten rule.many.
long levelReward(const RewardRule& rule, bool skipped, bool daily, long coinsHeld) {
  if (skipped) return 0;
  if (daily) return rule.daily;
  return coinsHeld < 10 ? rule.few : rule.many;
}

// Each started block of secondsToCoin seconds counts as a coin, with one more on top: at 10
// seconds a coin, 25 seconds left and a base of 2 give 1 + 3 + 2 = 6. The total stops at
// maxTimedCoins.
long timedCoins(const RewardRule& rule, int remainSeconds, long base) {
  // At least 1, since a configured 0 would divide by zero.
  const long perCoin = std::max(1L, rule.secondsToCoin);
  const long remain = std::max(0, remainSeconds);
  const long timeCoins = (remain + perCoin - 1) / perCoin;
  return std::min<long>(maxTimedCoins, 1 + timeCoins + base);
}

// Zero below five solved levels, then one step up at each multiple of 12: 5 to 11 give 1, 12 to 23
// give 2, 24 gives 3.
int progressMilestone(std::int64_t maxSolved) {
  if (maxSolved < 5) return 0;
  return static_cast<int>(maxSolved / 12) + 1;
}

// True on solving level 6, 14 or 24, or at the first later level if that one was missed. The
// caller stores n + 1 as askedOn, which closes the threshold: after level 6 it is 7, and nothing
// is due until n reaches 14.
bool appRatingMoment(int n, std::int64_t askedOn) {
  const int next = n + 1;
  return (next >= 7 && askedOn < 7) || (next >= 15 && askedOn < 15) || (next >= 25 && askedOn < 25);
}

// With rateFreq 15 and shift 4 the levels asked about are 16, 31 and 46; with shift 15 they are
// 12, 27 and 42. The double remainder keeps a negative shift in range, so -1 becomes 14.
bool questionRatingDue(int n, std::int64_t rateFreq, std::int64_t shift) {
  if (n < 12 || rateFreq <= 1) return false;
  // The phase is drawn from 1 to rateFreq; rateFreq itself stands for the remainder 0, which
  // would otherwise never come and the player would never be asked.
  return (n - 12) % rateFreq == ((shift % rateFreq) + rateFreq) % rateFreq;
}

// The number the rank display counts from: rank 9 starts at 90, 25 at 75 and 300 at 600.
long rankCountFrom(long rank) {
  if (rank < 10) return 10 * rank;
  if (rank < 100) return 3 * rank;
  return 2 * rank;
}

}  // namespace completion

namespace {

using text::centred;

// A number of coins read from a configuration value that should be a list of two.
long entry(const Json& list, size_t i, long fallback) {
  // Anything but a number at this place gives the fallback, so a short or malformed list leaves
  // the default amounts standing. Fractions are cut off: 2.9 reads as 2.
  if (!list.is_array() || list.size() <= i || !list[i].is_number()) return fallback;
  return static_cast<long>(list[i].get<double>());
}

std::string idText(const Json& id) {
  if (id.is_string()) return id.get<std::string>();
  if (id.is_number_integer()) return std::to_string(id.get<std::int64_t>());
  if (id.is_number()) return std::to_string(static_cast<std::int64_t>(id.get<double>()));
  return id.dump();
}

// Grows an object to scale 1 while it fades in.
void growIn(engine::Tweens& tw, const engine::ObjectPtr& o, int64_t time, int64_t delay,
            std::function<void()> onStart = nullptr, std::function<void()> onEnd = nullptr) {
  // A missing object is passed over, and then neither callback runs; a caller that chains its next
  // step on onEnd needs a real object.
  if (!o) return;
  engine::TweenSpec t;
  t.props = {{Prop::XScale, 1}, {Prop::YScale, 1}, {Prop::Alpha, 1}};
  t.time = time;
  t.delay = delay;
  t.easing = engine::easing::outBack;
  if (onStart) t.onStart = [fn = std::move(onStart)](engine::DisplayObject*) { fn(); };
  if (onEnd) t.onComplete = [fn = std::move(onEnd)](engine::DisplayObject*) { fn(); };
  tw.to(o, std::move(t));
}

}  // namespace

LevelCompletionFlow::LevelCompletionFlow(app::Context& ctx) : ctx_(ctx), rater_(ctx) {}

// Pending callbacks hold this token weakly. Setting the pointer inside to null as well stops one
// that still has the token locked.
LevelCompletionFlow::~LevelCompletionFlow() {
  *self_ = nullptr;
}

completion::RewardRule LevelCompletionFlow::rule() const {
  completion::RewardRule r;
  // The list holds the amount for players with ten coins or more first, then the one for those
  // with fewer: [2, 5] pays them 2 and 5.
  const Json coins = ctx_.config->get(conf::levelCoins);
  r.many = entry(coins, 0, r.many);
  r.few = entry(coins, 1, r.few);
  r.daily = ctx_.config->getInt(conf::dailyLevelCoins, r.daily);
  r.secondsToCoin = ctx_.config->getInt(conf::secondsToCoin, r.secondsToCoin);
  return r;
}

long LevelCompletionFlow::levelReward(SceneLevel& scene, bool skipped) {
  return completion::levelReward(rule(), skipped, scene.isDaily(),
                                 ctx_.wallet->coins());
}

// ---- the bookkeeping ----

void LevelCompletionFlow::levelSolved(SceneLevel& scene) {
  scene.firstSolve = false;
  if (ctx_.clock->isSynced()) {
    if (std::optional<std::time_t> now = ctx_.clock->localTime()) {
      std::tm tm{};
      localtime_r(&*now, &tm);
      if (tm.tm_hour >= 0 && tm.tm_hour <= 3) ctx_.aches->unlock("addicted");
    }
  }
  if (scene.isDaily()) {
    daily::DailyPuzzle& daily = *ctx_.daily;
    // A daily puzzle solved before is not counted twice. The scene stays on it, as there is no
    // next level to set.
    if (!daily.isSolved(scene.dailyId())) {
      scene.firstSolve = true;
      daily.puzzleSolved(scene.dailyId());
      ctx_.milestones->solvedLevels(daily.numOfSolved(), true);
    }
    return;
  }
  const int n = scene.levelIndex();
  // Only a level above the stored highest counts as a first solve. Replaying level 5 with 20 on
  // record changes no setting here and earns no coins, but the scene still moves on to level 6.
  if (n > ctx_.settings->getInt(settings::maxSolvedLevelKey)) {
    scene.firstSolve = true;
    ctx_.settings->set(settings::maxSolvedLevelKey, n);
    ctx_.milestones->solvedLevels(n, false);
    if (scene.isPicturePuzzle()) ctx_.aches->unlock("picture");
    if (scene.hooks().timer->present()) ctx_.aches->unlock("time");
  }
  scene.setLevel(n + 1);
}

void LevelCompletionFlow::refreshRank(bool daily) {
  achievements::GameService& source = *ctx_.gameService;
  if (!source.isConnected()) return;
  const std::string board = ctx_.config->getString(daily ? conf::dailyLBId : conf::levelsLBId, "");
  app::Context* ctx = &ctx_;
  // The answer may come after this screen has gone: it only touches the settings.
  source.loadLocalPlayerScore(
      board, [ctx, daily](const achievements::PlayerScore& answer) {
        const std::optional<long>& rank = answer.rank;
        const std::optional<long>& score = answer.score;
        if (!rank || *rank <= 0) return;
        const std::int64_t maxSolved = ctx->settings->getInt(settings::maxSolvedLevelKey);
        // Leaves room for the level being completed right now: with 20 on record a score of 21 is
        // accepted and 22 is not. A score further ahead does not match the progress on this
        // device, so its rank is dropped.
        const long limit = daily ? ctx->daily->numOfSolved() + 2
                                 : static_cast<long>(maxSolved) + 2;
        if (!score || *score >= limit) return;
        ctx->settings->set(daily ? settings::rankNumDaily : settings::rankNum, *rank);
        // Remembers how far the player was when this rank came in; on ordinary levels
        // buildCelebration() hides the rank when this entry is more than two levels behind.
        ctx->settings->set(settings::rankOnLevel, maxSolved);
      });
}

// ---- the completion ----

void LevelCompletionFlow::levelCompleted(SceneLevel& scene, bool skipped) {
  // A second completion while one is showing (a skip racing the last join) changes nothing.
  if (celebrating()) return;
  engine::Engine& eng = *ctx_.engine;
  const bool daily = scene.isDaily();
  LevelTimer& timer = *scene.hooks().timer;
  // Copied now, because levelSolved() below moves the scene on to the next level while the later
  // steps still need the solved one.
  wasDaily_ = daily;
  solvedLevel_ = daily ? 0 : scene.levelIndex();
  solvedDaily_ = daily ? scene.dailyId() : std::string();
  skipped_ = skipped;
  ready_ = false;
  scene.tapReady = false;
  maskDone_ = false;
  revealed_ = false;

  // A picture loses its border; after the very first level a bubble congratulates the player.
  if (scene.isPicturePuzzle() && scene.controller()) scene.controller()->removeEdge();
  if (!daily && solvedLevel_ == 1) {
    scene.bubbles().showTitleBubble(completion::level1BubbleMs, completion::level1Bubble, true);
  }
  // The player's rank, refreshed now for the texts below.
  if (ctx_.config->getBool(conf::showRankInGame, true)) refreshRank(daily);
  // The completion is reported, with the seconds left on a timed level.
  const bool timed = timer.present();
  const int remain = timed ? timer.getRemainSeconds() : 0;
  ctx_.analytics->report("Progress", "Completed",
                         daily ? solvedDaily_ : std::to_string(solvedLevel_), remain);
  // A reminder to come back to the next level (not after the daily puzzle).
  if (!daily) scene.hooks().extras->scheduleLevelReminder(scene);
  // The daily tag updates a little later, unless the daily puzzle popped up recently.
  if (!ctx_.recorder->hasOccurredRecently("dailyPopped", completion::dailyPoppedSeconds)) {
    std::weak_ptr<LevelCompletionFlow*> self = self_;
    dailyTagTimer_ = scene.later(completion::dailyTagMs, [self, this] {
      auto s = self.lock();
      if (!s || !*s) return;
      dailyTagTimer_.reset();
      if (celebrating()) ctx_.dailyTag->update(false);
    });
  }
  // The finishing sound; the level's timer stops.
  ctx_.sounds->play(app::sounds::levelFinished);
  timer.pause();

  // The two layers, and every touch of the front one going to the go-on handler.
  engine::Display& d = eng.display();
  const engine::ContentArea& area = d.area();
  back_ = d.newGroup(&scene.view());
  back_->name = "completionBack";
  back_->toBack();
  front_ = d.newGroup(&scene.view());
  front_->name = "completionFront";
  SceneLevel* sp = &scene;
  scene.tapGoToNext = [this, sp](bool dailyTap, const Json& target) {
    tapGoToNext(*sp, dailyTap, target);
  };
  auto catcher = d.newRect(front_.get(), area.centerX(), area.centerY(), area.actualWidth(),
                           area.actualHeight());
  catcher->name = "completionTouch";
  catcher->isVisible = false;
  // Invisible but still hit by touches over the whole screen, so the player can go on by touching
  // anywhere.
  catcher->isHitTestable = true;
  catcher->addTouchListener([sp](engine::TouchEvent& e) {
    if (e.phase == engine::TouchPhase::Began && sp->tapGoToNext) {
      // On an ordinary level levelSolved() has already moved the scene on, so levelIndex() is the
      // level to go to, not the solved one.
      const Json target = sp->isDaily() ? Json(sp->dailyId()) : Json(sp->levelIndex());
      // A copy, because tapGoToNext() sets the scene's handler to null while it runs; calling the
      // member itself would destroy the function during its own call.
      auto handler = sp->tapGoToNext;
      handler(false, target);
    }
    return true;
  });
  catcher->addTapListener([](engine::TapEvent&) { return true; });

  // The solved level's snapshot goes, the solve is booked and the footer hides.
  scene.progress().saveLevel(scene.progressKey(), std::nullopt);
  // Comes after the snapshot is dropped, which needs the scene still on the solved level, and
  // before buildCelebration(), which reads the firstSolve set here.
  levelSolved(scene);
  scene.hideFooter(0, 300);

  buildCelebration(scene, skipped, timed, remain);
}

void LevelCompletionFlow::buildCelebration(SceneLevel& scene, bool skipped, bool timed,
                                           int remain) {
  engine::Engine& eng = *ctx_.engine;
  engine::Display& d = eng.display();
  engine::Tweens& tw = eng.tweens();
  const double W = d.area().width, H = d.area().height;
  const bool daily = wasDaily_;
  const int n = solvedLevel_;

  // The white page.
  if (auto page = ctx_.imageUtil
                      ->scaleFill(completion::whitePage, completion::pageWidth,
                                  completion::pageHeight, W, H, back_.get())
                      .image) {
    page->name = "completionPage";
    page->x = W / 2;
    page->y = H / 2;
  }
  // The app-rating moment.
  if (!daily && completion::appRatingMoment(n, ctx_.settings->getInt(settings::appRatingAskedOn))) {
    // Stored before the prompt comes, so the same threshold does not ask again if the player
    // leaves before the timer fires.
    ctx_.settings->set(settings::appRatingAskedOn, n + 1);
    app::Context* ctx = &ctx_;
    scene.later(completion::appRatingMs, [ctx] { economy::AppRater(*ctx).ratingMomentHappened(); });
  }
  // The celebration's particles.
  if (auto e = engine::newEmitter(eng, back_.get(), completion::particles, W / 2, H / 2)) {
    e->name = "celebration";
  }
  // The background in a circle, and the blocks over it.
  const auto& qArea = scene.qAreaGroup();
  bgCopy_ = ctx_.imageUtil
                ->scaleFill("res/ui/bg_" + scene.bgColor(), SceneLevel::kBgWidth,
                            SceneLevel::kBgHeight, 2 * W, 2 * H, back_.get())
                .image;
  if (bgCopy_) {
    bgCopy_->name = "completionBackground";
    if (qArea) {
      bgCopy_->x = qArea->x;
      bgCopy_->y = qArea->y;
      bgCopy_->xScale = qArea->xScale;
      bgCopy_->yScale = qArea->yScale;
    }
  }
  const auto& blocks = scene.blocksGroup();
  if (blocks && qArea) {
    // The same place on the screen, now outside the zoomed area.
    blocks->x = blocks->x * qArea->xScale + qArea->x;
    // Applies the area's transform by hand: y 100 inside an area at 300 with scale 0.5 stands at
    // 350. Without it the blocks would jump when they change parent below.
    blocks->y = blocks->y * qArea->yScale + qArea->y;
    blocks->xScale = qArea->xScale;
    blocks->yScale = qArea->yScale;
    back_->insert(blocks);
  }

  // Whether the rank is shown.
  const std::int64_t rankOnLevel = ctx_.settings->getInt(settings::rankOnLevel);
  // Shown on a first solve, if the stored rank is recent: after level 20 it has to date from level
  // 18 or later. The daily rank has no such limit.
  rankShown_ = scene.firstSolve && ctx_.config->getBool(conf::showRankInGame, true) &&
               (daily || n + 1 - 3 <= rankOnLevel);
  const long storedRank = ctx_.settings->getInt(daily ? settings::rankNumDaily : settings::rankNum);

  // The texts.
  const double C = 0.85 * W;
  // The height left between the header and the circle, which is 0.85 of the width across. The
  // praise stands in the middle of it, and the texts under the circle are placed by the same
  // measure.
  const double G = 0.5 * H - 0.5 * C - completion::headerHeight;
  const engine::Color green = ctx_.colors->toRGB(app::colors::green);
  if (skipped) {
    praiseText_ = completion::skippedPraise;
  } else {
    std::uniform_int_distribution<int> pick(0, std::size(completion::praises) - 1);
    praiseText_ = completion::praises[pick(eng.random())];
  }
  praise_ = d.newText(back_.get(), praiseText_ + " !", W / 2, 0.5 * G + completion::headerHeight,
                      centred(ctx_.consts->text(app::consts::rounded2), 95));
  praise_->name = "completionPraise";
  // Where the gap between the header and the circle is short (a tablet's wide circle), the
  // praise is made smaller to stay inside it rather than run under the header.
  comm::Utils::fixTextSize(*praise_, 95, 0.9 * W, std::max(0.0, G - 2 * completion::textMargin));
  praise_->fill = green;
  praise_->isVisible = !timed;
  praise_->xScale = praise_->yScale = 0.1;
  praise_->alpha = 0;
  growIn(tw, praise_, 500, 1500);

  // Moves down from half to 0.65 of the gap when the rank row at 0.3 needs room above it.
  next_ = d.newText(back_.get(), completion::next, W / 2,
                    0.5 * H + 0.5 * C + (rankShown_ ? 0.65 : 0.5) * G,
                    centred(ctx_.consts->text(app::consts::bold), 80));
  next_->name = "completionNext";
  comm::Utils::fixTextSize(*next_, 80, 0.9 * W, std::max(0.0, G - 2 * completion::textMargin));
  next_->fill = ctx_.colors->toRGB(app::colors::darkBlue);
  next_->xScale = next_->yScale = 0.1;
  next_->alpha = 0;

  const double rankY = 0.5 * H + 0.5 * C + 0.3 * G;
  rankLabel_ = d.newText(back_.get(), daily ? completion::dailyRankLabel : completion::rankLabel,
                         W / 2, rankY, centred(ctx_.consts->text(app::consts::rounded1), 44));
  rankLabel_->name = "completionRankLabel";
  rankLabel_->fill = green;
  rankNumber_ = d.newText(back_.get(), std::to_string(storedRank), 0, rankY,
                          centred(ctx_.consts->text(app::consts::rounded2), 60));
  rankNumber_->name = "completionRank";
  rankNumber_->fill = green;
  // The stored rank was set above only for this measurement, and the text is emptied afterwards.
  // With a number 50 wide, a label 200 wide and the middle at 360, the label goes to 390 and the
  // number to 260, so the pair stands about centred.
  const double numberWidth = rankNumber_->width();
  rankLabel_->x = W / 2 + 0.6 * numberWidth;
  rankNumber_->x = rankLabel_->x - 0.5 * rankLabel_->width() - 0.6 * numberWidth;
  rankNumber_->setText("");
  rankLabel_->xScale = rankLabel_->yScale = 2;
  rankLabel_->alpha = 0;
  rankNumber_->xScale = rankNumber_->yScale = 0.5;
  rankNumber_->alpha = 0;

  // The games banner now and then.
  const int count = daily ? ctx_.daily->numOfSolved() : n + 1;
  // Every twelfth time, at 6, 18, 30 and so on. For an ordinary level that means on solving 5, 17
  // and 29; for the daily puzzle levelSolved() has already booked this solve.
  if (count % 12 == 6) {
    GamesBannerRequest banner;
    banner.height = 450;
    banner.showDelayMs = 0;
    banner.hideAfterMs = 5000;
    banner.x = W / 2;
    banner.y = 0.64 * H;
    scene.hooks().extras->showGamesBanner(scene, banner);
  }

  // The frame around the solved puzzle, then the coins flying to the counter.
  frame(scene);
  flyCoins(scene, timed, remain, skipped);
}

void LevelCompletionFlow::frame(SceneLevel& scene) {
  engine::Engine& eng = *ctx_.engine;
  engine::Display& d = eng.display();
  engine::Tweens& tw = eng.tweens();
  const double W = d.area().width, H = d.area().height;
  const double C = 0.85 * W;
  const auto& qArea = scene.qAreaGroup();
  const auto& blocks = scene.blocksGroup();
  puzzle::WrapperRect box{};
  if (scene.controller()) box = scene.controller()->getWrapperRect();
  // Fits the solved shape into a square with sides of 0.7 of the circle's width. Its diagonal is
  // 0.99 of that width, so the corners stay inside the circle. With 595 to fill, a box of 1190 by
  // 700 gives min(0.5, 0.85) = 0.5; an empty box keeps scale 1.
  const double s =
      box.width > 0 && box.height > 0 ? std::min(0.7 * C / box.width, 0.7 * C / box.height) : 1.0;
  if (qArea) {
    const double minX = 0.2 * W, maxX = 0.8 * W;
    if (qArea->x < minX || qArea->x > maxX) {
      tw.to(qArea, {.props = {{Prop::X, std::clamp(qArea->x, minX, maxX)}},
                    .time = 100,
                    .easing = engine::easing::inOutSine});
    }
    tw.to(qArea, {.props = {{Prop::XScale, s}, {Prop::YScale, s}},
                  .time = 500,
                  .delay = 500,
                  .easing = engine::easing::inOutQuad});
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
      // The mask starts at four times its final size and closes down to the circle; goOnInPlace()
      // opens it to the same four times.
      mask->xScale = mask->yScale = 4 * finalScale;
      bgCopy_->mask = mask;
      std::weak_ptr<LevelCompletionFlow*> self = self_;
      SceneLevel* sp = &scene;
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
      // Without a mask no tween will report its end, so it counts as closed; otherwise the next
      // text would never appear.
      maskDone_ = true;
    }
    // Over well before the mask starts to close at 600 ms, as the mask's centre above is worked
    // out for scale 1.
    tw.to(bgCopy_, {.props = {{Prop::XScale, 1}, {Prop::YScale, 1}}, .time = 100});
  } else {
    maskDone_ = true;
  }
  if (scene.zoom()) scene.zoom()->reset(false);
  if (blocks) {
    // A tween still running on the blocks would compete with the move to the centre.
    tw.cancel(blocks.get());
    // Brings the point (box.x, box.y), not the group's origin, to the screen's centre: for box.x
    // 120, s 0.5 and W 1000 the group goes to 440, and 440 + 60 is 500.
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
  if (bgCopy_) bgCopy_->toFront();
  if (blocks) blocks->toFront();
  if (maskDone_) revealIfDone(scene);
}

void LevelCompletionFlow::flyCoins(SceneLevel& scene, bool timed, int remain, bool skipped) {
  engine::Engine& eng = *ctx_.engine;
  engine::Display& d = eng.display();
  engine::Tweens& tw = eng.tweens();
  const double W = d.area().width, H = d.area().height;
  const double G = 0.5 * H - 0.5 * 0.85 * W - completion::headerHeight;
  // Worked out before the wallet is updated, because levelReward() looks at the coins held: paying
  // first could lift the player to ten and change the amount.
  const long base = scene.firstSolve ? levelReward(scene, skipped) : 0;
  long coins = 0;
  if (scene.firstSolve) coins = timed ? completion::timedCoins(rule(), remain, base) : base;
  // The counter's starting value, taken before the payment; coinLanded() then raises it by one for
  // each coin.
  shownCoins_ = ctx_.wallet->coins();
  // Paid in full now, so the payment does not depend on the flight being watched to its end.
  if (coins > 0) ctx_.wallet->update(coins, std::nullopt, true);
  coinsDue_ = static_cast<int>(coins);
  pending_ = coinsDue_;
  // Keeps a large reward from dragging: 3 coins leave 300 ms apart, 60 coins 110 ms. The test
  // avoids dividing by zero.
  const int64_t step = 100 + (coins > 0 ? 600 / coins : 0);

  double fromX = 0.5 * W, fromY = 0.4 * H, toX = 0.92 * W, toY = 0.6 * completion::headerHeight;
  if (timed) {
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

  std::weak_ptr<LevelCompletionFlow*> self = self_;
  SceneLevel* sp = &scene;
  for (int k = 1; k <= coinsDue_; ++k) {
    auto coin = d.newImage(front_.get(), completion::coinImage);
    if (!coin) {
      // A coin that could not be drawn never lands, so it is taken off here; otherwise the reveal
      // would wait for it for good.
      --pending_;
      continue;
    }
    coin->name = "completionCoin";
    coin->x = fromX;
    coin->y = fromY;
    coin->xScale = coin->yScale = 0.1;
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
    tw.to(coin, {.props = {{Prop::Rotation, 270}},
                 .time = completion::coinFlightMs,
                 .delay = delay,
                 .easing = engine::easing::inQuad});
  }
  // Without coins in the air no landing will call this; if the mask is still closing, its end
  // calls it again.
  if (pending_ == 0) revealIfDone(scene);
}

void LevelCompletionFlow::coinLanded(SceneLevel& scene) {
  ++shownCoins_;
  if (auto& text = scene.header().coinsTextView) text->setText(std::to_string(shownCoins_));
  ctx_.sounds->play(app::sounds::coinCollect);
  if (pending_ > 0) --pending_;
  if (pending_ == 0) revealIfDone(scene);
}

void LevelCompletionFlow::revealIfDone(SceneLevel& scene) {
  // Called when the mask has closed, when the last coin lands and when there is nothing to wait
  // for. The first call that finds both done passes, and revealed_ keeps later ones out. After
  // clear() back_ is null and nothing happens.
  if (revealed_ || !maskDone_ || pending_ > 0 || !back_) return;
  revealed_ = true;
  engine::Tweens& tw = ctx_.engine->tweens();
  // Read again, since the answer to refreshRank() may have arrived during the animation.
  const long rank = ctx_.settings->getInt(wasDaily_ ? settings::rankNumDaily : settings::rankNum);
  if (rankShown_ && rank > 0) {
    ctx_.utils->showScore(rankNumber_, completion::rankCountFrom(rank), rank,
                          engine::easing::inQuad, 1300, 500);
    std::weak_ptr<LevelCompletionFlow*> self = self_;
    SceneLevel* sp = &scene;
    // The label's end, not the number's, brings on the next text: it comes after 1500 ms, while
    // the number grows until 2000.
    growIn(tw, rankLabel_, 1500, 0, nullptr, [self, sp] {
      if (auto me = self.lock(); me && *me) (*me)->showNext(*sp);
    });
    growIn(tw, rankNumber_, 1500, 500);
  } else {
    showNext(scene);
  }
}

void LevelCompletionFlow::showNext(SceneLevel& scene) {
  if (!next_) return;
  std::weak_ptr<LevelCompletionFlow*> self = self_;
  SceneLevel* sp = &scene;
  // The rating question comes as the text starts to grow; touches are accepted only when it has
  // finished.
  growIn(
      ctx_.engine->tweens(), next_, 500, 0,
      [self, sp] {
        if (auto me = self.lock(); me && *me) (*me)->askQuestionRating(*sp);
      },
      [self, sp] {
        auto me = self.lock();
        if (!me || !*me || !(*me)->celebrating()) return;
        (*me)->ready_ = true;
        sp->tapReady = true;
      });
}

// ---- the question rating ----

void LevelCompletionFlow::askQuestionRating(SceneLevel& scene) {
  if (wasDaily_ || !scene.firstSolve) return;
  const int n = solvedLevel_;
  const std::int64_t freq = ctx_.config->getInt(conf::rateFreq, 15);
  // The same limits as in questionRatingDue(), tested here first so that the draw below never gets
  // an empty range.
  if (n < 12 || freq <= 1) return;
  // A changed rateFreq needs a new phase, as the old one was drawn from another range. Storing
  // both values keeps the rhythm the same from then on.
  if (ctx_.settings->getInt(settings::prevRateFreq) != freq) {
    std::uniform_int_distribution<std::int64_t> pick(1, freq);
    ctx_.settings->set(settings::rateLvlShift, pick(ctx_.engine->random()));
    ctx_.settings->set(settings::prevRateFreq, freq);
  }
  if (!completion::questionRatingDue(n, freq, ctx_.settings->getInt(settings::rateLvlShift))) {
    return;
  }
  engine::Display& d = ctx_.engine->display();
  const double W = d.area().width;
  // Not on the stage: the popup takes it in.
  auto content = std::make_shared<engine::Group>();
  content->name = "ratingContent";
  // The record the rating goes to: the puzzle just solved.
  puzzle::PuzzleRecord record = scene.record();
  const std::string puzzle = "p_" + idText(scene.puzzleId());
  RatingStarsOptions o;
  o.parent = content.get();
  o.numOfStars = 5;
  o.height = 0.075 * W;
  o.verPadding = 20;
  o.y = -0.05 * W;
  // Each change goes straight into the record, before any button is pressed; only the analytics
  // report waits for onComplete.
  o.onRatingChanged = [record](int rating, bool) {
    if (record && record->is_object()) (*record)["rating"] = rating;
  };
  auto stars = std::make_shared<RatingStars>(ctx_, std::move(o));

  screens::PopupParams p;
  p.title = completion::rateTitle;
  p.titleSize = 50;
  p.width = 660;
  p.height = 400;
  p.positiveText = completion::rateButton;
  p.closeable = true;
  p.contentGroup = content;
  p.onAnswered = [stars](const std::string&) {
    if (stars->getRating() > 0) return false;
    stars->rotate();
    return true;
  };
  app::Context* ctx = &ctx_;
  p.onComplete = [stars, ctx, puzzle](const std::string&, const engine::TapEvent&) {
    if (stars->getRating() > 0) {
      ctx->analytics->report("Quality", "R", puzzle, stars->getRating());
    }
  };
  stars_ = stars;
  screens::Popup(ctx_).show(std::move(p));
}

// ---- going on ----

void LevelCompletionFlow::tapGoToNext(SceneLevel& scene, bool dailyTap, const Json& target) {
  // ready_ turns true when the next text has grown in and false on the first accepted touch, so
  // early and double touches end here.
  if (!ready_ || !celebrating()) return;
  if (!wasDaily_ && solvedLevel_ + 1 == 2) scene.bubbles().hideBubble();
  ready_ = false;
  scene.tapReady = false;
  scene.tryShowLevelAd();
  if (dailyTagTimer_) ctx_.engine->timers().cancel(*dailyTagTimer_);
  dailyTagTimer_.reset();
  ctx_.dailyTag->hide(0);
  scene.tapGoToNext = nullptr;

  engine::SceneManager& scenes = ctx_.engine->scenes();
  if (wasDaily_) {
    const int solvedDailies = ctx_.daily->numOfSolved();
    // On true the way on is left to the extras, and this method changes no scene.
    if (scene.hooks().extras->askDailyReminder(scene, solvedDailies)) return;
    const std::string back = scenes.returnTo.empty() ? app::scene::levels : scenes.returnTo;
    scene.leaveTo(back, {{app::scene::param::from, "Daily"}, {app::scene::param::solved, true}});
    return;
  }
  const std::int64_t maxSolved = ctx_.settings->getInt(settings::maxSolvedLevelKey);
  if (!dailyTap) {
    const int milestone = completion::progressMilestone(maxSolved);
    if (milestone > ctx_.settings->getInt(settings::progressShared)) {
      scene.leaveTo(app::scene::levels, {{app::scene::param::congProgress, milestone}});
      return;
    }
    // A replay ends at the level list: with 30 solved, finishing level 10 gives target 11. After a
    // first solve of level 30 the target is 31 and play goes on in place.
    if (target.is_number() && target.get<double>() <= static_cast<double>(maxSolved)) {
      scene.leaveTo(app::scene::levels);
      return;
    }
  }
  goOnInPlace(scene, dailyTap, target);
}

void LevelCompletionFlow::goOnInPlace(SceneLevel& scene, bool dailyTap, const Json& target) {
  engine::Tweens& tw = ctx_.engine->tweens();
  if (const auto& blocks = scene.blocksGroup()) {
    tw.to(blocks, {.props = {{Prop::Alpha, 0}}, .time = 300, .delay = 100});
  }
  std::weak_ptr<LevelCompletionFlow*> self = self_;
  SceneLevel* sp = &scene;
  auto then = [self, sp, dailyTap, target](engine::DisplayObject*) {
    auto me = self.lock();
    if (!me || !*me) return;
    LevelCompletionFlow& f = **me;
    SceneLevel& s = *sp;
    // The celebration, with the blocks that buildCelebration() moved into back_, goes before the
    // scene is cleaned and filled anew.
    f.clear();
    if (const auto& qArea = s.qAreaGroup()) {
      for (const auto& child : qArea->children()) {
        if (child->name == "background") child->isVisible = true;
      }
      qArea->mask.reset();
    }
    s.cleanLevel();
    if (s.zoom()) s.zoom()->reset(false);
    // A daily puzzle is named by a text id, a level by its number; when neither fits, the scene
    // shows what it already stands on.
    if (dailyTap && target.is_string()) {
      s.setDaily(target.get<std::string>());
    } else if (target.is_number()) {
      s.setLevel(static_cast<int>(target.get<double>()));
    }
    s.showLevel(true);
  };
  if (bgCopy_ && bgCopy_->mask) {
    const double grown = 4 * 0.85 * ctx_.engine->display().area().width / completion::maskSide;
    tw.to(bgCopy_, {.props = {{Prop::MaskScaleX, grown}, {Prop::MaskScaleY, grown}},
                    .time = 600,
                    .easing = comm::Utils::overShoot,
                    .onComplete = then});
  } else {
    // The same 600 ms without a mask, so the blocks' fade, over after 400 ms, is finished either
    // way.
    ctx_.engine->timers().performWithDelay(
        600, [then](const engine::TimerEvent&) { then(nullptr); }, 1, SceneLevel::kTimerTag);
  }
}

// Dropping the handles is what stops late calls: revealIfDone() tests back_ and showNext() tests
// next_.
void LevelCompletionFlow::clear() {
  if (back_) back_->removeSelf();
  if (front_) front_->removeSelf();
  back_.reset();
  front_.reset();
  bgCopy_.reset();
  praise_.reset();
  next_.reset();
  rankLabel_.reset();
  rankNumber_.reset();
  ready_ = false;
  pending_ = 0;
}

// ---- past the last level ----

void CompletionExtras::showGameCompleted(SceneLevel& scene, const std::string& title) {
  screens::TadaOptions o;
  o.parent = &scene.view();
  o.title = title;
  o.gameCompleted = true;
  std::shared_ptr<screens::TadaDialog> dialog = screens::Tada(ctx_).show(std::move(o));
  const auto& group = dialog->group();
  if (!group) return;
  group->y -= kDialogRaise;
  GamesBannerRequest banner;
  banner.height = kBannerHeight;
  banner.x = ctx_.engine->display().area().centerX();
  // From the dialog's centre, already raised, down to its lower edge, then the gap and half the
  // banner, because y is the banner's middle. Half the ad's height is taken off at the end.
  banner.y =
      group->y + dialog->height() / 2 + kBannerGap + kBannerHeight / 2 - scene.bannerAdHeight() / 2;
  showGamesBanner(scene, banner);
}

}  // namespace velkoro::level
