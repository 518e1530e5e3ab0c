#pragma once
#include "engine/core/scenes.h"

namespace velkoro::desktop {

// One screen that shows the game's art and text for review (`--start gallery`): every tile
// outline in each of its four rotations with a letter and its neighbour code, a letter block and
// a picture block built the way the block view builds them (shadows, masks, green edge bars),
// the round buttons, the dialog frame, and the same Arabic lines with digits and punctuation in
// every font family. Nothing moves, so its screenshot is the same on every run.
class GalleryScene : public engine::Scene {
 public:
  void create(const nlohmann::json& params) override;

 private:
  void addTileTable(engine::Group* parent);
  void addLetterBlock(engine::Group* parent);
  void addPictureBlock(engine::Group* parent);
  void addButtons(engine::Group* parent);
  void addFontSamples(engine::Group* parent);
};

}  // namespace velkoro::desktop
