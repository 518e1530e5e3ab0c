// The back key's full-screen ad: which exits to the main menu show it.
#include "ads/back_ad.h"

#include <gtest/gtest.h>

namespace velkoro::ads {
namespace {

TEST(BackAd, DueOnEveryFrequencythExitOnAndroidOnly) {
  struct Case {
    bool android;
    std::int64_t exitsBefore, frequency;
    bool recent, due;
  };
  const Case cases[] = {
      {true, 0, 3, false, true},  // the first exit shows it
      {true, 1, 3, false, false},
      {true, 2, 3, false, false},
      {true, 3, 3, false, true},  // and every third after
      {true, 6, 3, false, true},
      {true, 3, 3, true, false},    // not right after another full-screen request
      {true, 0, 0, false, false},   // a frequency of 0 shows none (and divides nothing)
      {true, 5, 1, false, true},    // 1 shows it every time
      {false, 0, 3, false, false},  // never on iOS
      {false, 3, 1, false, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(backAdDue(c.android, c.exitsBefore, c.frequency, c.recent), c.due)
        << "android " << c.android << " exits " << c.exitsBefore << " every " << c.frequency
        << " recent " << c.recent;
}

}  // namespace
}  // namespace velkoro::ads
