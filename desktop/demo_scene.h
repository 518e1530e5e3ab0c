#pragma once
#include "engine/core/scenes.h"

namespace velkoro::desktop {

// A small scene that shows the engine at work until the game's own screens exist: a title that
// grows in, a letter tile to drag, and a button that opens a modal dialog.
class DemoScene : public engine::Scene {
 public:
  void create(const nlohmann::json& params) override;
  void show(engine::Phase phase, const nlohmann::json& params) override;
  void hide(engine::Phase phase) override;
};

// The dialog the demo opens; tapping its button or the dimmed area closes it.
class DemoDialog : public engine::Scene {
 public:
  void create(const nlohmann::json& params) override;
};

}  // namespace velkoro::desktop
