#pragma once
// Where the hint shop leads to that other modules own: the follow link (the maker's account on
// the first installed network), the reward share dialog and the coupon form, both opened over the
// screen beneath once the shop has closed.
#include <optional>
#include <string>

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

// Until sharing and coupons land: no follow link (so "follow" is not offered), and the share and
// coupon buttons close the shop and open nothing.
class NoShopLeads : public ShopLeads {
 public:
  std::optional<std::string> followLink() override { return std::nullopt; }
  void openRewardShare(long) override {}
  void openCouponForm() override {}
};

}  // namespace velkoro::economy
