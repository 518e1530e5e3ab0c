#include "game/services.h"

#include <cstdio>
#include <memory>

#include "achievements/aches.h"
#include "achievements/game_service.h"
#include "achievements/levels_achieve.h"
#include "ads/mediators.h"
#include "ads/network_ids.h"
#include "app/colors.h"
#include "app/config_source.h"
#include "app/configuration.h"
#include "app/consts.h"
#include "app/deployment_hosts.h"
#include "app/event_recorder.h"
#include "app/io_utils.h"
#include "app/services.h"
#include "app/settings.h"
#include "app/sounds.h"
#include "comm/analytics.h"
#include "comm/crash_report.h"
#include "comm/image_util.h"
#include "comm/notifications_handler.h"
#include "comm/remote_config_sources.h"
#include "comm/systemshare.h"
#include "daily/daily.h"
#include "daily/daily_view.h"
#include "daily/network_clock.h"
#include "economy/coupon_form_view.h"
#include "economy/hint_store.h"
#include "economy/share_dialogs.h"
#include "economy/wallet.h"
#include "engine/core/engine.h"
#include "engine/core/native.h"
#include "engine/platform/log.h"
#include "game/startup.h"
#include "level/scene_level.h"
#include "screens/ad_banner.h"
#include "screens/animations.h"
#include "screens/browser.h"
#include "screens/logo_promotion.h"
#include "screens/popups.h"
#include "screens/press_feedback.h"
#include "screens/share_icons.h"

namespace velkoro::game {

using namespace velkoro::app;

namespace {

// The server's time from the time source, moved on by the share bridge's uptime (seconds on an
// iOS device, milliseconds elsewhere). The bridge is loaded after the clock, and read only once
// an answer has come.
std::unique_ptr<app::NetworkClock> networkClock(Context& c) {
  return std::make_unique<daily::NetworkClock>(daily::NetworkClock::Parts{
      .http = c.engine->http(),
      .bus = c.engine->bus(),
      .address = [&c] { return c.config->getString(app::conf::timeSourceLink); },
      .uptimeMs =
          [&c] {
            const double up = c.share->getUpTime();
            return c.device->isiOS && !c.device->isSimulator ? up * 1000 : up;
          },
      // Without a network the clock cannot sync: an ordinary condition, said only on request.
      .log =
          [](const std::string& line) { platform::log::write(platform::log::Level::Info, line); }});
}

// On the level screen itself the tag's puzzle is played next in place.
std::unique_ptr<daily::DailyTag> dailyTag(Context& c) {
  return std::make_unique<daily::DailyView>(c, [&c](const std::string& id) {
    if (auto* level = dynamic_cast<level::SceneLevel*>(c.engine->scenes().current())) {
      level->showDaily(id);
    }
  });
}

// The fixed steps, each in its place in the table below.

// The stores are opened first: the configuration setup reads and writes the settings, and the
// sources keep their refresh times in the event recorder.
void openStores(ServiceRun& run) {
  Context& c = run.ctx;
  platform::Files& files = c.engine->files();
  IoUtils& io = run.keep(std::make_unique<IoUtils>(files));
  c.io = &io;
  if (!files.writable(platform::Folder::Documents)) {
    io.report("documents folder " + files.root(platform::Folder::Documents) +
              " cannot be written: the game plays on, but nothing of this run is saved");
  }
}

void deviceFacts(ServiceRun& run) {
  run.ctx.device = &run.keep(std::make_unique<const Device>(run.options.device));
}

// The configuration setup chooses the source at once. The configuration it reads from (the
// backend's address, the static file's) is made over the sources first and selects the source
// stored by the previous run; the setup has it select again once the choice is stored.
void configuration(ServiceRun& run) {
  Context& c = run.ctx;
  c.config = &run.keep(std::make_unique<Configuration>(
      *c.settings, *c.device, c.remoteConfig->sources(), app::randomFrom(c.engine->random()),
      app::DeploymentHosts::load(c.engine->files()).files));
  c.remoteConfig->choose(*c.config);
}

// The crash log, then analytics (already initialised by the setup on Android).
void crashLog(ServiceRun& run) {
  Context& c = run.ctx;
  comm::CrashReport& crash = run.keep(std::make_unique<comm::CrashReport>(
      c.engine->files(),
      comm::CrashReport::enabledFor(c.device->isiOS, c.device->isSimulator,
                                    c.config->getBool(app::conf::useCrashLog, true))));
  c.crash = &crash;
  crash.configure();
  // Problems with the saved state go to the crash log too, those said before it existed first.
  c.io->setReporter([&crash](std::string_view line) { crash.log(line); });
  c.analytics->init(comm::Analytics::idFor(c.device->isiOS));
}

// The share bridge the utilities use, with the device's uptime that moves the network clock on.
void shareBridge(ServiceRun& run) {
  Context& c = run.ctx;
  auto share = std::make_unique<comm::SystemShare>(c.engine->files(), *c.native, *c.device);
  if (run.options.uptimeMs) share->setUptimeSource(run.options.uptimeMs);
  c.share = &run.keep(std::move(share));
}

// The status bar goes; the random generator is seeded from the time.
void seed(ServiceRun& run) {
  Context& c = run.ctx;
  c.native->setStatusBarHidden(true);
  c.engine->seed(run.options.seed.value_or(static_cast<uint64_t>(c.wallClock->nowSeconds())));
}

bool onAndroid(const Context& c) {
  return c.device->isAndroid;
}
bool offSimulator(const Context& c) {
  return !c.device->isSimulator;
}

}  // namespace

ServiceTable productionServices(const app::PlatformServices& platform) {
  using app::Context;
  ServiceTable t;
  t.step("io", openStores)
      .service(&Context::settings, "settings",
               [](Context& c) { return std::make_unique<Settings>(*c.io); })
      .service(&Context::recorder, "recorder",
               [](Context& c) { return std::make_unique<EventRecorder>(*c.io, *c.wallClock); })
      // The device facts and the analytics reporter come along: the setup reports its choice.
      .step("device", deviceFacts)
      .service(&Context::consts, "consts",
               [](Context& c) { return std::make_unique<const Consts>(*c.device); })
      .service(&Context::analytics, "analytics",
               [](Context& c) {
                 return std::make_unique<comm::Analytics>(c.engine->files(), *c.recorder,
                                                          *c.wallClock, c.device->isAndroid);
               })
      // The remote-config service, the backend and the static file, and the start-up choice.
      .service(&Context::remoteConfig, "remoteConfig",
               [](Context& c) {
                 return std::make_unique<comm::RemoteConfigSources>(
                     c, comm::RemoteConfigSources::fromEnvironment(
                            app::DeploymentHosts::load(c.engine->files()).backend));
               })
      .step("config", configuration)
      .step("crash", crashLog)
      .service(&Context::sounds, "sounds",
               [](Context& c) {
                 return std::make_unique<Sounds>(
                     *c.settings, c.engine->backend().sound(),
                     c.engine->files().root(platform::Folder::Resource));
               })
      .service(&Context::colors, "colors", [](Context&) { return std::make_unique<Colors>(); })
      .service(&Context::adIds, "adIds",
               [](Context& c) {
                 return std::make_unique<const ads::NetworkIds>(
                     ads::NetworkIds::load(c.engine->files(), c.device->isiOS,
                                           c.device->is_iPad || c.device->isAndroidTablet));
               })
      // The ad mediators and the offer wall (on Android only) are the platform's.
      .service(&Context::banner, "banner", platform.banner)
      .service(&Context::fullscreen, "fullscreen", platform.fullscreen)
      .optional(&Context::offerWall, "offerWall", platform.offerWall, onAndroid)
      // The coins live in their masked store, so a run's earnings are there on the next run.
      .service(&Context::wallet, "wallet",
               [](Context& c) {
                 return std::make_unique<economy::CoinsManager>(*c.io, *c.settings, c.engine->bus(),
                                                                economy::walletEffects(c));
               })
      // The saved hint and the shop's counters live in the settings.
      .service(&Context::hintStore, "hintStore",
               [](Context& c) { return std::make_unique<economy::SettingsHintStore>(*c.settings); })
      .service(&Context::clock, "clock", networkClock)
      // The clock starts its first sync.
      .step("clockSync", [](ServiceRun& run) { run.ctx.clock->sync(); })
      .step("share", shareBridge)
      // The pieces the screens share.
      .service(
          &Context::pressFeedback, "pressFeedback",
          [](Context& c) { return std::make_unique<screens::PressFeedback>(*c.engine, *c.sounds); })
      .service(&Context::popups, "popups",
               [](Context& c) {
                 return std::make_unique<screens::Popups>(*c.engine, *c.colors, *c.pressFeedback);
               })
      .service(&Context::animations, "animations",
               [](Context& c) { return std::make_unique<screens::Animations>(*c.engine); })
      .service(&Context::shareIcons, "shareIcons",
               [](Context& c) {
                 return std::make_unique<screens::ShareIcons>(*c.engine, *c.colors, *c.config,
                                                              *c.device, *c.wallClock, *c.share,
                                                              *c.pressFeedback);
               })
      .service(&Context::video, "video", platform.video)
      .service(&Context::notifications, "notifications",
               [](Context& c) {
                 return std::make_unique<comm::NotificationsHandler>(
                     *c.io, *c.wallClock, *c.native, *c.config,
                     comm::NotificationsHandler::installedReleaseFor(
                         *c.device, c.native->systemFacts().versionCode));
               })
      .step("seed", seed)
      // The image functions come with the utilities; the first screen uses them.
      .service(&Context::imageUtil, "imageUtil",
               [](Context& c) { return std::make_unique<comm::ImageUtil>(c.engine->display()); })
      // The platform's game service.
      .service(&Context::gameService, "gameService", platform.gameService)
      .service(&Context::daily, "daily",
               [](Context& c) {
                 return std::make_unique<daily::Daily>(*c.io, *c.clock, daily::dailyReach(c));
               })
      .service(&Context::dailyTag, "dailyTag", dailyTag)
      // The achievements and milestones go to the game service, or wait in the store "aches"
      // for the next sign-in.
      .service(&Context::aches, "aches",
               [](Context& c) {
                 return std::make_unique<achievements::Aches>(*c.io, *c.gameService, *c.clock,
                                                              c.engine->timers(), c.device->isiOS);
               })
      .service(&Context::milestones, "milestones",
               [](Context& c) {
                 return std::make_unique<achievements::LevelsAchieve>(
                     *c.settings, *c.config, *c.gameService, c.device->isiOS);
               })
      // What the menus call: the share dialogs and the follow link, the coupon form with its
      // check, the maker's tag with its promotions, the games banner and the one link opener.
      .service(&Context::shareDialog, "shareDialog",
               [](Context& c) { return std::make_unique<economy::ShareDialogs>(c); })
      .service(&Context::couponForm, "couponForm",
               [](Context& c) { return std::make_unique<economy::CouponFormView>(c); })
      .service(&Context::makersTag, "makersTag",
               [](Context& c) { return std::make_unique<screens::LogoPromotion>(c); })
      .service(&Context::gamesBanner, "gamesBanner",
               [](Context& c) { return std::make_unique<screens::AdBanner>(c); })
      .service(&Context::linkOpener, "linkOpener",
               [](Context& c) {
                 return std::make_unique<screens::Browser>(*c.native, *c.share, *c.device);
               })
      // The notifications open their links through it.
      .step("notificationLinks",
            [](ServiceRun& run) {
              app::LinkOpener& opener = *run.ctx.linkOpener;
              run.ctx.notifications->setLinkOpener(
                  [&opener](const std::string& link) { return opener.openURL(link); });
            })
      // Push, once the first screen is open, where the platform has it, except in the simulator.
      .optional(&Context::push, "push", platform.push, offSimulator, LoadTime::AfterFirstScreen);
  return t;
}

}  // namespace velkoro::game
