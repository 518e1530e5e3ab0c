/*
 * Loads the game's services into one Context, opens the first screen and then reacts to
 * application events, the back key and push messages. run() must come before the handlers, since
 * they use the loaded services through ctx_ without asking whether they are there; the offer wall
 * and push, which can be absent, are tested. The handlers work together through the event
 * recorder: Suspend and the ad-request callback leave timed entries there, and the ad checks read
 * them back. Work that needs the real date waits in whenSynced() for the network clock.
 */
#include "game/startup.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "achievements/achievements.h"
#include "achievements/game_service.h"
#include "achievements/milestones.h"
#include "achievements/opening_days.h"
#include "ads/back_ad.h"
#include "ads/mediators.h"
#include "ads/network_ids.h"
#include "ads/placement_names.h"
#include "app/colors.h"
#include "app/configuration.h"
#include "app/consts.h"
#include "app/deployment_hosts.h"
#include "app/event_recorder.h"
#include "app/io_utils.h"
#include "app/review_window.h"
#include "app/services.h"
#include "app/settings.h"
#include "app/sounds.h"
#include "comm/analytics.h"
#include "comm/crash_report.h"
#include "comm/image_util.h"
#include "comm/notifications_handler.h"
#include "comm/systemshare.h"
#include "daily/daily_puzzle.h"
#include "daily/daily_tag.h"
#include "economy/video_award.h"
#include "engine/core/engine.h"
#include "engine/core/native.h"
#include "engine/platform/datetime.h"

namespace velkoro::game {

using namespace velkoro::app;

namespace {

constexpr const char* kPushAlertTitle = "برنقوز";

}  // namespace

Startup::Startup(engine::Engine& engine, engine::Native& native,
                 const platform::WallClock& wallClock, StartupOptions options,
                 ServiceTable services)
    : engine_(engine), options_(std::move(options)), services_(std::move(services)) {
  ctx_.engine = &engine;
  ctx_.native = &native;
  // Typing goes to the platform's focused text field.
  engine.input().setTextSink(&native);
  ctx_.wallClock = &wallClock;
}

// The input may outlive this object, so its text sink is cleared, but only while it is still the
// one set here; a sink set by someone else since then stays.
Startup::~Startup() {
  if (engine_.input().textSink() == &*ctx_.native) engine_.input().setTextSink(nullptr);
}

// A second call does nothing and returns true, whatever the first one returned.
bool Startup::run() {
  if (ran_) return true;
  ran_ = true;
  // The services in the order they depend on each other: each uses only those loaded before it.
  resumeFullscreenAdTimer_.reset();
  loaded_ = std::make_unique<ServiceRun>(ctx_, options_);
  services_.load(*loaded_, LoadTime::Start);

  // The fullscreen and rewarded-video mediators.
  ctx_.fullscreen->init(
      [this](const std::string&) { ctx_.recorder->record("fullscreenAdRequested"); });
  ctx_.video->start([this] { videoReward(); });

  // The game-service sign-in on iOS.
  iosSignIn();

  // Application events and keys.
  engine_.addAppListener([this](engine::AppEventType t) { onAppEvent(t); });
  // Both listeners are added after the load, because their handlers dereference services such as
  // the crash log, the clock and the ad mediators.
  engine_.input().addKeyListener([this](const engine::KeyEvent& e) {
    return onKey(e.keyName, e.phase == engine::KeyPhase::Down);
  });

  // The first screen, without a transition.
  bool opened = engine_.scenes().gotoScene(
      options_.firstScene, {.effect = engine::Effect::None, .params = options_.firstSceneParams});

  // Push, where the platform has it.
  services_.load(*loaded_, LoadTime::AfterFirstScreen);
  if (ctx_.push) {
    ctx_.push->init(
        [this](const std::string& text, const nlohmann::json& data) { handlePush(text, data); });
  }

  // A launch from a notification.
  const nlohmann::json& n = options_.launchNotification;
  // Without a launch notification the JSON is null and the block is skipped. Another type, or a
  // "custom" that is no object, is ignored too, so handleMsg() gets an object here.
  if (n.is_object()) {
    auto type = n.find("type");
    auto custom = n.find("custom");
    if (type != n.end() && type->is_string() && (*type == "remote" || *type == "local") &&
        custom != n.end() && custom->is_object()) {
      ctx_.notifications->handleMsg(*custom);
    }
  }
  return opened;
}

void Startup::whenSynced(std::function<void()> fn) {
  if (ctx_.clock->isSynced()) {
    fn();
    return;
  }
  // The handler has to remove itself, but its id is known only once add() has returned; the shared
  // cell lets it read the id later.
  auto id = std::make_shared<uint64_t>(0);
  *id = engine_.bus().add("OnClockSynced", [this, id, fn](const engine::BusEvent&) {
    engine_.bus().remove(*id);
    fn();
  });
}

void Startup::iosSignIn() {
  const Device& d = *ctx_.device;
  int64_t maxSolved = ctx_.settings->getInt(settings::maxSolvedLevelKey);
  // Besides the iOS window, the sign-in goes ahead once enough levels are solved and fewer than
  // three refusals are on record. With gcAutoLoginLevel at 10, nine solved levels are enough. This
  // second half can hold on other platforms too, so the callback below asks for iOS again.
  bool holds = (d.isiOS && app::inReviewWindow(2, *ctx_.config, d, *ctx_.wallClock)) ||
               (maxSolved >= ctx_.config->getInt(conf::gcAutoLoginLevel) - 1 &&
                ctx_.recorder->timesOccurred("gcWasRefused") < 3);
  if (!holds) return;
  whenSynced([this] {
    if (!ctx_.device->isiOS) return;
    achievements::GameService& gs = *ctx_.gameService;
    gs.setLoginListener([this] { signedIn(); });
    gs.setRefreshOnResume(true);
    gs.login(false);
  });
}

// Hands over the current totals at each sign-in, so levels solved while signed out are counted
// too.
void Startup::signedIn() {
  ctx_.milestones->solvedLevels(
      static_cast<int>(ctx_.settings->getInt(settings::maxSolvedLevelKey)), false);
  ctx_.milestones->solvedLevels(ctx_.daily->numOfSolved(), true);
  ctx_.aches->submit();
}

void Startup::videoReward() {
  ctx_.wallet->update(economy::videoAward(ctx_.settings->getString(settings::videoWatchedFor),
                                          ctx_.config->getInt(conf::videoAward, 10)),
                      "video");
  ctx_.sounds->play(sounds::pickAward);
}

// The ad shows when three tests pass: enough levels solved, no ad requested within adsFsSpanSec,
// and no suspension within adsFsResumeSpanSec, so a player who was away only briefly is not met by
// one. With adsFsLevel at 10, a player with nine solved levels sees none.
void Startup::entranceAdCheck() {
  Configuration& conf = *ctx_.config;
  EventRecorder& rec = *ctx_.recorder;
  if (conf.getInt(conf::adsFsLevel) > ctx_.settings->getInt(settings::maxSolvedLevelKey)) return;
  if (rec.hasOccurredRecently("fullscreenAdRequested", conf.getNumber(conf::adsFsSpanSec))) return;
  if (rec.hasOccurredRecently("appSuspended", conf.getNumber(conf::adsFsResumeSpanSec))) return;
  ctx_.fullscreen->show(ads::placement::entrance);
}

void Startup::consecutiveDays() {
  std::optional<std::time_t> now = ctx_.clock->localTime();
  if (!now) {
    whenSynced([this] {
      // The time is tested once more before the call. If the clock counted as synced but still
      // gave no time, whenSynced() would run its function at once and the two would call each
      // other without end.
      if (ctx_.clock->localTime()) consecutiveDays();
    });
    return;
  }
  Settings& s = *ctx_.settings;
  const int today = platform::dayOfYear(platform::toLocal(*now));
  const std::optional<int64_t> after = achievements::runAfterOpening(
      s.getInt(settings::lastOpenedDay), s.getInt(settings::aggregateOpens), today);
  // Without a result the stored day and run stay as they are.
  if (!after) return;
  const int64_t run = *after;
  if (run >= achievements::kOpeningRunForAchievement) {
    int r = static_cast<int>(run);
    engine_.timers().performWithDelay(
        3000, [this, r](const engine::TimerEvent&) { ctx_.aches->aggregateOpens(r); });
  }
  s.store().set(std::string(settings::lastOpenedDay), today, true);
  s.set(settings::aggregateOpens, run);
}

void Startup::dailyAnnouncement() {
  engine_.timers().performWithDelay(1000, [this](const engine::TimerEvent&) {
    // Tested inside the timer, so a daily popup recorded during this second still holds the tag
    // back.
    if (ctx_.recorder->hasOccurredRecently("dailyPopped", 1000)) return;
    ctx_.dailyTag->update(true);
  });
}

void Startup::onAppEvent(engine::AppEventType type) {
  using engine::AppEventType;
  if (type != AppEventType::Exit) {
    ctx_.crash->log(std::string("app event ") + engine::toString(type));
  }
  Context& c = ctx_;
  switch (type) {
    case AppEventType::Start: {
      if (c.device->isAndroid) {
        int64_t maxSolved = c.settings->getInt(settings::maxSolvedLevelKey);
        c.gameService->setLoginListener([this] { signedIn(); });
        if (maxSolved > c.config->getInt(conf::gcAutoLoginLevel) - 1 &&
            !c.recorder->hasOccurredRecently("gcWasRefused",
                                             c.config->getNumber(conf::gcRefuseMemorySec))) {
          c.gameService->login(false);
        }
      }
      c.video->resume();
      c.banner->resume();
      c.fullscreen->resume();
      if (c.offerWall) c.offerWall->configure(c.adIds->offerWallAppId, c.adIds->offerWallToken);
      entranceAdCheck();
      consecutiveDays();
      dailyAnnouncement();
      break;
    }
    case AppEventType::Resume: {
      c.config->refresh();
      c.clock->sync();
      c.fullscreen->resume();
      c.video->resume();
      c.banner->resume();
      // Two resumes in quick succession leave one pending check, not two.
      if (resumeFullscreenAdTimer_) engine_.timers().cancel(*resumeFullscreenAdTimer_);
      resumeFullscreenAdTimer_ =
          engine_.timers().performWithDelay(600, [this](const engine::TimerEvent&) {
            // The spent id goes first, so that resumeAdTimerPending() and a later Suspend do not
            // take it for a running timer.
            resumeFullscreenAdTimer_.reset();
            entranceAdCheck();
          });
      dailyAnnouncement();
      break;
    }
    case AppEventType::Suspend: {
      if (resumeFullscreenAdTimer_) {
        engine_.timers().cancel(*resumeFullscreenAdTimer_);
        resumeFullscreenAdTimer_.reset();
      }
      // entranceAdCheck() reads this entry after the resume to tell a short absence from a long
      // one.
      c.recorder->record("appSuspended");
      c.banner->pause();
      c.fullscreen->pause();
      c.video->pause();
      break;
    }
    case AppEventType::Exit:
      break;
  }
}

bool Startup::backAdRule() {
  if (!ctx_.device->isAndroid) return false;
  EventRecorder& rec = *ctx_.recorder;
  // The count is taken before this press is recorded, so it holds the earlier ones alone. The
  // press is recorded even when no ad is due; otherwise the count would stand still.
  const int64_t exitsBefore = rec.timesOccurred("backExitApp");
  rec.record("backExitApp");
  if (!ads::backAdDue(true, exitsBefore, ctx_.config->getInt(conf::crossBackFreq),
                      rec.hasOccurredRecently("fullscreenAdRequested", ads::kBackAdQuietSec))) {
    return false;
  }
  ctx_.fullscreen->show(ads::placement::back);
  return true;
}

bool Startup::onKey(const std::string& keyName, bool down) {
  if (keyName != "back" && keyName != "escape") return false;
  if (!down) return false;
  engine::SceneManager& sm = engine_.scenes();
  // The press goes to the first taker, from the top down: an open ad, an overlay, the screen's own
  // handler. Only when none takes it does it leave the screen or the game.
  if (ctx_.fullscreen->onBackPressed()) return true;
  if (sm.backKeys().press(engine::BackLayer::Overlay)) return true;
  if (sm.backKeys().press(engine::BackLayer::Screen)) return true;
  if (sm.returnTo().empty()) {
    // The counter starts at 1, so back on a screen with nowhere to return to quits at once. After
    // a back ad it is 0: the next such press only raises it to 1, and the one after that quits.
    if (exitCounter_ >= 1) {
      ctx_.native->requestExit();
      engine_.quit();
    } else {
      exitCounter_ += 1;
    }
    return true;
  }
  if (sm.returnTo() == scene::mainMenu && backAdRule()) exitCounter_ = 0;
  sm.gotoScene(sm.returnTo(), {.effect = engine::Effect::SlideRight, .time = 150});
  return true;
}

// A message with data goes to the notifications handler and its text is not used here; with null
// or {} the text is shown in an alert.
void Startup::handlePush(const std::string& text, const nlohmann::json& data) {
  if (!data.is_null() && !(data.is_object() && data.empty())) {
    ctx_.notifications->handleMsg(data);
    return;
  }
  ctx_.native->showAlert(kPushAlertTitle, text, {"حسناً"}, nullptr);
}

}  // namespace velkoro::game
