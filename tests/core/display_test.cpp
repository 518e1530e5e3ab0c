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

// The content area inside a screen's safe insets: it fills the safe part (bars where the ratios
// differ), the safe area in content units is the screen less its bands, and a screen without
// insets is fitted exactly as before, its safe area the whole screen.
TEST(ContentAreaTest, FitsInsideTheSafeInsets) {
  struct Row {
    const char* what;
    double w, h;
    int pw, ph;
    Insets in;
    double scale, offsetX, offsetY;
    double safeX, safeY, safeW, safeH;  // content units
  };
  const Row rows[] = {
      {"no insets",
       800,
       1422,
       900,
       1600,
       {},
       900 / 800.0,
       0,
       (1600 - 1422 * 900 / 800.0) / 2,
       0,
       -(1600 - 1422 * 900 / 800.0) / 2 / (900 / 800.0),
       800,
       1600 / (900 / 800.0)},
      {"a notch and a home indicator",
       800,
       1565,
       1170,
       2532,
       {.top = 141, .bottom = 102},
       1170 / 800.0,
       0,
       141 + (2289 - 1565 * 1170 / 800.0) / 2,
       0,
       -(2289 - 1565 * 1170 / 800.0) / 2 / (1170 / 800.0),
       800,
       2289 / (1170 / 800.0)},
      {"a cutout, the height bound",
       671,
       1422,
       1080,
       2400,
       {.top = 118},
       2282 / 1422.0,
       (1080 - 671 * 2282 / 1422.0) / 2,
       118,
       -(1080 - 671 * 2282 / 1422.0) / 2 / (2282 / 1422.0),
       0,
       1080 / (2282 / 1422.0),
       1422},
      {"side bands", 100, 100, 300, 100, {.left = 50, .right = 150}, 1, 50, 0, 0, 0, 100, 100},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const ContentArea a = ContentArea::fit(r.w, r.h, r.pw, r.ph, r.in);
    EXPECT_NEAR(a.scale, r.scale, 1e-9);
    EXPECT_NEAR(a.offsetX, r.offsetX, 1e-9);
    EXPECT_NEAR(a.offsetY, r.offsetY, 1e-9);
    EXPECT_NEAR(a.safeOriginX(), r.safeX, 1e-9);
    EXPECT_NEAR(a.safeOriginY(), r.safeY, 1e-9);
    EXPECT_NEAR(a.safeWidth(), r.safeW, 1e-9);
    EXPECT_NEAR(a.safeHeight(), r.safeH, 1e-9);
    // The screen itself still reaches the bands.
    EXPECT_NEAR(a.toContentY(0), a.screenOriginY(), 1e-9);
    EXPECT_NEAR(a.screenOriginY() + a.actualHeight(), a.toContentY(r.ph), 1e-9);
  }
  // Without insets nothing moves by a single bit.
  const ContentArea plain = ContentArea::fit(800, 1422, 900, 1600);
  const ContentArea none = ContentArea::fit(800, 1422, 900, 1600, Insets{});
  EXPECT_EQ(plain.scale, none.scale);
  EXPECT_EQ(plain.offsetY, none.offsetY);
  EXPECT_EQ(plain.safeOriginY(), plain.screenOriginY());
  EXPECT_EQ(plain.safeHeight(), plain.actualHeight());
}

// A window made larger keeps the device's bands in proportion.
TEST(ContentAreaTest, AResizedWindowScalesItsInsets) {
  const auto dir = velkoro::testing::freshDir("insets");
  velkoro::platform::Files files((dir / "res").string(), (dir / "docs").string(),
                                 (dir / "tmp").string());
  EngineOptions o;
  o.contentWidth = 800;
  o.contentHeight = 1565;
  o.safeInsets = {.top = 141, .bottom = 102};
  Engine eng(std::make_unique<NullBackend>(1170, 2532), std::move(files), o);
  // The content's ratio is rounded: a bar of a few hundredths of a unit.
  EXPECT_NEAR(eng.display().area().safeOriginY(), 0, 0.1);
  RawEvent e;
  e.type = RawEvent::Type::Resize;
  e.width = 585;
  e.height = 1266;
  eng.feed(e);
  const ContentArea& a = eng.display().area();
  EXPECT_EQ(a.insets.top, 70.5);
  EXPECT_EQ(a.insets.bottom, 51);
  EXPECT_NEAR(a.safeOriginY(), 0, 0.1);
  EXPECT_NEAR(a.safeWidth(), 800, 1e-9);
  std::filesystem::remove_all(dir);
}
