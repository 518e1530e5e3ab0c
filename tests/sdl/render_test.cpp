// The SDL backend draws a known scene headless; pixels at known places are checked against what
// each object must look like there (no stored image).
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>

#include "engine/core/particles.h"
#include "engine/sdl/sdl_backend.h"
#include "tests/platform/log_capture.h"
#include "tests/sdl/scene_util.h"

namespace velkoro::engine::sdl {
namespace {

using namespace testing;

constexpr Rgba kBg{230, 230, 230, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kGreen{0, 200, 0, 255};
constexpr Rgba kBlack{0, 0, 0, 255};

Color color(Rgba c) {
  return {c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f};
}

BackendOptions headless(int w, int h, std::string renderer = "opengles2") {
  BackendOptions o;
  o.headless = true;
  o.pixelWidth = w;
  o.pixelHeight = h;
  o.renderer = std::move(renderer);
  return o;
}

template <class T>
std::shared_ptr<T> add(Group& g, std::shared_ptr<T> o, double x, double y) {
  o->x = x;
  o->y = y;
  g.insert(o);
  return o;
}

std::shared_ptr<RectObject> rect(Group& g, double x, double y, double w, double h, Rgba c) {
  auto r = add(g, std::make_shared<RectObject>(w, h), x, y);
  r->fill = color(c);
  return r;
}

// A content area of 150 × 100 units letterboxed into 300 × 300 pixels: scale 2, bars of 50 pixels
// above and below.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    backend = std::make_unique<SdlBackend>(headless(300, 300));
    ASSERT_TRUE(backend->ok());
    ASSERT_EQ(backend->rendererName(), "opengles2");
    area = ContentArea::fit(150, 100, 300, 300);
    stage = std::make_shared<Group>();
    rect(*stage, 75, 50, 150, 100, kBg);
    white16 = solidPng(scratch, "white16.png", 16, 16, {255, 255, 255, 255});
    green32 = solidPng(scratch, "green32.png", 32, 32, {0, 200, 0, 255});
    // White on the left half, black on the right: the left half shows.
    halfMask = makePng(scratch, "half.png", 32, 32, [](int x, int) {
      return x < 16 ? Px{255, 255, 255, 255} : Px{0, 0, 0, 255};
    });
  }

  void render() {
    backend->render(*stage, area);
    frame = backend->readFrame();
    ASSERT_EQ(frame.size(), 300u * 300u * 4u);
  }
  // The frame's pixel at a content point.
  Rgba px(double x, double y) const {
    return at(frame, 300, static_cast<int>(x * area.scale + area.offsetX),
              static_cast<int>(y * area.scale + area.offsetY));
  }
  std::shared_ptr<ImageObject> image(Group& g, const std::string& path, int w, int h, double x,
                                     double y) {
    return add(g, std::make_shared<ImageObject>(path, w, h), x, y);
  }
  Mask mask(const std::string& path, int w, int h) {
    Mask m;
    m.path = path;
    m.width = w;
    m.height = h;
    return m;
  }

  Scratch scratch{"render"};
  std::unique_ptr<SdlBackend> backend;
  ContentArea area;
  std::shared_ptr<Group> stage;
  std::vector<uint8_t> frame;
  std::string white16, green32, halfMask;
};

TEST_F(RenderTest, ShapesTintsAndTransformsLandWhereTheyBelong) {
  rect(*stage, 15, 15, 16, 16, kRed);
  auto tinted = image(*stage, white16, 16, 16, 40, 15);
  tinted->fill = color(kBlue);
  auto faded = rect(*stage, 65, 15, 16, 16, kRed);
  faded->alpha = 0.5;
  auto bright = rect(*stage, 90, 15, 16, 16, {51, 51, 51, 255});
  bright->brightness = 0.5;
  // Top-left anchor: the box hangs below and right of its position.
  auto corner = rect(*stage, 110, 30, 10, 10, kBlue);
  corner->anchorX = corner->anchorY = 0;

  // A group turned a quarter clockwise: its child 10 units along x lands 10 units below.
  auto turned = add(*stage, std::make_shared<Group>(), 15, 60);
  turned->rotation = 90;
  rect(*turned, 10, 0, 6, 6, kBlue);
  // A group scaled and faded: alpha multiplies down the tree.
  auto half = add(*stage, std::make_shared<Group>(), 40, 80);
  half->alpha = 0.5;
  half->xScale = half->yScale = 2;
  rect(*half, 0, 0, 6, 6, kRed);

  auto disc = add(*stage, std::make_shared<CircleObject>(8), 65, 80);
  disc->fill = color(kGreen);
  auto round = add(*stage, std::make_shared<RoundedRectObject>(24, 16, 6), 95, 80);
  round->fill = color(kGreen);
  auto framed = rect(*stage, 130, 80, 16, 16, kBg);
  framed->strokeColor = color(kRed);
  framed->strokeWidth = 2;
  auto hidden = rect(*stage, 130, 50, 10, 10, kRed);
  hidden->isVisible = false;
  render();

  struct Case {
    const char* what;
    double x, y;
    Rgba want;
  };
  const Case cases[] = {
      {"letterbox bar", 75, -10, kBlack},
      {"background", 140, 10, kBg},
      {"rect centre", 15, 15, kRed},
      {"rect edge, inside", 22.5, 8, kRed},
      {"just outside the rect", 24, 15, kBg},
      {"tinted white image", 40, 15, kBlue},
      {"half-transparent rect", 65, 15, {243, 115, 115, 255}},
      {"brightness adds white", 90, 15, {179, 179, 179, 255}},
      {"top-left anchored box", 119, 39, kBlue},
      {"left of the anchored box", 109, 35, kBg},
      {"child of the turned group", 15, 70, kBlue},
      {"where it would be unturned", 25, 60, kBg},
      {"faded scaled group", 45, 85, {243, 115, 115, 255}},
      {"outside the scaled rect", 47, 87, kBg},
      {"circle centre", 65, 80, kGreen},
      {"circle's box corner", 71.5, 86.5, kBg},
      {"rounded rect middle", 95, 80, kGreen},
      {"rounded rect's cut corner", 83.5, 72.5, kBg},
      {"rounded rect's straight edge", 95, 72.5, kGreen},
      {"stroke", 122.5, 80, kRed},
      {"inside the stroke", 130, 80, kBg},
      {"invisible rect", 130, 50, kBg},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(near(px(c.x, c.y), c.want)) << c.what << ": " << px(c.x, c.y);
}

TEST_F(RenderTest, MasksCutTheirObjectAndFollowTheirOwnTransform) {
  auto plain = image(*stage, green32, 32, 32, 20, 30);
  plain->mask = mask(halfMask, 32, 32);
  auto turned = image(*stage, green32, 32, 32, 60, 30);
  turned->mask = mask(halfMask, 32, 32);
  turned->mask->rotation = 90;  // the white half comes to the top
  auto small = image(*stage, green32, 32, 32, 100, 30);
  small->mask = mask(halfMask, 32, 32);
  small->mask->xScale = small->mask->yScale = 0.5;  // outside the mask nothing shows
  // A masked group: the mask is in the group's coordinates, moved by its own offset.
  auto group = add(*stage, std::make_shared<Group>(), 130, 30);
  rect(*group, 0, 0, 30, 30, kBlue);
  group->mask = mask(halfMask, 32, 32);
  group->mask->x = 6;
  render();

  EXPECT_TRUE(near(px(12, 30), kGreen)) << px(12, 30);
  EXPECT_TRUE(near(px(28, 30), kBg)) << px(28, 30);
  EXPECT_TRUE(near(px(60, 22), kGreen)) << px(60, 22);
  EXPECT_TRUE(near(px(60, 38), kBg)) << px(60, 38);
  EXPECT_TRUE(near(px(97, 30), kGreen)) << px(97, 30);
  EXPECT_TRUE(near(px(88, 30), kBg)) << "outside the scaled mask: " << px(88, 30);
  EXPECT_TRUE(near(px(103, 30), kBg)) << px(103, 30);
  EXPECT_TRUE(near(px(128, 30), kBlue)) << px(128, 30);
  EXPECT_TRUE(near(px(138, 30), kBg)) << px(138, 30);

  // A mask animated between frames (as a tween drives it) is taken as it is at each frame.
  plain->mask->rotation = 180;
  plain->mask->y = 0;
  render();
  EXPECT_TRUE(near(px(12, 30), kBg)) << px(12, 30);
  EXPECT_TRUE(near(px(28, 30), kGreen)) << px(28, 30);
}

// A masked picture is kept as a composite of its own; it must look as the same picture under the
// same mask drawn through layers (a masked group holding it).
TEST_F(RenderTest, AMaskedPictureLooksAsTheSameMaskOnAGroup) {
  auto sheet = std::make_shared<ImageSheet>();
  sheet->path = makePng(scratch, "frames.png", 64, 32, [](int x, int y) {
    return x < 32
               ? Px{255, 0, 0, 255}
               : Px{0, static_cast<uint8_t>(100 + 4 * y), static_cast<uint8_t>(4 * (x - 32)), 255};
  });
  sheet->width = 64;
  sheet->height = 32;
  sheet->frames = {{0, 0, 32, 32}, {32, 0, 32, 32}};
  Mask m = mask(halfMask, 32, 32);
  m.rotation = 30;
  m.xScale = m.yScale = 1.2;
  m.x = 3;
  // On the left the picture itself is masked, on the right a group around it.
  auto direct = add(*stage, std::make_shared<ImageObject>(sheet, 2), 40, 50);
  direct->mask = m;
  direct->fill = Color{1, 0.8f, 0.8f, 1};
  auto group = add(*stage, std::make_shared<Group>(), 110, 50);
  group->mask = m;
  auto inside = add(*group, std::make_shared<ImageObject>(sheet, 2), 0, 0);
  inside->fill = direct->fill;
  auto agreeing = [&] {
    int same = 0, total = 0;
    for (double dy = -20; dy <= 20; dy += 0.5)
      for (double dx = -20; dx <= 20; dx += 0.5) {
        ++total;
        same += near(px(40 + dx, 50 + dy), px(110 + dx, 50 + dy), 4);
      }
    return same * 100.0 / total;
  };
  render();
  EXPECT_GT(agreeing(), 99.5);
  EXPECT_FALSE(near(px(40 - 8, 50), kBg)) << "the shown half";
  EXPECT_TRUE(near(px(40 + 12, 50), kBg)) << "the hidden half";

  // Turned, the composite's edges come out filtered where the layers' are cut sharp: only the
  // edges may differ.
  direct->rotation = group->rotation = 10;
  render();
  EXPECT_GT(agreeing(), 95.0);
  EXPECT_TRUE(near(px(40 - 6, 50), px(110 - 6, 50), 4)) << px(40 - 6, 50);

  // Brightness applies to what the mask lets through, nothing else.
  direct->brightness = 1;
  render();
  EXPECT_TRUE(near(px(40 - 8, 50), {255, 255, 255, 255})) << px(40 - 8, 50);
  EXPECT_TRUE(near(px(40 + 12, 50), kBg)) << px(40 + 12, 50);
}

// Pieces of a picture laid edge to edge, each under its own mask, must close up at any scale:
// no pixel between two pieces may let the background through.
TEST_F(RenderTest, MaskedPiecesSideBySideLeaveNoSeam) {
  auto sheet = std::make_shared<ImageSheet>();
  sheet->path = solidPng(scratch, "red32.png", 32, 32, {255, 0, 0, 255});
  sheet->width = sheet->height = 32;
  sheet->frames = {{0, 0, 32, 32}};
  const std::string full = solidPng(scratch, "full.png", 32, 32, {255, 255, 255, 255});
  for (double scale : {1.0, 1.13, 1.37, 0.71}) {
    auto board = add(*stage, std::make_shared<Group>(), 3.3, 7.7);
    board->xScale = board->yScale = scale;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) {
        auto piece = add(*board, std::make_shared<ImageObject>(sheet, 1), 8 + 16 * c, 8 + 16 * r);
        piece->setWidth(16);
        piece->setHeight(16);
        piece->mask = mask(full, 32, 32);
        piece->mask->xScale = piece->mask->yScale = 0.5;
      }
    render();
    // Every pixel whose centre lies inside the pieces' rectangle, away from its outer edge.
    const double x0 = (3.3 + 1) * area.scale + area.offsetX,
                 y0 = (7.7 + 1) * area.scale + area.offsetY;
    const double x1 = (3.3 + 64 * scale - 1) * area.scale + area.offsetX;
    const double y1 = (7.7 + 48 * scale - 1) * area.scale + area.offsetY;
    int holes = 0;
    for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y)
      for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x)
        holes += !near(at(frame, 300, x, y), kRed, 3);
    EXPECT_EQ(holes, 0) << "at scale " << scale;
    board->removeSelf();
  }
}

// A masked group is kept as a picture of its own while nothing in it changes: every change to
// what it holds, to its place or to its mask must show.
TEST_F(RenderTest, AMaskedGroupFollowsItsContentPlaceAndMask) {
  auto group = add(*stage, std::make_shared<Group>(), 40, 50);
  group->mask = mask(halfMask, 32, 32);  // the left half shows
  auto body = rect(*group, 0, 0, 30, 30, kBlue);
  auto dot = rect(*group, -8, -8, 4, 4, kGreen);
  render();
  EXPECT_TRUE(near(px(32, 50), kBlue)) << px(32, 50);
  EXPECT_TRUE(near(px(48, 50), kBg)) << px(48, 50);
  EXPECT_TRUE(near(px(32, 42), kGreen)) << px(32, 42);

  struct Step {
    const char* what;
    std::function<void()> change;
    double x, y;
    Rgba want;
  };
  const Step steps[] = {
      {"a child's colour", [&] { body->fill = color(kRed); }, 32, 50, kRed},
      {"a child moved", [&] { dot->x = -12; }, 28, 42, kGreen},
      {"a child hidden", [&] { dot->isVisible = false; }, 28, 42, kRed},
      {"the group moved by whole pixels", [&] { group->x = 60; }, 52, 50, kRed},
      {"... and left behind", [] {}, 32, 50, kBg},
      {"the group moved by half a pixel", [&] { group->x = 60.25; }, 52.5, 50, kRed},
      {"the mask moved", [&] { group->mask->x = 16; }, 66, 50, kRed},
      {"the group faded", [&] { group->alpha = 0.5; }, 66, 50, {243, 115, 115, 255}},
  };
  for (const Step& st : steps) {
    st.change();
    render();
    EXPECT_TRUE(near(px(st.x, st.y), st.want)) << st.what << ": " << px(st.x, st.y);
  }
}

// Masked pictures and groups, nested too, are made once and then reused while nothing changes.
TEST_F(RenderTest, UnchangedMaskedThingsAreNotMadeAgain) {
  auto outer = add(*stage, std::make_shared<Group>(), 40, 50);
  outer->mask = mask(halfMask, 32, 32);
  auto inner = add(*outer, std::make_shared<Group>(), 0, 0);
  inner->mask = mask(halfMask, 32, 32);
  inner->mask->rotation = 90;
  rect(*inner, 0, 0, 30, 30, kBlue);
  image(*outer, green32, 32, 32, 0, 0)->mask = mask(halfMask, 32, 32);
  auto moving = image(*stage, green32, 32, 32, 100, 50);
  moving->mask = mask(halfMask, 32, 32);
  render();
  const uint64_t first = backend->compositesMade();
  EXPECT_EQ(first, 4u);
  render();
  render();
  EXPECT_EQ(backend->compositesMade(), first);
  // Moving a masked picture needs no new composite; turning its mask does.
  moving->x = 110;
  render();
  EXPECT_EQ(backend->compositesMade(), first);
  moving->mask->rotation = 45;
  render();
  EXPECT_EQ(backend->compositesMade(), first + 1);
}

// A block dragged about (a masked group moved by fractions of a pixel every frame) and a picture
// piece lifted (its scale tweened over three frames) reuse their render targets: the piece is
// drawn from the composite it had while its scale moves, and made again once, at its new size,
// when the scale holds still.
TEST_F(RenderTest, DraggedAndLiftedMaskedThingsKeepTheirRenderTargets) {
  auto block = add(*stage, std::make_shared<Group>(), 40, 50);
  block->mask = mask(halfMask, 32, 32);
  rect(*block, 0, 0, 30, 30, kBlue);
  auto piece = image(*stage, green32, 32, 32, 100, 50);
  piece->mask = mask(halfMask, 32, 32);
  render();
  render();
  const uint64_t targets = backend->targetsMade();
  const uint64_t composites = backend->compositesMade();
  for (int i = 1; i <= 3; ++i) {
    block->x = 40 + i * 0.37;
    block->y = 50 + i * 0.21;
    piece->xScale = piece->yScale = 1 + 0.01 * i;
    render();
  }
  EXPECT_EQ(backend->targetsMade(), targets) << "no render target made while it moves";
  EXPECT_EQ(backend->compositesMade(), composites + 3) << "only the block's picture follows it";
  for (int i = 4; i <= 12; ++i) {
    block->x = 40 + i * 0.37;
    block->y = 50 + i * 0.21;
    render();
  }
  EXPECT_EQ(backend->targetsMade(), targets + 1) << "the lifted piece, made once at its size";
  EXPECT_EQ(backend->compositesMade(), composites + 12 + 1);
  EXPECT_TRUE(near(px(block->x - 8, 50), kBlue)) << px(block->x - 8, 50);
  render();
  render();
  EXPECT_EQ(backend->compositesMade(), composites + 12 + 1) << "still, nothing is made again";
}

// A text whose scale is tweened (a dialog popping in) is rasterised a few times rather than every
// frame, and once it holds still it is drawn exactly as a text that never moved.
TEST_F(RenderTest, TextAnimatedInScaleIsRasterisedOnceItSettles) {
  text::TextEngine engine;
  text::TextStyle style;
  style.family = "DroidArabicKufi-Bold";
  style.size = 14;
  auto build = [&](Group& g) {
    auto pop = add(g, std::make_shared<Group>(), 75, 50);
    auto t = add(*pop, std::make_shared<TextObject>(&engine, "مقابل 30 قطعة ذهبية", style), 0, 0);
    t->fill = color(kBlue);
    return pop;
  };
  auto pop = build(*stage);
  const uint64_t rasters = backend->textRasters();
  const double scales[] = {0.1, 0.3, 0.55, 0.8, 1.0, 1.08, 1.1, 1.06, 1.02, 1.0, 1.0, 1.0};
  for (double k : scales) {
    pop->xScale = pop->yScale = k;
    render();
  }
  EXPECT_LE(backend->textRasters() - rasters, 5u) << "of " << std::size(scales) << " frames";
  std::vector<uint8_t> settled = frame;

  stage = std::make_shared<Group>();
  rect(*stage, 75, 50, 150, 100, kBg);
  build(*stage);
  render();
  EXPECT_TRUE(settled == frame) << "the settled text looks as one that never moved";
}

// When the renderer says its textures lost their contents, everything is made again.
TEST_F(RenderTest, TexturesLostByTheRendererAreMadeAgain) {
  auto snap = add(*stage, std::make_shared<SnapshotObject>(20, 20), 30, 50);
  rect(snap->group(), 0, 0, 20, 20, kBlue);
  auto masked = image(*stage, green32, 32, 32, 80, 50);
  masked->mask = mask(halfMask, 32, 32);
  render();
  const uint64_t made = backend->compositesMade();
  std::vector<uint8_t> before = frame;

  SDL_Event reset{};
  reset.type = SDL_RENDER_TARGETS_RESET;
  SDL_PushEvent(&reset);
  std::vector<RawEvent> events;
  backend->poll(events);
  EXPECT_TRUE(backend->readFrame().empty()) << "no frame until the next is drawn";
  render();
  EXPECT_EQ(backend->compositesMade(), made + 1);
  EXPECT_TRUE(frame == before);
}

TEST_F(RenderTest, SpritesSnapshotsAndParticles) {
  // A sheet of two 4 × 4 frames: red, then green.
  auto sheet = std::make_shared<ImageSheet>();
  sheet->path = makePng(scratch, "sheet.png", 8, 4, [](int x, int) {
    return x < 4 ? Px{255, 0, 0, 255} : Px{0, 200, 0, 255};
  });
  sheet->width = 8;
  sheet->height = 4;
  sheet->frames = {{0, 0, 4, 4}, {4, 0, 4, 4}};
  auto sprite = add(*stage, std::make_shared<ImageObject>(sheet, 2), 20, 20);
  sprite->xScale = sprite->yScale = 4;

  auto snap = add(*stage, std::make_shared<SnapshotObject>(20, 20), 60, 20);
  auto inside = rect(snap->group(), 0, 0, 20, 20, kBlue);

  EmitterParams p;
  p.burst = 1;
  p.emissionRate = 0;
  p.speed = 0;
  p.lifetime = 100000;
  p.startAlpha = p.endAlpha = 1;
  p.startColor = p.endColor = Color{1, 1, 0, 1};
  auto emitter = add(*stage, std::make_shared<EmitterObject>(p, std::vector{white16}, 7), 100, 20);
  emitter->advance(EmitterObject::kStepMs);
  ASSERT_EQ(emitter->particles().size(), 1u);
  render();

  EXPECT_TRUE(near(px(20, 20), kGreen)) << "sprite frame 2: " << px(20, 20);
  EXPECT_TRUE(near(px(60, 20), kBlue)) << px(60, 20);
  EXPECT_TRUE(near(px(100, 20), {255, 255, 0, 255})) << "particle: " << px(100, 20);
  EXPECT_TRUE(near(px(100, 30), kBg)) << "beyond the particle: " << px(100, 30);

  // A snapshot keeps what it drew until it is invalidated.
  inside->fill = color(kRed);
  render();
  EXPECT_TRUE(near(px(60, 20), kBlue)) << px(60, 20);
  snap->invalidate();
  render();
  EXPECT_TRUE(near(px(60, 20), kRed)) << px(60, 20);

  sprite->setFrame(1);
  render();
  EXPECT_TRUE(near(px(20, 20), kRed)) << "sprite frame 1: " << px(20, 20);
}

// Brightness on a group or a snapshot lightens everything in it; a scattered picture mixes its
// pixels near their borders and keeps its colours far from them, and draws the same under a mask.
TEST_F(RenderTest, BrightnessOnGroupsAndSnapshotsAndTheScatterFilter) {
  const Rgba dark{51, 51, 51, 255};
  auto lit = add(*stage, std::make_shared<Group>(), 15, 15);
  lit->brightness = 0.5;
  rect(*lit, 0, 0, 10, 10, dark);
  auto inner = add(*lit, std::make_shared<Group>(), 0, 0);
  inner->brightness = 0.2;
  rect(*inner, 12, 0, 6, 6, dark);
  auto snap = add(*stage, std::make_shared<SnapshotObject>(10, 10), 50, 15);
  rect(snap->group(), 0, 0, 10, 10, dark);
  snap->brightness = 0.5;

  // Red on the left half, blue on the right, 100 pixels square, drawn 50 units wide.
  const std::string halves = makePng(scratch, "halves.png", 100, 100, [](int x, int) {
    return x < 50 ? Px{255, 0, 0, 255} : Px{0, 0, 255, 255};
  });
  auto plain = image(*stage, halves, 50, 50, 25, 70);
  auto scattered = image(*stage, halves, 50, 50, 75, 70);
  scattered->scatter = 1.2;
  auto masked = image(*stage, halves, 50, 50, 125, 70);
  masked->scatter = 1.2;
  masked->mask = mask(white16, 16, 16);
  masked->mask->xScale = masked->mask->yScale = 50 / 16.0;
  render();

  EXPECT_TRUE(near(px(15, 15), {179, 179, 179, 255})) << "group: " << px(15, 15);
  EXPECT_TRUE(near(px(27, 15), {230, 230, 230, 255})) << "nested groups add up: " << px(27, 15);
  EXPECT_TRUE(near(px(50, 15), {179, 179, 179, 255})) << "snapshot: " << px(50, 15);
  snap->brightness = 0;
  render();
  EXPECT_TRUE(near(px(50, 15), dark)) << "a snapshot drawn again without it: " << px(50, 15);

  // Along a row across the border: the plain picture changes colour once, the scattered one
  // goes back and forth near the border and is plain red and plain blue at its sides.
  auto changes = [&](double x0) {
    int n = 0;
    bool red = px(x0 - 24, 70).r > 128;
    for (double x = x0 - 24; x <= x0 + 24; x += 0.5) {
      const bool r = px(x, 70).r > 128;
      n += r != red;
      red = r;
    }
    return n;
  };
  EXPECT_EQ(changes(25), 1);
  EXPECT_GT(changes(75), 3);
  EXPECT_TRUE(near(px(52, 70), kRed)) << px(52, 70);
  EXPECT_TRUE(near(px(98, 70), kBlue)) << px(98, 70);
  EXPECT_GT(changes(125), 3) << "under a mask too";
  // The same picture on the next frame: the scatter is fixed, not noise.
  std::vector<uint8_t> first = frame;
  render();
  EXPECT_EQ(first, frame);
}

// The day's downloaded picture keeps its file name: a file replaced on disk is drawn anew within
// about a second, and one that was missing is drawn once it appears.
TEST_F(RenderTest, FilesReplacedOrAddedOnDiskAreDrawnAnew) {
  std::string day = solidPng(scratch, "dp_im.png", 16, 16, {255, 0, 0, 255});
  std::string later = scratch.file("later.png");
  image(*stage, day, 16, 16, 30, 30);
  image(*stage, later, 16, 16, 90, 30);
  render();
  EXPECT_TRUE(near(px(30, 30), kRed)) << px(30, 30);
  EXPECT_TRUE(near(px(90, 30), kBg)) << "not there yet: " << px(90, 30);

  solidPng(scratch, "dp_im.png", 16, 16, {0, 0, 255, 255});
  solidPng(scratch, "later.png", 16, 16, {0, 200, 0, 255});
  for (uint64_t i = 0; i <= TextureCache::kRecheckFrames; ++i) render();
  EXPECT_TRUE(near(px(30, 30), kBlue)) << px(30, 30);
  EXPECT_TRUE(near(px(90, 30), kGreen)) << px(90, 30);
}

// Level after level brings pictures of its own: the loaded files stay within their budget, the
// ones drawn longest ago going first, and one let go is loaded again when it is drawn again. What
// is on screen stays loaded however far past the budget it is.
TEST_F(RenderTest, LoadedFilesStayWithinTheirBudget) {
  TextureCache& cache = backend->textures();
  constexpr size_t kPicture = 32 * 32 * 4;
  cache.setFileBudget(3 * kPicture);
  const Rgba colours[] = {kRed, kBlue, kGreen, kBlack, {200, 100, 0, 255}, {0, 100, 200, 255}};
  std::vector<std::string> pictures;
  for (size_t k = 0; k < std::size(colours); ++k) {
    const Rgba c = colours[k];
    const Px fill{static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b),
                  static_cast<uint8_t>(c.a)};
    pictures.push_back(solidPng(scratch, "level" + std::to_string(k) + ".png", 32, 32, fill));
  }
  auto playLevel = [&](const std::string& path) {
    auto pic = image(*stage, path, 32, 32, 75, 50);
    for (uint64_t i = 0; i <= TextureCache::kRecheckFrames; ++i) render();
    cache.sweep(cache.frame);
    Rgba shown = px(75, 50);
    stage->remove(pic.get());
    return shown;
  };
  for (size_t k = 0; k < pictures.size(); ++k) {
    EXPECT_TRUE(near(playLevel(pictures[k]), colours[k])) << "level " << k;
    EXPECT_LE(cache.fileBytes(), 3 * kPicture) << "after level " << k;
    EXPECT_EQ(cache.fileTextures(), std::min<size_t>(k + 1, 3)) << "after level " << k;
  }
  EXPECT_TRUE(near(playLevel(pictures[0]), kRed)) << "the first level's picture, loaded again";

  // All on screen at once: none goes.
  for (size_t k = 0; k < pictures.size(); ++k)
    image(*stage, pictures[k], 16, 16, 15 + 20.0 * k, 20);
  render();
  cache.sweep(cache.frame);
  EXPECT_EQ(cache.fileTextures(), pictures.size());
  render();
  for (size_t k = 0; k < pictures.size(); ++k)
    EXPECT_TRUE(near(px(15 + 20.0 * k, 20), colours[k])) << "picture " << k;
}

// The layers a turned clip is drawn through go a second after their last frame, and while they
// live they count in the budget the loaded files keep within.
TEST_F(RenderTest, LayersGoOnceTheirAnimationEndsAndShareTheFilesBudget) {
  TextureCache& cache = backend->textures();
  auto turned = add(*stage, std::make_shared<Group>(), 75, 50);
  turned->rotation = 20;
  turned->clip = Bounds{-20, -20, 20, 20};
  rect(*turned, 0, 0, 60, 60, kBlue);
  render();
  const size_t layers = cache.layerBytes();
  EXPECT_EQ(layers, 2u * 300 * 300 * 4) << "a content and a coverage layer of the frame's size";

  // Two pictures shown and put away beside the layers: a budget of the layers and one picture
  // keeps one of them.
  cache.setFileBudget(layers + 32 * 32 * 4);
  for (const std::string& path : {solidPng(scratch, "a.png", 32, 32, {255, 0, 0, 255}), green32}) {
    auto pic = image(*stage, path, 32, 32, 20, 20);
    render();
    stage->remove(pic.get());
  }
  for (uint64_t i = 0; i <= TextureCache::kRecheckFrames; ++i) render();
  cache.sweep(cache.frame);
  EXPECT_EQ(cache.fileTextures(), 1u);

  stage->remove(turned.get());
  for (int i = 0; i < 61; ++i) render();
  EXPECT_EQ(cache.layerBytes(), 0u) << "the layers outlived what was drawn through them";
  EXPECT_TRUE(near(px(75, 50), kBg)) << px(75, 50);
}

TEST_F(RenderTest, TextIsTheRasterisedLayoutTinted) {
  text::TextEngine engine;
  text::TextStyle style;
  style.family = "DroidArabicKufi-Bold";
  style.size = 14;
  auto t = add(*stage, std::make_shared<TextObject>(&engine, "مرحلة 12", style), 75, 50);
  t->fill = color(kBlue);
  render();

  text::Bitmap bmp = engine.rasterize(t->layout(), area.scale);
  ASSERT_GT(bmp.width, 20);
  int x0 = static_cast<int>(std::lround((75 - t->width() / 2) * area.scale + area.offsetX));
  int y0 = static_cast<int>(std::lround((50 - t->height() / 2) * area.scale + area.offsetY));
  int inked = 0, bad = 0;
  for (int y = 0; y < bmp.height; ++y)
    for (int x = 0; x < bmp.width; ++x) {
      uint8_t a = bmp.rgba[(static_cast<size_t>(y) * bmp.width + x) * 4 + 3];
      if (a != 0 && a != 255) continue;
      Rgba want = a ? kBlue : kBg;
      inked += a == 255;
      if (!near(at(frame, 300, x0 + x, y0 + y), want)) ++bad;
    }
  EXPECT_GT(inked, 50);
  EXPECT_EQ(bad, 0) << "pixels that differ from the text's own image";
}

TEST_F(RenderTest, SameSceneGivesTheSameBytesInAFreshBackend) {
  auto build = [&](Group& g) {
    rect(g, 30, 30, 20, 20, kRed)->rotation = 17;
    auto m = image(g, green32, 32, 32, 80, 40);
    m->mask = mask(halfMask, 32, 32);
    m->mask->rotation = 33;
    auto c = add(g, std::make_shared<CircleObject>(11.3), 120, 60);
    c->fill = color(kBlue);
    c->alpha = 0.7;
  };
  build(*stage);
  render();
  std::vector<uint8_t> first = frame;
  std::string shot = scratch.file("shot.png");
  ASSERT_TRUE(backend->saveScreenshot(shot));

  backend.reset();
  backend = std::make_unique<SdlBackend>(headless(300, 300));
  ASSERT_TRUE(backend->ok());
  render();
  EXPECT_TRUE(first == frame);

  // The screenshot is the frame itself.
  int w = 0, h = 0;
  std::vector<uint8_t> png = loadPng(shot, w, h);
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 300);
  EXPECT_TRUE(png == first);
}

// A screen at rest is drawn once more after it stops changing and then not again; any change to
// what it shows draws it anew, and what is drawn is what a backend drawing every frame from the
// start gives.
TEST_F(RenderTest, AScreenAtRestIsNotDrawnAgainUntilItChanges) {
  text::TextEngine engine;
  text::TextStyle style;
  style.family = "DroidArabicKufi-Bold";
  style.size = 12;
  auto box = rect(*stage, 30, 30, 20, 20, kRed);
  auto label = add(*stage, std::make_shared<TextObject>(&engine, "مرحلة", style), 75, 20);
  auto picture =
      image(*stage, solidPng(scratch, "day.png", 16, 16, {255, 0, 0, 255}), 16, 16, 120, 30);
  auto cut = image(*stage, green32, 32, 32, 80, 70);
  cut->mask = mask(halfMask, 32, 32);
  auto drawn = [&] { return backend->framesDrawn(); };
  render();
  render();
  const uint64_t settled = drawn();
  EXPECT_EQ(settled, 2u) << "the first frame and the one that settles it";
  for (int i = 0; i < 5; ++i) render();
  EXPECT_EQ(drawn(), settled) << "at rest";

  struct Change {
    const char* what;
    std::function<void()> apply;
    int renders;  // until it shows
  } changes[] = {
      {"moved by a unit", [&] { box->x += 1; }, 1},
      {"faded", [&] { box->alpha = 0.5; }, 1},
      {"text changed", [&] { label->setText("مرحلتان"); }, 1},
      {"another text at the same revision",
       [&] {
         label->removeSelf();
         label = add(*stage, std::make_shared<TextObject>(&engine, "لغز", style), 75, 20);
       },
       1},
      {"mask moved", [&] { cut->mask->x = 6; }, 1},
      {"hidden", [&] { box->isVisible = false; }, 1},
      {"file replaced on disk",
       [&] {
         solidPng(scratch, "day.png", 16, 16, {0, 0, 255, 255});
       },
       static_cast<int>(TextureCache::kRecheckFrames) + 1},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    const uint64_t before = drawn();
    c.apply();
    for (int i = 0; i < c.renders; ++i) render();
    EXPECT_GT(drawn(), before);
    for (int i = 0; i < 3; ++i) render();
    EXPECT_LE(drawn(), before + 2u) << "still changing after one change";
  }
  EXPECT_TRUE(near(px(120, 30), kBlue)) << px(120, 30);

  // What rests on screen is what a fresh backend draws of the same tree.
  std::vector<uint8_t> rest = frame;
  backend.reset();
  backend = std::make_unique<SdlBackend>(headless(300, 300));
  ASSERT_TRUE(backend->ok());
  render();
  render();
  EXPECT_TRUE(rest == frame);
}

TEST_F(RenderTest, CaptureIncludesWhatLiesOffScreen) {
  // A group reaching 40 units past the right edge: red on screen, blue beyond it.
  auto g = add(*stage, std::make_shared<Group>(), 150, 50);
  rect(*g, -20, 0, 40, 20, kRed);
  rect(*g, 20, 0, 40, 20, kBlue);
  std::string out = scratch.file("capture.png");
  ASSERT_TRUE(backend->capture(*g, area, out));
  int w = 0, h = 0;
  std::vector<uint8_t> png = loadPng(out, w, h);
  ASSERT_FALSE(png.empty());
  // 80 × 20 units at the content scale.
  EXPECT_EQ(w, 160);
  EXPECT_EQ(h, 40);
  EXPECT_TRUE(near(at(png, w, 20, 20), kRed)) << at(png, w, 20, 20);
  EXPECT_TRUE(near(at(png, w, 140, 20), kBlue)) << at(png, w, 140, 20);

  // Half-transparent content comes out with straight colour and its own alpha.
  g->alpha = 0.5;
  ASSERT_TRUE(backend->capture(*g, area, out));
  png = loadPng(out, w, h);
  EXPECT_TRUE(near(at(png, w, 140, 20), {0, 0, 255, 128})) << at(png, w, 140, 20);
}

// A window (here on the offscreen driver) tells the engine its size, follows resizes, and
// letterboxes the content area into whatever shape it has.
TEST(RenderWindow, LetterboxesAndFollowsResizes) {
  BackendOptions o;
  o.headless = false;
  o.pixelWidth = 450;
  o.pixelHeight = 800;
  SdlBackend backend(o);
  ASSERT_TRUE(backend.ok());
  EXPECT_TRUE(backend.realtime()) << "a window paces frames on the wall clock";
  EXPECT_TRUE(SDL_GetWindowFlags(backend.window()) & SDL_WINDOW_RESIZABLE);

  auto resizes = [&] {
    std::vector<RawEvent> events;
    SDL_PumpEvents();
    backend.poll(events);
    std::vector<std::pair<int, int>> out;
    for (const RawEvent& e : events)
      if (e.type == RawEvent::Type::Resize) out.push_back({e.width, e.height});
    return out;
  };
  // The first poll says how large the window came out (it may be made smaller to fit the desktop).
  auto first = resizes();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0], std::make_pair(backend.pixelWidth(), backend.pixelHeight()));

  SDL_SetWindowSize(backend.window(), 600, 500);
  EXPECT_EQ(resizes(), (std::vector<std::pair<int, int>>{{600, 500}}));
  ASSERT_EQ(backend.pixelWidth(), 600);
  ASSERT_EQ(backend.pixelHeight(), 500);

  auto stage = std::make_shared<Group>();
  rect(*stage, 400, 711, 800, 1422, kRed);
  // A screenshot between a resize and the next frame is the frame as it was drawn.
  // A window draws into itself; the frame a screenshot reads is kept when asked for.
  backend.render(*stage, ContentArea::fit(800, 1422, 600, 500));
  EXPECT_TRUE(backend.readFrame().empty());
  backend.keepNextFrame();
  backend.render(*stage, ContentArea::fit(800, 1422, 600, 500));
  SDL_SetWindowSize(backend.window(), 700, 900);
  resizes();
  EXPECT_EQ(backend.readFrame().size(), 600u * 500u * 4u);
  Scratch scratch{"window"};
  ASSERT_TRUE(backend.saveScreenshot(scratch.file("shot.png")));
  int sw = 0, sh = 0;
  EXPECT_FALSE(loadPng(scratch.file("shot.png"), sw, sh).empty());
  EXPECT_EQ(sw, 600);
  EXPECT_EQ(sh, 500);
  SDL_SetWindowSize(backend.window(), 600, 500);
  resizes();

  ContentArea a = ContentArea::fit(800, 1422, 600, 500);
  backend.keepNextFrame();
  backend.render(*stage, a);
  std::vector<uint8_t> px = backend.readFrame();
  ASSERT_EQ(px.size(), 600u * 500u * 4u);
  // A tall content area in a wide window: bars left and right.
  int bar = static_cast<int>(a.offsetX);
  ASSERT_GT(bar, 100);
  EXPECT_TRUE(near(at(px, 600, bar / 2, 250), kBlack)) << at(px, 600, bar / 2, 250);
  EXPECT_TRUE(near(at(px, 600, 300, 250), kRed)) << at(px, 600, 300, 250);
  EXPECT_TRUE(near(at(px, 600, 600 - bar / 2, 250), kBlack)) << at(px, 600, 600 - bar / 2, 250);
}

// A window whose only change is an ambient animation (fireflies drifting) draws one frame in
// kAmbientTicks; any other change is drawn at once. Headless, every change is drawn, so that a
// screenshot is the same whatever the rate.
TEST(RenderWindow, AmbientAnimationsAloneAreDrawnAtALowerRate) {
  for (bool headless : {false, true}) {
    SCOPED_TRACE(headless ? "headless" : "window");
    BackendOptions o;
    o.headless = headless;
    o.pixelWidth = 300;
    o.pixelHeight = 300;
    SdlBackend backend(o);
    ASSERT_TRUE(backend.ok());
    auto stage = std::make_shared<Group>();
    auto box = rect(*stage, 100, 100, 50, 50, kRed);
    auto drift = std::make_shared<Group>();
    drift->ambient = true;
    stage->insert(drift);
    auto dot = rect(*drift, 20, 20, 4, 4, kBlue);
    const ContentArea area = ContentArea::fit(300, 300, 300, 300);
    for (int i = 0; i < 3; ++i) backend.render(*stage, area);
    const uint64_t rested = backend.framesDrawn();
    constexpr int kTicks = 4 * static_cast<int>(SdlBackend::kAmbientTicks);
    for (int i = 0; i < kTicks; ++i) {
      dot->x += 1;
      backend.render(*stage, area);
    }
    const uint64_t ambientFrames = backend.framesDrawn() - rested;
    if (headless)
      EXPECT_EQ(ambientFrames, static_cast<uint64_t>(kTicks));
    else
      EXPECT_EQ(ambientFrames, 4u);
    const uint64_t before = backend.framesDrawn();
    box->x += 1;
    dot->x += 1;
    backend.render(*stage, area);
    EXPECT_EQ(backend.framesDrawn(), before + 1) << "a change beside the ambient one";
  }
}

// F11 and Alt+Enter put the window over the whole screen and back; the game sees neither, while
// Enter alone still reaches it. The window carries its title and the icon it was given.
TEST(RenderWindow, FullScreenKeysAndTheWindowsNameAndIcon) {
  Scratch scratch{"window-keys"};
  const std::string icon = scratch.file("icon.png");
  {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 200, 0, 255));
    ASSERT_EQ(IMG_SavePNG(s, icon.c_str()), 0);
    SDL_FreeSurface(s);
  }
  BackendOptions o;
  o.headless = false;
  o.pixelWidth = 300;
  o.pixelHeight = 500;
  o.title = "برنقوز";
  o.iconFile = icon;
  velkoro::testing_support::LogCapture said(velkoro::platform::log::Level::Warning);
  SdlBackend backend(o);
  ASSERT_TRUE(backend.ok());
  EXPECT_EQ(said.take(), "") << "the icon was not taken";
  EXPECT_STREQ(SDL_GetWindowTitle(backend.window()), "برنقوز");
  EXPECT_FALSE(backend.fullscreen());

  auto press = [&](SDL_Keycode sym, Uint16 mod) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.keysym.sym = sym;
      e.key.keysym.mod = mod;
      e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      SDL_PushEvent(&e);
    }
    std::vector<RawEvent> events;
    backend.poll(events);
    std::vector<std::string> keys;
    for (const RawEvent& e : events)
      if (e.type == RawEvent::Type::Key) keys.push_back(e.key);
    return keys;
  };
  struct Step {
    SDL_Keycode sym;
    Uint16 mod;
    bool fullscreenAfter;
    std::vector<std::string> keysSeen;
  } steps[] = {
      {SDLK_F11, KMOD_NONE, true, {}},
      {SDLK_F11, KMOD_NONE, false, {}},
      {SDLK_RETURN, KMOD_LALT, true, {}},
      {SDLK_KP_ENTER, KMOD_RALT, false, {}},
      {SDLK_RETURN, KMOD_NONE, false, {"enter", "enter"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(SDL_GetKeyName(s.sym));
    EXPECT_EQ(press(s.sym, s.mod), s.keysSeen);
    EXPECT_EQ(backend.fullscreen(), s.fullscreenAfter);
  }
}

// Without any video the backend says so (the program then runs on the null backend) and every
// call stays harmless.
TEST(RenderFallback, NoVideoAtAll) {
  EnvVar driver("SDL_VIDEODRIVER", "no-such-video-driver");
  {
    SdlBackend backend(headless(100, 100));
    EXPECT_FALSE(backend.ok());
    std::vector<RawEvent> events;
    backend.poll(events);
    auto stage = std::make_shared<Group>();
    rect(*stage, 50, 50, 10, 10, kRed);
    backend.render(*stage, ContentArea::fit(100, 100, 100, 100));
    EXPECT_TRUE(backend.readFrame().empty());
    EXPECT_FALSE(backend.saveScreenshot("/nonexistent/never.png"));
    EXPECT_FALSE(
        backend.capture(*stage, ContentArea::fit(100, 100, 100, 100), "/nonexistent/x.png"));
    backend.sound().play("/nonexistent/sound.mp3");
  }
}

TEST(RenderFallback, SoftwareRendererDrawsWithoutMasks) {
  Scratch scratch{"software"};
  SdlBackend backend(headless(100, 100, "software"));
  ASSERT_TRUE(backend.ok());
  EXPECT_EQ(backend.rendererName(), "software");
  EXPECT_FALSE(backend.masksSupported());
  auto stage = std::make_shared<Group>();
  rect(*stage, 50, 50, 100, 100, kBg);
  auto img = add(
      *stage,
      std::make_shared<ImageObject>(solidPng(scratch, "g.png", 32, 32, {0, 200, 0, 255}), 32, 32),
      50, 50);
  Mask m;
  m.path = makePng(scratch, "m.png", 32, 32, [](int x, int) {
    return x < 16 ? Px{255, 255, 255, 255} : Px{0, 0, 0, 255};
  });
  m.width = m.height = 32;
  img->mask = m;
  auto snap = add(*stage, std::make_shared<SnapshotObject>(10, 10), 10, 10);
  rect(snap->group(), 0, 0, 10, 10, kBlue);
  backend.render(*stage, ContentArea::fit(100, 100, 100, 100));
  std::vector<uint8_t> px = backend.readFrame();
  ASSERT_EQ(px.size(), 100u * 100u * 4u);
  // The whole image shows, the masked-off half included.
  EXPECT_TRUE(near(at(px, 100, 42, 50), kGreen)) << at(px, 100, 42, 50);
  EXPECT_TRUE(near(at(px, 100, 58, 50), kGreen)) << at(px, 100, 58, 50);
  EXPECT_TRUE(near(at(px, 100, 10, 10), kBlue)) << at(px, 100, 10, 10);
}

}  // namespace
}  // namespace velkoro::engine::sdl
