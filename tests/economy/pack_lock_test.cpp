// Held-back packs: the terms the configuration's packLimit gives a pack, in either of its two
// shapes, and when a pack with terms is free to play all the same (bought, started, or enough
// daily puzzles solved).
#include "economy/pack_lock.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "puzzle/pack_info.h"

namespace velkoro::economy {
namespace {

using platform::Json;

// An empty terms value means that the limits give this pack no terms.
struct TermsCase {
  const char* what;
  Json limits;
  int pack;
  std::optional<PackLimit> terms;
};

// Keyed limits are looked up by the pack's number as text. In a list the position counts from pack
// 1, so pack 2 reads the element at index 1, {200, 3}, and packs 0 and 4 fall outside the three
// entries.
TEST(PackLimit, ReadsEachShapeAndLeavesOutEntriesItCannotUse) {
  const Json keyed = {{"21", {300, 10}}, {"23", {500, 12}},  {"24", 7},          {"25", {400}},
                      {"26", {"a", 5}},  {"27", {200, "x"}}, {"28", {150, 4, 9}}};
  const Json listed =
      Json::array({Json::array({100, 2}), Json::array({200, 3}), Json::array({300, 4})});
  const std::vector<TermsCase> cases = {
      {"keyed by the pack's number", keyed, 21, PackLimit{300, 10}},
      {"another keyed pack", keyed, 23, PackLimit{500, 12}},
      {"a pack without an entry", keyed, 22, std::nullopt},
      {"an entry that is no list", keyed, 24, std::nullopt},
      {"an entry of one number", keyed, 25, std::nullopt},
      {"a price that is no number", keyed, 26, std::nullopt},
      {"a count that is no number", keyed, 27, std::nullopt},
      {"more than two numbers: the first two", keyed, 28, PackLimit{150, 4}},
      {"a list's first element is pack 1", listed, 1, PackLimit{100, 2}},
      {"a list's middle element", listed, 2, PackLimit{200, 3}},
      {"a list's last element", listed, 3, PackLimit{300, 4}},
      {"past a list's end", listed, 4, std::nullopt},
      {"before a list's start", listed, 0, std::nullopt},
      {"no terms at all", Json(), 21, std::nullopt},
      {"terms of the wrong type", Json("21"), 21, std::nullopt},
  };
  for (const TermsCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<PackLimit> got = packLimit(c.limits, c.pack);
    // Presence is asserted first, because the comparisons below read both optionals and would be
    // invalid if only one had a value.
    ASSERT_EQ(got.has_value(), c.terms.has_value());
    if (got) {
      EXPECT_EQ(got->price, c.terms->price);
      EXPECT_EQ(got->needed, c.terms->needed);
    }
  }
}

// The held field says whether heldBack must return terms; false means the pack can be played.
struct HeldCase {
  const char* what;
  long lastPlayedLevel;
  Json purchased;
  long dailiesSolved;
  int pack;
  bool held;
};

TEST(PackLock, APackWithTermsIsHeldBackUntilBoughtStartedOrEarned) {
  constexpr int kPack = 21;
  // Pack 21 starts after twenty full packs, at 1 + 20 * levelsInPack. A row with first - 1 has
  // therefore reached only the last level of pack 20, which does not open pack 21.
  const long first = 1 + (kPack - 1) * puzzle::levelsInPack;
  const Json bought21 = {{"21", true}};
  // One reason is enough to free the pack: a last played level at or beyond its first, its own
  // entry in the purchases, or enough daily puzzles. The terms ask for 10, so 9 keeps it held
  // while 10 and 11 free it. Purchases that are not keyed by pack count as none.
  const std::vector<HeldCase> cases = {
      {"nothing done yet", first - 1, Json::object(), 0, kPack, true},
      {"its first level started", first, Json::object(), 0, kPack, false},
      {"a later pack started", first + 40, Json::object(), 0, kPack, false},
      {"bought", first - 1, bought21, 0, kPack, false},
      {"another pack bought", first - 1, Json{{"23", true}}, 0, kPack, true},
      {"a purchase list of the wrong type", first - 1, Json::array({"21"}), 0, kPack, true},
      {"one daily puzzle short", first - 1, Json::object(), 9, kPack, true},
      {"exactly the daily puzzles it asks", first - 1, Json::object(), 10, kPack, false},
      {"more daily puzzles than it asks", first - 1, Json::object(), 11, kPack, false},
      {"a pack without terms", 0, Json::object(), 0, 22, false},
  };
  for (const HeldCase& c : cases) {
    SCOPED_TRACE(c.what);
    PackLockFacts facts;
    // Only pack 21 has terms, so pack 22 is free in the last row although nothing was played,
    // bought or solved.
    facts.limits = {{"21", {300, 10}}};
    facts.lastPlayedLevel = c.lastPlayedLevel;
    facts.purchased = c.purchased;
    facts.dailiesSolved = c.dailiesSolved;
    // The result carries the terms themselves, so a held pack also tells its price and the number
    // of daily puzzles needed.
    const std::optional<PackLimit> terms = heldBack(facts, c.pack);
    ASSERT_EQ(terms.has_value(), c.held);
    if (terms) {
      EXPECT_EQ(terms->price, 300);
      EXPECT_EQ(terms->needed, 10);
    }
  }
}

}  // namespace
}  // namespace velkoro::economy
