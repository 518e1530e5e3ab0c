#pragma once
// The desktop's own services for the game's table: the ad mediators over the simulated ad
// networks (each set to fill or fail by its VELKORO_AD_* variable), the desktop's offer wall with
// a screen of its offers, and the desktop game service with its sign-in dialog and screens drawn
// by the game. The desktop has no push service.
#include "app/platform_services.h"

namespace velkoro::desktop {

app::PlatformServices platformServices();

}  // namespace velkoro::desktop
