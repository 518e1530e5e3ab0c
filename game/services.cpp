#include "game/services.h"

#include <cstdio>
#include <map>
#include <memory>
#include <random>

#include "achievements/aches.h"
#include "achievements/desktop_setup.h"
#include "achievements/levels_achieve.h"
#include "ads/banner_networks.h"
#include "ads/desktop_networks.h"
#include "ads/desktop_offer_wall.h"
#include "ads/fullscreen_ads.h"
#include "ads/offer_wall_scene.h"
#include "ads/video_networks.h"
#include "app/config_source.h"
#include "app/configuration.h"
#include "app/consts.h"
#include "app/deployment_hosts.h"
#include "app/settings.h"
#include "comm/crash_report.h"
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
#include "engine/platform/log.h"
#include "level/scene_level.h"
#include "screens/ad_banner.h"
#include "screens/browser.h"
#include "screens/logo_promotion.h"

namespace velkoro::game {

namespace {

// The desktop's simulated ad networks, made once per run for the three mediators that share
// them. The mediators own them together, so that they go with the run (and before its engine);
// here they are only found again, by the run's context.
class DesktopAdNetworks {
 public:
  std::shared_ptr<ads::DesktopNetworks> get(app::Context& c) {
    std::weak_ptr<ads::DesktopNetworks>& known = runs_[&c];
    if (auto n = known.lock()) return n;
    auto made = std::make_shared<ads::DesktopNetworks>(*c.engine, *c.device,
                                                       c.consts->text(app::consts::font));
    known = made;
    return made;
  }

 private:
  std::map<const app::Context*, std::weak_ptr<ads::DesktopNetworks>> runs_;
};

// A mediator that keeps the networks it was made over.
template <class Mediator>
class Keeping : public Mediator {
 public:
  template <class... Args>
  explicit Keeping(std::shared_ptr<ads::DesktopNetworks> networks, Args&&... args)
      : Mediator(std::forward<Args>(args)...), networks_(std::move(networks)) {}

 private:
  std::shared_ptr<ads::DesktopNetworks> networks_;
};

ads::MediationLog mediationLog(app::Context& c) {
  return {
      .crash = [&c](std::string_view line) { c.crash->log(line); },
      .console =
          [](std::string_view line) { platform::log::write(platform::log::Level::Info, line); }};
}

}  // namespace

game::ServiceFactories productionServices() {
  using app::Context;
  game::ServiceFactories f;
  // The remote-config service, the backend and the static file, and the start-up choice.
  f.remoteConfig = [](Context& c) {
    return std::make_unique<comm::RemoteConfigSources>(
        c, comm::RemoteConfigSources::fromEnvironment(
               app::DeploymentHosts::load(c.engine->files()).backend));
  };
  // The ad mediators over the desktop's simulated networks (each set to fill or fail by its
  // VELKORO_AD_* variable).
  auto networks = std::make_shared<DesktopAdNetworks>();
  f.banner = [networks](Context& c) {
    auto n = networks->get(c);
    return std::make_unique<Keeping<ads::BannerNetworks>>(n, n->table(), *c.config, *c.adIds,
                                                          c.device->isAndroid);
  };
  f.fullscreen = [networks](Context& c) {
    auto n = networks->get(c);
    ads::PlacementInputs in{.table = n->table(),
                            .config = *c.config,
                            .settings = *c.settings,
                            .ids = *c.adIds,
                            .isAndroid = c.device->isAndroid,
                            .random01 = [&c] {
                              return std::uniform_real_distribution<double>(0,
                                                                            1)(c.engine->random());
                            }};
    return std::make_unique<Keeping<ads::FullscreenAds>>(n, in, *c.settings, mediationLog(c));
  };
  f.video = [networks](Context& c) {
    auto n = networks->get(c);
    return std::make_unique<Keeping<ads::VideoNetworks>>(n, n->table(), *c.config, mediationLog(c));
  };
  // The desktop's own offer wall, with a screen of its offers (start-up makes it on Android
  // only, the imitated one included).
  f.offerWall = [](Context& c) {
    return std::make_unique<ads::DesktopOfferWall>(
        [&c](ads::DesktopOfferWall& wall) { screens::showOfferWall(c, wall); });
  };
  // The coins live in their masked store, so a run's earnings are there on the next run.
  f.wallet = [](Context& c) {
    return std::make_unique<economy::CoinsManager>(*c.io, *c.settings, c.engine->bus(),
                                                   economy::walletEffects(c));
  };
  // The saved hint and the shop's counters live in the settings.
  f.hintStore = [](Context& c) {
    return std::make_unique<economy::SettingsHintStore>(*c.settings);
  };
  // The server's time from the time source, moved on by the share bridge's uptime (seconds on
  // an iOS device, milliseconds elsewhere). The bridge is loaded after the clock, and read only
  // once an answer has come.
  f.clock = [](Context& c) {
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
            [](const std::string& line) {
              platform::log::write(platform::log::Level::Info, line);
            }});
  };
  f.daily = [](Context& c) {
    return std::make_unique<daily::Daily>(*c.io, *c.clock, daily::dailyReach(c));
  };
  // On the level screen itself the tag's puzzle is played next in place.
  f.dailyTag = [](Context& c) {
    return std::make_unique<daily::DailyView>(c, [&c](const std::string& id) {
      if (auto* level = dynamic_cast<level::SceneLevel*>(c.engine->scenes().current())) {
        level->showDaily(id);
      }
    });
  };
  // The achievements and milestones go to the game service, or wait in the store "aches" for
  // the next sign-in.
  f.aches = [](Context& c) {
    return std::make_unique<achievements::Aches>(*c.io, *c.gameService, *c.clock,
                                                 c.engine->timers(), c.device->isiOS);
  };
  f.milestones = [](Context& c) {
    return std::make_unique<achievements::LevelsAchieve>(*c.settings, *c.config, *c.gameService,
                                                         c.device->isiOS);
  };
  // The desktop's own game service, with its sign-in dialog and screens drawn by the game.
  f.gameService = [](Context& c) { return achievements::desktopGameService(c); };
  // The share dialogs and the follow link, and the coupon form with its check.
  f.shareDialog = [](Context& c) { return std::make_unique<economy::ShareDialogs>(c); };
  f.couponForm = [](Context& c) { return std::make_unique<economy::CouponFormView>(c); };
  // The maker's tag with its promotions, the games banner and the one link opener.
  f.makersTag = [](Context& c) { return std::make_unique<screens::LogoPromotion>(c); };
  f.gamesBanner = [](Context& c) { return std::make_unique<screens::AdBanner>(c); };
  f.linkOpener = [](Context& c) {
    return std::make_unique<screens::Browser>(*c.native, *c.share, *c.device);
  };
  // The desktop has no push service: push stays absent (start-up never asks in the simulator).
  return f;
}

}  // namespace velkoro::game
