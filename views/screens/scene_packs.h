#pragma once
// The packs screen, scene "scene_packs": a scrolling list of every pack (its picture or lock,
// its name, how many of its levels are solved) between the main menu and the levels of one pack.
// Packs open in order as levels are solved; a few late packs are further held back until the
// player has solved enough daily puzzles, or pays coins for them (and then they stay open for
// good). Rows of the maker's other games are mixed in, and a banner row ends the list.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/context.h"
#include "economy/pack_lock.h"
#include "engine/core/engine.h"
#include "engine/core/table_view.h"
#include "puzzle/pack_info.h"
#include "screens/games_banner.h"
#include "screens/menu_header.h"

namespace velkoro::screens {

// "7 ألغاز يومية", "لغز واحد" and the like: how many (daily) puzzles, in words that agree with the
// number.
std::string countingPhrase(long n, bool daily);

// A pack held back by the configuration's `packLimit` (economy/pack_lock.h).
using economy::PackLimit;
using economy::packLimit;

class ScenePacks : public engine::Scene {
 public:
  static constexpr const char* kName = "scene_packs";
  static constexpr const char* kLevels = "scene_levels";
  static constexpr const char* kMainMenu = "scene_main_menu";
  static constexpr const char* kTitle = "المجموعات";
  static constexpr double kPackRowHeight = 195;
  static constexpr double kPromotionRowHeight = 165 * 1.18;
  static constexpr double kBannerRowHeight = 280;
  // The pitch the scroll-to-the-last-open-pack rule counts in.
  static constexpr double kNominalPitch = 165 * 1.3;
  static constexpr int64_t kSlideMs = 300;

  // `catalogue` gives the catalogue the packs are made of (built on its first call).
  ScenePacks(app::Context& ctx, std::function<const puzzle::Catalogue&()> catalogue);
  ~ScenePacks() override;

  void create(const nlohmann::json& params) override;
  void show(engine::Phase phase, const nlohmann::json& params) override;
  void hide(engine::Phase phase) override;

  // A tap on a pack's row: the closed-pack dialog, a held-back pack's offer, or its levels. The
  // parameter heldBackPack (app/scene_names.h) taps that pack once the screen is shown.
  void packTapped(int num);
  // The scroll offset that brings the last open pack near mid-screen; 0 or less for none.
  double lastOpenedOffset() const;

  engine::TableView& list() { return *list_; }
  puzzle::PackInfo& packs() { return *packs_; }
  MenuHeader& header() { return *header_; }
  int lastOpened() const { return lastOpened_; }
  // The list row of a pack (from 1), 0 when it has none.
  int rowOfPack(int num) const;

 private:
  void renderRow(engine::RowRenderEvent& e);
  void rowTouched(engine::RowTouchEvent& e);
  void showLocked(const puzzle::Pack& pack, const PackLimit& limit, long solved);
  void buyPack(const puzzle::Pack& pack, long price);
  void goToLevels(int num);
  void goBack();

  app::Context& ctx_;
  engine::Engine& eng_;
  std::function<const puzzle::Catalogue&()> catalogue_;
  std::unique_ptr<puzzle::PackInfo> packs_;
  std::unique_ptr<engine::TableView> list_;
  std::unique_ptr<MenuHeader> header_;
  int lastOpened_ = 1;
  // The game each promotion row shows, chosen when the row is first drawn.
  std::map<int, std::optional<PromotedGame>> promotions_;
  std::shared_ptr<ScenePacks*> self_ = std::make_shared<ScenePacks*>(this);
};

}  // namespace velkoro::screens
