// When the player bot gives up earning a locked pack's price.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "desktop/bot_earning.h"

using velkoro::desktop::LockedPackEarning;

namespace {

struct Visit {
  int pack;
  long coins;
};

// Visits of one pack, the coins rising by `step` from `from` on each.
std::vector<Visit> climb(int pack, long from, long step, int visits) {
  std::vector<Visit> out;
  for (int i = 0; i < visits; ++i) out.push_back({pack, from + step * i});
  return out;
}

std::vector<Visit> operator+(std::vector<Visit> a, const std::vector<Visit>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Case {
  std::string name;
  std::vector<Visit> visits;
  int givesUpAt;  // the index of the visit that gives up; -1: none does
};

TEST(LockedPackEarning, GivesUpOnlyAfterTenVisitsOfOnePackWithoutAGain) {
  const int limit = LockedPackEarning::kVisitsWithoutGain;
  const std::vector<Case> cases = {
      // A whole game in one sitting: each bought pack leaves fewer coins than the last pack was
      // met with, and every video after that still pays.
      {"later packs met poorer",
       climb(21, 870, 0, 1) + climb(23, 851, 0, 1) + climb(25, 432, 10, 57) + climb(26, 2, 10, 200),
       -1},
      {"no gain at all", climb(25, 512, 0, limit + 3), limit + 1},
      {"fewer coins each time", climb(25, 512, -10, limit + 3), limit + 1},
      {"a gain starts the count again", climb(25, 500, 0, limit + 1) + climb(25, 510, 0, limit + 1),
       -1},
      {"a gain no higher than the best is none",
       climb(25, 500, 0, 1) + climb(25, 400, 10, limit + 2), limit + 1},
      {"another pack starts afresh",
       climb(25, 500, 0, limit) + climb(26, 500, 0, limit) + climb(25, 500, 0, limit), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LockedPackEarning earning;
    int gaveUp = -1;
    for (size_t i = 0; i < c.visits.size(); ++i) {
      if (earning.visit(c.visits[i].pack, c.visits[i].coins)) {
        gaveUp = static_cast<int>(i);
        break;
      }
    }
    EXPECT_EQ(gaveUp, c.givesUpAt);
  }
}

}  // namespace
