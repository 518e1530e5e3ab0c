#pragma once
// The hint shop's round buttons (HintUtils): each way of earning coins as a tinted circle with
// its icon, its label under it and what it pays at its edge, and the action a tap runs: opening
// the rating page or the follow link (paid once in the player's life, after a delay), a rewarded
// video, the offer wall, or handing over to the share dialog and the coupon form.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/context.h"
#include "economy/hint_offers.h"
#include "economy/shop_leads.h"
#include "engine/core/engine.h"

namespace velkoro::economy {

struct HintButtonLook {
  const char* label;
  std::string_view colour;
  const char* icon;
  bool plusSign;  // a plus sign instead of an amount
};
HintButtonLook lookOf(const std::string& kind);

// Called with the kind (and the amount for "share").
using ChosenFn = std::function<void(const std::string& kind, long amount)>;

struct HintButton {
  std::string kind;
  std::shared_ptr<engine::Group> group;
  std::shared_ptr<engine::ImageObject> icon;
};

class HintUtils {
 public:
  static constexpr std::int64_t kRateRewardMs = 6000;
  static constexpr std::int64_t kFollowRewardMs = 10000;
  static constexpr const char* kBackground = "res/ui/bttn_getc_bg.png";
  static constexpr const char* kCoin = "res/ui/getc_coin.png";
  static constexpr const char* kPlus = "res/ui/getc_plus.png";

  HintUtils(app::Context& ctx, ShopLeads& leads) : ctx_(ctx), leads_(leads) {}

  // What the shop gathers to decide which buttons it offers.
  ShopFacts facts() const;
  // Builds every offered button into parent, two a row from firstY (from the dialog's top at
  // -height/2); returns them and sets height to what the dialog needs.
  std::vector<HintButton> getAllHintButtons(engine::Group& parent, ChosenFn chosen, double firstY,
                                            double rowHeight, double& height);
  HintButton buildHintButton(engine::Group& parent, const std::string& kind, ChosenFn chosen,
                             double x, double y);
  // What a tap on a button of that kind does (after its icon has begun to spin).
  void act(const std::string& kind, const ChosenFn& chosen);

 private:
  long socialAward() const;
  // Credits the award after the delay, whether or not the shop is still open.
  void creditLater(std::int64_t ms);

  app::Context& ctx_;
  ShopLeads& leads_;
};

}  // namespace velkoro::economy
