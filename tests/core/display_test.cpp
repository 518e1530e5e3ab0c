#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/display.h"
#include "engine_fixture.h"
#include "png_header.h"

using namespace velkoro::engine;
using velkoro::testing::EngineTest;

namespace {

void expectNear(Point p, double x, double y) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
}

TEST(DisplayTree, NestedTransformsAndTheirInverse) {
  auto outer = std::make_shared<Group>();
  outer->x = 100;
  outer->y = 50;
  outer->rotation = 90;  // clockwise: local +x points down the screen
  outer->xScale = outer->yScale = 2;
  auto rect = std::make_shared<RectObject>(10, 20);
  rect->x = 5;
  outer->insert(rect);
  expectNear(rect->localToContent({0, 0}), 100, 60);
  expectNear(rect->localToContent({1, 0}), 100, 62);
  expectNear(rect->localToContent({0, 1}), 98, 60);
  expectNear(rect->contentToLocal({100, 62}), 1, 0);
  // Content bounds of the 10 x 20 rect: turned a quarter, doubled.
  Bounds b = rect->contentBounds();
  EXPECT_NEAR(b.width(), 40, 1e-9);
  EXPECT_NEAR(b.height(), 20, 1e-9);
}

TEST(DisplayTree, AnchorsMoveTheGeometryNotTheOrigin) {
  RectObject r(100, 40);
  r.x = 10;
  r.anchorX = 0;
  r.anchorY = 1;
  Bounds b = r.contentBounds();
  EXPECT_EQ(b.xMin, 10);
  EXPECT_EQ(b.xMax, 110);
  EXPECT_EQ(b.yMin, -40);
  EXPECT_EQ(b.yMax, 0);
}

TEST(DisplayTree, InsertOrderAndRemoval) {
  auto g = std::make_shared<Group>();
  auto a = std::make_shared<RectObject>(1, 1), b = std::make_shared<RectObject>(1, 1),
       c = std::make_shared<RectObject>(1, 1);
  g->insert(a);
  g->insert(b);
  g->insert(1, c);  // at the bottom
  EXPECT_EQ(g->indexOf(c.get()), 0);
  EXPECT_EQ(g->indexOf(b.get()), 2);
  c->toFront();
  EXPECT_EQ(g->indexOf(c.get()), 2);
  b->toBack();
  EXPECT_EQ(g->indexOf(b.get()), 0);
  // Moving to another group leaves the first.
  auto h = std::make_shared<Group>();
  h->insert(a);
  EXPECT_EQ(g->numChildren(), 2);
  EXPECT_EQ(a->parent(), h.get());
  // Removing a group marks everything under it; a removed object cannot come back.
  h->removeSelf();
  EXPECT_TRUE(a->removed());
  g->insert(a);
  EXPECT_EQ(g->indexOf(a.get()), -1);
}

TEST(DisplayTree, HitTestFrontToBackThroughGroups) {
  auto root = std::make_shared<Group>();
  auto back = std::make_shared<RectObject>(200, 200);
  auto group = std::make_shared<Group>();
  auto front = std::make_shared<CircleObject>(20);
  root->insert(back);
  root->insert(group);
  group->insert(front);
  group->x = 40;
  std::vector<DisplayObject*> hits;
  hitTest(*root, {40, 0}, hits);
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_EQ(hits[0], front.get());
  EXPECT_EQ(hits[1], group.get());
  EXPECT_EQ(hits[2], back.get());
  EXPECT_EQ(hits[3], root.get());
  // The circle's corner is not the circle.
  hits.clear();
  hitTest(*root, {40 + 18, 18}, hits);
  EXPECT_EQ(hits[0], back.get());
  // Invisible objects take no hits unless asked to.
  front->isVisible = false;
  hits.clear();
  hitTest(*root, {40, 0}, hits);
  EXPECT_EQ(hits[0], back.get());
  front->isHitTestable = true;
  hits.clear();
  hitTest(*root, {40, 0}, hits);
  EXPECT_EQ(hits[0], front.get());
}

TEST_F(EngineTest, TextIsMeasuredWithoutARenderer) {
  velkoro::text::TextStyle s;
  s.family = "DroidArabicKufi-Bold";
  s.size = 40;
  auto shortText = display().newText(nullptr, "باب", 0, 0, s);
  auto longText = display().newText(nullptr, "باب مفتوح للجميع", 0, 0, s);
  EXPECT_GT(shortText->width(), 20);
  EXPECT_GT(longText->width(), shortText->width() * 2);
  EXPECT_GT(shortText->height(), 30);
  double before = longText->width();
  longText->setSize(80);
  EXPECT_NEAR(longText->width(), before * 2, before * 0.1);
  // In a box, the text wraps and the box width is the width.
  s.boxWidth = 150;
  auto boxed = display().newText(nullptr, "باب مفتوح للجميع في كل وقت", 0, 0, s);
  EXPECT_EQ(boxed->width(), 150);
  EXPECT_GT(boxed->height(), shortText->height() * 1.5);
}

TEST_F(EngineTest, ImagesKnowTheirSizeAndMissingOnesAreNull) {
  // A minimal PNG header is enough for the size.
  const unsigned char png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13,
                               'I',  'H', 'D', 'R', 0,    0,    3,    0x21, 0, 0, 0, 89};
  std::filesystem::create_directories(dir_ / "res/res/ui");
  std::ofstream(dir_ / "res/res/ui/timer.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png), sizeof png);
  auto img = display().newImage(nullptr, "res/ui/timer.png");
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->width(), 801);
  EXPECT_EQ(img->height(), 89);
  auto sheet = display().newImageSheet("res/ui/timer.png", 87, 87, 9);
  ASSERT_NE(sheet, nullptr);
  auto frames = std::vector<SheetFrame>{{1, 1, 87, 87}, {90, 1, 87, 87}};
  auto dial = display().newSprite(nullptr, display().newImageSheet("res/ui/timer.png", frames), 2);
  EXPECT_EQ(dial->source().x, 90);
  EXPECT_EQ(dial->width(), 87);
  EXPECT_EQ(display().newImage(nullptr, "res/ui/missing.png"), nullptr);
  EXPECT_EQ(display().newImage(nullptr, "../outside.png"), nullptr);

  // A download that keeps its name and lands by renaming a new file into place: the next image
  // made of it has the new picture's size, not the one remembered; a file gone is missing again.
  velkoro::testing::writePngHeader(dir_ / "res/res/ui/next.png", 40, 30);
  std::filesystem::rename(dir_ / "res/res/ui/next.png", dir_ / "res/res/ui/timer.png");
  auto replaced = display().newImage(nullptr, "res/ui/timer.png");
  ASSERT_NE(replaced, nullptr);
  EXPECT_EQ(replaced->width(), 40);
  EXPECT_EQ(replaced->height(), 30);
  std::filesystem::remove(dir_ / "res/res/ui/timer.png");
  EXPECT_EQ(display().newImage(nullptr, "res/ui/timer.png"), nullptr);
}

TEST_F(EngineTest, DumpShowsTheTree) {
  auto g = display().newGroup();
  g->name = "board";
  auto r = display().newRect(g.get(), 5, 6, 7, 8);
  r->alpha = 0.5;
  std::string dump = dumpTree(*g);
  EXPECT_EQ(dump, "group \"board\" x=0.0 y=0.0\n  rect x=5.0 y=6.0 w=7.0 h=8.0 alpha=0.500\n");
}

}  // namespace
