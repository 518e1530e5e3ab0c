#pragma once
// Coupons, as the menus reach them: the form where the player types a code in for coins.

namespace velkoro::economy {

// The coupon form: a code typed in for coins.
class CouponForm {
 public:
  virtual ~CouponForm() = default;
  // Opens the form over the current screen; nothing when one is open already.
  virtual void createForm() = 0;
  // Closes the form if one is open.
  virtual void hideForm() = 0;
};

}  // namespace velkoro::economy
