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

#include "app/context.h"
#include "app/data_saver.h"
#include "app/services.h"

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

class CoinsManager : public app::CoinWallet {
 public:
  // Uses the context's io, settings and engine (its event bus), sounds, configuration,
  // analytics, achievements and game service. The services start-up loads after the wallet are
  // looked up on the context at each call, so the context must outlive this.
  explicit CoinsManager(const app::Context& ctx) : ctx_(ctx) {}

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

  const app::Context& ctx_;
  std::optional<app::DataSaver> store_;
};

}  // namespace velkoro::economy
