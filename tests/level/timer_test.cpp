// Timed levels: the countdown's ticks on the bus, the dial timer widget, and its group on the
// level screen that slides away when the time is up.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "level/count_down.h"
#include "level/time_count.h"
#include "tests/level/framing_fixture.h"

namespace velkoro::level::testing {
namespace {

// Drives the countdown, the dial widget and the level group by moving the engine's clock by hand:
// eng().advance(ms) brings on ticks, sounds and slides, so the moments checked are exact to the
// millisecond. A CountDown announces each tick on the engine's bus with the ticks left in the
// field "remain", and calls its elapsed listener after the last one. The fixture listens on that
// same bus and collects the values in remains_, whichever countdown they come from. The widget and
// the group tests look at text, dial frame, sound and position instead.
TEST(DialSlot, FollowsTheSecondsLeft) {
  // The slot is ceil(8 x remain / total) + 1, from 9 for a full dial down to 1 for an empty one.
  // So 12.5 of 100 gives 1 + 1 = 2, 13 gives ceil(1.04) + 1 = 3, and a negative rest lands on 1
  // just as zero does.
  struct Case {
    double remain, total;
    int slot;
  } cases[] = {{100, 100, 9}, {50, 100, 5},   {1, 100, 2},  {0, 100, 1},
               {99, 100, 9},  {12.5, 100, 2}, {13, 100, 3}, {-5, 100, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(TimeCount::slotFor(c.remain, c.total), c.slot) << c.remain << "/" << c.total;
  }
  const auto frames = TimeCount::sheetFrames();
  ASSERT_EQ(frames.size(), 9u);
  EXPECT_EQ(frames[0].x, 1);
  // Frames start 89 pixels apart, 87 of dial and 2 of gap, so the ninth starts at 1 + 8 x 89 =
  // 713.
  EXPECT_EQ(frames[8].x, 713);
  EXPECT_EQ(frames[8].x + frames[8].width, 800);  // inside the 801-pixel sheet
  for (const auto& f : frames) {
    EXPECT_EQ(f.y, 1);
    EXPECT_EQ(f.width, 87);
    EXPECT_EQ(f.height, 87);
  }
}

class TimerTest : public FramingTest {
 protected:
  void SetUp() override {
    FramingTest::SetUp();
    start();
    soundOn();
    ticks_ = eng().bus().add(CountDown::kTickEvent, [this](const engine::BusEvent& e) {
      remains_.push_back(e.fields.value("remain", -1));
    });
  }
  void TearDown() override {
    // The listener captures this fixture, so it leaves the bus before the base class takes down
    // what it set up.
    eng().bus().remove(ticks_);
    FramingTest::TearDown();
  }
  uint64_t ticks_ = 0;
  std::vector<int> remains_;
};

TEST_F(TimerTest, CountdownTicksEverySecondAndEndsOnTheLast) {
  int elapsed = 0;
  CountDown cd(eng(), 100'000, 1000, [&elapsed] { ++elapsed; });
  eng().advance(999);
  EXPECT_TRUE(remains_.empty());
  eng().advance(1);
  EXPECT_EQ(remains_, std::vector<int>{99});
  // Paused, it holds; resumed, it goes on where it was.
  cd.pause();
  eng().advance(5000);
  EXPECT_EQ(remains_.size(), 1u);
  cd.resume();
  // Brings ticks 2 to 99, with 98 down to 1 left; the five seconds spent paused count for nothing.
  eng().advance(98'000);
  EXPECT_EQ(remains_.size(), 99u);
  EXPECT_EQ(elapsed, 0);
  eng().advance(1000);
  ASSERT_EQ(remains_.size(), 100u);
  EXPECT_EQ(remains_.back(), 0);
  EXPECT_EQ(elapsed, 1);
  EXPECT_FALSE(cd.running());
  eng().advance(5000);
  EXPECT_EQ(remains_.size(), 100u);
  EXPECT_EQ(elapsed, 1);
}

TEST_F(TimerTest, CountdownCountsWholeTicksAndAtLeastOne) {
  // The number of ticks is total / tick rounded up, with the tick raised to at least 1 ms and the
  // result to at least 1. So 2500 / 1000 makes 3 ticks, and 2 ms in ticks of -7 makes 2 ticks of 1
  // ms.
  struct Case {
    int64_t total, tick;
    std::vector<int> remains;  // announced at tick, 2 x tick, ...
  } cases[] = {
      {3000, 1000, {2, 1, 0}},                     // whole ticks
      {2500, 1000, {2, 1, 0}},                     // a part of a tick counts as one
      {1, 1000, {0}},          {0, 1000, {0}},     // nothing to count: one tick all the same
      {-400, 1000, {0}},       {3, 0, {2, 1, 0}},  // ticks at least a millisecond apart
      {2, -7, {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.total << " ms in ticks of " << c.tick);
    remains_.clear();
    int elapsed = 0;
    // No elapsed listener at all is fine as well.
    CountDown quiet(eng(), c.total, c.tick, nullptr);
    CountDown cd(eng(), c.total, c.tick, [&elapsed] { ++elapsed; });
    // Before the first tick remain() is the full number of ticks, one more than the first value
    // announced.
    EXPECT_EQ(cd.remain(), static_cast<int>(c.remains.size()));
    const int64_t step = std::max<int64_t>(1, c.tick);
    for (std::size_t k = 0; k < c.remains.size(); ++k) {
      eng().advance(step);
      EXPECT_EQ(elapsed, k + 1 == c.remains.size() ? 1 : 0) << "after tick " << k + 1;
    }
    // Each tick announced by both countdowns.
    std::vector<int> twice;
    // Both countdowns start together and tick at the same moments, so {2, 1, 0} arrives as {2, 2,
    // 1, 1, 0, 0}.
    for (int r : c.remains) twice.insert(twice.end(), {r, r});
    EXPECT_EQ(remains_, twice);
    EXPECT_FALSE(cd.running());
    EXPECT_FALSE(quiet.running());
    // Over: resuming does not bring it back.
    cd.resume();
    eng().advance(10 * step);
    EXPECT_EQ(remains_.size(), twice.size());
    EXPECT_EQ(elapsed, 1);
  }
}

TEST_F(TimerTest, ATickListenerMayDestroyTheCountdown) {
  // Destroyed on its second tick, and on its last: nothing more is announced or called.
  for (int destroyAt : {1, 0}) {
    SCOPED_TRACE(destroyAt);
    remains_.clear();
    int elapsed = 0;
    // Held by pointer so that a bus listener can delete it in the middle of its own announcement.
    // Whatever the countdown does after announcing a tick has to allow for its being gone, the
    // elapsed call after the last tick included.
    auto cd = std::make_unique<CountDown>(eng(), 3000, 1000, [&elapsed] { ++elapsed; });
    const uint64_t destroyer =
        eng().bus().add(CountDown::kTickEvent, [&](const engine::BusEvent& e) {
          if (e.fields.value("remain", -1) == destroyAt) cd.reset();
        });
    eng().advance(5000);
    // This listener refers to locals of the loop body, so it has to go before they do.
    eng().bus().remove(destroyer);
    EXPECT_EQ(cd, nullptr);
    EXPECT_EQ(remains_, destroyAt == 1 ? std::vector<int>({2, 1}) : std::vector<int>({2, 1, 0}));
    EXPECT_EQ(elapsed, 0);
  }
}

TEST_F(TimerTest, CancelledCountdownIsSilent) {
  int elapsed = 0;
  {
    CountDown cd(eng(), 2500, 1000, [&elapsed] { ++elapsed; });  // 3 ticks
    EXPECT_EQ(cd.remain(), 3);
    eng().advance(1000);
    // One of three ticks has passed; the two left are not announced and the elapsed listener is
    // not called.
    cd.cancel();
    eng().advance(5000);
  }
  EXPECT_EQ(remains_, std::vector<int>{2});
  EXPECT_EQ(elapsed, 0);
}

TEST_F(TimerTest, WidgetShowsTheSecondsTurnsRedUnderTenAndTicksAtThree) {
  int elapsed = 0;
  TimeCount t(ctx(), &eng().display().stage(), 100, 85, 85, 50, 50, [&elapsed] { ++elapsed; });
  const engine::Color blue = ctx().colors->toRGB(app::colors::darkBlue);
  const engine::Color red = ctx().colors->toRGB(app::colors::red);
  EXPECT_EQ(t.timeText()->text(), "100");
  EXPECT_EQ(t.currSlot(), 9);
  ASSERT_TRUE(t.currImage(0));
  EXPECT_EQ(t.currImage(0)->frame(), 9);
  eng().advance(1000);
  EXPECT_EQ(t.timeText()->text(), "99");
  EXPECT_EQ(t.getRemainSeconds(), 99);
  eng().advance(40'000);
  EXPECT_EQ(t.getRemainSeconds(), 59);
  EXPECT_EQ(t.currSlot(), 6);  // ceil(8 x 59 / 100) + 1
  EXPECT_EQ(t.currImage(0)->frame(), 6);
  EXPECT_EQ(t.currImage(1)->frame(), 5);  // the next lower dial blinks over it
  EXPECT_DOUBLE_EQ(t.currImage(0)->width(), 85);
  eng().advance(49'000);
  EXPECT_EQ(t.getRemainSeconds(), 10);
  EXPECT_EQ(t.timeText()->fill, blue);
  // Red starts below ten: the text is still blue at 10 and turns on the tick to 9.
  eng().advance(1000);
  EXPECT_EQ(t.timeText()->fill, red);
  EXPECT_EQ(played(app::sounds::tick), 0);
  eng().advance(6000);
  EXPECT_EQ(t.getRemainSeconds(), 3);
  EXPECT_EQ(played(app::sounds::tick), 1);
  // The sound belongs to the tick that reaches 3; the ticks to 2, 1 and 0 add none.
  eng().advance(3000);
  EXPECT_EQ(played(app::sounds::tick), 1);
  EXPECT_EQ(t.timeText()->text(), "0");
  EXPECT_EQ(t.currSlot(), 1);
  // Slot 1 has no lower dial to blink over it, so the second image is hidden.
  EXPECT_FALSE(t.currImage(1)->isVisible);
  EXPECT_EQ(elapsed, 1);
}

TEST_F(TimerTest, WidgetHearsOnlyItsOwnCountdown) {
  TimeCount t(ctx(), &eng().display().stage(), 30, 85, 85, 50, 50, nullptr);
  CountDown other(eng(), 5000, 100, nullptr);
  // Six ticks of the other countdown, 49 down to 44, pass over the shared bus before the widget's
  // own first tick at 1000 ms. Taking them for its own would change the text from 30.
  eng().advance(600);
  EXPECT_EQ(t.timeText()->text(), "30");
  t.destroy();
  EXPECT_TRUE(t.group()->removed());
  // Long enough for the widget's own ticks at 1000 and 2000 ms, which a destroyed widget no longer
  // shows.
  eng().advance(2000);
  EXPECT_EQ(t.timeText()->text(), "30");
}

TEST_F(TimerTest, LevelTimerSlidesAwayASecondAfterTheTimeIsUp) {
  LevelTimerGroup group(ctx());
  group.start(eng().display().stage(), 3);
  ASSERT_TRUE(group.present());
  EXPECT_DOUBLE_EQ(group.timerGroup()->y, 137 + 52);
  EXPECT_DOUBLE_EQ(group.widget()->group()->x, 12 + 85 / 2.0);
  eng().advance(3000);
  EXPECT_EQ(group.getRemainSeconds(), 0);
  // At 999 ms after the last tick the group still stands at 0; at 1249 ms it is on its way to the
  // left, and at 1549 ms it is gone.
  eng().advance(999);
  ASSERT_TRUE(group.present());
  EXPECT_DOUBLE_EQ(group.timerGroup()->x, 0);
  eng().advance(250);
  EXPECT_LT(group.timerGroup()->x, 0);
  eng().advance(300);
  EXPECT_FALSE(group.present());
}

TEST_F(TimerTest, PausedLevelTimerStaysWhereItIs) {
  LevelTimerGroup group(ctx());
  group.start(eng().display().stage(), 20);
  eng().advance(5000);
  group.pause();
  // Twice the 15 seconds left, so a timer that ran on would have finished and slid away.
  eng().advance(30'000);
  EXPECT_EQ(group.getRemainSeconds(), 15);
  EXPECT_TRUE(group.present());
  // countOut works on a paused timer too: the text is down to 0 after the 1000 ms given, and the
  // group is gone 1050 ms later.
  group.countOut(0, 1000);
  eng().advance(1000);
  EXPECT_EQ(group.widget()->timeText()->text(), "0");
  eng().advance(1050);
  EXPECT_FALSE(group.present());
}

}  // namespace
}  // namespace velkoro::level::testing
