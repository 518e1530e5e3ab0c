#pragma once
// The composition root of the game's services: how a player's run makes each service that lives
// in a module of its own. The program and every test fixture start from productionServices(), so
// a test runs the wiring a player gets and a new service is added here, in one place; a test
// replaces only the factory of the service it watches.
#include "game/startup.h"

namespace velkoro::game {

ServiceFactories productionServices();

}  // namespace velkoro::game
