/*
 * Keeps the sum of coins earned on the wall but not yet collected: complete() adds to it, and
 * creditedCoins() hands it over and empties it.
 */
#include "ads/desktop_offer_wall.h"

namespace velkoro::ads {

DesktopOfferWall::DesktopOfferWall(std::function<void(DesktopOfferWall&)> showScreen)
    : showScreen_(std::move(showScreen)),
      offers_({{"ثبّت لعبة الحروف", 40}, {"أجب عن استبيان قصير", 25}, {"شاهد عرضاً تجريبياً", 15}}) {}

void DesktopOfferWall::configure(const std::string&, const std::string&) {
  configured_ = true;
}

void DesktopOfferWall::open() {
  ++opened_;
  if (showScreen_) showScreen_(*this);
}

long DesktopOfferWall::creditedCoins() {
  const long out = unreported_;
  // Zeroed so that no coin is paid twice: completing the 40 and 25 offers returns 65, then 0.
  unreported_ = 0;
  return out;
}

void DesktopOfferWall::complete(std::size_t index) {
  if (index >= offers_.size() || offers_[index].completed) return;
  offers_[index].completed = true;
  unreported_ += offers_[index].coins;
}

}  // namespace velkoro::ads
