#pragma once
// The browser's own services for the game's table. A browser has no ad network, offer wall or
// game service of its own for this game, so it runs the desktop's: the simulated ad networks and
// offer wall, and the desktop game service, whose state lives in the browser's storage like every
// store. It has no push service either.
#include "app/platform_services.h"

namespace velkoro::web {

app::PlatformServices platformServices();

}  // namespace velkoro::web
