/*
 * Decides whether a late pack is still closed to the player. Settings, configuration and daily
 * puzzles are first gathered into plain facts, and the decision rests on those facts alone, so
 * heldBack can be called without a context. A level check gathers them afresh, so a purchase or a
 * newly solved daily counts at the next question.
 */
#include "economy/pack_lock.h"

#include <string>

#include "app/configuration.h"
#include "app/context.h"
#include "app/services.h"
#include "app/settings.h"
#include "daily/daily_puzzle.h"
#include "puzzle/pack_info.h"

namespace velkoro::economy {

using platform::Json;

std::optional<PackLimit> packLimit(const Json& limits, int pack) {
  if (!limits.is_object() && !limits.is_array()) return std::nullopt;
  const Json* entry = nullptr;
  if (limits.is_object()) {
    entry = platform::member(limits, std::to_string(pack));
  } else if (pack >= 1 && pack <= static_cast<int>(limits.size())) {
    // A list stands for pack 1 at its first element.
    entry = &limits[pack - 1];
  }
  // Elements past the second are ignored; an entry that is too short means no terms, which leaves
  // the pack open.
  if (!entry || !entry->is_array() || entry->size() < 2) return std::nullopt;
  auto price = platform::asInt((*entry)[0]), needed = platform::asInt((*entry)[1]);
  if (!price || !needed) return std::nullopt;
  return PackLimit{static_cast<long>(*price), static_cast<long>(*needed)};
}

std::optional<PackLimit> heldBack(const PackLockFacts& facts, int pack) {
  std::optional<PackLimit> limit = packLimit(facts.limits, pack);
  if (!limit) return std::nullopt;
  // The first level of the pack: were levelsInPack 20, pack 3 would start at 1 + 2 * 20 = 41. The
  // cast comes first so that the product is worked out in long.
  const long startLevel = 1 + (static_cast<long>(pack) - 1) * puzzle::levelsInPack;
  const bool started = facts.lastPlayedLevel >= startLevel;
  const bool bought = facts.purchased.is_object() && facts.purchased.contains(std::to_string(pack));
  if (started || bought || facts.dailiesSolved >= limit->needed) return std::nullopt;
  return limit;
}

PackLockFacts packLockFacts(app::Context& ctx) {
  PackLockFacts f;
  f.limits = ctx.config->get(app::conf::packLimit);
  f.lastPlayedLevel = static_cast<long>(ctx.settings->getInt(app::settings::lastPlayedLevel));
  f.purchased = ctx.settings->get(app::settings::purchasedPacks);
  f.dailiesSolved = ctx.daily->numOfSolved();
  return f;
}

bool levelHeldBack(app::Context& ctx, long level) {
  // Levels count from 1, so 0 and below lie in no pack and are answered before packOf is asked.
  if (level < 1) return false;
  return heldBack(packLockFacts(ctx), puzzle::packOf(static_cast<int>(level))).has_value();
}

}  // namespace velkoro::economy
