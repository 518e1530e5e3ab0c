#pragma once
// The coin balance. Every payment and charge goes through update(); every screen that shows the
// balance listens for "OnCoinsChanged" on the event bus.
//
// The balance lives in the store "coins", twice, each copy XOR-ed with its own 32-bit mask and
// kept as a signed 32-bit number. Copies that disagree (the file was edited by hand) read as 0
// and are not repaired on reading; the next update writes both afresh. A missing copy reads as
// its own mask, that is as 0, so an empty store is a balance of 0 in both copies.
//
// The wallet keeps no balance in memory: every call reads the store, every update writes it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <functional>

#include "app/data_saver.h"
#include "app/services.h"

namespace velkoro::app {
class IoUtils;
class Settings;
struct Context;
}  // namespace velkoro::app
namespace velkoro::engine {
class EventBus;
}

namespace velkoro::economy {

namespace coins {

inline constexpr std::string_view fileName = "coins";
inline constexpr std::string_view keyA = "D2Ol1";
inline constexpr std::string_view keyB = "D201I";
// Never change these: a stored balance only reads back under the masks it was written with.
inline constexpr std::uint32_t maskA = 0x5A17C3E9u;
inline constexpr std::uint32_t maskB = 0x2D9B64F1u;

inline constexpr long startingGrant = 60;
// Below this a charge sends the once-only "No-coins" report.
inline constexpr long lowBalance = 10;
inline constexpr std::string_view changedEvent = "OnCoinsChanged";
inline constexpr std::string_view noCoinsReport = "No-coins";

// The stored form of a balance under a mask, and back.
std::int32_t mask(long balance, std::uint32_t m);
long unmask(std::int32_t stored, std::uint32_t m);

}  // namespace coins

// What a change of the balance sets off beyond the store and the bus; each may be empty (a wallet
// on its own pays and charges all the same).
struct WalletEffects {
  std::function<void()> gainSound;                         // a gain that is not silent
  std::function<void(const std::string& key)> unlock;      // the coin achievements
  std::function<void(long balance)> gainScore;             // the coins leaderboard, after a gain
  std::function<void(std::string_view report)> lowReport;  // once-only "No-coins"
};

// The effects over the services of a running game: the sounds, the achievements, the game
// service (when signed in) and analytics. They are looked up at each change, so the services
// loaded after the wallet may be used; the context must outlive the effects.
WalletEffects walletEffects(const app::Context& ctx);

class CoinsManager : public app::CoinWallet {
 public:
  // The balance's store is in io's documents folder; settings tell whether a level was ever
  // played (the starting grant); "OnCoinsChanged" goes out on the bus.
  CoinsManager(app::IoUtils& io, const app::Settings& settings, engine::EventBus& bus,
               WalletEffects effects = {})
      : io_(io), settings_(settings), bus_(bus), effects_(std::move(effects)) {}

  // The balance. A store whose copies agree on 0 while the player has never opened a level
  // gets the starting grant, written at once.
  long coins() override;
  // Adds change (negative charges; a charge is never refused) and writes both copies. Unless
  // silent: "OnCoinsChanged" with name, change, coins and src (when a reason is given), and the
  // coin sound for a gain. A gain also asks the coin achievements and, signed in, updates the
  // coins leaderboard; a charge or zero change that leaves less than 10 sends "No-coins" once.
  void update(long change, const std::optional<std::string>& reason = std::nullopt,
              bool silent = false) override;

 private:
  app::DataSaver& store();
  void write(long balance);

  app::IoUtils& io_;
  const app::Settings& settings_;
  engine::EventBus& bus_;
  WalletEffects effects_;
  std::optional<app::DataSaver> store_;
};

}  // namespace velkoro::economy
