#include "game/startup.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "achievements/opening_days.h"
#include "ads/back_ad.h"
#include "ads/network_ids.h"
#include "ads/placement_names.h"
#include "app/colors.h"
#include "app/configuration.h"
#include "app/consts.h"
#include "app/deployment_hosts.h"
#include "app/event_recorder.h"
#include "app/io_utils.h"
#include "app/review_window.h"
#include "app/settings.h"
#include "app/sounds.h"
#include "comm/analytics.h"
#include "comm/crash_report.h"
#include "comm/image_util.h"
#include "comm/notifications_handler.h"
#include "comm/systemshare.h"
#include "screens/utils.h"
#include "economy/video_award.h"
#include "engine/core/engine.h"
#include "engine/core/native.h"
#include "engine/platform/datetime.h"

namespace velkoro::game {

using namespace velkoro::app;

namespace {

constexpr const char* kPushAlertTitle = "برنقوز";

// Every service a run has is made by its factory (game/services.cpp); one missing is a wiring
// fault, found by the first test that starts the game.
template <class T>
std::unique_ptr<T> make(const ServiceFactories::Make<T>& f, Context& ctx, const char* name) {
  std::unique_ptr<T> made = f ? f(ctx) : nullptr;
  if (!made) throw std::logic_error(std::string("start-up: no factory made the service ") + name);
  return made;
}

// Keeps a service start-up made and lists it in the context, where the steps after it find it.
template <class T, class Slot>
void keep(std::unique_ptr<T>& owned, Slot& slot, std::unique_ptr<T> made) {
  owned = std::move(made);
  slot = owned.get();
}

}  // namespace

// Everything start-up loads, in the order it loads it.
struct Startup::Owned {
  std::unique_ptr<IoUtils> io;
  std::unique_ptr<Settings> settings;
  std::unique_ptr<Device> device;
  std::unique_ptr<RemoteConfig> remoteConfig;
  std::unique_ptr<Configuration> config;
  std::unique_ptr<comm::CrashReport> crash;
  std::unique_ptr<comm::Analytics> analytics;
  std::unique_ptr<EventRecorder> recorder;
  std::unique_ptr<Sounds> sounds;
  std::unique_ptr<ads::NetworkIds> adIds;
  std::unique_ptr<ads::BannerMediator> banner;
  std::unique_ptr<ads::FullscreenMediator> fullscreen;
  std::unique_ptr<ads::OfferWall> offerWall;
  std::unique_ptr<CoinWallet> wallet;
  std::unique_ptr<economy::HintStore> hintStore;
  std::unique_ptr<NetworkClock> clock;
  std::unique_ptr<ads::VideoMediator> video;
  std::unique_ptr<comm::NotificationsHandler> notifications;
  std::unique_ptr<Colors> colors;
  std::unique_ptr<Consts> consts;
  std::unique_ptr<comm::SystemShare> share;
  std::unique_ptr<screens::Utils> utils;
  std::unique_ptr<comm::ImageUtil> imageUtil;
  std::unique_ptr<achievements::GameService> gameService;
  std::unique_ptr<economy::ShareDialog> shareDialog;
  std::unique_ptr<economy::CouponForm> couponForm;
  std::unique_ptr<screens::MakersTag> makersTag;
  std::unique_ptr<screens::GamesBanner> gamesBanner;
  std::unique_ptr<app::LinkOpener> linkOpener;
  std::unique_ptr<daily::DailyPuzzle> daily;
  std::unique_ptr<daily::DailyTag> dailyTag;
  std::unique_ptr<achievements::Achievements> aches;
  std::unique_ptr<achievements::Milestones> milestones;
  std::unique_ptr<PushService> push;
};

Startup::Startup(engine::Engine& engine, engine::Native& native,
                 const platform::WallClock& wallClock, StartupOptions options,
                 ServiceFactories factories)
    : engine_(engine),
      options_(std::move(options)),
      factories_(std::move(factories)),
      owned_(std::make_unique<Owned>()) {
  ctx_.engine = &engine;
  ctx_.native = &native;
  // Typing goes to the platform's focused text field.
  engine.input().setTextSink(&native);
  ctx_.wallClock = &wallClock;
}

Startup::~Startup() {
  if (engine_.input().textSink() == &*ctx_.native) engine_.input().setTextSink(nullptr);
}

// The services in the order they depend on each other: each step uses only what the steps
// above it made.
void Startup::loadServices() {
  Owned& o = *owned_;
  engine::Engine& eng = engine_;
  Context& c = ctx_;
  // A service its factory makes, kept and listed in the context.
  auto install = [&c](auto& owned, auto& slot, const auto& factory, const char* name) {
    keep(owned, slot, make(factory, c, name));
  };

  // The stores are opened first: the configuration setup reads and writes the settings, and
  // the sources keep their refresh times in the event recorder. The device facts and the
  // analytics reporter come along: the setup reports its choice.
  keep(o.io, c.io, std::make_unique<IoUtils>(eng.files()));
  if (!eng.files().writable(platform::Folder::Documents)) {
    o.io->report("documents folder " + eng.files().root(platform::Folder::Documents) +
                 " cannot be written: the game plays on, but nothing of this run is saved");
  }
  keep(o.settings, c.settings, std::make_unique<Settings>(*o.io));
  keep(o.recorder, c.recorder, std::make_unique<EventRecorder>(*o.io, *c.wallClock));
  keep(o.device, c.device, std::make_unique<Device>(options_.device));
  keep(o.consts, c.consts, std::make_unique<Consts>(*o.device));
  keep(o.analytics, c.analytics,
       std::make_unique<comm::Analytics>(eng.files(), *o.recorder, *c.wallClock,
                                         o.device->isAndroid));

  // The configuration setup chooses the source at once. The configuration it reads from (the
  // backend's address, the static file's) is made over the sources first and selects the source
  // stored by the previous run; the setup has it select again once the choice is stored.
  o.remoteConfig = make(factories_.remoteConfig, c, "remoteConfig");
  keep(o.config, c.config,
       std::make_unique<Configuration>(*o.settings, *o.device, o.remoteConfig->sources(),
                                       app::randomFrom(eng.random()),
                                       app::DeploymentHosts::load(eng.files()).files));
  o.remoteConfig->choose(*o.config);

  // The crash log, then analytics (already initialised by the setup on Android).
  keep(o.crash, c.crash,
       std::make_unique<comm::CrashReport>(
           eng.files(), comm::CrashReport::enabledFor(o.device->isiOS, o.device->isSimulator,
                                                      o.config->getBool(conf::useCrashLog, true))));
  o.crash->configure();
  // Problems with the saved state go to the crash log too, those said before it existed first.
  o.io->setReporter([crash = o.crash.get()](std::string_view line) { crash->log(line); });
  o.analytics->init(comm::Analytics::idFor(o.device->isiOS));

  // The banner and fullscreen mediators (the event recorder was opened with the stores).
  keep(o.sounds, c.sounds,
       std::make_unique<Sounds>(*o.settings, eng.backend().sound(),
                                eng.files().root(platform::Folder::Resource)));
  keep(o.colors, c.colors, std::make_unique<Colors>());
  keep(o.adIds, c.adIds,
       std::make_unique<ads::NetworkIds>(ads::NetworkIds::load(
           eng.files(), o.device->isiOS, o.device->is_iPad || o.device->isAndroidTablet)));
  install(o.banner, c.banner, factories_.banner, "banner");
  install(o.fullscreen, c.fullscreen, factories_.fullscreen, "fullscreen");

  // The offer wall, on Android only.
  if (o.device->isAndroid) {
    install(o.offerWall, c.offerWall, factories_.offerWall, "offerWall");
  }

  // The coin wallet and the network clock, which starts its first sync.
  install(o.wallet, c.wallet, factories_.wallet, "wallet");
  install(o.hintStore, c.hintStore, factories_.hintStore, "hintStore");
  install(o.clock, c.clock, factories_.clock, "clock");
  o.clock->sync();

  // The utilities (with the share bridge they use), the rewarded-video mediator and the
  // notifications.
  auto share = std::make_unique<comm::SystemShare>(eng.files(), *c.native, *o.device);
  if (options_.uptimeMs) share->setUptimeSource(options_.uptimeMs);
  keep(o.share, c.share, std::move(share));
  keep(o.utils, c.utils,
       std::make_unique<screens::Utils>(eng, *o.sounds, *o.colors, *o.config, *o.device, *c.wallClock,
                                     *o.share));
  install(o.video, c.video, factories_.video, "video");
  keep(o.notifications, c.notifications,
       std::make_unique<comm::NotificationsHandler>(
           *o.io, *c.wallClock, *c.native, *o.config,
           comm::NotificationsHandler::installedReleaseFor(*o.device,
                                                           c.native->systemFacts().versionCode)));

  // The status bar goes; the random generator is seeded from the time.
  c.native->setStatusBarHidden(true);
  eng.seed(options_.seed.value_or(static_cast<uint64_t>(c.wallClock->nowSeconds())));

  // The image functions come with the utilities; the first screen uses them.
  keep(o.imageUtil, c.imageUtil, std::make_unique<comm::ImageUtil>(eng.display()));

  // The game-service client (the scene manager is the engine's own).
  resumeFullscreenAdTimer_.reset();
  install(o.gameService, c.gameService, factories_.gameService, "gameService");

  // The screens' services that later modules own.
  install(o.daily, c.daily, factories_.daily, "daily");
  install(o.dailyTag, c.dailyTag, factories_.dailyTag, "dailyTag");
  install(o.aches, c.aches, factories_.aches, "aches");
  install(o.milestones, c.milestones, factories_.milestones, "milestones");

  // What the menus call: sharing, coupons, the maker's tag, the games banner, links.
  install(o.shareDialog, c.shareDialog, factories_.shareDialog, "shareDialog");
  install(o.couponForm, c.couponForm, factories_.couponForm, "couponForm");
  install(o.makersTag, c.makersTag, factories_.makersTag, "makersTag");
  install(o.gamesBanner, c.gamesBanner, factories_.gamesBanner, "gamesBanner");
  install(o.linkOpener, c.linkOpener, factories_.linkOpener, "linkOpener");
  o.notifications->setLinkOpener(
      [opener = o.linkOpener.get()](const std::string& link) { return opener->openURL(link); });
}

bool Startup::run() {
  if (ran_) return true;
  ran_ = true;
  loadServices();
  Owned& o = *owned_;

  // The fullscreen and rewarded-video mediators.
  o.fullscreen->init(
      [this](const std::string&) { ctx_.recorder->record("fullscreenAdRequested"); });
  o.video->start([this] { videoReward(); });

  // The game-service sign-in on iOS.
  iosSignIn();

  // Application events and keys.
  engine_.addAppListener([this](engine::AppEventType t) { onAppEvent(t); });
  engine_.input().addKeyListener([this](const engine::KeyEvent& e) {
    return onKey(e.keyName, e.phase == engine::KeyPhase::Down);
  });

  // The first screen, without a transition.
  bool opened = engine_.scenes().gotoScene(
      options_.firstScene, {.effect = engine::Effect::None, .params = options_.firstSceneParams});

  // Push, except in the simulator.
  if (!o.device->isSimulator && factories_.push) {
    o.push = factories_.push(ctx_);
    ctx_.push = o.push.get();
    if (o.push) {
      o.push->init(
          [this](const std::string& text, const nlohmann::json& data) { handlePush(text, data); });
    }
  }

  // A launch from a notification.
  const nlohmann::json& n = options_.launchNotification;
  if (n.is_object()) {
    auto type = n.find("type");
    auto custom = n.find("custom");
    if (type != n.end() && type->is_string() && (*type == "remote" || *type == "local") &&
        custom != n.end() && custom->is_object()) {
      o.notifications->handleMsg(*custom);
    }
  }
  return opened;
}

void Startup::whenSynced(std::function<void()> fn) {
  if (ctx_.clock->isSynced()) {
    fn();
    return;
  }
  auto id = std::make_shared<uint64_t>(0);
  *id = engine_.bus().add("OnClockSynced", [this, id, fn](const engine::BusEvent&) {
    engine_.bus().remove(*id);
    fn();
  });
}

void Startup::iosSignIn() {
  const Device& d = *ctx_.device;
  int64_t maxSolved = ctx_.settings->getInt(settings::maxSolvedLevelKey);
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
      if (ctx_.clock->localTime()) consecutiveDays();
    });
    return;
  }
  Settings& s = *ctx_.settings;
  const int today = platform::dayOfYear(platform::toLocal(*now));
  const std::optional<int64_t> after = achievements::runAfterOpening(
      s.getInt(settings::lastOpenedDay), s.getInt(settings::aggregateOpens), today);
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
      if (resumeFullscreenAdTimer_) engine_.timers().cancel(*resumeFullscreenAdTimer_);
      resumeFullscreenAdTimer_ =
          engine_.timers().performWithDelay(600, [this](const engine::TimerEvent&) {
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
  if (ctx_.fullscreen->onBackPressed()) return true;
  if (sm.backKeys().press(engine::BackLayer::Overlay)) return true;
  if (sm.backKeys().press(engine::BackLayer::Screen)) return true;
  if (sm.returnTo().empty()) {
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

void Startup::handlePush(const std::string& text, const nlohmann::json& data) {
  if (!data.is_null() && !(data.is_object() && data.empty())) {
    ctx_.notifications->handleMsg(data);
    return;
  }
  ctx_.native->showAlert(kPushAlertTitle, text, {"حسناً"}, nullptr);
}

}  // namespace velkoro::game
