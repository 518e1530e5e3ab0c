#pragma once
// The hint shop, the overlay scene "popup_GetHints": a dialog titled "مساعدات" listing the ways of
// earning coins available right now (HintUtils). It stays open while the player can watch one
// video after another and closes itself on a coin change once no video is left; "share" and
// "coupon" close it and open their own dialogs over the screen beneath. On a platform with an
// offer wall, what the wall has credited since it was last asked is paid as the shop appears.
//
// Entry parameters: `method` ("all") and, from the main menu, `lookfor` ("pins"); neither changes
// what is shown.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/context.h"
#include "economy/hint_buttons.h"
#include "economy/shop_leads.h"
#include "engine/core/back_keys.h"
#include "engine/core/engine.h"

namespace velkoro::economy {

// Opens the hint shop over the current screen, as every coin counter and every "not enough
// coins" path does; `lookfor` is passed on when given.
void openHintShop(engine::Engine& eng, const char* lookfor = nullptr);

class HintShopScene : public engine::Scene {
 public:
  static constexpr const char* kTitle = "مساعدات";
  static constexpr double kWidth = 600;
  static constexpr double kFirstRowY = 195;
  static constexpr double kRowHeight = 200;
  static constexpr std::int64_t kCloseMs = 250;
  static constexpr std::int64_t kFadeMs = 200;

  // Both must outlive the scene.
  HintShopScene(app::Context& ctx, ShopLeads& leads);
  ~HintShopScene() override;

  void create(const nlohmann::json& params) override;
  void show(engine::Phase phase, const nlohmann::json& params) override;
  void hide(engine::Phase phase) override;

  // Shrinks and turns the dialog away, then removes the overlay; then runs `then`.
  void close(std::function<void()> then = nullptr);

  const std::vector<HintButton>& buttons() const { return buttons_; }
  double dialogHeight() const { return height_; }
  const std::shared_ptr<engine::Group>& dialog() const { return dialog_; }

 private:
  void chosen(const std::string& kind, long amount);

  app::Context& ctx_;
  ShopLeads& leads_;
  HintUtils utils_;
  std::shared_ptr<engine::Group> dialog_;
  std::vector<HintButton> buttons_;
  double height_ = 0;
  std::optional<std::uint64_t> coinsListener_;
  bool closing_ = false;
  engine::BackKeys::Token back_;
  std::shared_ptr<HintShopScene*> self_ = std::make_shared<HintShopScene*>(this);
};

}  // namespace velkoro::economy
