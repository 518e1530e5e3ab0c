#pragma once
// The hint drawer behind the footer's hint button: a panel that slides up out of the footer
// through a window above it, carrying the paid-hint button (a coin and the price) and the video
// button. Opening it swings both buttons upright and dims each one the player cannot use now (too
// few coins, no video); the hint button's icon turns into a close cross while it is open.
#include <cstdint>
#include <functional>
#include <memory>

#include "app/context.h"
#include "engine/core/engine.h"

namespace velkoro::level {

class LevelFooter;

struct DrawerButtonsState {
  bool canAfford = false;
  bool videoAvailable = false;
};

class HintDrawer {
 public:
  static constexpr const char* kPanelImage = "res/ui/hint_bg_2.png";
  static constexpr const char* kMaskImage = "res/mask/rect_200_600.png";
  static constexpr const char* kAddCoinsImage = "res/ui/bttn_addcoins2.png";
  static constexpr const char* kVideoIcon = "res/ui/bttn_hint_video_free.png";
  static constexpr const char* kCoinImage = "res/ui/coin_icon.png";
  static constexpr double kWindowWidth = 200, kWindowHeight = 600;
  static constexpr std::int64_t kSlideMs = 400;
  // Where the buttons stand on the panel, from its centre.
  static constexpr double kPaidY = 130, kVideoY = -110;

  // Built into the footer, behind its bar. onPaid and onVideo are the buttons' taps.
  HintDrawer(app::Context& ctx, LevelFooter& footer, std::function<void()> onPaid,
             std::function<void()> onVideo);
  ~HintDrawer();
  HintDrawer(const HintDrawer&) = delete;
  HintDrawer& operator=(const HintDrawer&) = delete;

  // Opens or closes; whether it is open now. `state` says how the buttons look as it opens.
  bool toggle(const DrawerButtonsState& state);
  bool isUp() const { return up_; }

  const std::shared_ptr<engine::Group>& panel() const { return panel_; }
  const std::shared_ptr<engine::Group>& paidButton() const { return paid_; }
  const std::shared_ptr<engine::Group>& videoButton() const { return video_; }
  // The paid button's parts that dim when the player is short, and the add-coins sign.
  std::shared_ptr<engine::ImageObject> paidCircle, paidCoin, addCoins;
  std::shared_ptr<engine::TextObject> price;
  std::shared_ptr<engine::ImageObject> videoCircle, videoIcon;

 private:
  void open(const DrawerButtonsState& state);
  void close();
  // While it is open the back key closes it first, as it does every other open panel.
  void takeBackKey();

  app::Context& ctx_;
  LevelFooter& footer_;
  std::shared_ptr<engine::Group> window_, panel_, paid_, video_;
  bool up_ = false;
  engine::BackKeys::Token back_;
  std::shared_ptr<HintDrawer*> self_ = std::make_shared<HintDrawer*>(this);
};

}  // namespace velkoro::level
