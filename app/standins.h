#pragma once
// What the desktop build runs for the services whose own modules have not landed yet: each does
// what the simulator does without that module's network or platform library (no ad ever fills,
// the clock has no server to ask, nobody is signed in to a game service), and keeps a log of
// the calls it received so that a test or a console reader can see them.
#include <string>
#include <vector>

#include "app/services.h"
#include "engine/core/event_bus.h"

namespace velkoro::app {

class CallLog {
 public:
  void add(std::string line) { lines_.push_back(std::move(line)); }
  const std::vector<std::string>& lines() const { return lines_; }
  bool has(const std::string& line) const;

 private:
  std::vector<std::string> lines_;
};

// No network fills in the simulator: nothing is ever shown or available.
class NoFillAds : public BannerMediator, public FullscreenMediator, public VideoMediator {
 public:
  void show(const std::string& placementOrPosition) override;
  void hide() override { log.add("banner hide"); }
  void init(std::function<void(const std::string&)> onShown) override;
  void load(const std::string& placement) override { log.add("load " + placement); }
  bool onBackPressed() override { return false; }
  void start(std::function<void()> onReward) override;
  bool isAvailable() override { return false; }
  void show() override { log.add("video show"); }
  void pause() override { log.add("pause"); }
  void resume() override { log.add("resume"); }
  CallLog log;
};

class NoOfferWall : public OfferWall {
 public:
  void configure(const std::string&, const std::string&) override { log.add("configure"); }
  CallLog log;
};

// A balance kept in memory, announced on the bus as the wallet announces it.
class MemoryWallet : public CoinWallet {
 public:
  explicit MemoryWallet(engine::EventBus& bus, long start = 0) : bus_(bus), coins_(start) {}
  long coins() override { return coins_; }
  void update(long change, const std::optional<std::string>& reason, bool silent) override;

 private:
  engine::EventBus& bus_;
  long coins_;
};

// A clock with no server to ask: it never synchronises.
class OfflineClock : public NetworkClock {
 public:
  void sync() override { ++syncCalls; }
  bool isSynced() const override { return false; }
  bool isSyncing() const override { return false; }
  std::optional<std::time_t> localTime() const override { return std::nullopt; }
  std::optional<std::string> todayDate() const override { return std::nullopt; }
  int syncCalls = 0;
};

class NoDailyPuzzle : public DailyPuzzle {
 public:
  int numOfSolved() override { return 0; }
};

class SilentDailyTag : public DailyTag {
 public:
  void update(bool automatic) override { log.add(automatic ? "update auto" : "update"); }
  CallLog log;
};

class LoggedAchievements : public Achievements, public Milestones {
 public:
  void unlock(const std::string& key) override { log.add("unlock " + key); }
  void aggregateOpens(int run) override { log.add("aggregateOpens " + std::to_string(run)); }
  void submit() override { log.add("submit"); }
  void solvedLevels(int count, bool daily) override;
  CallLog log;
};

// Nobody signs in: the service is not there.
class SignedOutGameService : public GameService {
 public:
  void setLoginListener(std::function<void()> fn) override { onSignedIn_ = std::move(fn); }
  void setRefreshOnResume(bool on) override { log.add(on ? "refresh on" : "refresh off"); }
  void login(bool userInitiated) override;
  bool isLoggedIn() const override { return false; }
  CallLog log;

 private:
  std::function<void()> onSignedIn_;
};

class KeepSourceSetup : public RemoteConfSetup {
 public:
  void run() override { ++runs; }
  int runs = 0;
};

}  // namespace velkoro::app
