// The scrolling list as a finger meets it: rows made as they come into view and dropped far out
// of it, a drag and its momentum, the ends with and without bounce, the row touch delay, taps on
// rows, scroll-to, and the mouse wheel.
#include "engine/core/table_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/core/engine_fixture.h"

namespace velkoro::engine {
namespace {

class TableViewTest : public velkoro::testing::EngineTest {
 protected:
  void TearDown() override {
    list.reset();  // before the engine it listens to
    EngineTest::TearDown();
  }
  // 40 rows of 100 in a box 800 x 1000 from y = 100, padding 50 above and 60 below.
  void make(bool bounce = false, int rows = 40) {
    TableViewOptions o;
    o.top = 100;
    o.width = 800;
    o.height = 1000;
    o.topPadding = 50;
    o.bottomPadding = 60;
    o.bounce = bounce;
    o.rowTouchDelay = 10;
    o.onRowRender = [this](RowRenderEvent& e) {
      rendered.push_back(e.index);
      EXPECT_EQ(e.width, 800);
      EXPECT_EQ(e.params.value("n", -1), e.index);
      display().newRect(&e.row, e.width / 2, e.height / 2, e.width - 20, e.height - 10);
    };
    o.onRowTouch = [this](RowTouchEvent& e) { touches.push_back({e.phase, e.index}); };
    list = std::make_unique<TableView>(eng(), nullptr, o);
    for (int i = 1; i <= rows; ++i) list->insertRow(100, {{"n", i}});
  }
  void down(double x, double y) {
    eng().input().touch(TouchPhase::Began, 1, x, y);
    eng().advance(33);
  }
  void move(double x, double y) {
    eng().input().touch(TouchPhase::Moved, 1, x, y);
    eng().advance(33);
  }
  void up(double x, double y) {
    eng().input().touch(TouchPhase::Ended, 1, x, y);
    eng().advance(33);
  }
  // A finger flicks from y1 to y2 in `steps` frames and lifts while still moving.
  void flick(double y1, double y2, int steps = 5) {
    down(400, y1);
    for (int i = 1; i <= steps; ++i) move(400, y1 + (y2 - y1) * i / steps);
    up(400, y2);
  }
  // Rows whose drawing exists now.
  std::vector<int> live() const {
    std::vector<int> out;
    for (int i = 1; i <= list->numRows(); ++i)
      if (list->rowGroup(i)) out.push_back(i);
    return out;
  }

  std::unique_ptr<TableView> list;
  std::vector<int> rendered;
  std::vector<std::pair<RowTouchPhase, int>> touches;
};

TEST_F(TableViewTest, RowsAreMadeAsTheyComeIntoViewAndDroppedFarOutOfIt) {
  make();
  EXPECT_EQ(list->contentHeight(), 50 + 40 * 100 + 60);
  EXPECT_EQ(list->maxScroll(), 4110 - 1000);
  EXPECT_EQ(list->rowTop(1), 50);
  EXPECT_EQ(list->rowTop(3), 250);
  // The box and 300 below it: rows whose top is above 1300.
  std::vector<int> first = live();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.front(), 1);
  EXPECT_EQ(first.back(), 13);
  EXPECT_EQ(list->rowGroup(3)->y, 250);
  list->scrollToY(2000, 0);
  std::vector<int> later = live();
  // Kept within twice the margin and a box's height above the box: rows 1 to 3 are gone, rows
  // 14 to 16, which never came near the box, were never made.
  EXPECT_EQ(later.front(), 4);
  EXPECT_FALSE(list->rowGroup(14));
  EXPECT_TRUE(list->rowGroup(17) && list->rowGroup(30));
  EXPECT_EQ(list->content()->y, -2000);
  EXPECT_GT(list->rowsDropped(), 0);
  list->scrollToY(0, 0);
  EXPECT_TRUE(list->rowGroup(1));
  // Row 1 was drawn twice: once at the start, once on the way back.
  EXPECT_EQ(std::count(rendered.begin(), rendered.end(), 1), 2);
  EXPECT_LT(static_cast<int>(live().size()), 40) << "never the whole list at once";
}

TEST_F(TableViewTest, AFlickGoesOnAndSlowsToAStop) {
  make();
  flick(900, 500);
  const double atRelease = list->scrollOffset();
  EXPECT_GE(atRelease, 380);
  EXPECT_TRUE(list->moving());
  eng().advance(200);
  const double soon = list->scrollOffset();
  EXPECT_GT(soon, atRelease + 100) << "momentum carries the rows on";
  eng().advance(5000);
  EXPECT_FALSE(list->moving()) << "and stops";
  const double rest = list->scrollOffset();
  eng().advance(1000);
  EXPECT_EQ(list->scrollOffset(), rest);
  EXPECT_LT(rest, list->maxScroll());
}

TEST_F(TableViewTest, AFingerThatStopsBeforeLiftingLeavesNoMomentum) {
  make();
  down(400, 900);
  for (int i = 1; i <= 5; ++i) move(400, 900 - 80 * i);
  eng().advance(300);  // held still
  up(400, 500);
  EXPECT_FALSE(list->moving());
  EXPECT_NEAR(list->scrollOffset(), 400, 1e-6) << "the rows went with the finger";
}

TEST_F(TableViewTest, WithoutBounceTheEndsHoldFast) {
  make(false);
  flick(300, 1000);  // pulling down at the top
  EXPECT_EQ(list->scrollOffset(), 0);
  EXPECT_FALSE(list->moving());
  list->scrollToY(list->maxScroll() - 50, 0);
  flick(900, 100);
  eng().advance(3000);
  EXPECT_EQ(list->scrollOffset(), list->maxScroll()) << "stopped dead at the bottom";
  list->scrollToY(99999, 0);
  EXPECT_EQ(list->scrollOffset(), list->maxScroll());
}

TEST_F(TableViewTest, WithBounceAPullPastTheTopSpringsBack) {
  make(true);
  down(400, 300);
  move(400, 500);
  move(400, 700);
  EXPECT_LT(list->scrollOffset(), 0) << "pulled past the top";
  EXPECT_GT(list->scrollOffset(), -400) << "at half the finger's pace";
  eng().advance(300);
  up(400, 700);
  eng().advance(600);
  EXPECT_EQ(list->scrollOffset(), 0);
  EXPECT_FALSE(list->moving());
}

TEST_F(TableViewTest, ATapOnARowIsPressedThenReleased) {
  make();
  // Row 3 spans 250 to 350 in the content, 350 to 450 on screen.
  down(400, 400);
  EXPECT_EQ(touches.size(), 1u) << "pressed after the 10 ms delay";
  up(400, 400);
  ASSERT_EQ(touches.size(), 2u);
  EXPECT_EQ(touches[0], std::make_pair(RowTouchPhase::Press, 3));
  EXPECT_EQ(touches[1], std::make_pair(RowTouchPhase::Release, 3));
  // The padding above the first row is no row.
  touches.clear();
  down(400, 120);
  up(400, 120);
  EXPECT_TRUE(touches.empty());
}

TEST_F(TableViewTest, ADragThatStartsOnARowScrollsInsteadOfTappingIt) {
  make();
  down(400, 400);
  move(400, 380);
  move(400, 300);
  up(400, 300);
  ASSERT_EQ(touches.size(), 2u);
  EXPECT_EQ(touches[0], std::make_pair(RowTouchPhase::Press, 3));
  EXPECT_EQ(touches[1], std::make_pair(RowTouchPhase::Cancelled, 3)) << "never released";
  EXPECT_GT(list->scrollOffset(), 0);
}

TEST_F(TableViewTest, ADragFasterThanTheDelayPressesNothing) {
  TableViewOptions o;
  o.height = 1000;
  o.rowTouchDelay = 100;
  o.onRowTouch = [this](RowTouchEvent& e) { touches.push_back({e.phase, e.index}); };
  list = std::make_unique<TableView>(eng(), nullptr, o);
  for (int i = 0; i < 30; ++i) list->insertRow(100);
  eng().input().touch(TouchPhase::Began, 1, 400, 400);
  eng().advance(33);
  eng().input().touch(TouchPhase::Moved, 1, 400, 300);
  eng().advance(200);
  eng().input().touch(TouchPhase::Ended, 1, 400, 300);
  eng().advance(33);
  EXPECT_TRUE(touches.empty());
}

TEST_F(TableViewTest, ATouchThatStopsAMotionTapsNothing) {
  make();
  flick(900, 500);
  ASSERT_TRUE(list->moving());
  touches.clear();
  down(400, 700);
  EXPECT_FALSE(list->moving()) << "the finger holds the rows";
  up(400, 700);
  EXPECT_TRUE(touches.empty());
  // The next tap is a tap again.
  down(400, 700);
  up(400, 700);
  ASSERT_EQ(touches.size(), 2u);
  EXPECT_EQ(touches[1].first, RowTouchPhase::Release);
}

TEST_F(TableViewTest, ScrollToWithAndWithoutAnimation) {
  make();
  int done = 0;
  list->scrollToY(1200, 500, [&] { ++done; });
  eng().advance(250);
  EXPECT_GT(list->scrollOffset(), 0);
  EXPECT_LT(list->scrollOffset(), 1200);
  EXPECT_TRUE(list->moving());
  eng().advance(300);
  EXPECT_EQ(list->scrollOffset(), 1200);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(list->rowGroup(20)) << "the rows at the new place are drawn";
  list->scrollToY(300, 0, [&] { ++done; });
  EXPECT_EQ(list->scrollOffset(), 300);
  EXPECT_EQ(done, 2);
  list->scrollToIndex(11, 0);
  EXPECT_EQ(list->scrollOffset(), 1050);
  list->scrollToY(-50, 0);
  EXPECT_EQ(list->scrollOffset(), 0) << "never past the top";
}

TEST_F(TableViewTest, AShortListDoesNotScroll) {
  make(false, 3);
  EXPECT_EQ(list->maxScroll(), 0);
  flick(900, 300);
  eng().advance(1000);
  EXPECT_EQ(list->scrollOffset(), 0);
  EXPECT_EQ(live(), (std::vector<int>{1, 2, 3}));
}

TEST_F(TableViewTest, TheWheelScrollsTheListUnderThePointer) {
  make();
  const ContentArea& a = display().area();
  auto wheelAt = [&](double x, double y, double notches) {
    RawEvent e;
    e.type = RawEvent::Type::Wheel;
    e.px = x * a.scale + a.offsetX;
    e.py = y * a.scale + a.offsetY;
    e.notches = notches;
    eng().feed(e);
    eng().advance(300);
  };
  wheelAt(400, 600, -2);
  EXPECT_EQ(list->scrollOffset(), 240) << "two notches down";
  wheelAt(400, 600, 1);
  EXPECT_EQ(list->scrollOffset(), 120);
  wheelAt(400, 600, 5);
  EXPECT_EQ(list->scrollOffset(), 0);
  // Above the list's box the wheel is a pinch about the pointer: two made-up fingers.
  std::vector<std::pair<TouchPhase, int>> seen;
  eng().input().addRuntimeTouchListener([&](const TouchEvent& e) {
    seen.push_back({e.phase, e.id});
    return false;
  });
  wheelAt(400, 50, -1);
  EXPECT_EQ(list->scrollOffset(), 0);
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen.front(), std::make_pair(TouchPhase::Began, kWheelPinchA));
  EXPECT_EQ(seen.back(), std::make_pair(TouchPhase::Cancelled, kWheelPinchB));
}

TEST_F(TableViewTest, AWheelOverSomethingInFrontOfTheListIsNotTheList) {
  make();
  // A dialog's blocker over the whole screen.
  auto blocker = display().newRect(nullptr, 400, 711, 800, 1422);
  blocker->addTouchListener([](TouchEvent&) { return true; });
  EXPECT_FALSE(eng().input().wheel(400, 600, -1));
  eng().advance(300);
  EXPECT_EQ(list->scrollOffset(), 0);
}

}  // namespace
}  // namespace velkoro::engine
