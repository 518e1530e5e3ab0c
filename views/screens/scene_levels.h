#pragma once
// The levels screen, scene "scene_levels": the levels of one pack in a scrolling list, each row
// with the level's clue (disguised for unsolved mystery levels and late picture levels), its
// number and whether it is solved, open or locked. A tap on an open level plays it on the level
// screen. It also shows the congratulation of a new progress step when the level screen comes
// back with one.
//
// Entry parameters: `packIndex` (the pack; the last pack viewed when absent), `congProgress`
// (the progress step to congratulate).
#include <functional>
#include <memory>
#include <string>

#include "app/context.h"
#include "engine/core/engine.h"
#include "engine/core/table_view.h"
#include "puzzle/pack_info.h"
#include "screens/menu_header.h"

namespace velkoro::screens {

inline constexpr const char* kMysteryPrefix = "الرمز الغامض: ";
inline constexpr const char* kPictureDisguise = "صورة";
inline constexpr const char* kLockedClue = "مغلق";

// Disguises a level's clue on its shared record before it is drawn: an unsolved mystery level
// shows its first letter, a picture level from `jigMysStartLevel` on shows "صورة". The true clue
// is kept in `orgClue`; a record that already has one is left as it is. True when it disguised.
bool disguiseClue(platform::Json& record, bool solved, int levelIndex, long jigMysStartLevel);

// Whether a clue names a picture file: "png" or "jpg" after at least one character.
bool clueIsPicture(const std::string& clue);

// The background of a pack's screens: green, yellow and cyan in turn.
std::string packBackground(int pack);

class SceneLevels : public engine::Scene {
 public:
  static constexpr const char* kName = "scene_levels";
  static constexpr const char* kPacks = "scene_packs";
  static constexpr const char* kLevel = "scene_level";
  static constexpr double kLevelRowHeight = 195;
  static constexpr double kBannerRowHeight = 280;
  static constexpr double kNominalPitch = 165 * 1.3;
  static constexpr int64_t kSlideMs = 300;

  SceneLevels(app::Context& ctx, std::function<const puzzle::Catalogue&()> catalogue);
  ~SceneLevels() override;

  void create(const nlohmann::json& params) override;
  void show(engine::Phase phase, const nlohmann::json& params) override;
  void hide(engine::Phase phase) override;

  // Shows the congratulation dialog when the parameters bring a new progress step.
  bool showCongTada(const nlohmann::json& params);
  void levelTapped(int position);

  int packNum() const { return packNum_; }
  int lastSolved() const { return lastSolved_; }
  int lastOpened() const { return lastOpened_; }
  const std::string& bgColor() const { return bgColor_; }
  engine::TableView& list() { return *list_; }
  MenuHeader& header() { return *header_; }
  const std::vector<puzzle::PuzzleRecord>& levels() const { return levels_; }

 private:
  void renderRow(engine::RowRenderEvent& e);
  void renderLevel(engine::Group& row, double height, int position);

  app::Context& ctx_;
  engine::Engine& eng_;
  std::function<const puzzle::Catalogue&()> catalogue_;
  std::unique_ptr<puzzle::PackInfo> packs_;
  const puzzle::Pack* pack_ = nullptr;
  std::vector<puzzle::PuzzleRecord> levels_;
  int packNum_ = 1;
  int lastSolved_ = 0, lastOpened_ = 1;
  std::string bgColor_;
  long jigMysStartLevel_ = 1000;
  std::unique_ptr<engine::TableView> list_;
  std::unique_ptr<MenuHeader> header_;
  std::shared_ptr<SceneLevels*> self_ = std::make_shared<SceneLevels*>(this);
};

}  // namespace velkoro::screens
