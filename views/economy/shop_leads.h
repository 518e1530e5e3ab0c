#pragma once
// Where the hint shop leads to that other modules own: the follow link (the maker's account on
// the first installed network), the reward share dialog and the coupon form, both opened over the
// screen beneath once the shop has closed.
#include <optional>
#include <string>

namespace velkoro::app {
struct Context;
}

namespace velkoro::economy {

class ShopLeads {
 public:
  virtual ~ShopLeads() = default;
  // The link the "follow" button opens; nothing when there is none.
  virtual std::optional<std::string> followLink() = 0;
  // The share dialog that pays `amount` coins for the first share.
  virtual void openRewardShare(long amount) = 0;
  virtual void openCouponForm() = 0;
};

// The game's own: the context's share dialogs and coupon form.
class GameShopLeads : public ShopLeads {
 public:
  explicit GameShopLeads(app::Context& ctx) : ctx_(ctx) {}
  std::optional<std::string> followLink() override;
  void openRewardShare(long amount) override;
  void openCouponForm() override;

 private:
  app::Context& ctx_;
};

}  // namespace velkoro::economy
