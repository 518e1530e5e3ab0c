#pragma once
// The two review windows: dates in the configuration until which an iOS build under the store's
// review shows less (fewer share buttons, no ads at certain moments).
#include "app/configuration.h"
#include "app/device.h"
#include "engine/platform/wall_clock.h"

namespace velkoro::app {

// True while review window n (1, else 2) is in force: never on Android; otherwise while now is
// before the configured date ("" or "xxx": no window).
bool inReviewWindow(int n, const Configuration& config, const Device& device,
                      const platform::WallClock& clock);

}  // namespace velkoro::app
