/*
 * Turns achievement keys into service identifiers and either sends them at once or parks them in a
 * stored table until submit() flushes it. The follow-tap counter lives in the same store, and both
 * it and the day streak end in unlock(), so they share that offline path.
 */
#include "achievements/aches.h"

#include <cstdio>

#include "achievements/achievement_table.h"
#include "app/services.h"
#include "engine/core/timers.h"
#include "engine/platform/json.h"
#include "engine/platform/log.h"

namespace velkoro::achievements {

Aches::Aches(app::IoUtils& io, GameService& service, const app::NetworkClock& clock,
             engine::Timers& timers, bool ios)
    : store_(io, kStore, app::Writes::Behind),
      service_(service),
      clock_(clock),
      timers_(timers),
      ios_(ios),
      self_(std::make_shared<Aches*>(this)) {}

// Clears the shared pointer cell, so a delayed callback that still holds it finds null instead of
// a dead object.
Aches::~Aches() {
  *self_ = nullptr;
}

nlohmann::json Aches::pending() const {
  const nlohmann::json* p = store_.find(kPendingKey);
  nlohmann::json table = nlohmann::json::object();
  if (!p || !p->is_object()) return table;
  // Only identifiers marked true are pending; anything else in the table is noise.
  for (auto it = p->begin(); it != p->end(); ++it) {
    if (it.value().is_boolean() && it.value().get<bool>()) table[it.key()] = true;
  }
  return table;
}

// Forces the stored number into 0 to kMaxTaps: -2 reads as 0, 9 as 5, and a non-integer as 0.
int Aches::followTaps() const {
  const std::int64_t n = platform::asInt(store_.get(kTapsKey, 0)).value_or(0);
  if (n < 0) return 0;
  return n > kMaxTaps ? kMaxTaps : static_cast<int>(n);
}

void Aches::unlock(const std::string& key) {
  const std::optional<std::string> id = serviceId(key, ios_);
  platform::log::info("achievement %s: %s", key.c_str(), id ? id->c_str() : "(none)");
  if (!id) return;
  nlohmann::json table = pending();
  if (service_.isConnected()) {
    service_.unlockAchievement(*id, std::nullopt, true);
    // Drops an entry left from an earlier offline unlock, so submit() does not send it again.
    if (table.contains(*id)) {
      table.erase(*id);
      store_.set(kPendingKey, table);
    }
    return;
  }
  table[*id] = true;
  store_.set(kPendingKey, table);
}

void Aches::submit() {
  const nlohmann::json table = pending();
  for (auto it = table.begin(); it != table.end(); ++it) service_.unlockAchievement(it.key());
  store_.set(kPendingKey, nlohmann::json::object());
}

void Aches::followTapped() {
  if (!clock_.isSynced()) return;
  const int taps = followTaps();
  if (taps >= kMaxTaps) return;
  store_.set(kTapsKey, taps + 1);
  // Taps 1 and 2 only count; taps 3, 4 and 5 each schedule the unlock, and later ones return
  // above.
  if (taps + 1 < kTapsToFollower) return;
  std::weak_ptr<Aches*> self = self_;
  timers_.performWithDelay(kFollowerDelayMs, [self](const engine::TimerEvent&) {
    if (auto s = self.lock(); s && *s) (*s)->unlock("follower");
  });
}

void Aches::aggregateOpens(int run) {
  if (run >= kStreakDays) unlock("addicted7");
}

}  // namespace velkoro::achievements
