/*
 * Keeps the coin balance as two masked copies in a store and carries out each change to it. An
 * update reads the balance, clamps the sum, writes both copies and only then tells the bus and
 * runs the effects. The effects are plain callbacks that may be empty, and walletEffects binds
 * them to the game's services.
 */
#include "economy/wallet.h"

#include <algorithm>
#include <limits>

#include "achievements/achievements.h"
#include "achievements/game_service.h"
#include "app/configuration.h"
#include "app/context.h"
#include "app/settings.h"
#include "app/sounds.h"
#include "comm/analytics.h"
#include "engine/core/event_bus.h"

namespace velkoro::economy {

namespace coins {

// XOR with the same mask undoes itself: 5 under a mask of 0x0F is stored as 0x0A, and 0x0A under
// 0x0F is 5 again. Only the low 32 bits survive, so the balance must already fit a signed 32-bit
// number, as update() ensures by clamping.
std::int32_t mask(long balance, std::uint32_t m) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(balance) ^ m);
}

// Going through int32_t before widening to long brings the sign back: the bits 0xFFFFFFFF read as
// -1, not 4294967295.
long unmask(std::int32_t stored, std::uint32_t m) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(stored) ^ m);
}

}  // namespace coins

namespace {

constexpr long kMin = std::numeric_limits<std::int32_t>::min();
constexpr long kMax = std::numeric_limits<std::int32_t>::max();

// A copy as stored, or its own mask when missing or not a signed 32-bit whole number.
std::int32_t storedCopy(const app::DataSaver& store, std::string_view key, std::uint32_t m) {
  const platform::Json* stored = store.find(key);
  auto v = stored ? platform::asInt(*stored) : std::nullopt;
  // The mask unmasks to 0, so when just one copy is missing and the other holds a balance, the two
  // disagree and coins() gives 0.
  if (!v || *v < kMin || *v > kMax) return static_cast<std::int32_t>(m);
  return static_cast<std::int32_t>(*v);
}

}  // namespace

app::DataSaver& CoinsManager::store() {
  // Opened on first use and then kept, so making a wallet does not open its store.
  if (!store_) store_.emplace(io_, std::string(coins::fileName), app::Writes::Behind);
  return *store_;
}

void CoinsManager::write(long balance) {
  app::DataSaver& s = store();
  // One file write per change, holding both copies.
  s.set(coins::keyA, coins::mask(balance, coins::maskA), /*deferSave=*/true);
  s.set(coins::keyB, coins::mask(balance, coins::maskB));
}

long CoinsManager::coins() {
  const app::DataSaver& s = store();
  const long a = coins::unmask(storedCopy(s, coins::keyA, coins::maskA), coins::maskA);
  const long b = coins::unmask(storedCopy(s, coins::keyB, coins::maskB), coins::maskB);
  if (a != b) return 0;
  // The grant goes through write(), not update(), so it brings no event, sound or achievement.
  if (a == 0 && settings_.getInt(app::settings::lastPlayedLevel) == 0) {
    write(coins::startingGrant);
    return coins::startingGrant;
  }
  return a;
}

void CoinsManager::update(long change, const std::optional<std::string>& reason, bool silent) {
  // The stored copies are 32-bit; a sum past their range stops at the end rather than wrapping
  // round to the other sign.
  const long balance = std::clamp(coins() + change, kMin, kMax);
  // Written before anything is announced, so a listener that calls coins() already gets the new
  // balance.
  write(balance);

  if (!silent) {
    // `change` is the amount asked for, even where the clamp let less of it through; `coins` is
    // the balance really written.
    platform::Json fields = {
        {"name", std::string(coins::changedEvent)}, {"change", change}, {"coins", balance}};
    if (reason) fields["src"] = *reason;
    bus_.dispatch(std::string(coins::changedEvent), std::move(fields));
    if (change > 0 && effects_.gainSound) effects_.gainSound();
  }

  // From here on `silent` plays no part: achievements, leaderboard and the low report follow a
  // silent change too.
  if (change > 0) {
    // A gain that ends at 1500 asks for both achievements, one that ends at 500 only for the
    // first. Later gains ask again.
    if (balance >= 100 && effects_.unlock) {
      effects_.unlock("coins100");
      if (balance >= 1000) effects_.unlock("coins1000");
    }
    if (effects_.gainScore) effects_.gainScore(balance);
  } else if (balance < coins::lowBalance && effects_.lowReport) {
    effects_.lowReport(coins::noCoinsReport);
  }
}

WalletEffects walletEffects(const app::Context& ctx) {
  const app::Context* c = &ctx;
  return {
      .gainSound = [c] { c->sounds->play(app::sounds::coinCollect); },
      .unlock = [c](const std::string& key) { c->aches->unlock(key); },
      .gainScore =
          [c](long balance) {
            // A score missed while signed out is not queued; the next gain sends the whole balance
            // anyway.
            if (!c->gameService->isConnected()) return;
            const std::string board = c->config->getString(app::conf::coinsLBId);
            if (!board.empty()) c->gameService->setHighScore(board, balance);
          },
      .lowReport = [c](std::string_view report) { c->analytics->reportOnce(report); },
  };
}

}  // namespace velkoro::economy
