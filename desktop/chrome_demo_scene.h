#pragma once
// A look at the level screen's chrome without a level (`--start chrome-demo`): the header with
// a title, a number and the coins, the footer with its buttons, a few letter tiles standing in
// for the board, a title bubble and a toast. A tap on the board opens a two-button popup; the
// footer's ask-a-friend button opens the share view of the tiles.
#include <memory>

#include "app/context.h"
#include "engine/core/scenes.h"

namespace velkoro::level {
class Bubbles;
class LevelHeader;
class LevelFooter;
class Toast;
}  // namespace velkoro::level

namespace velkoro::desktop {

class ChromeDemoScene : public engine::Scene {
 public:
  explicit ChromeDemoScene(app::Context& ctx);
  ~ChromeDemoScene() override;

  void create(const nlohmann::json& params) override;
  void show(engine::Phase phase, const nlohmann::json& params) override;
  void hide(engine::Phase phase) override;

 private:
  void buildBoard();
  void askRestart();

  app::Context& ctx_;
  std::unique_ptr<level::Bubbles> bubbles_;
  std::unique_ptr<level::LevelHeader> header_;
  std::unique_ptr<level::LevelFooter> footer_;
  std::unique_ptr<level::Toast> toast_;
  std::shared_ptr<engine::Group> qArea_, blocks_;
};

}  // namespace velkoro::desktop
