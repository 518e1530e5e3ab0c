#pragma once
// A few late packs are held back even once the level before them is solved: the configuration's
// `packLimit` gives each of them a price in coins and a number of daily puzzles. Such a pack opens
// for good when it is bought, and for as long as the player has solved that many daily puzzles or
// has already started one of its levels. The packs screen offers the purchase; every way into a
// level (the levels list, the way on after a completion, a restored or saved level number) asks
// here first, so a held-back pack's levels are reached only through that offer.
#include <optional>

#include "engine/platform/json.h"

namespace velkoro::app {
struct Context;
}

namespace velkoro::economy {

// A held-back pack's terms: its price in coins and the daily puzzles that open it.
struct PackLimit {
  long price = 0, needed = 0;
};

// The terms `limits` (the configuration's packLimit: an object keyed by the pack's number as
// text, or a list whose first element is pack 1) give a pack; nothing for a pack without an entry
// or an entry that is not two whole numbers.
std::optional<PackLimit> packLimit(const platform::Json& limits, int pack);

// What decides whether a pack is held back, as the game keeps it.
struct PackLockFacts {
  platform::Json limits;     // packLimit
  long lastPlayedLevel = 0;  // the highest level started
  platform::Json purchased;  // purchasedPacks: the packs bought, keyed by number as text
  long dailiesSolved = 0;
};

// The terms of a pack that is held back now; nothing when it is free to play (no terms, bought,
// started, or enough daily puzzles solved). Whether the level before it is solved is the pack
// table's question, not this one.
std::optional<PackLimit> heldBack(const PackLockFacts& facts, int pack);

// The facts from the settings, the configuration and the daily puzzles.
PackLockFacts packLockFacts(app::Context& ctx);
// Whether a regular level lies in a pack that is held back now.
bool levelHeldBack(app::Context& ctx, long level);

}  // namespace velkoro::economy
