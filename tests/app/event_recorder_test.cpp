// The event recorder against a clock the test moves.
#include "app/event_recorder.h"

#include <gtest/gtest.h>

#include "tests/app/frame_fixture.h"

namespace velkoro::app {
namespace {

// Checks how the event recorder turns calls into counts, ages and a saved JSON file. Each test
// builds a recorder on the scratch folder with a clock moved by hand; a second recorder on the
// same folder stands for a restart. Times are kept as whole seconds, so the clock starts a quarter
// second past one to expose a fraction that leaks through.
class EventRecorderTest : public testing::DocsTest {
 protected:
  platform::ManualWallClock clock_{1800000000.25};
};

TEST_F(EventRecorderTest, AnEventNeverRecorded) {
  EventRecorder r(io_, clock_);
  EXPECT_EQ(r.timesOccurred("gcWasRefused"), 0);
  EXPECT_FALSE(r.hasOccurred("gcWasRefused"));
  EXPECT_EQ(r.lastOccur("gcWasRefused"), std::nullopt);
  // The span 1e12 is longer than the clock's whole value, so a missing time read as 0 would
  // wrongly pass as recent.
  for (double span : {0.0, 1.0, 1e12}) EXPECT_FALSE(r.hasOccurredRecently("gcWasRefused", span));
  EXPECT_FALSE(docExists("EventRecorder"));
}

TEST_F(EventRecorderTest, RecordStoresWholeSecondsAndCounts) {
  EventRecorder r(io_, clock_);
  r.record("dailyPopped");
  EXPECT_EQ(Json::parse(readDoc("EventRecorder")),
            (Json{{"dailyPopped", 1800000000}, {"dailyPopped_n", 1}}));
  // The clock's fraction is dropped here as well as in the file; otherwise the age would be 0.25.
  EXPECT_EQ(r.lastOccur("dailyPopped"), 0.0);
  EXPECT_TRUE(r.hasOccurredRecently("dailyPopped", 0));  // same second, span 0

  clock_.advance(1000.5);  // 1800000000.25 + 1000.5: whole second 1800001000
  EXPECT_EQ(r.lastOccur("dailyPopped"), 1000.0);
  // The span is inclusive: an age of 1000 lies within 1000 but not within 999.
  EXPECT_TRUE(r.hasOccurredRecently("dailyPopped", 1000));
  EXPECT_FALSE(r.hasOccurredRecently("dailyPopped", 999));

  r.record("dailyPopped");
  EXPECT_EQ(r.timesOccurred("dailyPopped"), 2);
  EXPECT_EQ(r.lastOccur("dailyPopped"), 0.0);
}

TEST_F(EventRecorderTest, ClockSetBackCountsAsRecent) {
  EventRecorder r(io_, clock_);
  r.record("fullscreenAdRequested");
  clock_.advance(-3600);
  // The age is not clamped at zero, and a negative age is below even span 0.
  EXPECT_EQ(r.lastOccur("fullscreenAdRequested"), -3600.0);
  EXPECT_TRUE(r.hasOccurredRecently("fullscreenAdRequested", 0));
  EXPECT_TRUE(r.hasOccurredRecently("fullscreenAdRequested", 130));
}

TEST_F(EventRecorderTest, IncTimesOccurredLeavesTheTime) {
  EventRecorder r(io_, clock_);
  r.incTimesOccurred("report once");
  EXPECT_TRUE(r.hasOccurred("report once"));
  EXPECT_EQ(r.lastOccur("report once"), std::nullopt);  // counted, but no time
  r.record("report once");
  clock_.advance(50);
  r.incTimesOccurred("report once");
  // Both calls share one counter: 1 + 1 + 1 = 3.
  EXPECT_EQ(r.timesOccurred("report once"), 3);
  EXPECT_EQ(r.lastOccur("report once"), 50.0);
}

TEST_F(EventRecorderTest, CountsAndTimesSurviveARestart) {
  {
    EventRecorder r(io_, clock_);
    r.record("backExitApp");
    r.record("backExitApp");
  }
  clock_.advance(86400);
  EventRecorder next(io_, clock_);
  EXPECT_EQ(next.timesOccurred("backExitApp"), 2);
  EXPECT_EQ(next.lastOccur("backExitApp"), 86400.0);
  next.record("backExitApp");
  // The third record continued from the loaded count of 2.
  EXPECT_EQ(EventRecorder(io_, clock_).timesOccurred("backExitApp"), 3);
}

TEST_F(EventRecorderTest, HandEditedValuesOfOtherTypesCountAsNothing) {
  writeDoc("EventRecorder", R"({"couponDownloaded": "yesterday", "couponDownloaded_n": "two"})");
  EventRecorder r(io_, clock_);
  EXPECT_EQ(r.lastOccur("couponDownloaded"), std::nullopt);
  EXPECT_EQ(r.timesOccurred("couponDownloaded"), 0);
  // Recording replaces both unusable values, so the count goes from nothing to 1.
  r.record("couponDownloaded");
  EXPECT_EQ(r.timesOccurred("couponDownloaded"), 1);
  EXPECT_EQ(r.lastOccur("couponDownloaded"), 0.0);
}

}  // namespace
}  // namespace velkoro::app
