#include "game/services.h"

#include "app/config_source.h"
#include "app/standins.h"
#include "economy/wallet.h"

namespace velkoro::game {

app::ServiceFactories productionServices() {
  using app::Context;
  app::ServiceFactories f;
  // Stand-in: no remote configuration source is wired yet, so each keeps values in memory.
  f.firebaseSource = [](Context&) { return std::make_unique<app::MemoryConfigSource>(); };
  f.parseSource = [](Context&) { return std::make_unique<app::MemoryConfigSource>(); };
  f.farseSource = [](Context&) { return std::make_unique<app::MemoryConfigSource>(); };
  // Stand-in: with one source per kind there is nothing to choose yet.
  f.confSetup = [](Context&) { return std::make_unique<app::KeepSourceSetup>(); };
  // Stand-in: the desktop has no ad network, so no ad ever fills.
  f.banner = [](Context&) { return std::make_unique<app::NoFillAds>(); };
  f.fullscreen = [](Context&) { return std::make_unique<app::NoFillAds>(); };
  f.video = [](Context&) { return std::make_unique<app::NoFillAds>(); };
  // Stand-in: the desktop has no offer wall (start-up asks for it on Android only).
  f.offerWall = [](Context&) { return std::make_unique<app::NoOfferWall>(); };
  // The coins live in their masked store, so a run's earnings are there on the next run.
  f.wallet = [](Context& c) { return std::make_unique<economy::CoinsManager>(c); };
  // Stand-in: no time server is wired yet, so the clock never synchronises.
  f.clock = [](Context&) { return std::make_unique<app::OfflineClock>(); };
  // Stand-in: the daily puzzle module has not landed; no daily puzzle is ever there.
  f.daily = [](Context&) { return std::make_unique<app::NoDailyPuzzle>(); };
  f.dailyTag = [](Context&) { return std::make_unique<app::SilentDailyTag>(); };
  // Stand-in: the achievements and milestones modules have not landed; their calls are logged.
  f.aches = [](Context&) { return std::make_unique<app::LoggedAchievements>(); };
  f.milestones = [](Context&) { return std::make_unique<app::LoggedAchievements>(); };
  // Stand-in: the desktop has no game service to sign in to.
  f.gameService = [](Context&) { return std::make_unique<app::SignedOutGameService>(); };
  // The desktop has no push service: push stays absent (start-up never asks in the simulator).
  return f;
}

}  // namespace velkoro::game
