/*
 * Passes the hint shop's leads on to the context's share dialog and coupon form; an empty network
 * link becomes nullopt, so callers only test for presence.
 */
#include "economy/shop_leads.h"

#include "app/context.h"
#include "economy/coupon_form.h"
#include "economy/share_dialog.h"

namespace velkoro::economy {

std::optional<std::string> GameShopLeads::followLink() {
  std::string link = ctx_.shareDialog->getMyNetworkLink();
  if (link.empty()) return std::nullopt;
  return link;
}

void GameShopLeads::openRewardShare(long amount) {
  ctx_.shareDialog->showShareDialog(true, amount);
}

void GameShopLeads::openCouponForm() {
  ctx_.couponForm->createForm();
}

}  // namespace velkoro::economy
