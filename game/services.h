#pragma once
// The composition root of the game's services: the one table of what a player's run loads, in
// its order, with the platform's own services (platform/desktop, platform/web) in their places.
// The program and every test fixture start from productionServices(), so a test runs the wiring
// a player gets; a test replaces only the factory of the service it watches
// (ServiceTable::replace). A new service is one line of the table, beside its own folder.
#include "app/platform_services.h"
#include "game/service_table.h"

namespace velkoro::game {

ServiceTable productionServices(const app::PlatformServices& platform);

}  // namespace velkoro::game
