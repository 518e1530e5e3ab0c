/*
 * Drives the puzzle controller with simulated touches on a headless play area and checks where
 * blocks end, what each drop reports and how the view slides. A test first fills the fixture's
 * block list, then calls start(), which hands the controller a pointer to that same list, the zoom
 * object and callbacks that record reports and sounds. Touches enter through the engine's input
 * and time moves only by advance(), so animations can be checked halfway. Results are read from
 * three places that must agree after a drop: the block's row and column, the board's cells and the
 * drawing's position.
 */
#include "puzzle/controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "puzzle/block_view.h"
#include "puzzle/zoom_touch.h"
#include "tests/puzzle/view_fixture.h"

using namespace velkoro;
using namespace velkoro::engine;
using namespace velkoro::puzzle;
using velkoro::testing::BlockViewTest;

namespace {

// One cell of a block under test. r and c count from 1 inside the block, words holds 1-based tags
// into the fixture's word list, and a frame above 0 turns the whole block into a picture block.
struct CellSpec {
  int r, c;
  std::string letter;
  std::vector<int> words;
  int frame = 0;
};

// A play area like the level's: a zoomable group in the middle of the screen holding a large
// background and the blocks group, placed so that block units are content units at scale 1.
class ControllerTest : public BlockViewTest {
 protected:
  void SetUp() override {
    BlockViewTest::SetUp();
    area = display().newGroup();
    area->x = 400;
    area->y = 711;
    // Centred on the area at x 400 and 1600 wide, so it spans -400 to 1200 on an 800-wide screen.
    // The slide tests depend on the 400 units hidden on either side.
    display().newRect(area.get(), 0, 0, 1600, 2844)->name = "background";
    blocksGroup = display().newGroup(area.get());
    blocksGroup->x = -400;
    blocksGroup->y = -711;
    ZoomListener l;
    l.onScaled = [this](double xs, double ys, bool) {
      area->xScale = xs;
      area->yScale = ys;
      // The controller needs the scale to turn finger distances into block units. It is created
      // later than the zoom object, in start(), hence the null check.
      if (controller) controller->setScale(xs);
    };
    zoom = std::make_unique<ZoomTouch>(eng(), area, l, ZoomParams{1.5, 0.7, 0, 800, 0, 1422});
    words =
        std::make_shared<std::vector<std::string>>(std::vector<std::string>{"كتب", "باب", "قلم"});
  }
  // The controller goes first because it was given raw pointers to the block list and the zoom
  // object, which must outlive it.
  void TearDown() override {
    controller.reset();
    blocks.clear();
    zoom.reset();
    BlockViewTest::TearDown();
  }

  // Builds a block and appends it to the shared list. Call it before start(), so that the
  // controller finds the block when it is constructed. The picture flag has to be settled in the
  // loop, since it also decides whether the view factory gets the sprite sheet.
  BlockPtr block(int id, int row, int col, const std::vector<CellSpec>& cells) {
    BlockParams p;
    bool picture = false;
    for (const auto& k : cells) {
      p.letters.set(k.r, k.c, Cell{k.letter, k.words, k.frame});
      picture = picture || k.frame > 0;
    }
    p.row = row;
    p.col = col;
    p.puzzWords = words;
    p.isPicture = picture;
    p.viewFactory = blockViewFactory(*style, blocksGroup, picture ? sheet() : nullptr);
    auto b = std::make_shared<Block>(std::move(p));
    b->id = id;
    blocks.push_back(b);
    return b;
  }
  BlockPtr single(int id, int row, int col, std::string letter = "ا") {
    return block(id, row, col, {{1, 1, letter, {}}});
  }

  void start(bool isImage = false, bool newMode = true, int imgRows = 6, int imgCols = 6) {
    ControllerParams p;
    p.blocks = &blocks;
    p.onBlockMoved = [this](const DropReport& r) { reports.push_back(r); };
    p.isImage = isImage;
    p.imgRows = imgRows;
    p.imgCols = imgCols;
    p.parent = blocksGroup;
    // The background's extent measured from the area's centre: half of 1600 by 2844 in each
    // direction.
    p.bounds = {-800, -1422, 800, 1422};
    p.zoomController = zoom.get();
    p.enableJump = true;
    p.gameMode = newMode;
    p.playSound = [this](std::string_view s) { sounds.push_back(std::string(s)); };
    controller = std::make_unique<Controller>(eng(), std::move(p));
  }

  // The group whose x and y are the block's drawn corner in block units. During a drag it moves
  // while the block's row and column stay as they were.
  Group& drawing(const BlockPtr& b) { return *drawingOf(*b)->group(); }
  void touch(TouchPhase p, int id, double x, double y) { eng().input().touch(p, id, x, y); }
  // Drags the block by its first cell's centre so that its drawing ends at (x, y) (block units,
  // the lift included), then lifts the finger and lets the snap's animation finish.
  void dragTo(const BlockPtr& b, double x, double y, bool release = true) {
    Pos p = b->getPositions().front();
    double fx = (p.c - 1) * 72 + 36, fy = (p.r - 1) * 72 + 36;
    touch(TouchPhase::Began, 1, fx, fy);
    Group& g = drawing(b);
    // Measured after Began, when the lift has already shifted the drawing by -20 on both axes. For
    // a block at (2, 2) the drawing stands at 52, so a target x of 293 needs a finger move of 241.
    // The sum holds at scale 1, where finger and block units are equal.
    double dx = x - g.x, dy = y - g.y;
    for (int i = 1; i <= 4; ++i) touch(TouchPhase::Moved, 1, fx + dx * i / 4, fy + dy * i / 4);
    // Leaves the finger down and the clock untouched, for tests that look at the way back
    // themselves.
    if (!release) return;
    touch(TouchPhase::Ended, 1, fx + dx, fy + dy);
    eng().advance(100);
  }

  std::shared_ptr<Group> area, blocksGroup;
  std::unique_ptr<ZoomTouch> zoom;
  std::shared_ptr<std::vector<std::string>> words;
  std::vector<BlockPtr> blocks;
  std::unique_ptr<Controller> controller;
  std::vector<DropReport> reports;
  std::vector<std::string> sounds;
};

TEST_F(ControllerTest, ATouchLiftsTheBlockAndItFollowsTheFingerAtTheZoom) {
  auto b = single(1, 3, 3);
  start();
  touch(TouchPhase::Began, 1, 180, 180);
  EXPECT_EQ(drawing(b).x, 144 - 20);
  EXPECT_EQ(drawing(b).y, 144 - 20);
  EXPECT_EQ(sounds, (std::vector<std::string>{"res/sounds/partCorrect5.mp3"}));
  eng().advance(70);
  EXPECT_DOUBLE_EQ(drawingOf(*b)->tilesLayer().xScale, 1.03) << "selected";
  // The finger moves by (100, 50) from the start, so the lifted corner goes from (124, 124) to
  // (224, 174).
  touch(TouchPhase::Moved, 1, 280, 230);
  EXPECT_EQ(drawing(b).x, 224);
  EXPECT_EQ(drawing(b).y, 174);
  controller->setScale(2);
  // Another 100 screen units at scale 2 are 50 block units: 224 + 50 = 274. The distance covered
  // before the zoom change is not rescaled.
  touch(TouchPhase::Moved, 1, 380, 230);
  EXPECT_EQ(drawing(b).x, 274) << "finger moves count in screen units";
  EXPECT_EQ(b->row, 3) << "the model moves only on the drop";
}

// One drop onto cell (10, 5), whose corner is at (288, 648). The offsets inside the cell choose
// the quarter, and the quarter chooses the order in which nearby cells are tried.
struct SnapCase {
  const char* name;
  double dx, dy;              // where the drawing's corner lands inside cell (10, 5)
  std::vector<Pos> occupied;  // cells other blocks cover
  Pos expected;               // where the block ends
  bool reported;
};

class Snap : public ControllerTest, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(Snap, NearestFreeCellInTableOrder) {
  const SnapCase& k = GetParam();
  auto moved = single(1, 2, 2);
  int id = 2;
  // Each occupied cell gets a one-cell block of its own, with ids from 2 up so that none collides
  // with the moved block's id 1.
  for (Pos p : k.occupied) single(id++, p.r, p.c);
  start();
  dragTo(moved, 4 * 72 + k.dx, 9 * 72 + k.dy);
  EXPECT_EQ((Pos{moved->row, moved->col}), k.expected);
  ASSERT_NE(controller->board().at(k.expected.r, k.expected.c), nullptr);
  EXPECT_EQ(controller->board().at(k.expected.r, k.expected.c)->block, moved.get());
  EXPECT_EQ(drawing(moved).x, (k.expected.c - 1) * 72);
  EXPECT_EQ(drawing(moved).y, (k.expected.r - 1) * 72);
  // When no cell of the table is free the block returns to (2, 2), and that is not reported as a
  // drop.
  EXPECT_EQ(reports.size(), k.reported ? 1u : 0u);
  // After a real move the old cell must have been cleared, or the board would hold the block
  // twice.
  if (k.expected != Pos{2, 2}) {
    EXPECT_EQ(controller->board().at(2, 2), nullptr);
  }
}

// The first two cases pin the borders: 35 is still the left half and 36 the right, 43 is still the
// upper part and 44 the lower. Within a quarter, later cases occupy the cells that earlier ones
// landed on, forcing the search one step further; for the upper left that is the cell itself,
// left, right, above, below, two right, two left, then back home. The names become test name
// suffixes, so they must stay unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, Snap,
    ::testing::Values(
        SnapCase{"leftUpperFree", 35, 43, {}, {10, 5}, true},
        SnapCase{"rightLowerFree", 36, 44, {}, {11, 6}, true},
        SnapCase{"leftUpperThenLeft", 0, 0, {{10, 5}}, {10, 4}, true},
        SnapCase{"leftUpperThenRight", 0, 0, {{10, 5}, {10, 4}}, {10, 6}, true},
        SnapCase{"leftUpperThenAbove", 0, 0, {{10, 5}, {10, 4}, {10, 6}}, {9, 5}, true},
        SnapCase{"leftUpperThenBelow", 0, 0, {{10, 5}, {10, 4}, {10, 6}, {9, 5}}, {11, 5}, true},
        SnapCase{
            "leftUpperTwoRight", 0, 0, {{10, 5}, {10, 4}, {10, 6}, {9, 5}, {11, 5}}, {10, 7}, true},
        SnapCase{"leftUpperTwoLeft",
                 0,
                 0,
                 {{10, 5}, {10, 4}, {10, 6}, {9, 5}, {11, 5}, {10, 7}},
                 {10, 3},
                 true},
        SnapCase{"leftUpperAllTaken",
                 0,
                 0,
                 {{10, 5}, {10, 4}, {10, 6}, {9, 5}, {11, 5}, {10, 7}, {10, 3}},
                 {2, 2},
                 false},
        SnapCase{"leftLowerFree", 10, 50, {}, {11, 5}, true},
        SnapCase{"leftLowerThenSame", 10, 50, {{11, 5}}, {10, 5}, true},
        SnapCase{"leftLowerThenBelowLeft", 10, 50, {{11, 5}, {10, 5}}, {11, 4}, true},
        SnapCase{"rightUpperFree", 40, 10, {}, {10, 6}, true},
        SnapCase{"rightUpperThenSame", 40, 10, {{10, 6}}, {10, 5}, true},
        SnapCase{"rightUpperThenAboveRight", 40, 10, {{10, 6}, {10, 5}}, {9, 6}, true},
        SnapCase{"rightLowerThenRight", 40, 50, {{11, 6}}, {10, 6}, true},
        SnapCase{"rightLowerThenSame", 40, 50, {{11, 6}, {10, 6}}, {10, 5}, true},
        SnapCase{"rightLowerThenBelowLeft", 40, 50, {{11, 6}, {10, 6}, {10, 5}}, {11, 4}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Division that rounds toward zero would put -60 in column 1 with remainder -60. Rounding down
// gives column 0 with remainder 12, and for -10 row 0 with remainder 62. That is the lower left
// quarter, whose first choice is one row down: (1, 0).
TEST_F(ControllerTest, NegativePositionsUseTheNonNegativeRemainder) {
  auto b = single(1, 2, 2);
  start();
  // Block units -60 and -10: cell column 0 and row 0, 12 into the cell (left half) and 62 down
  // (lower part): one row below first.
  area->x += 200;  // keep the finger off the left edge zone
  touch(TouchPhase::Began, 1, 108 + 200, 108);
  double fx = 108 + 200, fy = 108;
  // The lifted corner is at 52, so dx is -112 and the finger ends at screen x 196. Without the
  // shifted area it would end at -4, inside the edge zone.
  double dx = -60 - drawing(b).x, dy = -10 - drawing(b).y;
  touch(TouchPhase::Moved, 1, fx + dx, fy + dy);
  ASSERT_EQ(drawing(b).x, -60);
  touch(TouchPhase::Ended, 1, fx + dx, fy + dy);
  EXPECT_EQ((Pos{b->row, b->col}), (Pos{1, 0}));
  EXPECT_EQ(controller->board().at(1, 0)->block, b.get());
}

// With no move at all, the lifted corner is at 196: two cells of 72 and 52 over, which is the
// lower right quarter of (3, 3). Its first choice is (4, 4), the block's own cell, so a block must
// not count as an obstacle to itself. Unlike a blocked drop, this one is reported.
TEST_F(ControllerTest, ADropOnItsOwnCellIsADrop) {
  auto b = single(1, 4, 4);
  start();
  touch(TouchPhase::Began, 1, 3 * 72 + 36, 3 * 72 + 36);
  touch(TouchPhase::Ended, 1, 3 * 72 + 36, 3 * 72 + 36);
  EXPECT_EQ((Pos{b->row, b->col}), (Pos{4, 4}));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].block, b.get());
  eng().advance(100);
  EXPECT_EQ(drawing(b).x, 3 * 72);
  EXPECT_DOUBLE_EQ(drawingOf(*b)->tilesLayer().xScale, 1) << "unselected";
}

TEST_F(ControllerTest, ABlockedDropGoesBackWithAnAnimation) {
  auto moved = single(1, 2, 2);
  // A 3 x 5 wall around cell (10, 5) and beyond: no offset of the table is free.
  std::vector<CellSpec> wall;
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 5; ++c) wall.push_back({r, c, "ا", {}});
  // Covers rows 9 to 11 and columns 3 to 7, which includes the furthest choices, (10, 3) and (10,
  // 7).
  auto w = block(2, 9, 3, wall);
  start();
  dragTo(moved, 4 * 72 + 5, 9 * 72 + 5, false);
  // The release point is far from the last move, yet the drop is still judged where the drawing
  // was. Had the release moved the drawing, it would have left the wall and found a free cell.
  touch(TouchPhase::Ended, 1, 0, 0);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ((Pos{moved->row, moved->col}), (Pos{2, 2}));
  eng().advance(34);
  EXPECT_GT(drawing(moved).x, 72) << "on its way back";
  eng().advance(66);
  EXPECT_EQ(drawing(moved).x, 72);
  EXPECT_EQ(controller->board().at(2, 2)->block, moved.get());
}

TEST_F(ControllerTest, WordDropReportsInTheNewMode) {
  // "كتب" read right to left: كت in one block, ب in another.
  auto right = block(1, 5, 6, {{1, 1, "ت", {1}}, {1, 2, "ك", {1}}});
  auto left = block(2, 8, 2, {{1, 1, "ب", {1}}});
  start(false, true);
  dragTo(left, 4 * 72 + 5, 4 * 72 + 5);
  ASSERT_EQ((Pos{left->row, left->col}), (Pos{5, 5}));
  ASSERT_EQ(reports.size(), 1u);
  const DropReport& r = reports[0];
  EXPECT_EQ(r.block, left.get());
  EXPECT_EQ(r.words, (std::vector<std::string>{"كتبv"}));
  ASSERT_TRUE(r.candidates);
  ASSERT_EQ(r.candidates->size(), 1u);
  const JoinCandidate& j = r.candidates->front();
  // Counted from 1, like the tags in the cells. The first block of the pair is the one holding the
  // start of the word, not the one that was dropped.
  EXPECT_EQ(j.index, 1);
  EXPECT_EQ(j.orientation, 1);
  EXPECT_EQ(j.first, right.get());
  EXPECT_EQ(j.second, left.get());
  EXPECT_EQ(j.firstText + j.secondText, "كتب");
  EXPECT_TRUE(r.group.empty());
}

TEST_F(ControllerTest, WordDropReportsInTheOldMode) {
  block(1, 5, 6, {{1, 1, "ت", {1}}, {1, 2, "ك", {1}}});
  // The letters line up as before, but this one is tagged with word 2 while its neighbours carry
  // word 1. The word is reported with an x instead of a v, and the candidates are absent rather
  // than an empty list.
  auto left = block(2, 8, 2, {{1, 1, "ب", {2}}});
  start(false, false);
  dragTo(left, 4 * 72 + 5, 4 * 72 + 5);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].words, (std::vector<std::string>{"كتبx"}));
  EXPECT_FALSE(reports[0].candidates);
}

TEST_F(ControllerTest, PictureDropReportsTheFittingGroup) {
  auto seven = block(1, 2, 2, {{1, 1, "", {}, 7}});
  // start(true) keeps the default of 6 picture columns, so frames 7 and 8 are neighbours in the
  // picture's second row.
  auto eight = block(2, 6, 6, {{1, 1, "", {}, 8}});
  start(true);
  // Beside frame 7 but above it: nothing fits.
  dragTo(eight, 2 * 72 + 5, 0 + 5);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].group.empty());
  EXPECT_TRUE(reports[0].words.empty());
  // Right of frame 7: the picture continues.
  dragTo(eight, 2 * 72 + 5, 72 + 5);
  ASSERT_EQ(reports.size(), 2u);
  // Compared as a set because the order of the group is not part of what is checked.
  std::set<Block*> group(reports[1].group.begin(), reports[1].group.end());
  EXPECT_EQ(group, (std::set<Block*>{seven.get(), eight.get()}));
}

TEST_F(ControllerTest, AfterADropLowerBlocksAreDrawnInFront) {
  auto a = single(1, 9, 2);
  auto b = single(2, 4, 6);
  auto c = single(3, 6, 9);
  // The same vector that start() passes by pointer, so the sort after the drop shows up here.
  // Bottom rows are then 6 for c, 9 for a and 12 for b.
  std::vector<BlockPtr>* list = &blocks;
  start();
  dragTo(b, 72 * 5 + 5, 72 * 11 + 5);  // b now lowest (row 12)
  ASSERT_EQ(b->getBottom(), 12);
  // The level's own list, sorted by bottom row.
  EXPECT_EQ(*list, (std::vector<BlockPtr>{c, a, b}));
  auto idx = [this](const BlockPtr& x) { return blocksGroup->indexOf(&drawing(x)); };
  EXPECT_LT(idx(c), idx(a));
  EXPECT_LT(idx(a), idx(b));
  // A higher child index is drawn later. Being last puts b in front of the touch areas too, which
  // live in the same group.
  EXPECT_EQ(idx(b), blocksGroup->numChildren() - 1);
}

TEST_F(ControllerTest, WhilePinchingBlocksIgnoreTouches) {
  auto b = single(1, 3, 3);
  start();
  touch(TouchPhase::Began, 101, 500, 900);
  // Both fingers land on the background, away from the block, so the zoom view takes them and
  // counts two dots.
  touch(TouchPhase::Began, 102, 600, 900);
  ASSERT_EQ(zoom->dots().size(), 2u);
  touch(TouchPhase::Began, 1, 180, 180);
  EXPECT_EQ(drawing(b).x, 144);
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(zoom->dots().size(), 3u) << "the touch became a finger of the view";
}

TEST_F(ControllerTest, ADragCutShortByAPinchStillEndsOnTheBoard) {
  auto b = single(1, 3, 3);
  start();
  touch(TouchPhase::Began, 1, 180, 180);
  touch(TouchPhase::Moved, 1, 260, 180);
  touch(TouchPhase::Began, 101, 500, 900);
  touch(TouchPhase::Began, 102, 600, 900);
  touch(TouchPhase::Moved, 1, 400, 180);
  EXPECT_EQ(drawing(b).x, 144 - 20 + 80) << "no dragging while the view has fingers";
  // The release must still reach the block, otherwise it would stay lifted and selected between
  // cells. The checks below read the cell from the block itself, so they hold for whichever cell
  // the drop picks.
  touch(TouchPhase::Ended, 1, 400, 180);
  eng().advance(100);
  EXPECT_EQ(drawing(b).x, (b->col - 1) * 72);
  EXPECT_EQ(drawing(b).y, (b->row - 1) * 72);
  EXPECT_EQ(controller->board().at(b->row, b->col)->block, b.get());
  EXPECT_DOUBLE_EQ(drawingOf(*b)->tilesLayer().xScale, 1);
}

TEST_F(ControllerTest, ATouchNearTheLeftSideSlidesTheViewAtOnce) {
  auto b = single(1, 5, 1);
  start();
  // Content's left side is at -400: the view slides 400 right over 1000 ms, the block the same
  // distance back so that it stays under the finger.
  touch(TouchPhase::Began, 1, 30, 4 * 72 + 36);
  EXPECT_TRUE(controller->sliding());
  EXPECT_TRUE(zoom->sliding());
  // Taken after the touch, so the lift is included. As the area moves right, the drawing's own x
  // has to fall by the same amount for this value to stay put.
  double screenX = drawing(b).localToContent({0, 0}).x;
  eng().advance(500);
  EXPECT_NEAR(area->x, 600, 1e-9);
  EXPECT_NEAR(drawing(b).localToContent({0, 0}).x, screenX, 1e-9);
  eng().advance(500);
  EXPECT_NEAR(area->x, 800, 1e-9);
  EXPECT_FALSE(controller->sliding());
  touch(TouchPhase::Ended, 1, 30, 4 * 72 + 36);
}

TEST_F(ControllerTest, LeavingTheEdgeZoneStopsTheSlide) {
  auto b = single(1, 5, 1);
  start();
  touch(TouchPhase::Began, 1, 30, 4 * 72 + 36);
  eng().advance(200);
  // Stopping leaves the view where the slide had brought it, and more time must not move it
  // further.
  touch(TouchPhase::Moved, 1, 300, 4 * 72 + 36);
  EXPECT_FALSE(controller->sliding());
  EXPECT_FALSE(zoom->sliding());
  double x = area->x;
  eng().advance(500);
  EXPECT_EQ(area->x, x);
  touch(TouchPhase::Ended, 1, 300, 4 * 72 + 36);
}

TEST_F(ControllerTest, DraggingIntoTheRightZoneBringsTheBlockToTheSide) {
  auto b = single(1, 5, 5);
  start();
  touch(TouchPhase::Began, 1, 4 * 72 + 36, 4 * 72 + 36);
  EXPECT_FALSE(controller->sliding());
  // The finger moves 456, taking the lifted corner from 268 to 724 and the block's right side to
  // 796. The slide then closes the last 4 units to the screen's side at 800, besides making up for
  // the view's own 400.
  touch(TouchPhase::Moved, 1, 780, 4 * 72 + 36);
  EXPECT_TRUE(controller->sliding());
  // Content's right side is at 1200: the view slides 400 left over 1000 ms.
  eng().advance(1000);
  EXPECT_NEAR(area->x, 0, 1e-9);
  EXPECT_FALSE(controller->sliding());
  // The block's right side came to the screen's right side.
  EXPECT_NEAR(drawing(b).localToContent({72, 0}).x, 800, 1e-9);
  touch(TouchPhase::Ended, 1, 780, 4 * 72 + 36);
}

TEST_F(ControllerTest, JoinKeepsTheFirstIdAndEveryCellInPlace) {
  auto right = block(4, 5, 6, {{1, 1, "ت", {1}}, {1, 2, "ك", {1}}});
  auto left = block(7, 5, 5, {{1, 1, "ب", {1}}});
  auto other = single(9, 10, 10);
  start();
  // Collected before joining, so the check compares against the places the separate blocks held.
  std::vector<Pos> cells = right->getPositions();
  for (Pos p : left->getPositions()) cells.push_back(p);
  // The board already points at the joined block when this returns. The old blocks still exist and
  // are destroyed by the caller, who then passes the remaining list to setBlocks().
  BlockPtr joined = controller->unifyBlocks({right, left});
  ASSERT_TRUE(joined);
  EXPECT_EQ(joined->id, 4);
  for (Pos p : cells) {
    ASSERT_NE(controller->board().at(p.r, p.c), nullptr);
    EXPECT_EQ(controller->board().at(p.r, p.c)->block, joined.get());
  }
  right->destroy();
  left->destroy();
  controller->setBlocks({other, joined});
  // setBlocks() writes through the pointer given at start(), so the fixture's own vector changes.
  EXPECT_EQ(blocks, (std::vector<BlockPtr>{other, joined}));
  std::set<int> ids;
  for (auto& [id, b] : controller->board().blocks) ids.insert(id);
  EXPECT_EQ(ids, (std::set<int>{4, 9}));
  // Only the remaining blocks keep touch areas.
  int areas = 0;
  for (auto& ch : blocksGroup->children()) areas += ch->name == "touch area";
  EXPECT_EQ(areas, 2);
  // The joined block is draggable.
  touch(TouchPhase::Began, 1, 5 * 72 + 36, 4 * 72 + 36);
  EXPECT_EQ(drawing(joined).x, 4 * 72 - 20);
  touch(TouchPhase::Ended, 1, 5 * 72 + 36, 4 * 72 + 36);
}

// The finger lands at x 410, outside the cell that ends at 360. The block lifts by the usual 20
// without jumping to the finger, and the zoom view gets no dot.
TEST_F(ControllerTest, ATouchNearABlockTakesIt) {
  auto b = single(1, 5, 5);
  start();
  // 60 units right of the cell's right side: within the 180-unit touch area.
  touch(TouchPhase::Began, 1, 5 * 72 + 50, 4 * 72 + 36);
  EXPECT_EQ(drawing(b).x, 4 * 72 - 20);
  EXPECT_TRUE(zoom->dots().empty());
  touch(TouchPhase::Ended, 1, 5 * 72 + 50, 4 * 72 + 36);
}

TEST_F(ControllerTest, HintPairIsTwoTouchingPieces) {
  // A 3 x 3 picture; frame 4 lies below frame 1.
  auto one = block(1, 2, 2, {{1, 1, "", {}, 1}});
  auto two = block(2, 2, 6, {{1, 1, "", {}, 2}});
  auto four = block(3, 6, 2, {{1, 1, "", {}, 4}, {1, 2, "", {}, 5}});
  // Three columns are essential: the frame below 1 is then 1 + 3 = 4, while the default 6 would
  // make it 7.
  start(true, true, 3, 3);
  auto pair = controller->imageFindHintBlocks();
  ASSERT_TRUE(pair);
  EXPECT_EQ(pair->first, one);
  EXPECT_EQ(pair->second, four);
  EXPECT_TRUE(drawingOf(*one)->shimmering());
  EXPECT_TRUE(drawingOf(*four)->shimmering());
  EXPECT_FALSE(drawingOf(*two)->shimmering());
  EXPECT_FALSE(controller->imageFindHintBlocks()) << "both already shimmer";
}

// Frame 3 is in the picture's top row, where 3 - 3 = 0 is no frame above, so the partner is 3 - 1
// = 2 on its left.
TEST_F(ControllerTest, HintPairInTheFirstPictureRowTakesTheFrameToTheLeft) {
  auto one = block(1, 2, 2, {{1, 1, "", {}, 1}});
  auto three = block(2, 2, 6, {{1, 2, "", {}, 3}, {2, 1, "", {}, 5}, {2, 2, "", {}, 6}});
  auto two = block(3, 6, 2, {{1, 1, "", {}, 2}});
  start(true, true, 3, 3);
  // Swapping after start() works because the controller looks at this very list. The order
  // matters: the last piece's frame is the one a partner is sought for.
  std::swap(blocks[1], blocks[2]);  // the piece with frame 3 is now the last
  auto pair = controller->imageFindHintBlocks();
  ASSERT_TRUE(pair);
  EXPECT_EQ(pair->first, two);
  EXPECT_EQ(pair->second, three);
}

}  // namespace
