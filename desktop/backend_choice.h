#pragma once
#include <memory>
#include <string>

#include "app/launch_options.h"
#include "engine/core/backend.h"

namespace velkoro::desktop {

// The SDL backend (a window titled with the game's name and showing iconFile, or offscreen with
// --headless); the null backend when SDL cannot start, so a headless run still works on a machine
// without any renderer.
std::unique_ptr<engine::Backend> makeBackend(const app::LaunchOptions& opts,
                                             const std::string& iconFile);

}  // namespace velkoro::desktop
