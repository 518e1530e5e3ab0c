#pragma once
// The services that start-up and the screens call but that live in their own modules: ad
// mediation, the offer wall, the coin wallet, the network clock, the daily puzzle and its tag,
// achievements, level milestones, the game service and push. Start-up and the screens only see
// these interfaces; app/standins.h has what the desktop build uses until a module's own
// implementation lands.
#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace velkoro::app {

class BannerMediator {
 public:
  virtual ~BannerMediator() = default;
  virtual void show(const std::string& position) = 0;
  virtual void hide() = 0;
  virtual void pause() = 0;
  virtual void resume() = 0;
};

class FullscreenMediator {
 public:
  virtual ~FullscreenMediator() = default;
  // onShown gets the placement's name each time an ad is shown.
  virtual void init(std::function<void(const std::string&)> onShown) = 0;
  virtual void load(const std::string& placement) = 0;
  virtual void show(const std::string& placement) = 0;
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
};

class OfferWall {
 public:
  virtual ~OfferWall() = default;
  virtual void configure(const std::string& appId, const std::string& token) = 0;
};

class CoinWallet {
 public:
  virtual ~CoinWallet() = default;
  virtual long coins() = 0;
  // reason is sent to listeners as `src`; silent sends no event and plays no sound.
  virtual void update(long change, const std::optional<std::string>& reason = std::nullopt,
                      bool silent = false) = 0;
};

class NetworkClock {
 public:
  virtual ~NetworkClock() = default;
  virtual void sync() = 0;
  virtual bool isSynced() const = 0;
  virtual bool isSyncing() const = 0;
  // The synced server time moved on by the time since; nothing before the first sync.
  virtual std::optional<std::time_t> localTime() const = 0;
  // "%Y-%m-%d" of localTime(); nothing before the first sync.
  virtual std::optional<std::string> todayDate() const = 0;
};

class DailyPuzzle {
 public:
  virtual ~DailyPuzzle() = default;
  virtual int numOfSolved() = 0;
};

class DailyTag {
 public:
  virtual ~DailyTag() = default;
  // automatic: the announcement of start-up and resume, not a tap.
  virtual void update(bool automatic) = 0;
};

class Achievements {
 public:
  virtual ~Achievements() = default;
  virtual void unlock(const std::string& key) = 0;
  virtual void aggregateOpens(int run) = 0;
  virtual void submit() = 0;
};

class Milestones {
 public:
  virtual ~Milestones() = default;
  virtual void solvedLevels(int count, bool daily) = 0;
};

class GameService {
 public:
  virtual ~GameService() = default;
  virtual void setLoginListener(std::function<void()> onSignedIn) = 0;
  virtual void setRefreshOnResume(bool on) = 0;
  virtual void login(bool userInitiated) = 0;
  virtual bool isLoggedIn() const = 0;
};

// Chooses the configuration source for this run (and may store a new choice for the next).
class RemoteConfSetup {
 public:
  virtual ~RemoteConfSetup() = default;
  virtual void run() = 0;
};

class PushService {
 public:
  virtual ~PushService() = default;
  // handler gets each message: its text and its additional data (null when none).
  virtual void init(
      std::function<void(const std::string& text, const nlohmann::json& data)> handler) = 0;
};

}  // namespace velkoro::app
