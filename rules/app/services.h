#pragma once
// The interfaces of the application frame's own services that other modules implement: the coin
// wallet, the network clock, and push. (The ad mediators live in ads/,
// the daily puzzle and its tag in daily/, the game service, achievements and milestones in
// achievements/.) Tests find stand-ins for them in tests/doubles/.
#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace velkoro::app {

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

class PushService {
 public:
  virtual ~PushService() = default;
  // handler gets each message: its text and its additional data (null when none).
  virtual void init(
      std::function<void(const std::string& text, const nlohmann::json& data)> handler) = 0;
};

}  // namespace velkoro::app
