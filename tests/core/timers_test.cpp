/*
 * Steps a game clock by hand and checks when timer callbacks run and what they are told. A
 * callback only gets its turn when update follows stepFrame, so frames land at 33, 66, 100 ms and
 * so on, and a timer can be due between two of them. The fixture pairs the two calls in runTo;
 * tests that care about a single frame make them directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/timers.h"

using namespace velkoro::engine;

namespace {

class TimersTest : public ::testing::Test {
 protected:
  // Runs frames until the clock has passed t.
  void runTo(int64_t t) {
    // Stops on the first frame at or after t, and does nothing if the clock is already there.
    while (clock.now() < t) {
      clock.stepFrame();
      timers.update();
    }
  }
  GameClock clock;
  // Built from the clock, so it must stay declared after it.
  Timers timers{clock};
  std::vector<std::string> log;
};

TEST_F(TimersTest, SeveralDueInOneFrameFireInDueOrder) {
  // All three fall inside the first frame (0..33 ms); creation order is the reverse of due order.
  timers.performWithDelay(
      30, [&](const TimerEvent& e) { log.push_back("c@" + std::to_string(e.time)); });
  timers.performWithDelay(
      10, [&](const TimerEvent& e) { log.push_back("a@" + std::to_string(e.time)); });
  timers.performWithDelay(
      20, [&](const TimerEvent& e) { log.push_back("b@" + std::to_string(e.time)); });
  timers.performWithDelay(20, [&](const TimerEvent&) { log.push_back("b2"); });
  clock.stepFrame();
  timers.update();
  // The event carries the due time, not the frame time of 33. Timers due together, b and b2, keep
  // their creation order.
  EXPECT_EQ(log, (std::vector<std::string>{"a@10", "b@20", "b2", "c@30"}));
  EXPECT_EQ(timers.count(), 0u);
}

TEST_F(TimersTest, RepeatingTimerFiresItsIterationsWithoutDrift) {
  std::vector<int64_t> at;
  std::vector<int> counts;
  timers.performWithDelay(
      100,
      [&](const TimerEvent& e) {
        at.push_back(e.time);
        counts.push_back(e.count);
      },
      3);
  runTo(1000);
  EXPECT_EQ(at, (std::vector<int64_t>{100, 200, 300}));
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(timers.count(), 0u);
}

TEST_F(TimersTest, ShortPeriodCatchesUpWithinOneStep) {
  // A 10 ms repeating timer fires three or four times in each 33 ms frame, in order.
  int fired = 0;
  // Zero iterations means repeat without end, so 1000 ms gives 1000 / 10 = 100 firings.
  timers.performWithDelay(
      10, [&](const TimerEvent&) { ++fired; }, 0);
  runTo(1000);
  EXPECT_EQ(fired, 100);
}

TEST_F(TimersTest, PauseKeepsTheRemainingTime) {
  int64_t firedAt = -1;
  TimerId id = timers.performWithDelay(500, [&](const TimerEvent&) { firedAt = clock.now(); });
  runTo(200);  // first frame boundary past 200 is 200
  ASSERT_TRUE(timers.pause(id));
  EXPECT_EQ(timers.remaining(id), 300);
  runTo(1000);
  EXPECT_EQ(firedAt, -1);
  ASSERT_TRUE(timers.resume(id));
  runTo(2000);
  // The 300 ms left at the pause count from the resume at 1000.
  EXPECT_EQ(firedAt, 1300);
  EXPECT_FALSE(timers.resume(id));  // gone after firing
}

TEST_F(TimersTest, CancelFromInsideAnotherCallbackAndByTag) {
  TimerId victim = 0;
  // Captures victim by reference because its id is assigned only after this timer exists. Both are
  // due at 50, so creation order lets this one cancel the other within the same update.
  timers.performWithDelay(50, [&](const TimerEvent&) {
    log.push_back("first");
    timers.cancel(victim);
  });
  victim = timers.performWithDelay(50, [&](const TimerEvent&) { log.push_back("victim"); });
  timers.performWithDelay(
      60, [&](const TimerEvent&) { log.push_back("tagged"); }, 1, "level");
  timers.performWithDelay(
      70, [&](const TimerEvent&) { log.push_back("other"); }, 1, "menu");
  timers.cancelTag("level");
  runTo(200);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "other"}));
}

TEST_F(TimersTest, ZeroDelayTimerMadeInACallbackWaitsForTheNextStep) {
  int64_t innerAt = -1;
  timers.performWithDelay(10, [&](const TimerEvent&) {
    timers.performWithDelay(0, [&](const TimerEvent&) { innerAt = clock.now(); });
  });
  clock.stepFrame();  // 33
  timers.update();
  EXPECT_EQ(innerAt, -1);
  clock.stepFrame();  // 66
  timers.update();
  EXPECT_EQ(innerAt, 66);
}

TEST_F(TimersTest, ZeroPeriodRepeatingTimerFiresOncePerStep) {
  int fired = 0;
  // A zero period can never catch up with the clock, so it gets one firing per update.
  timers.performWithDelay(
      0, [&](const TimerEvent&) { ++fired; }, 0);
  for (int i = 0; i < 5; ++i) {
    clock.stepFrame();
    timers.update();
  }
  EXPECT_EQ(fired, 5);
}

}  // namespace
