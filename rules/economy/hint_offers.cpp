/*
 * Turns the shop's facts into an ordered list of offers, and a number of buttons into positions
 * and a dialog height.
 */
#include "economy/hint_offers.h"

namespace velkoro::economy {

std::vector<std::string> offeredKinds(const ShopFacts& f) {
  std::vector<std::string> out;
  if (!f.reviewWindow2 && f.clockSynced && f.rateTimes == 0) out.push_back(kind::rate);
  if (!f.reviewWindow1 && f.clockSynced && f.shareTimes < 1) out.push_back(kind::share);
  if (!f.reviewWindow1 && f.clockSynced && f.followUsCount < 1 && f.hasFollowLink)
    out.push_back(kind::follow);
  if (f.videoAvailable) out.push_back(kind::watch);
  if (f.offerWall) out.push_back(kind::download);
  if (!f.reviewWindow2) out.push_back(kind::coupon);
  return out;
}

// For 3 buttons with firstY 50 and rowHeight 100: (-130, 50), (130, 50), (0, 150).
std::vector<Slot> buttonSlots(std::size_t count, double firstY, double rowHeight) {
  std::vector<Slot> out;
  for (std::size_t i = 0; i < count; ++i) {
    const double y = firstY + static_cast<double>(i / 2) * rowHeight;
    const bool alone = i + 1 == count && count % 2 == 1;
    out.push_back({alone ? 0.0 : (i % 2 == 0 ? -130.0 : 130.0), y});
  }
  return out;
}

// Adding one before halving rounds an odd count up: 3 buttons at firstY 50 and rowHeight 100 make
// 2 rows, 200 + 50 - 20 = 230.
double shopHeight(std::size_t count, double firstY, double rowHeight) {
  const double rows = static_cast<double>((count + 1) / 2);
  return rows * rowHeight + firstY - rowHeight / 5;
}

}  // namespace velkoro::economy
