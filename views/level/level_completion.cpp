/*
 * Takes a solved level from the last join to the next screen: it books the solve, pays the coins,
 * runs the celebration and decides where a touch leads. levelCompleted() notes what was solved
 * before levelSolved() moves the scene to the next number, then celebrate() works from those
 * notes. The celebration reports back through events, and once it has raised ready_, tapGoToNext()
 * accepts one touch and either leaves for another scene or goes on in place. The rules in the
 * completion namespace are plain functions of their arguments. Delayed callbacks that need the
 * flow check self_ before using it.
 */
#include "level/level_completion.h"

#include <algorithm>
#include <ctime>

#include "achievements/achievements.h"
#include "achievements/game_service.h"
#include "achievements/milestones.h"
#include "app/configuration.h"
#include "app/event_recorder.h"
#include "app/scene_names.h"
#include "app/services.h"
#include "app/settings.h"
#include "app/sounds.h"
#include "comm/analytics.h"
#include "daily/daily_puzzle.h"
#include "daily/daily_tag.h"
#include "level/bubbles.h"
#include "level/level_screen.h"
#include "puzzle/controller.h"
#include "puzzle/pack_info.h"
#include "screens/games_banner.h"
#include "screens/makers_tag.h"
#include "screens/popup_dialog.h"
#include "screens/tada.h"

namespace velkoro::level {

using platform::Json;
namespace settings = app::settings;
namespace conf = app::conf;

// ---- the rules ----

namespace completion {

// A skip pays nothing, even on a daily puzzle. Otherwise the coins held decide: with 9 the player
// gets rule.few, with 10 rule.many.
long levelReward(const RewardRule& rule, bool skipped, bool daily, long coinsHeld) {
  if (skipped) return 0;
  if (daily) return rule.daily;
  return coinsHeld < 10 ? rule.few : rule.many;
}

// Time left is paid in started units, rounded up. With 10 seconds to a coin, 25 seconds left and a
// base of 5, it is (25 + 9) / 10 = 3, so 1 + 3 + 5 = 9 before the cap. A rate below 1 counts as 1,
// which also prevents division by zero, and negative time counts as none.
long timedCoins(const RewardRule& rule, int remainSeconds, long base) {
  const long perCoin = std::max(1L, rule.secondsToCoin);
  const long remain = std::max(0, remainSeconds);
  const long timeCoins = (remain + perCoin - 1) / perCoin;
  return std::min<long>(maxTimedCoins, 1 + timeCoins + base);
}

// The catalogue's last level never counts, even when its number is a multiple of the pack size.
bool endsPack(int n, int levelCount) {
  return n >= 1 && n < levelCount && n % puzzle::levelsInPack == 0;
}

// Levels 5 to 11 give milestone 1, 12 to 23 give 2, 24 to 35 give 3.
int progressMilestone(std::int64_t maxSolved) {
  if (maxSolved < 5) return 0;
  return static_cast<int>(maxSolved / 12) + 1;
}

// askedOn is the level number stored at the last request, so each threshold is used once. A player
// first asked at 20 has used up both 7 and 15 and is next asked at 25.
bool appRatingMoment(int n, std::int64_t askedOn) {
  const int next = n + 1;
  return (next >= 7 && askedOn < 7) || (next >= 15 && askedOn < 15) || (next >= 25 && askedOn < 25);
}

// A rank goes stale: one stored at level 10 is still shown after level 12 but not after 13. The
// daily puzzle has no such limit.
bool rankShownAfter(bool firstSolve, bool daily, int n, std::int64_t rankOnLevel) {
  return firstSolve && (daily || n + 1 - 3 <= rankOnLevel);
}

// The starting figure for the countdown: 7 starts from 70, 50 from 150, 200 from 400.
long rankCountFrom(long rank) {
  if (rank < 10) return 10 * rank;
  if (rank < 100) return 3 * rank;
  return 2 * rank;
}

// Due at 6, 18, 30 and so on.
bool gamesBannerDue(int count) {
  return count % 12 == 6;
}

}  // namespace completion

namespace {

// A number of coins read from a configuration value that should be a list of two.
long entry(const Json& list, size_t i, long fallback) {
  // Falls back when the value is no list, is too short or holds something other than a number; a
  // fraction is cut off.
  if (!list.is_array() || list.size() <= i || !list[i].is_number()) return fallback;
  return static_cast<long>(list[i].get<double>());
}

}  // namespace

LevelCompletionFlow::LevelCompletionFlow(app::Context& ctx)
    : ctx_(ctx), rater_(ctx, screens::Popup(ctx).asker()), celebration_(ctx) {}

// Callbacks still waiting keep only a weak pointer to self_; nulling it here, before the members
// go, makes them return without touching the flow.
LevelCompletionFlow::~LevelCompletionFlow() {
  *self_ = nullptr;
}

completion::RewardRule LevelCompletionFlow::rule() const {
  completion::RewardRule r;
  // The list holds the ordinary reward first and the one for a player short of coins second.
  // Missing entries leave the rule's own defaults.
  const Json coins = ctx_.config->get(conf::levelCoins);
  r.many = entry(coins, 0, r.many);
  r.few = entry(coins, 1, r.few);
  r.daily = ctx_.config->getInt(conf::dailyLevelCoins, r.daily);
  r.secondsToCoin = ctx_.config->getInt(conf::secondsToCoin, r.secondsToCoin);
  return r;
}

long LevelCompletionFlow::levelReward(LevelScreen& scene, bool skipped) {
  return completion::levelReward(rule(), skipped, scene.isDaily(), ctx_.wallet->coins());
}

// ---- the bookkeeping ----

void LevelCompletionFlow::levelSolved(LevelScreen& scene) {
  scene.setFirstSolve(false);
  if (ctx_.clock->isSynced()) {
    if (std::optional<std::time_t> now = ctx_.clock->localTime()) {
      std::tm tm{};
      localtime_r(&*now, &tm);
      // Covers midnight to 3:59 local time, for replays as well as first solves.
      if (tm.tm_hour >= 0 && tm.tm_hour <= 3) ctx_.aches->unlock("addicted");
    }
  }
  if (scene.isDaily()) {
    daily::DailyPuzzle& daily = *ctx_.daily;
    if (!daily.isSolved(scene.dailyId())) {
      scene.setFirstSolve(true);
      daily.puzzleSolved(scene.dailyId());
      ctx_.milestones->solvedLevels(daily.numOfSolved(), true);
    }
    return;
  }
  const int n = scene.levelIndex();
  // Only a level above the highest solved so far is a first solve; a replay leaves the record,
  // milestones and achievements alone.
  if (n > ctx_.settings->getInt(settings::maxSolvedLevelKey)) {
    scene.setFirstSolve(true);
    ctx_.settings->set(settings::maxSolvedLevelKey, n);
    ctx_.milestones->solvedLevels(n, false);
    if (scene.isPicturePuzzle()) ctx_.aches->unlock("picture");
    if (scene.hooks().timer->present()) ctx_.aches->unlock("time");
  }
  // Replays move on too. From here levelIndex() is the next level, so code that needs the solved
  // one must use solvedLevel_.
  scene.setLevel(n + 1);
}

void LevelCompletionFlow::refreshRank(bool daily) {
  achievements::GameService& source = *ctx_.gameService;
  if (!source.isConnected()) return;
  const std::string board = ctx_.config->getString(daily ? conf::dailyLBId : conf::levelsLBId, "");
  app::Context* ctx = &ctx_;
  // The answer may come after this screen has gone: it only touches the settings.
  source.loadLocalPlayerScore(board, [ctx, daily](const achievements::PlayerScore& answer) {
    const std::optional<long>& rank = answer.rank;
    const std::optional<long>& score = answer.score;
    if (!rank || *rank <= 0) return;
    const std::int64_t maxSolved = ctx->settings->getInt(settings::maxSolvedLevelKey);
    // The limit uses the progress at the time the answer arrives. With 40 levels solved, a score
    // of 41 is accepted and 42 is ignored, leaving the stored rank as it was.
    const long limit = daily ? ctx->daily->numOfSolved() + 2 : static_cast<long>(maxSolved) + 2;
    if (!score || *score >= limit) return;
    ctx->settings->set(daily ? settings::rankNumDaily : settings::rankNum, *rank);
    ctx->settings->set(settings::rankOnLevel, maxSolved);
  });
}

// ---- the completion ----

void LevelCompletionFlow::levelCompleted(LevelScreen& scene, bool skipped) {
  // A second completion while one is showing (a skip racing the last join) changes nothing.
  if (celebrating()) return;
  const bool daily = scene.isDaily();
  LevelTimer& timer = *scene.hooks().timer;
  wasDaily_ = daily;
  solvedLevel_ = daily ? 0 : scene.levelIndex();
  solvedDaily_ = daily ? scene.dailyId() : std::string();
  skipped_ = skipped;
  ready_ = false;
  scene.setGoOnReady(false);

  // A picture loses its border; after the very first level a bubble congratulates the player.
  if (scene.isPicturePuzzle() && scene.controller()) scene.controller()->removeEdge();
  if (!daily && solvedLevel_ == 1) {
    scene.bubbles().showTitleBubble(completion::level1BubbleMs, completion::level1Bubble, true);
  }
  // The player's rank, refreshed now so that the answer may be in by the time it is shown.
  if (ctx_.config->getBool(conf::showRankInGame, true)) refreshRank(daily);
  const bool timed = timer.present();
  // Read before the timer is paused below, and used for both the report and the coins.
  const int remain = timed ? timer.getRemainSeconds() : 0;
  // The completion is reported, with the seconds left on a timed level.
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
      // The timer has fired, so its handle is dropped first; tapGoToNext() would otherwise try to
      // cancel it.
      dailyTagTimer_.reset();
      if (celebrating()) ctx_.dailyTag->update(false);
    });
  }
  // The finishing sound; the level's timer stops.
  ctx_.sounds->play(app::sounds::levelFinished);
  timer.pause();

  // The celebration's layers; every touch on them goes to the go-on handler.
  LevelScreen* sp = &scene;
  CelebrationEvents events;
  // The index is read at the touch, not now: by then levelSolved() has advanced it, so the target
  // is the level to play next.
  events.touched = [sp] {
    sp->goOn(false, sp->isDaily() ? Json(sp->dailyId()) : Json(sp->levelIndex()));
  };
  std::weak_ptr<LevelCompletionFlow*> self = self_;
  events.nextComing = [self, sp] {
    auto me = self.lock();
    if (!me || !*me) return;
    LevelCompletionFlow& f = **me;
    // The rating question is only for the first solve of an ordinary level. firstSolve() is read
    // when the event runs, after levelSolved() has set it.
    if (f.wasDaily_ || !sp->firstSolve()) return;
    f.stars_ = askQuestionRating(f.ctx_, f.solvedLevel_, sp->record(), sp->puzzleId());
  };
  events.ready = [self, sp] {
    auto me = self.lock();
    if (!me || !*me) return;
    (*me)->ready_ = true;
    sp->setGoOnReady(true);
  };
  app::Context* ctx = &ctx_;
  // Reads the setting when asked, so an answer to refreshRank() that arrives during the coin
  // flight is used.
  events.rank = [ctx, daily] {
    return static_cast<long>(
        ctx->settings->getInt(daily ? settings::rankNumDaily : settings::rankNum));
  };
  celebration_.open(scene, std::move(events));
  scene.setGoOn(
      [this, sp](bool dailyTap, const Json& target) { tapGoToNext(*sp, dailyTap, target); });

  // The solved level's snapshot goes, the solve is booked and the footer hides.
  scene.forgetProgress();
  // Must come before celebrate(), which reads firstSolve() to decide on the rank and the coins.
  levelSolved(scene);
  scene.hideFooter(0, 300);

  celebrate(scene, skipped, timed, remain);
}

void LevelCompletionFlow::celebrate(LevelScreen& scene, bool skipped, bool timed, int remain) {
  const bool daily = wasDaily_;
  const int n = solvedLevel_;
  if (!daily && completion::appRatingMoment(n, ctx_.settings->getInt(settings::appRatingAskedOn))) {
    // Stored before the delayed request, so this moment counts as used even if the timer never
    // gets to run.
    ctx_.settings->set(settings::appRatingAskedOn, n + 1);
    app::Context* ctx = &ctx_;
    scene.later(completion::appRatingMs, [ctx] {
      economy::AppRater(*ctx, screens::Popup(*ctx).asker()).ratingMomentHappened();
    });
  }

  CelebrationFacts facts;
  facts.daily = daily;
  facts.skipped = skipped;
  facts.timed = timed;
  facts.rankShown = ctx_.config->getBool(conf::showRankInGame, true) &&
                    completion::rankShownAfter(scene.firstSolve(), daily, n,
                                               ctx_.settings->getInt(settings::rankOnLevel));
  facts.storedRank = ctx_.settings->getInt(daily ? settings::rankNumDaily : settings::rankNum);
  celebration_.build(scene, facts);

  const int count = daily ? ctx_.daily->numOfSolved() : n + 1;
  if (completion::gamesBannerDue(count)) {
    const engine::ContentArea& area = ctx_.engine->display().area();
    GamesBannerRequest banner;
    banner.height = 450;
    banner.showDelayMs = 0;
    banner.hideAfterMs = 5000;
    banner.x = area.width / 2;
    banner.y = 0.64 * area.height;
    scene.hooks().extras->showGamesBanner(scene, banner);
  }

  // The reward is paid at once; the counter follows the coins as they land.
  const long base = scene.firstSolve() ? levelReward(scene, skipped) : 0;
  long coins = 0;
  if (scene.firstSolve()) coins = timed ? completion::timedCoins(rule(), remain, base) : base;
  const long shownCoins = ctx_.wallet->coins();
  if (coins > 0) ctx_.wallet->update(coins, std::nullopt, true);
  celebration_.play(scene, static_cast<int>(coins), shownCoins);
}

// ---- going on ----

void LevelCompletionFlow::tapGoToNext(LevelScreen& scene, bool dailyTap, const Json& target) {
  // Touches before "next" is in are ignored, and since ready_ is cleared just below, so is a
  // second touch.
  if (!ready_ || !celebrating()) return;
  if (!wasDaily_ && solvedLevel_ + 1 == 2) scene.bubbles().hideBubble();
  ready_ = false;
  scene.setGoOnReady(false);
  scene.tryShowLevelAd();
  // A tag update still waiting could bring the tag back after it is hidden.
  if (dailyTagTimer_) ctx_.engine->timers().cancel(*dailyTagTimer_);
  dailyTagTimer_.reset();
  ctx_.dailyTag->hide(0);
  scene.setGoOn(nullptr);

  engine::SceneManager& scenes = ctx_.engine->scenes();
  if (wasDaily_) {
    const int solvedDailies = ctx_.daily->numOfSolved();
    // When this returns true, the flow itself leads nowhere further.
    if (scene.hooks().extras->askDailyReminder(scene, solvedDailies)) return;
    const std::string back = scenes.returnTo().empty() ? app::scene::levels : scenes.returnTo();
    scene.leaveTo(back, {{app::scene::param::from, "Daily"}, {app::scene::param::solved, true}});
    return;
  }
  const std::int64_t maxSolved = ctx_.settings->getInt(settings::maxSolvedLevelKey);
  // A tap on the daily tag skips the milestone, replay and pack checks and goes straight on in
  // place.
  if (!dailyTap) {
    const int milestone = completion::progressMilestone(maxSolved);
    if (milestone > ctx_.settings->getInt(settings::progressShared)) {
      scene.leaveTo(app::scene::levels, {{app::scene::param::congProgress, milestone}});
      return;
    }
    // The target is the level after the solved one. Replaying 5 with 20 solved gives 6, which is
    // already solved, so the list is shown; solving 20 for the first time gives 21 and play
    // continues.
    if (target.is_number() && target.get<double>() <= static_cast<double>(maxSolved)) {
      scene.leaveTo(app::scene::levels);
      return;
    }
    // A pack's last level leads back to the packs screen, where the next pack opens (or makes
    // its offer when it is held back); past the catalogue's last level the game's end is shown
    // in place.
    if (completion::endsPack(solvedLevel_, scene.levelCount())) {
      scene.leaveTo(app::scene::packs);
      return;
    }
  }
  goOnInPlace(scene, dailyTap, target);
}

void LevelCompletionFlow::goOnInPlace(LevelScreen& scene, bool dailyTap, const Json& target) {
  std::weak_ptr<LevelCompletionFlow*> self = self_;
  LevelScreen* sp = &scene;
  // A daily puzzle's day is played only from the daily tag's tap; a level number always.
  const Json next = (dailyTap && target.is_string()) || target.is_number() ? target : Json();
  // The callback runs after the closing animation, so it carries its own copy of the target and
  // checks that the flow still exists.
  celebration_.close(scene, [self, sp, next] {
    auto me = self.lock();
    if (!me || !*me) return;
    (*me)->ready_ = false;
    sp->playInPlace(next);
  });
}

// ---- the maker's tag and games ----

void CompletionExtras::hideMakersTag() {
  ctx_.makersTag->hide();
}

void CompletionExtras::showGamesBanner(LevelScreen& scene, const GamesBannerRequest& banner) {
  ctx_.gamesBanner->show(&scene.layer(), {.x = banner.x,
                                          .y = banner.y,
                                          .height = banner.height,
                                          .showAfter = banner.showDelayMs,
                                          .hideAfter = banner.hideAfterMs});
}

// ---- past the last level ----

void CompletionExtras::showGameCompleted(LevelScreen& scene, const std::string& title) {
  screens::TadaOptions o;
  o.parent = &scene.layer();
  o.title = title;
  o.gameCompleted = true;
  std::shared_ptr<screens::TadaDialog> dialog = screens::Tada(ctx_).show(std::move(o));
  const auto& group = dialog->group();
  if (!group) return;
  // Raised before the banner's place is computed, since that is measured from the dialog's new y.
  group->y -= kDialogRaise;
  GamesBannerRequest banner;
  banner.height = kBannerHeight;
  banner.x = ctx_.engine->display().area().centerX();
  // Stacks half the dialog, the gap and half the banner below the dialog's centre, which leaves
  // exactly the gap between their edges, then lifts the banner by half the ad's height.
  banner.y =
      group->y + dialog->height() / 2 + kBannerGap + kBannerHeight / 2 - scene.bannerAdHeight() / 2;
  showGamesBanner(scene, banner);
}

}  // namespace velkoro::level
