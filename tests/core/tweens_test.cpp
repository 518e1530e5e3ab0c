/*
 * Runs tweens on a hand-stepped clock and checks the property values they leave on display
 * objects, along with their callbacks. Values change only in update, after stepFrame has moved the
 * clock, so expectations are worked out from frame times such as 33, 100 and 200 ms. Tweens can be
 * ended or paused by id, object or tag, and the count shows whether finished ones have been
 * dropped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/tweens.h"

using namespace velkoro::engine;

namespace {

class TweensTest : public ::testing::Test {
 protected:
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      clock.stepFrame();
      tweens.update();
    }
  }
  void runTo(int64_t t) {
    while (clock.now() < t) step();
  }
  GameClock clock;
  // Built from the clock, so it must stay declared after it.
  Tweens tweens{clock};
  std::shared_ptr<RectObject> rect = std::make_shared<RectObject>(10, 10);
};

TEST_F(TweensTest, MovesSeveralPropertiesAndLandsExactly) {
  bool done = false;
  tweens.to(rect, {.props = {{Prop::X, 300}, {Prop::Alpha, 0}, {Prop::Width, 110}},
                   .time = 300,
                   .onComplete = [&](DisplayObject* o) {
                     done = true;
                     EXPECT_EQ(o, rect.get());
                   }});
  runTo(100);
  // At 100 of 300 ms a third of the way is done, and progress is linear by default: alpha,
  // starting at 1, has lost a third, and width has gained a third of its 100.
  EXPECT_NEAR(rect->x, 100, 1e-9);
  EXPECT_NEAR(rect->alpha, 2.0 / 3, 1e-9);
  EXPECT_NEAR(rect->width(), 10 + 100.0 / 3, 1e-9);
  EXPECT_FALSE(done);
  runTo(300);
  // Exact comparison on purpose: the last update must land on the target itself, without rounding
  // left over.
  EXPECT_EQ(rect->x, 300);
  EXPECT_EQ(rect->alpha, 0);
  EXPECT_TRUE(done);
  EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(TweensTest, DefaultDurationDelayAndOnStart) {
  int64_t startedAt = -1;
  rect->x = 50;
  tweens.to(rect, {.props = {{Prop::X, 150}}, .delay = 200, .onStart = [&](DisplayObject*) {
                     startedAt = clock.now();
                   }});
  rect->x = 60;  // start values are taken when the tween starts, not when it is made
  runTo(200);
  EXPECT_EQ(startedAt, 200);
  EXPECT_EQ(rect->x, 60);
  runTo(400);
  // With no time given the tween lasts 500 ms. It starts at 200, so at 400 it is 200 / 500 = 0.4
  // through, giving 96, and it ends at 700.
  EXPECT_NEAR(rect->x, 60 + 90 * 0.4, 1e-9);
  runTo(700);
  EXPECT_EQ(rect->x, 150);
}

TEST_F(TweensTest, DeltaAndFrom) {
  rect->x = 10;
  rect->y = 100;
  tweens.to(rect, {.props = {{Prop::X, 5}}, .time = 100, .delta = true});
  // The given value is the start and the object's own y is the end, so y runs from 0 to 100 and
  // stands at 33 after the first frame.
  tweens.from(rect, {.props = {{Prop::Y, 0}}, .time = 100});
  EXPECT_EQ(rect->y, 100);  // from() leaves the object alone until it starts
  step();
  EXPECT_NEAR(rect->y, 33, 1e-9);
  runTo(100);
  // With delta the 5 is added to the starting 10 rather than being the target.
  EXPECT_EQ(rect->x, 15);
  EXPECT_EQ(rect->y, 100);
}

TEST_F(TweensTest, CustomCurveIsUsed) {
  // A curve that jumps straight to the end value and stays there.
  Easing jump = [](double, double, double b, double c) { return b + c; };
  tweens.to(rect, {.props = {{Prop::Rotation, 90}}, .time = 1000, .easing = jump});
  step();
  EXPECT_EQ(rect->rotation, 90);
}

TEST_F(TweensTest, CancelByIdObjectAndTag) {
  auto other = std::make_shared<RectObject>(1, 1);
  std::vector<std::string> cancelled;
  auto spec = [&](const char* name, const char* tag) {
    // The callbacks outlive this call, so name is captured by value, while the list they append to
    // belongs to the test.
    return TweenSpec{
        .props = {{Prop::X, 100}},
        .time = 100,
        .tag = tag,
        .onComplete = [](DisplayObject*) { ADD_FAILURE() << "cancelled tween completed"; },
        .onCancel = [&cancelled, name](DisplayObject*) { cancelled.push_back(name); }};
  };
  TweenId a = tweens.to(rect, spec("a", ""));
  tweens.to(rect, spec("b", "hint"));
  tweens.to(other, spec("c", "hint"));
  tweens.to(other, spec("d", ""));
  EXPECT_TRUE(tweens.cancel(a));
  EXPECT_FALSE(tweens.cancel(a));
  tweens.cancelTag("hint");
  EXPECT_EQ(tweens.count(), 1u);
  // Only d is left by now, so the order in the list follows the order of the cancel calls.
  tweens.cancel(other.get());
  EXPECT_EQ(cancelled, (std::vector<std::string>{"a", "b", "c", "d"}));
  step(5);
  // No frame ran before the cancels, so x never moved; cancelling does not jump to the end value.
  EXPECT_EQ(rect->x, 0);
  EXPECT_EQ(other->x, 0);
}

TEST_F(TweensTest, RemovedObjectEndsSilently) {
  auto parent = std::make_shared<Group>();
  auto child = std::make_shared<RectObject>(1, 1);
  parent->insert(child);
  bool completed = false;
  tweens.to(child, {.props = {{Prop::X, 100}}, .time = 100, .onComplete = [&](DisplayObject*) {
                      completed = true;
                    }});
  step();
  // Taken after one frame, so the tween is already under way when its object goes.
  double before = child->x;
  parent->removeSelf();  // removing the parent removes the child too
  step(10);
  EXPECT_FALSE(completed);
  EXPECT_EQ(child->x, before);
  EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(TweensTest, PauseAndResumeShiftTheTween) {
  tweens.to(rect, {.props = {{Prop::X, 300}}, .time = 300, .tag = "t"});
  runTo(100);
  tweens.pauseTag("t");
  runTo(1000);
  EXPECT_NEAR(rect->x, 100, 1e-9);
  // Paused from 100 to 1000, the tween moves 900 ms later: 200 ms of it remain, so it is at 200
  // when the clock reads 1100 and ends at 1200.
  tweens.resume(rect.get());
  runTo(1100);
  EXPECT_NEAR(rect->x, 200, 1e-9);
  // Pausing and resuming at the same clock time must add no shift.
  tweens.pauseAll();
  tweens.resumeAll();
  runTo(1200);
  EXPECT_EQ(rect->x, 300);
}

TEST_F(TweensTest, ValueTweenAndItsOwner) {
  std::vector<double> seen;
  bool done = false;
  tweens.value({.from = 0,
                .to = 10,
                .time = 100,
                .update = [&](double v) { seen.push_back(v); },
                .onComplete = [&] { done = true; }});
  auto owner = std::make_shared<RectObject>(1, 1);
  // The owner is what lets cancel find a value tween by object. At 1000 ms long it is still
  // running when the clock reaches 100, so the cancel is what ends it.
  auto owned = tweens.value({.from = 0, .to = 1, .time = 1000, .update = [](double) {}}, owner);
  runTo(100);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 10);
  EXPECT_TRUE(done);
  tweens.cancel(owner.get());
  EXPECT_FALSE(tweens.active(owned));
}

TEST_F(TweensTest, CompletionMayStartTheNextTween) {
  tweens.to(rect, {.props = {{Prop::X, 100}}, .time = 100, .onComplete = [&](DisplayObject*) {
                     // Added from inside update, at clock time 100. The new tween takes that as
                     // its start, so y is still 0 in this frame and arrives at 200.
                     tweens.to(rect, {.props = {{Prop::Y, 100}}, .time = 100});
                   }});
  runTo(100);
  EXPECT_EQ(rect->x, 100);
  EXPECT_EQ(rect->y, 0);
  runTo(200);
  EXPECT_EQ(rect->y, 100);
}

}  // namespace
