#pragma once
// Every service of the running game, as start-up has loaded them. Screens and dialogs receive
// the context and take what they need; nothing is global.
//
// Every run has every service held in a Service<T>: start-up sets each once, in its fixed order,
// and none is ever null afterwards, so callers use them without checking. Reading one before
// start-up has loaded it is a wiring fault and stops the program at once. Only what a platform
// may lack is a plain pointer that may be null, and says so below.
#include <cstdio>
#include <cstdlib>

namespace velkoro::platform {
class WallClock;
}
namespace velkoro::engine {
class Engine;
class Native;
}  // namespace velkoro::engine
namespace velkoro::comm {
class ImageUtil;
class CrashReport;
class Analytics;
class NotificationsHandler;
class SystemShare;
}  // namespace velkoro::comm
namespace velkoro::ads {
class BannerMediator;
class FullscreenMediator;
class VideoMediator;
class OfferWall;
struct NetworkIds;
}  // namespace velkoro::ads
namespace velkoro::economy {
class HintStore;
}
namespace velkoro::daily {
class DailyPuzzle;
class DailyTag;
}  // namespace velkoro::daily
namespace velkoro::achievements {
class Achievements;
class Milestones;
class GameService;
}  // namespace velkoro::achievements

namespace velkoro::economy {
class ShareDialog;
class CouponForm;
}  // namespace velkoro::economy
namespace velkoro::screens {
class PressFeedback;
class Popups;
class Animations;
class ShareIcons;
class MakersTag;
class GamesBanner;
}  // namespace velkoro::screens

namespace velkoro::app {

class IoUtils;
class Settings;
class EventRecorder;
class RemoteConfig;
class Configuration;
class Device;
class Sounds;
class Colors;
class Consts;
class CoinWallet;
class NetworkClock;
class PushService;
class LinkOpener;

// A service every run has: set once by start-up, never null once loaded.
template <class T>
class Service {
 public:
  Service& operator=(T* p) {
    p_ = p;
    return *this;
  }
  T* operator->() const { return &get(); }
  T& operator*() const { return get(); }
  T& get() const {
    if (!p_) {
      std::fputs("context: a service was used before start-up loaded it\n", stderr);
      std::abort();
    }
    return *p_;
  }

 private:
  T* p_ = nullptr;
};

struct Context {
  Service<engine::Engine> engine;
  Service<engine::Native> native;
  Service<const platform::WallClock> wallClock;

  Service<IoUtils> io;
  Service<Settings> settings;
  Service<EventRecorder> recorder;
  // The configuration's sources and the choice among them; the configuration reads through it.
  Service<RemoteConfig> remoteConfig;
  Service<Configuration> config;
  Service<const Device> device;
  Service<Sounds> sounds;
  Service<Colors> colors;
  Service<const Consts> consts;
  // The pieces every screen shares: press feedback, the dialogs' frame and motions, the small
  // animations and the share row.
  Service<screens::PressFeedback> pressFeedback;
  Service<screens::Popups> popups;
  Service<screens::Animations> animations;
  Service<screens::ShareIcons> shareIcons;
  Service<comm::ImageUtil> imageUtil;

  Service<comm::CrashReport> crash;
  Service<comm::Analytics> analytics;
  Service<comm::NotificationsHandler> notifications;
  Service<comm::SystemShare> share;

  // The identifiers the ad networks and the offer wall gave the game (a deployment file).
  Service<const ads::NetworkIds> adIds;
  Service<ads::BannerMediator> banner;
  Service<ads::FullscreenMediator> fullscreen;
  Service<ads::VideoMediator> video;
  // Android only: null on the other platforms.
  ads::OfferWall* offerWall = nullptr;
  Service<CoinWallet> wallet;
  Service<economy::HintStore> hintStore;
  Service<NetworkClock> clock;
  Service<daily::DailyPuzzle> daily;
  Service<daily::DailyTag> dailyTag;
  Service<achievements::Achievements> aches;
  Service<achievements::Milestones> milestones;
  Service<achievements::GameService> gameService;
  // What the menus call in the modules of sharing, coupons, the maker's tag and the games
  // banner.
  Service<economy::ShareDialog> shareDialog;
  Service<economy::CouponForm> couponForm;
  Service<screens::MakersTag> makersTag;
  Service<screens::GamesBanner> gamesBanner;
  Service<LinkOpener> linkOpener;
  // Null in the simulator and on a platform without push.
  PushService* push = nullptr;
};

}  // namespace velkoro::app
