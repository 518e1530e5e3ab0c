#pragma once
// The desktop offer wall's screen, the overlay "offer_wall": the wall's offers, each with what it
// pays and a button that completes it, and a close cross (the back key closes it too). The coins
// of completed offers reach the player the next time the game asks the wall.
#include <memory>
#include <vector>

#include "ads/desktop_offer_wall.h"
#include "app/context.h"
#include "engine/core/back_keys.h"
#include "engine/core/engine.h"

namespace velkoro::screens {

class OfferWallScene : public engine::Scene {
 public:
  static constexpr const char* kTitle = "عروض مجانية";
  static constexpr const char* kComplete = "أكمل";
  static constexpr const char* kDone = "تم";
  static constexpr double kRowHeight = 140;

  OfferWallScene(app::Context& ctx, ads::DesktopOfferWall& wall) : ctx_(ctx), wall_(wall) {}
  void create(const nlohmann::json& params) override;
  void show(engine::Phase phase, const nlohmann::json& params) override;
  void hide(engine::Phase phase) override;

  // The offers' complete buttons, in the wall's order.
  const std::vector<std::shared_ptr<engine::Group>>& buttons() const { return buttons_; }
  void close();

 private:
  void markDone(std::size_t index);

  app::Context& ctx_;
  ads::DesktopOfferWall& wall_;
  std::shared_ptr<engine::Group> dialog_;
  std::vector<std::shared_ptr<engine::Group>> buttons_;
  bool closing_ = false;
  engine::BackKeys::Token back_;
};

// Puts the wall's screen up (registering it on first use).
void showOfferWall(app::Context& ctx, ads::DesktopOfferWall& wall);

}  // namespace velkoro::screens
