#pragma once
// Stand-ins for the frame's services, for tests that put one in place of the real module: each
// does what the real one does without its network (the clock has no server to ask).
#include <string>

#include "app/config_source.h"
#include "app/services.h"
#include "engine/core/event_bus.h"

namespace velkoro::app {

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

// Three sources that answer from tables in memory (empty until a test fills them), and no
// choice: the stored one stands.
class MemoryRemoteConfig : public RemoteConfig {
 public:
  ConfigSources sources() override { return {firebase, parse, farse}; }
  void choose(Configuration&) override { ++choices; }
  MemoryConfigSource firebase, parse, farse;
  int choices = 0;
};

}  // namespace velkoro::app
