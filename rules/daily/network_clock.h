#pragma once
// The game's clock for everything that depends on the calendar day or pays a reward: the server's
// time, read once a run from the "Date" header of a GET to the time source, moved on by the
// device's monotonic uptime. The device's own wall clock is never read, so changing the date on
// the device changes nothing here. Days are those of the device's time zone (the TZ variable on
// the desktop).
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/services.h"

namespace velkoro::platform {
class HttpClient;
}
namespace velkoro::engine {
class EventBus;
}

namespace velkoro::daily {

class NetworkClock : public app::NetworkClock {
 public:
  static constexpr const char* kSyncedEvent = "OnClockSynced";
  static constexpr const char* kNetworkError = "NetworkClock: Sync Network error!";
  static constexpr const char* kNoDate = "dateString is NIL !!!";
  // The dates the clock believes, as seconds since 1970 UTC: from 2015-01-01 up to, not
  // including, 2100-01-01. 64 bits whatever time_t is: the browser build's is 32, where 2100
  // does not fit and would turn every date away.
  static constexpr std::int64_t kEarliest = 1420070400;
  static constexpr std::int64_t kLatest = 4102444800;

  struct Parts {
    platform::HttpClient& http;
    engine::EventBus& bus;
    // The time source's address, read at each sync (a configuration value).
    std::function<std::string()> address;
    // The device's uptime in milliseconds: monotonic, blind to changes of the wall clock.
    std::function<double()> uptimeMs;
    // Console lines.
    std::function<void(const std::string&)> log;
  };
  explicit NetworkClock(Parts parts);
  ~NetworkClock() override;

  // Asks the time source, unless the clock has synced already or a request is in flight. A
  // failure leaves it unsynced until the next call (there is no retry of its own).
  void sync() override;
  bool isSynced() const override { return synced_.has_value(); }
  bool isSyncing() const override { return request_ != 0; }
  std::optional<std::time_t> localTime() const override;
  // The same instant: a time_t has no zone; the zone applies when it is written as a date.
  std::optional<std::time_t> UTCTime() const { return localTime(); }
  std::optional<std::string> todayDate() const override;

 private:
  struct Synced {
    double serverSeconds;
    double uptimeMs;
  };
  Parts parts_;
  std::optional<Synced> synced_;
  std::uint64_t request_ = 0;
  bool saidOutOfWindow_ = false;
};

}  // namespace velkoro::daily
