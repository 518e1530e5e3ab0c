#pragma once
// The ad mediators the screens and start-up call: the banner, the fullscreen (interstitial)
// placements, the rewarded video, and on Android the offer wall. The networks behind them are
// the mediation module's business.
#include <functional>
#include <optional>
#include <string>

namespace velkoro::ads {

// Where the banner stands: none asked for (or hidden), asked for and not given up on, or asked
// for and refused by every network (nothing shows until it is hidden and asked for again).
enum class BannerState { Hidden, Requested, NoFill };

class BannerMediator {
 public:
  virtual ~BannerMediator() = default;
  // An empty position is "bottom".
  virtual void show(const std::string& position) = 0;
  virtual void hide() = 0;
  virtual void pause() = 0;
  virtual void resume() = 0;
  // The banner's height in device pixels where the platform's network tells it (Android).
  virtual std::optional<double> getHeightInPixels() = 0;
  virtual BannerState state() const = 0;
  // Hears every change of state(); one listener at a time, an empty function removes it.
  virtual void setStateListener(std::function<void(BannerState)> listener) = 0;
};

class FullscreenMediator {
 public:
  virtual ~FullscreenMediator() = default;
  // onShown gets the placement's name each time an ad is shown.
  virtual void init(std::function<void(const std::string&)> onShown) = 0;
  virtual void load(const std::string& placement) = 0;
  virtual void show(const std::string& placement) = 0;
  // Whether an ad on screen took the back key.
  virtual bool onBackPressed() = 0;
  virtual void pause() = 0;
  virtual void resume() = 0;
};

class VideoMediator {
 public:
  virtual ~VideoMediator() = default;
  // onReward runs when a video has been watched to its end.
  virtual void start(std::function<void()> onReward) = 0;
  virtual bool isAvailable() = 0;
  virtual void show() = 0;
  virtual void pause() = 0;
  virtual void resume() = 0;
  virtual void stop() = 0;
};

// Android only: a platform without it has none in the context.
class OfferWall {
 public:
  virtual ~OfferWall() = default;
  virtual void configure(const std::string& appId, const std::string& token) = 0;
  // Shows the wall's offers.
  virtual void open() = 0;
  // Coins the wall has credited since it was last asked (each credit is reported once).
  virtual long creditedCoins() = 0;
};

}  // namespace velkoro::ads
