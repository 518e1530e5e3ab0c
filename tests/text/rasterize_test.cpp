#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/text/text_layout.h"
#include "game_families.h"

namespace velkoro::text {
namespace {

using testing::kGameFamilies;

struct Ink {
  int left = -1, right = -1, top = -1, bottom = -1;  // inclusive pixel bounds of alpha > 0
  long total = 0;
};

Ink inkOf(const Bitmap& b) {
  Ink ink;
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      int a = b.rgba[(std::size_t(y) * std::size_t(b.width) + std::size_t(x)) * 4 + 3];
      if (a == 0) continue;
      ink.total += a;
      if (ink.left < 0 || x < ink.left) ink.left = x;
      if (x > ink.right) ink.right = x;
      if (ink.top < 0) ink.top = y;
      ink.bottom = y;
    }
  return ink;
}

class RasterizeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { engine = new TextEngine; }
  static void TearDownTestSuite() {
    delete engine;
    engine = nullptr;
  }
  static TextEngine* engine;
};
TextEngine* RasterizeTest::engine = nullptr;

TEST_F(RasterizeTest, ImageHasTheObjectsSizeAndInk) {
  for (std::string_view family : kGameFamilies)
    for (double scale : {1.0, 1.5, 2.0, 3.0}) {
      SCOPED_TRACE(std::string(family) + " x" + std::to_string(scale));
      auto layout = engine->layout("مقابل 30 قطعة ذهبية", {std::string(family), 24});
      Bitmap b = engine->rasterize(*layout, scale);
      EXPECT_EQ(b.width, int(std::ceil(layout->width * scale)));
      EXPECT_EQ(b.height, int(std::ceil(layout->height * scale)));
      ASSERT_EQ(b.rgba.size(), std::size_t(b.width) * std::size_t(b.height) * 4);
      Ink ink = inkOf(b);
      ASSERT_GT(ink.total, 0);
      // The ink fills the line from end to end (a glyph placed at unscaled positions would leave
      // most of a scaled image empty) and stays off the top and bottom edges.
      EXPECT_LE(ink.left, int(2 * scale) + 1);
      EXPECT_GE(ink.right, b.width - int(2 * scale) - 2);
      EXPECT_GT(ink.top, 0);
      EXPECT_LT(ink.bottom, b.height - 1);
    }
}

TEST_F(RasterizeTest, WhiteTextWithCoverageInAlpha) {
  auto layout = engine->layout("برنقوز", {"DroidArabicKufi-Bold", 32});
  Bitmap b = engine->rasterize(*layout, 2);
  int partial = 0;
  for (std::size_t i = 0; i < b.rgba.size(); i += 4) {
    ASSERT_EQ(b.rgba[i], 255);
    ASSERT_EQ(b.rgba[i + 1], 255);
    ASSERT_EQ(b.rgba[i + 2], 255);
    partial += b.rgba[i + 3] > 0 && b.rgba[i + 3] < 255;
  }
  EXPECT_GT(partial, 50) << "edges are not anti-aliased";
}

TEST_F(RasterizeTest, SameInputSameBytes) {
  auto layout = engine->layout("لغز يومي: 5/3", {"Ara Hamah Homs", 28});
  Bitmap first = engine->rasterize(*layout, 1.5);
  // Other sizes in between must not disturb the cached glyphs of this one.
  engine->rasterize(*engine->layout("لغز يومي: 5/3", {"Ara Hamah Homs", 13}), 2);
  Bitmap second = engine->rasterize(*layout, 1.5);
  engine->clearGlyphCache();
  Bitmap third = engine->rasterize(*layout, 1.5);
  EXPECT_EQ(first.rgba, second.rgba);
  EXPECT_EQ(first.rgba, third.rgba);

  TextEngine other;
  Bitmap fresh = other.rasterize(*other.layout("لغز يومي: 5/3", {"Ara Hamah Homs", 28}), 1.5);
  EXPECT_EQ(first.rgba, fresh.rgba);
}

// The size a text reports is in content units and must not move when the device's scale does;
// its image grows with the scale and its ink grows in proportion.
TEST_F(RasterizeTest, MeasureIsIndependentOfPixelScale) {
  auto layout = engine->layout("مرحلة 12", {"DroidArabicKufi-Bold", 24});
  const double width = layout->width;
  Ink base = inkOf(engine->rasterize(*layout, 1));
  for (double scale : {1.25, 2.0, 3.0, 4.0}) {
    SCOPED_TRACE(scale);
    Bitmap b = engine->rasterize(*layout, scale);
    EXPECT_EQ(engine->layout("مرحلة 12", {"DroidArabicKufi-Bold", 24})->width, width);
    Ink ink = inkOf(b);
    EXPECT_NEAR((ink.right - ink.left) / scale, base.right - base.left, 2.0);
    EXPECT_NEAR(double(ink.total) / (scale * scale), double(base.total), 0.1 * base.total);
  }
}

TEST_F(RasterizeTest, WrappedTextIsDrawnOnEveryLine) {
  auto layout = engine->layout("اجمع الكلمات المخفية في الشبكة قبل أن ينتهي الوقت",
                               {"Frutiger LT Arabic", 20, 150});
  ASSERT_GT(layout->lines.size(), 1u);
  Bitmap b = engine->rasterize(*layout, 2);
  for (const Line& line : layout->lines) {
    const int y0 = int(line.top * 2), y1 = int((line.top + line.height) * 2);
    long ink = 0;
    for (int y = y0; y < y1 && y < b.height; ++y)
      for (int x = 0; x < b.width; ++x)
        ink += b.rgba[(std::size_t(y) * std::size_t(b.width) + std::size_t(x)) * 4 + 3];
    EXPECT_GT(ink, 0);
  }
}

TEST_F(RasterizeTest, ArabicFromAFallbackFaceKeepsItsDotsBelowTheLine) {
  // "Fredoka One" draws digits with a Latin face and takes Arabic letters from Noto Sans Arabic
  // Bold, the first face of "native.systemFontBold". The dots under a final yeh reach deeper
  // than the Latin face's line, and must be drawn all the same.
  for (const char* text : {"يومي", "ي", "بي"}) {
    SCOPED_TRACE(text);
    Ink latinFirst = inkOf(engine->rasterize(*engine->layout(text, {"Fredoka One", 40}), 2));
    Ink arabicFirst =
        inkOf(engine->rasterize(*engine->layout(text, {"native.systemFontBold", 40}), 2));
    ASSERT_GT(arabicFirst.total, 0);
    EXPECT_NEAR(double(latinFirst.total) / double(arabicFirst.total), 1.0, 0.02);
    EXPECT_EQ(latinFirst.bottom - latinFirst.top, arabicFirst.bottom - arabicFirst.top);
  }
}

TEST_F(RasterizeTest, NothingToDrawGivesAnEmptyImage) {
  auto empty = engine->layout("", {"sans", 20});
  EXPECT_EQ(engine->rasterize(*empty, 2).rgba.size(), 0u);
  auto text = engine->layout("مرحلة", {"sans", 20});
  EXPECT_EQ(engine->rasterize(*text, 0).width, 0);
  EXPECT_EQ(engine->rasterize(*text, -1).rgba.size(), 0u);
  EXPECT_EQ(engine->rasterize(*text, std::nan("")).rgba.size(), 0u);
}

}  // namespace
}  // namespace velkoro::text
