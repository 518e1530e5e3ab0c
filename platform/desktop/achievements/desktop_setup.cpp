/*
 * Builds the desktop's game-service client from the inside out: the boards named in the
 * configuration and the drawn screens go into the service, and the service goes into the client,
 * which owns it from then on.
 */
#include "achievements/desktop_setup.h"

#include "achievements/desktop_game_service.h"
#include "achievements/service_screens.h"
#include "app/configuration.h"
#include "app/device.h"
#include "engine/core/engine.h"

namespace velkoro::achievements {

std::unique_ptr<GGGameCenter> desktopGameService(app::Context& c) {
  namespace conf = app::conf;
  const app::Device& device = *c.device;
  std::vector<BoardInfo> boards;
  auto add = [&](std::string_view key, const char* title, BoardKind kind) {
    const std::string id = c.config->getString(key);
    // A board without an id in the configuration is left out of the list, so it gets no rows on
    // the screen.
    if (id.empty()) return;
    for (const BoardInfo& b : boards) {
      if (b.id == id) return;  // two keys naming one board: it is shown once
    }
    boards.push_back({id, title, kind});
  };
  add(conf::levelsLBId, "المراحل", BoardKind::Levels);
  add(conf::dailyLBId, "اللغز اليومي", BoardKind::Daily);
  add(conf::coinsLBId, "العملات", BoardKind::Coins);
  // `boards` is moved away here, and `add` refers to it, so boards have to be added before this
  // point.
  auto service = std::make_unique<DesktopGameService>(*c.io, c.engine->timers(), *c.wallClock,
                                                      std::move(boards), device.isiOS,
                                                      std::make_unique<ServiceScreens>(c));
  // iOS is tested first, so a simulator that poses as an iOS device counts as Ios, not as
  // Simulator.
  const ServicePlatform platform = device.isiOS         ? ServicePlatform::Ios
                                   : device.isSimulator ? ServicePlatform::Simulator
                                                        : ServicePlatform::Android;
  return std::make_unique<GGGameCenter>(std::move(service), *c.recorder, platform);
}

}  // namespace velkoro::achievements
