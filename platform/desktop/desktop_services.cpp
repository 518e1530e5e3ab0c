#include "desktop_services.h"

#include <map>
#include <memory>
#include <random>
#include <string_view>

#include "achievements/desktop_setup.h"
#include "ads/banner_networks.h"
#include "ads/desktop_networks.h"
#include "ads/desktop_offer_wall.h"
#include "ads/fullscreen_ads.h"
#include "ads/offer_wall_scene.h"
#include "ads/video_networks.h"
#include "app/configuration.h"
#include "app/consts.h"
#include "app/context.h"
#include "app/device.h"
#include "app/settings.h"
#include "comm/crash_report.h"
#include "engine/core/engine.h"
#include "engine/platform/log.h"

namespace velkoro::desktop {

namespace {

using app::Context;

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

// The fullscreen mediator over the networks, drawing its placements' odds from the game's
// random generator.
std::unique_ptr<ads::FullscreenMediator> fullscreenAds(Context& c,
                                                       std::shared_ptr<ads::DesktopNetworks> n) {
  ads::PlacementInputs in{.table = n->table(),
                          .config = *c.config,
                          .settings = *c.settings,
                          .ids = *c.adIds,
                          .isAndroid = c.device->isAndroid,
                          .random01 = [&c] {
                            return std::uniform_real_distribution<double>(0, 1)(c.engine->random());
                          }};
  return std::make_unique<Keeping<ads::FullscreenAds>>(n, in, *c.settings, mediationLog(c));
}

}  // namespace

app::PlatformServices platformServices() {
  // The simulated networks, shared by the three mediators.
  auto networks = std::make_shared<DesktopAdNetworks>();
  app::PlatformServices p;
  p.banner = [networks](Context& c) {
    auto n = networks->get(c);
    return std::make_unique<Keeping<ads::BannerNetworks>>(n, n->table(), *c.config, *c.adIds,
                                                          c.device->isAndroid);
  };
  p.fullscreen = [networks](Context& c) { return fullscreenAds(c, networks->get(c)); };
  p.video = [networks](Context& c) {
    auto n = networks->get(c);
    return std::make_unique<Keeping<ads::VideoNetworks>>(n, n->table(), *c.config, mediationLog(c));
  };
  // The offer wall (start-up makes it on Android only, the imitated one included).
  p.offerWall = [](Context& c) {
    return std::make_unique<ads::DesktopOfferWall>(
        [&c](ads::DesktopOfferWall& wall) { screens::showOfferWall(c, wall); });
  };
  p.gameService = [](Context& c) { return achievements::desktopGameService(c); };
  return p;
}

}  // namespace velkoro::desktop
