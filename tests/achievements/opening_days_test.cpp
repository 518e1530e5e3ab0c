// The run of days in a row the game was opened, at the turns of a week and of
// the year.
#include "achievements/opening_days.h"

#include <gtest/gtest.h>

namespace velkoro::achievements {
namespace {

TEST(OpeningDays, RunAfterAnOpening) {
  struct Case {
    std::int64_t lastDay, run;
    int today;
    std::optional<std::int64_t> after;
  };
  const Case cases[] = {
      {0, 0, 40, 0},              // the first opening ever starts no run yet
      {0, 5, 40, 0},              // a run without a last day is not believed
      {40, 3, 40, std::nullopt},  // the same day again counts nothing
      {40, 3, 41, 4},             // the next day
      {40, 6, 41, 7},             // a week: the achievement's number
      {40, 3, 42, 1},             // a day missed starts again
      {41, 3, 40, 1},             // a clock put back is a gap, not a run
      {365, 9, 1, 10},            // the last day of the year, then the first
      {366, 9, 1, 1},             // a leap year's last day is not followed by day 1
      {365, 2, 366, 3},           // but day 366 follows day 365
      {1, 2, 365, 1},             // a whole year apart is a gap
  };
  for (const Case& c : cases)
    EXPECT_EQ(runAfterOpening(c.lastDay, c.run, c.today), c.after)
        << "last " << c.lastDay << " run " << c.run << " today " << c.today;
}

}  // namespace
}  // namespace velkoro::achievements
