#include "game/scenes.h"

#include <functional>
#include <memory>

#include "app/scene_names.h"
#include "economy/hint_shop.h"
#include "engine/core/engine.h"
#include "level/level_catalogue.h"
#include "level/level_completion.h"
#include "level/level_hints.h"
#include "level/level_intro.h"
#include "level/return_reminders.h"
#include "level/time_count.h"
#include "screens/scene_levels.h"
#include "screens/scene_main_menu.h"
#include "screens/scene_packs.h"

namespace velkoro::game {

std::shared_ptr<level::LevelCatalogue> registerScenes(engine::SceneManager& scenes,
                                                      app::Context& ctx, SceneSetup setup) {
  // The built-in catalogue is built when the first level opens and kept for the run.
  auto catalogue = std::make_shared<level::LevelCatalogue>(ctx);
  scenes.registerScene(app::scene::level, [&ctx, catalogue, setup] {
    // Each visit gets its own intro, timer and completion: they keep the level's state.
    level::LevelHooks hooks;
    hooks.intro = std::make_shared<level::FramingIntro>(ctx);
    hooks.timer = std::make_shared<level::LevelTimerGroup>(ctx);
    hooks.completion = std::make_shared<level::LevelCompletionFlow>(ctx);
    const puzzle::Catalogue& played = setup.catalogue ? *setup.catalogue : catalogue->get();
    hooks.extras = std::make_shared<level::ReminderExtras>(ctx, played);
    hooks.hints = std::make_shared<level::LevelHintsFlow>(ctx);
    if (setup.levelHooks) setup.levelHooks(hooks);
    return std::make_unique<level::SceneLevel>(ctx, played, std::move(hooks), setup.levelOptions);
  });
  // The menus play the same catalogue as the level screen.
  auto played = [catalogue, setup]() -> const puzzle::Catalogue& {
    return setup.catalogue ? *setup.catalogue : catalogue->get();
  };
  // The menu has the built-in catalogue built once it is shown, unless a test plays its own.
  std::function<void()> preload;
  if (!setup.catalogue) {
    preload = [catalogue] {
      if (!catalogue->built()) catalogue->get();
    };
  }
  scenes.registerScene(app::scene::mainMenu, [&ctx, preload] {
    return std::make_unique<screens::SceneMainMenu>(ctx, preload);
  });
  scenes.registerScene(app::scene::packs, [&ctx, played] {
    return std::make_unique<screens::ScenePacks>(ctx, played);
  });
  scenes.registerScene(app::scene::levels, [&ctx, played] {
    return std::make_unique<screens::SceneLevels>(ctx, played);
  });
  std::shared_ptr<economy::ShopLeads> leads =
      setup.shopLeads ? setup.shopLeads : std::make_shared<economy::GameShopLeads>(ctx);
  scenes.registerScene(app::scene::hintShop, [&ctx, leads] {
    return std::make_unique<economy::HintShopScene>(ctx, *leads);
  });
  return catalogue;
}

}  // namespace velkoro::game
