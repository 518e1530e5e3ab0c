#pragma once
// A screen that shows the puzzle mechanics at work before the level screen exists
// (`--start blocks-demo`): a small word puzzle whose two blocks join when they spell their word,
// and a small picture puzzle whose pieces, masked to their outlines, join when they fit. The play
// area pans with one finger, zooms with two and toggles its zoom on a double tap, so a touch
// script can exercise the whole chain from touch to join.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/colors.h"
#include "engine/core/scenes.h"
#include "puzzle/block.h"

namespace velkoro::puzzle {
class BlockViewStyle;
class Controller;
class ZoomTouch;
struct DropReport;
}  // namespace velkoro::puzzle

namespace velkoro::app {
class Sounds;
}

namespace velkoro::desktop {

class BlocksDemoScene : public engine::Scene {
 public:
  // playSound: plays a named sound (nothing when empty).
  explicit BlocksDemoScene(std::function<void(std::string_view)> playSound);
  // The game's sounds, which may be null (silence).
  explicit BlocksDemoScene(app::Sounds* sounds);
  ~BlocksDemoScene() override;

  void create(const nlohmann::json& params) override;
  void show(engine::Phase phase, const nlohmann::json& params) override;
  void hide(engine::Phase phase) override;
  void destroy() override;

  const std::vector<puzzle::BlockPtr>& wordBlocks() const { return wordBlocks_; }
  const std::vector<puzzle::BlockPtr>& pictureBlocks() const { return pictureBlocks_; }
  const std::set<std::string>& remainingWords() const { return remaining_; }

 private:
  void buildArea();
  void buildWordPuzzle();
  void buildPicturePuzzle();
  std::shared_ptr<const engine::ImageSheet> makePicture();
  puzzle::BlockPtr addBlock(std::vector<puzzle::BlockPtr>& list,
                            const std::shared_ptr<engine::Group>& parent,
                            std::shared_ptr<const engine::ImageSheet> sheet, int id, int row,
                            int col,
                            const std::vector<std::pair<puzzle::Pos, puzzle::Cell>>& cells);
  void onWordMoved(const puzzle::DropReport& r);
  void onPictureMoved(const puzzle::DropReport& r);
  // Joins the blocks into one in the controller and in the list, and returns the new block.
  puzzle::BlockPtr join(puzzle::Controller& c, std::vector<puzzle::BlockPtr>& list,
                        const std::vector<puzzle::BlockPtr>& parts);
  void play(std::string_view sound);
  void tearDown();

  std::function<void(std::string_view)> playSound_;
  app::Colors colors_;
  std::unique_ptr<puzzle::BlockViewStyle> style_;
  std::shared_ptr<engine::Group> area_, wordGroup_, pictureGroup_;
  std::unique_ptr<puzzle::ZoomTouch> zoom_;
  std::shared_ptr<std::vector<std::string>> words_;
  std::set<std::string> remaining_;
  std::vector<puzzle::BlockPtr> wordBlocks_, pictureBlocks_;
  std::unique_ptr<puzzle::Controller> wordController_, pictureController_;
};

}  // namespace velkoro::desktop
