#pragma once
// The network clock of tests, set by hand: synchronised or not, at the time the test says (UTC
// seconds; the day is the local date of that time). Made without a bus, sync() only counts the
// calls and the test decides when the clock is synchronised. Made with a bus, sync() answers at
// once when `online`, as the time server would: the clock is synchronised and "OnClockSynced"
// says at what time.
#include <ctime>
#include <optional>
#include <string>

#include "app/services.h"
#include "engine/core/event_bus.h"
#include "engine/platform/datetime.h"

namespace velkoro::testing {

class SettableNetworkClock : public app::NetworkClock {
 public:
  static constexpr std::time_t kDefaultTime = 1'800'000'000;  // 2027-01-15 08:00:00 UTC

  explicit SettableNetworkClock(std::time_t at = kDefaultTime, bool isSyncedNow = true)
      : synced(isSyncedNow), time(at) {}
  // Answers its syncs itself; not synchronised until then.
  SettableNetworkClock(engine::EventBus& bus, bool isOnline, std::time_t at = kDefaultTime)
      : synced(false), online(isOnline), time(at), bus_(&bus) {}

  void sync() override {
    ++syncs;
    if (!bus_ || !online || synced) return;
    synced = true;
    bus_->dispatch("OnClockSynced", {{"time", static_cast<double>(time)}});
  }
  bool isSynced() const override { return synced; }
  bool isSyncing() const override { return false; }
  std::optional<std::time_t> localTime() const override {
    if (!synced) return std::nullopt;
    return time;
  }
  std::optional<std::string> todayDate() const override {
    if (!synced) return std::nullopt;
    return platform::ymd(time, true);
  }

  bool synced;
  bool online = true;
  std::time_t time;
  int syncs = 0;

 private:
  engine::EventBus* bus_ = nullptr;
};

}  // namespace velkoro::testing
