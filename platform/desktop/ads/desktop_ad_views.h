#pragma once
// What the simulated desktop networks put on screen, drawn by the game in a layer of its own
// above every scene and dialog, as a phone's ad library draws above the app: a banner strip at
// the top or bottom of the screen, an interstitial that covers the screen and can be closed only
// after a short delay, and a rewarded "video" that counts down a few seconds and pays only when
// it has run to its end. Touches on an interstitial or a video never reach the game below.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/display.h"
#include "engine/core/timers.h"

namespace velkoro::engine {
class Engine;
}

namespace velkoro::ads {

class DesktopAdViews {
 public:
  static constexpr std::int64_t kCloseDelayMs = 1500;
  static constexpr int kVideoSeconds = 5;
  static constexpr const char* kLayerName = "adLayer";
  static constexpr const char* kAdLabel = "إعلان";
  static constexpr const char* kVideoLabel = "فيديو بمكافأة";
  static constexpr const char* kRewardAfter = "المكافأة بعد";
  static constexpr const char* kRewarded = "حصلت على المكافأة";

  // font: the family the ads' texts are drawn in.
  DesktopAdViews(engine::Engine& engine, std::string font);
  ~DesktopAdViews();
  DesktopAdViews(const DesktopAdViews&) = delete;
  DesktopAdViews& operator=(const DesktopAdViews&) = delete;

  // A banner strip of the given height (content units) at "top" or "bottom" (anything else);
  // a second banner replaces the first.
  void showBanner(const std::string& network, const std::string& unitId,
                  const std::string& position, double height, engine::Color colour);
  void hideBanner();
  bool bannerShown() const { return banner_ != nullptr; }

  // onClosed runs when the player closes it (its close button shows after kCloseDelayMs).
  void showInterstitial(const std::string& network, const std::string& unitId,
                        std::function<void()> onClosed);
  // onCompleted runs when the countdown reaches its end; onClosed when the video goes, whether
  // watched to the end or closed early.
  void showVideo(const std::string& network, std::function<void()> onCompleted,
                 std::function<void()> onClosed);
  bool fullscreenShown() const { return cover_ != nullptr; }

  // The back key while an interstitial or a video covers the screen: it closes what may be
  // closed and is taken either way (the game below never hears it). False when nothing covers.
  bool takeBackKey();
  // The countdown and the close button's delay stand still while the app is suspended.
  void pause();
  void resume();

  // The close button of what covers the screen, for tests; null when none shows.
  engine::Group* closeButton() const { return close_.get(); }

 private:
  engine::Group& layer();
  std::shared_ptr<engine::Group> cover(engine::Color colour);
  void addCloseButton(double x, double y, std::function<void()> onTap);
  void closeCover();
  void tick();

  engine::Engine& engine_;
  std::string font_;
  std::shared_ptr<engine::Group> layer_, banner_, cover_, close_;
  std::shared_ptr<engine::TextObject> countdown_;
  std::optional<engine::TimerId> timer_;
  // A tap on the close button closes the ad once the tap's dispatch has ended.
  std::optional<engine::TimerId> closeTimer_;
  int secondsLeft_ = 0;
  std::function<void()> onCompleted_, onClosed_;
};

}  // namespace velkoro::ads
