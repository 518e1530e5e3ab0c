#pragma once
// The game-service client the desktop runs: the client over the desktop service, with the
// service's screens drawn by the game and its boards named by the configuration.
#include <memory>

#include "achievements/gg_game_center.h"
#include "app/context.h"

namespace velkoro::achievements {

std::unique_ptr<GGGameCenter> desktopGameService(app::Context& ctx);

}  // namespace velkoro::achievements
