#pragma once
// The services whose implementation is a platform's own: each platform folder (platform/desktop,
// platform/web) fills one of these, and the game's table of services (game/services.h) loads
// them in their places among the game's own. Everything else a run loads is the same on every
// platform.
#include <functional>
#include <memory>

namespace velkoro::ads {
class BannerMediator;
class FullscreenMediator;
class VideoMediator;
class OfferWall;
}  // namespace velkoro::ads
namespace velkoro::achievements {
class GameService;
}

namespace velkoro::app {

struct Context;
class PushService;

// How a service is made from the services loaded before it.
template <class T>
using Make = std::function<std::unique_ptr<T>(Context&)>;

struct PlatformServices {
  // The ad mediators over the platform's ad networks.
  Make<ads::BannerMediator> banner;
  Make<ads::FullscreenMediator> fullscreen;
  Make<ads::VideoMediator> video;
  // Loaded on Android only.
  Make<ads::OfferWall> offerWall;
  Make<achievements::GameService> gameService;
  // Empty on a platform without push; never loaded in the simulator.
  Make<PushService> push;
};

}  // namespace velkoro::app
