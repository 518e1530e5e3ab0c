#pragma once
// The composition root of the game's screens: registers every scene a player's run opens on the
// engine's scene manager, each over the context's services. The program and the test fixtures
// both call it; a fixture may watch (or replace) the level screen's hooks and give its own
// catalogue, and registers its own scene under a name only to watch what is opened there.
#include <functional>
#include <memory>

#include "app/context.h"
#include "economy/shop_leads.h"
#include "level/level_hooks.h"
#include "level/scene_level.h"

namespace velkoro::engine {
class SceneManager;
}
namespace velkoro::puzzle {
class Catalogue;
}
namespace velkoro::level {
class LevelCatalogue;
}

namespace velkoro::game {

struct SceneSetup {
  // The catalogue the level screen plays in place of the built-in one (a test's own levels).
  const puzzle::Catalogue* catalogue = nullptr;
  // Called with the level screen's hooks on each visit before the screen is made.
  std::function<void(level::LevelHooks&)> levelHooks;
  level::SceneLevelOptions levelOptions;
  // Where the hint shop's share, coupon and follow buttons lead; the game's own when null.
  std::shared_ptr<economy::ShopLeads> shopLeads;
};

// Returns the built-in catalogue the level screen plays (built when the first level opens).
std::shared_ptr<level::LevelCatalogue> registerScenes(engine::SceneManager& scenes,
                                                      app::Context& ctx, SceneSetup setup = {});

}  // namespace velkoro::game
