#pragma once
// Every service of the running game, as start-up has loaded them. Screens and dialogs receive
// the context and take what they need; nothing is global. A pointer is null only for a service
// that the platform does not have (the offer wall outside Android, push in the simulator).
namespace velkoro::platform {
class WallClock;
}
namespace velkoro::engine {
class Engine;
class Native;
}  // namespace velkoro::engine
namespace velkoro::comm {
class Utils;
class ImageUtil;
class CrashReport;
class Analytics;
class NotificationsHandler;
class SystemShare;
}  // namespace velkoro::comm

namespace velkoro::app {

class IoUtils;
class Settings;
class EventRecorder;
class Configuration;
class Device;
class Sounds;
class Colors;
class Consts;
class BannerMediator;
class FullscreenMediator;
class VideoMediator;
class OfferWall;
class CoinWallet;
class NetworkClock;
class DailyPuzzle;
class DailyTag;
class Achievements;
class Milestones;
class GameService;
class PushService;

struct Context {
  engine::Engine* engine = nullptr;
  engine::Native* native = nullptr;
  const platform::WallClock* wallClock = nullptr;

  IoUtils* io = nullptr;
  Settings* settings = nullptr;
  EventRecorder* recorder = nullptr;
  Configuration* config = nullptr;
  const Device* device = nullptr;
  Sounds* sounds = nullptr;
  Colors* colors = nullptr;
  const Consts* consts = nullptr;
  comm::Utils* utils = nullptr;
  comm::ImageUtil* imageUtil = nullptr;

  comm::CrashReport* crash = nullptr;
  comm::Analytics* analytics = nullptr;
  comm::NotificationsHandler* notifications = nullptr;
  comm::SystemShare* share = nullptr;

  BannerMediator* banner = nullptr;
  FullscreenMediator* fullscreen = nullptr;
  VideoMediator* video = nullptr;
  OfferWall* offerWall = nullptr;
  CoinWallet* wallet = nullptr;
  NetworkClock* clock = nullptr;
  DailyPuzzle* daily = nullptr;
  DailyTag* dailyTag = nullptr;
  Achievements* aches = nullptr;
  Milestones* milestones = nullptr;
  GameService* gameService = nullptr;
  PushService* push = nullptr;
};

}  // namespace velkoro::app
