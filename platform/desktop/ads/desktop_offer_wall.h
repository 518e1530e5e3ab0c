#pragma once
// The desktop's offer wall: a few offers of its own, each completed by a button on the wall's
// screen. Completing one credits its coins, and the next asking reports them once, as a real
// wall reports what its server has credited since it was last asked.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "ads/mediators.h"

namespace velkoro::ads {

struct Offer {
  std::string title;
  long coins = 0;
  bool completed = false;
};

class DesktopOfferWall : public OfferWall {
 public:
  // showScreen puts the wall's screen up over the game.
  explicit DesktopOfferWall(std::function<void(DesktopOfferWall&)> showScreen);

  void configure(const std::string& appId, const std::string& token) override;
  void open() override;
  long creditedCoins() override;

  const std::vector<Offer>& offers() const { return offers_; }
  // Completes the offer (once); an index out of range is ignored.
  void complete(std::size_t index);
  bool configured() const { return configured_; }
  int opened() const { return opened_; }

 private:
  std::function<void(DesktopOfferWall&)> showScreen_;
  std::vector<Offer> offers_;
  long unreported_ = 0;
  bool configured_ = false;
  int opened_ = 0;
};

}  // namespace velkoro::ads
