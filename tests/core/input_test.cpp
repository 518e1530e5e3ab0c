/*
 * Sends made-up touches, keys and one raw device event to the engine and compares what the
 * listeners heard. A touch goes to the front object under it, then to those behind until a
 * listener returns true, and otherwise ends at the runtime listeners; focus overrides this for one
 * finger id. Touches sent straight to the input are in content units, while feed takes device
 * pixels. Advancing the engine supplies the time between taps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"

using namespace velkoro::engine;
using velkoro::testing::EngineTest;

namespace {

class InputTest : public EngineTest {
 protected:
  // A rect that logs every touch it hears as "<name>:<phase>:<id>".
  std::shared_ptr<RectObject> logged(const std::string& name, double x, double y, double size,
                                     bool consume) {
    auto r = display().newRect(nullptr, x, y, size, size);
    r->name = name;
    // Name and consume are copied, as the parameters are gone by the time a touch arrives. The
    // answer is fixed per object: true keeps the touch from whatever lies behind it.
    r->addTouchListener([this, name, consume](TouchEvent& e) {
      log.push_back(name + ":" + toString(e.phase) + ":" + std::to_string(e.id));
      return consume;
    });
    return r;
  }
  Input& input() { return eng().input(); }
  std::vector<std::string> log;
};

TEST_F(InputTest, FrontObjectFirstAndConsumingStops) {
  logged("back", 100, 100, 200, true);
  auto front = logged("front", 100, 100, 50, false);
  input().touch(TouchPhase::Began, 1, 100, 100);
  EXPECT_EQ(log, (std::vector<std::string>{"front:began:1", "back:began:1"}));
  log.clear();
  front->toBack();  // now "back" is in front and consumes
  input().touch(TouchPhase::Began, 2, 100, 100);
  EXPECT_EQ(log, (std::vector<std::string>{"back:began:2"}));
}

TEST_F(InputTest, FocusKeepsAFingerOnItsObjectAndFingersAreIndependent) {
  auto a = display().newRect(nullptr, 100, 100, 50, 50);
  auto b = display().newRect(nullptr, 400, 100, 50, 50);
  std::vector<std::string> seen;
  for (auto [obj, name] : {std::pair{a, "a"}, std::pair{b, "b"}}) {
    // The loop's bindings last for one pass only, so the pointer and the name go into locals that
    // the listener copies.
    DisplayObject* o = obj.get();
    std::string n = name;
    obj->addTouchListener([&, o, n](TouchEvent& e) {
      if (e.phase == TouchPhase::Began) input().setFocus(o, e.id);
      if (e.phase == TouchPhase::Ended) input().setFocus(nullptr, e.id);
      seen.push_back(n + ":" + toString(e.phase) + ":" + std::to_string(e.id) + "@" +
                     std::to_string(int(e.x)));
      return true;
    });
  }
  input().touch(TouchPhase::Began, 1, 100, 100);
  input().touch(TouchPhase::Began, 2, 400, 100);
  // Finger 1 wanders over b, finger 2 over empty space: each stays with its own object.
  input().touch(TouchPhase::Moved, 1, 400, 100);
  // Nothing lies at 700, so hit testing would find no object here; only focus can deliver this
  // move to b.
  input().touch(TouchPhase::Moved, 2, 700, 100);
  input().touch(TouchPhase::Ended, 1, 400, 100);
  input().touch(TouchPhase::Ended, 2, 700, 100);
  EXPECT_EQ(seen, (std::vector<std::string>{"a:began:1@100", "b:began:2@400", "a:moved:1@400",
                                            "b:moved:2@700", "a:ended:1@400", "b:ended:2@700"}));
  EXPECT_EQ(input().activeTouches(), 0);
}

TEST_F(InputTest, RemovedFocusObjectFallsBackToHitTesting) {
  auto under = logged("under", 100, 100, 300, true);
  auto top = display().newRect(nullptr, 100, 100, 50, 50);
  top->addTouchListener([&](TouchEvent& e) {
    input().setFocus(top.get(), e.id);
    top->removeSelf();
    return true;
  });
  input().touch(TouchPhase::Began, 1, 100, 100);
  // x = 120 is still inside the removed rect, which spans 75 to 125, so the move reaches the one
  // below because of the removal and not because the finger left. The began is missing from the
  // log since the top rect consumed it.
  input().touch(TouchPhase::Moved, 1, 120, 100);
  EXPECT_EQ(log, (std::vector<std::string>{"under:moved:1"}));
}

TEST_F(InputTest, TapsAndDoubleTaps) {
  auto r = display().newRect(nullptr, 300, 300, 100, 100);
  std::vector<int> taps;
  r->addTapListener([&](TapEvent& e) {
    taps.push_back(e.numTaps);
    return true;
  });
  // The finger lifts 3 units from where it landed, which still counts as a tap.
  auto tapAt = [&](double x, double y) {
    input().touch(TouchPhase::Began, 1, x, y);
    input().touch(TouchPhase::Ended, 1, x + 3, y);
  };
  tapAt(300, 300);
  eng().advance(200);
  tapAt(305, 300);  // soon after and close by: a double tap
  eng().advance(1000);
  tapAt(300, 300);  // too late: a single tap again
  // A drag is not a tap.
  input().touch(TouchPhase::Began, 1, 300, 300);
  // The finger ends where it began, so comparing only the two ends would call this a tap; the 40
  // units travelled in between rule it out.
  input().touch(TouchPhase::Moved, 1, 340, 300);
  input().touch(TouchPhase::Ended, 1, 300, 300);
  EXPECT_EQ(taps, (std::vector<int>{1, 2, 1}));
}

TEST_F(InputTest, UnconsumedTouchesReachRuntimeListenersAndKeysStopWhenConsumed) {
  logged("shy", 100, 100, 50, false);
  std::vector<std::string> runtime;
  input().addRuntimeTouchListener([&](const TouchEvent& e) {
    runtime.push_back(toString(e.phase));
    return true;
  });
  input().touch(TouchPhase::Began, 1, 100, 100);
  // The first touch passes through an object that does not consume it, the second hits no object
  // at all; both have to reach the runtime listener.
  input().touch(TouchPhase::Began, 2, 600, 600);
  EXPECT_EQ(runtime, (std::vector<std::string>{"began", "began"}));

  std::vector<std::string> keys;
  uint64_t first = input().addKeyListener([&](const KeyEvent& k) {
    keys.push_back("first:" + k.keyName);
    return k.keyName == "back";
  });
  input().addKeyListener([&](const KeyEvent& k) {
    keys.push_back("second:" + k.keyName);
    return false;
  });
  // The first listener consumes "back" but lets "left" through, so the second hears "back" only
  // once the first has been removed.
  input().key("back", KeyPhase::Down);
  input().key("left", KeyPhase::Down);
  input().removeListener(first);
  input().key("back", KeyPhase::Down);
  EXPECT_EQ(keys,
            (std::vector<std::string>{"first:back", "first:left", "second:left", "second:back"}));
}

TEST_F(InputTest, EngineConvertsDevicePixelsToContentUnits) {
  // 900 x 1600 pixels for an 800 x 1422 area: 1.125 pixels a unit, bars of 0.25 pixel.
  auto r = logged("r", 400, 711, 20, true);
  // 450 / 1.125 = 400 and 800 / 1.125 is about 711, inside a rect of 390 to 410 by 701 to 721,
  // which the unconverted numbers would miss. Phase and id keep their defaults, logged as began
  // and 1.
  RawEvent e;
  e.type = RawEvent::Type::Touch;
  e.px = 450;
  e.py = 800;
  eng().feed(e);
  EXPECT_EQ(log, (std::vector<std::string>{"r:began:1"}));
  EXPECT_NEAR(display().area().scale, 1.125, 1e-3);
}

}  // namespace
