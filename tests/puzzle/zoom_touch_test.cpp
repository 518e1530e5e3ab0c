#include "puzzle/zoom_touch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/core/engine_fixture.h"

using namespace velkoro;
using namespace velkoro::engine;
using velkoro::puzzle::ZoomParams;
using velkoro::puzzle::ZoomTouch;

namespace {

// A play area on the stage: a background of the given size centred on the group's origin, with
// a listener that applies scale changes at once, as the level screen does.
class ZoomTest : public velkoro::testing::EngineTest {
 protected:
  void make(double w, double h, double scale = 1, double x = 400, double y = 711) {
    zoom.reset();
    if (group) group->removeSelf();
    group = display().newGroup();
    group->x = x;
    group->y = y;
    group->xScale = group->yScale = scale;
    auto bg = display().newRect(group.get(), 0, 0, w, h);
    bg->name = "background";
    puzzle::ZoomListener l;
    l.onScaled = [this](double xs, double ys, bool animate) {
      scaled.push_back({xs, animate});
      group->xScale = xs;
      group->yScale = ys;
    };
    l.onMoved = [this](double, double) { ++moved; };
    l.onDoubleTap = [this](double s, double tx, double ty) { taps.push_back({s, tx, ty}); };
    zoom = std::make_unique<ZoomTouch>(eng(), group, l, ZoomParams{1.5, 0.7, 0, 800, 0, 1422});
  }
  void TearDown() override {
    zoom.reset();
    EngineTest::TearDown();
  }
  void touch(TouchPhase p, int id, double x, double y) { eng().input().touch(p, id, x, y); }
  // One finger down, six small moves that must not pan, and returns where the finger is.
  Point startPan(double x = 400, double y = 700) {
    touch(TouchPhase::Began, 1, x, y);
    for (int i = 1; i <= 6; ++i) touch(TouchPhase::Moved, 1, x + i, y + i);
    return {x + 6, y + 6};
  }

  struct Scaled {
    double scale;
    bool animate;
  };
  struct Tap {
    double scale, x, y;
  };
  std::shared_ptr<Group> group;
  std::unique_ptr<ZoomTouch> zoom;
  std::vector<Scaled> scaled;
  std::vector<Tap> taps;
  int moved = 0;
};

TEST_F(ZoomTest, OneFingerPansOnlyFromTheSeventhMove) {
  make(1600, 2844);
  touch(TouchPhase::Began, 1, 400, 700);
  ASSERT_EQ(zoom->dots().size(), 1u);
  for (int i = 1; i <= 6; ++i) {
    touch(TouchPhase::Moved, 1, 400 + 10 * i, 700 + 10 * i);
    EXPECT_EQ(group->x, 400) << "move " << i;
    EXPECT_EQ(group->y, 711) << "move " << i;
  }
  EXPECT_EQ(moved, 0);
  // The seventh move pans by the step since the sixth, not by the whole way from the start.
  touch(TouchPhase::Moved, 1, 480, 785);
  EXPECT_DOUBLE_EQ(group->x, 420);
  EXPECT_DOUBLE_EQ(group->y, 736);
  EXPECT_EQ(moved, 1);
  touch(TouchPhase::Ended, 1, 480, 785);
  EXPECT_TRUE(zoom->dots().empty());
  EXPECT_TRUE(scaled.empty());
}

TEST_F(ZoomTest, APinchZoomsAboutTheFingersCentre) {
  make(1600, 2844);
  touch(TouchPhase::Began, 101, 300, 700);
  touch(TouchPhase::Began, 102, 500, 700);
  // The content point under the fingers' centre stays under it as the fingers spread and move.
  Point prev{400, 700};
  Point under = group->contentToLocal(prev);
  touch(TouchPhase::Moved, 102, 530, 720);
  ASSERT_EQ(scaled.size(), 1u);
  EXPECT_GT(zoom->scaleChange, 1.0);
  EXPECT_FALSE(scaled[0].animate);
  Point c{(300 + 530) / 2.0, (700 + 720) / 2.0};
  Point now = group->localToContent(under);
  EXPECT_NEAR(now.x, c.x, 1e-9);
  EXPECT_NEAR(now.y, c.y, 1e-9);
  EXPECT_EQ(moved, 0) << "a pinch does not report moves";
}

struct PinchCase {
  const char* name;
  double startScale;
  double secondFingerTo;  // x of the second finger, which starts 100 right of the centre
  double during;          // scaleChange after the move
  double afterLift;       // scaleChange once a finger is lifted
};

class PinchLimits : public ZoomTest, public ::testing::WithParamInterface<PinchCase> {};

TEST_P(PinchLimits, OvershootIsAllowedBy10PercentAndSpringsBack) {
  const PinchCase& k = GetParam();
  make(1600, 2844, k.startScale);
  touch(TouchPhase::Began, 101, 300, 700);
  touch(TouchPhase::Began, 102, 500, 700);
  double x = group->x;
  touch(TouchPhase::Moved, 102, k.secondFingerTo, 700);
  EXPECT_NEAR(zoom->scaleChange, k.during, 1e-9);
  if (k.during == k.startScale) {
    EXPECT_EQ(group->x, x) << "an ignored event moves nothing";
  }
  scaled.clear();
  touch(TouchPhase::Ended, 102, k.secondFingerTo, 700);
  EXPECT_NEAR(zoom->scaleChange, k.afterLift, 1e-9);
  if (k.afterLift != k.during) {
    ASSERT_EQ(scaled.size(), 1u);
    EXPECT_NEAR(scaled[0].scale, k.afterLift, 1e-9);
    EXPECT_TRUE(scaled[0].animate);
  } else {
    EXPECT_TRUE(scaled.empty());
  }
  EXPECT_EQ(zoom->dots().size(), 1u);
}

// The ratio is the mean over both fingers of new / last distance to the centre (100 each).
INSTANTIATE_TEST_SUITE_P(Cases, PinchLimits,
                         ::testing::Values(PinchCase{"within", 1.0, 540, 1.2, 1.2},
                                           PinchCase{"overMaxSpringsBack", 1.5,
                                                     400 + 100 * (2 * 1.6 / 1.5 - 1), 1.6, 1.5},
                                           PinchCase{"beyondOvershootIgnored", 1.5, 540, 1.5, 1.5},
                                           PinchCase{"underMinSpringsBack", 0.7, 490, 0.665, 0.7},
                                           PinchCase{"belowUndershootIgnored", 0.7, 470, 0.7, 0.7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZoomTest, APinchPastTheLimitIsIgnoredUntilTheFingersComeBack) {
  make(1600, 2844, 1.5);
  touch(TouchPhase::Began, 101, 300, 700);
  touch(TouchPhase::Began, 102, 500, 700);
  touch(TouchPhase::Moved, 102, 600, 700);  // ratio 1.5: 2.25 is far past 1.65
  EXPECT_DOUBLE_EQ(zoom->scaleChange, 1.5);
  EXPECT_TRUE(scaled.empty());
}

TEST_F(ZoomTest, FingersOnOnePointDoNotBreakTheScale) {
  make(1600, 2844);
  touch(TouchPhase::Began, 101, 400, 700);
  touch(TouchPhase::Began, 102, 400, 700);
  touch(TouchPhase::Moved, 102, 450, 700);
  EXPECT_TRUE(std::isfinite(zoom->scaleChange));
  EXPECT_TRUE(std::isfinite(group->x));
}

struct PanCase {
  const char* name;
  double w, h;    // content size (scale 1, centred at 400, 711)
  double dx, dy;  // finger step of the seventh move
  bool xApplied, yApplied;
};

class PanLimits : public ZoomTest, public ::testing::WithParamInterface<PanCase> {};

TEST_P(PanLimits, ContentKeepsCoveringTheScreen) {
  const PanCase& k = GetParam();
  make(k.w, k.h);
  Point f = startPan();
  touch(TouchPhase::Moved, 1, f.x + k.dx, f.y + k.dy);
  EXPECT_DOUBLE_EQ(group->x, k.xApplied ? 400 + k.dx : 400);
  EXPECT_DOUBLE_EQ(group->y, k.yApplied ? 711 + k.dy : 711);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PanLimits,
    ::testing::Values(
        // Twice the screen: free until an edge of the content would enter the screen.
        PanCase{"bigInside", 1600, 2844, 390, -700, true, true},
        PanCase{"bigLeftEdgeWouldShow", 1600, 2844, 410, 0, false, true},
        PanCase{"bigRightEdgeWouldShow", 1600, 2844, -410, 0, false, true},
        PanCase{"bigTopEdgeWouldShow", 1600, 2844, 0, 740, true, false},
        // Vertically the content may leave a 20-unit strip at the screen's edge.
        PanCase{"tallWithinMargin", 1600, 1462, 0, 15, true, true},
        PanCase{"tallPastMargin", 1600, 1462, 0, 45, true, false},
        PanCase{"tallPastMarginUp", 1600, 1462, 0, -45, true, false},
        // Content narrower than the screen moves only while its sides stay inside.
        PanCase{"narrowLeftInside", 600, 2844, -90, 0, true, true},
        PanCase{"narrowLeftOut", 600, 2844, -110, 0, false, true},
        PanCase{"narrowRightInside", 600, 2844, 90, 0, true, true},
        PanCase{"narrowRightOut", 600, 2844, 110, 0, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZoomTest, DoubleTapReportsTheScaleAndThePoint) {
  make(1600, 2844, 1.2);
  touch(TouchPhase::Began, 1, 300, 500);
  touch(TouchPhase::Ended, 1, 300, 500);
  EXPECT_TRUE(taps.empty());
  eng().advance(100);
  touch(TouchPhase::Began, 1, 305, 502);
  touch(TouchPhase::Ended, 1, 305, 502);
  ASSERT_EQ(taps.size(), 1u);
  EXPECT_DOUBLE_EQ(taps[0].scale, 1.2);
  EXPECT_DOUBLE_EQ(taps[0].x, 305);
  EXPECT_DOUBLE_EQ(taps[0].y, 502);
  // Two taps far apart in time are two single taps.
  eng().advance(1000);
  touch(TouchPhase::Began, 1, 305, 502);
  touch(TouchPhase::Ended, 1, 305, 502);
  EXPECT_EQ(taps.size(), 1u);
}

TEST_F(ZoomTest, ATouchAnObjectConsumedIsNotAFinger) {
  make(1600, 2844);
  auto block = display().newRect(group.get(), 0, 0, 72, 72);
  block->addTouchListener([](TouchEvent&) { return true; });
  touch(TouchPhase::Began, 1, 400, 711);
  EXPECT_TRUE(zoom->dots().empty());
  touch(TouchPhase::Began, 2, 100, 100);
  EXPECT_EQ(zoom->dots().size(), 1u);
}

struct ScaleByCase {
  const char* name;
  double w, h, factor, expected;
};

class ScaleBy : public ZoomTest, public ::testing::WithParamInterface<ScaleByCase> {};

TEST_P(ScaleBy, RangeThenCoverage) {
  const ScaleByCase& k = GetParam();
  make(k.w, k.h);
  zoom->scaleBy(k.factor, true);
  EXPECT_NEAR(zoom->scaleChange, k.expected, 1e-9);
  ASSERT_EQ(scaled.size(), 1u);
  EXPECT_NEAR(scaled[0].scale, k.expected, 1e-9);
  EXPECT_TRUE(scaled[0].animate);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScaleBy,
    ::testing::Values(ScaleByCase{"capsAtMax", 1600, 2844, 10, 1.5},
                      ScaleByCase{"capsAtMin", 1600, 2844, 0.1, 0.7},
                      ScaleByCase{"inRange", 1600, 2844, 1.2, 1.2},
                      // 1000 wide at 0.7 would leave the right of the screen bare.
                      ScaleByCase{"coverWidth", 1000, 3000, 0.1, 0.8},
                      // 1000 high at 1.2 would leave the bottom bare: cover beats the maximum.
                      ScaleByCase{"coverHeight", 1600, 1000, 1.2, 1.422},
                      ScaleByCase{"coverPastMax", 400, 2844, 10, 2.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZoomTest, SlideToSideDistanceDurationAndDone) {
  make(1600, 2844, 1, 0);  // content's right side exactly at the screen's right edge
  int done = 0;
  auto [d0, t0] = zoom->slideToSide(true, 0, [&] { ++done; });
  EXPECT_DOUBLE_EQ(d0, 0);
  EXPECT_DOUBLE_EQ(t0, 0);
  eng().advance(40);
  EXPECT_EQ(done, 1);

  make(1600, 2844, 1, 400);  // right side at 1200
  auto [d, t] = zoom->slideToSide(true, 0, [&] { ++done; });
  EXPECT_DOUBLE_EQ(d, -400);
  EXPECT_DOUBLE_EQ(t, 1000);
  eng().advance(500);
  EXPECT_NEAR(group->x, 200, 1e-9);
  EXPECT_EQ(done, 1);
  eng().advance(500);
  EXPECT_DOUBLE_EQ(group->x, 0);
  EXPECT_EQ(done, 2);

  // Towards the left with a margin, at scale 2: the figures come in the group's own units.
  make(800, 2844, 2, 500);  // left side at -300
  auto [dl, tl] = zoom->slideToSide(false, 10, [&] { ++done; });
  EXPECT_DOUBLE_EQ(dl, 290.0 / 2);
  EXPECT_DOUBLE_EQ(tl, 290 * 2.5 / 2);
}

TEST_F(ZoomTest, StopSlidingCancelsWithoutDone) {
  make(1600, 2844, 1, 400);
  int done = 0;
  zoom->slideToSide(true, 0, [&] { ++done; });
  eng().advance(300);
  EXPECT_TRUE(zoom->sliding());
  zoom->stopSliding();
  double x = group->x;
  eng().advance(1000);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(group->x, x);
  EXPECT_FALSE(zoom->sliding());
}

TEST_F(ZoomTest, ResetReturnsToTheStartAndRestartsTheSixMoves) {
  make(1600, 2844, 1.1);
  Point f = startPan();
  touch(TouchPhase::Moved, 1, f.x + 30, f.y + 30);
  touch(TouchPhase::Ended, 1, f.x + 30, f.y + 30);
  ASSERT_NE(group->x, 400);
  EXPECT_NEAR(zoom->getScreenCenter().x, -30 / 1.1, 1e-9);
  zoom->scaleBy(1.3, false);
  scaled.clear();

  zoom->reset(true);
  ASSERT_EQ(scaled.size(), 1u);
  EXPECT_DOUBLE_EQ(scaled[0].scale, 1.1);
  EXPECT_TRUE(scaled[0].animate);
  EXPECT_DOUBLE_EQ(zoom->scaleChange, 1.1);
  EXPECT_EQ(zoom->moveTimes(), 0);
  eng().advance(250);
  EXPECT_GT(group->x, 400);
  eng().advance(250);
  EXPECT_DOUBLE_EQ(group->x, 400);
  EXPECT_DOUBLE_EQ(group->y, 711);

  zoom->reset(false);
  EXPECT_DOUBLE_EQ(group->x, 400);
  EXPECT_FALSE(scaled.back().animate);
}

}  // namespace
