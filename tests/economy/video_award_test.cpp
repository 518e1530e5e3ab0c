// What a watched rewarded video pays.
#include "economy/video_award.h"

#include <gtest/gtest.h>

namespace velkoro::economy {
namespace {

// Runs a table of video purposes against the configured award: only the exact text "skip" pays 0,
// so "Skip" and an empty purpose still pay the configured 10.
TEST(VideoAward, TheConfiguredAwardUnlessTheVideoSkippedALevel) {
  struct Case {
    const char* watchedFor;
    long configured, paid;
  };
  const Case cases[] = {
      {"hint", 10, 10}, {"coins", 25, 25}, {"", 10, 10}, {"skip", 10, 0}, {"Skip", 10, 10},
  };
  for (const Case& c : cases)
    EXPECT_EQ(videoAward(c.watchedFor, c.configured), c.paid) << '"' << c.watchedFor << '"';
}

}  // namespace
}  // namespace velkoro::economy
