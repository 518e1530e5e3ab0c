// Painting the puzzle pictures from their descriptions.
#include <gtest/gtest.h>

#include <cstring>

#include "res/pictures/scene_painter.h"

namespace velkoro::pictures {
namespace {

std::pair<int, int> pngSize(const std::string& png) {
  if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return {0, 0};
  auto be = [&](size_t at) {
    const auto* u = reinterpret_cast<const unsigned char*>(png.data());
    return (u[at] << 24) | (u[at + 1] << 16) | (u[at + 2] << 8) | u[at + 3];
  };
  return {be(16), be(20)};
}

TEST(SceneParseTest, SectionsGridsAndCommands) {
  std::vector<std::string> errors;
  const auto scenes = parseScenes(
      "# pictures\n"
      "sky #000000 #ffffff\n"
      "[a.png]\n"
      "title ignored here\n"
      "grid 5\n"
      "sky #87ceeb #fdebd0\n"
      "emoji 🐪 250 320 230\n"
      "[b.png]\n"
      "grid many\n"
      "[broken\n",
      errors);
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[0].name, "a.png");
  EXPECT_EQ(scenes[0].grid, 5);
  EXPECT_EQ(scenes[0].size(), 510);
  EXPECT_EQ(scenes[0].commands.size(), 2u);
  EXPECT_EQ(scenes[1].size(), 512);
  EXPECT_EQ(errors, (std::vector<std::string>{"line 2: a command before the first [name.png]",
                                              "line 9: grid N", "line 10: expected [name.png]"}));
}

struct PaintTest : ::testing::Test {
  std::unique_ptr<EmojiFont> font;
  void SetUp() override {
    std::string error;
    font = EmojiFont::open(VELKORO_EMOJI_FONT_PATH, error);
    ASSERT_TRUE(font) << error;
  }
  std::optional<std::string> paint(const std::string& text, std::string& error) {
    std::vector<std::string> errors;
    const auto scenes = parseScenes(text, errors);
    EXPECT_TRUE(errors.empty());
    return paintScene(scenes.at(0), *font, error);
  }
};

TEST_F(PaintTest, PaintsAtThePicturesSize) {
  std::string error;
  const auto png = paint(
      "[x.png]\ngrid 3\nsky #87ceeb #fdebd0\nground 360 #e9b96e 18 1.5\n"
      "circle 410 95 55 #ffd34d\nemoji 🐪 250 320 230\nemoji ☀️ 80 80 90 15\n",
      error);
  ASSERT_TRUE(png.has_value()) << error;
  EXPECT_EQ(pngSize(*png), (std::pair<int, int>{510, 510}));
  // The same description paints the same bytes, so the build leaves the file alone.
  EXPECT_EQ(paint("[x.png]\ngrid 3\nsky #87ceeb #fdebd0\nground 360 #e9b96e 18 1.5\n"
                  "circle 410 95 55 #ffd34d\nemoji 🐪 250 320 230\nemoji ☀️ 80 80 90 15\n",
                  error),
            png);
}

TEST_F(PaintTest, RefusesWhatItCannotPaint) {
  struct Case {
    const char* line;
    const char* fault;
  };
  const Case cases[] = {
      {"emoji A 10 10 10", "the font has no"},
      {"emoji 👨‍👩‍👧 10 10 10", "not a single emoji"},
      {"circle 10 10 #ff0000", "wrong arguments"},
      {"spiral 1 2 3", "unknown command"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(paint(std::string("[x.png]\n") + c.line + "\n", error).has_value()) << c.line;
    EXPECT_NE(error.find(c.fault), std::string::npos) << c.line << ": " << error;
  }
}

TEST_F(PaintTest, EmojiComeAsPremultipliedColourBitmaps) {
  const EmojiFont::Bitmap* g = font->glyph(U'🐪');
  ASSERT_NE(g, nullptr);
  EXPECT_GT(g->width, 100);
  EXPECT_GT(g->height, 100);
  bool opaque = false, premultiplied = true;
  for (size_t i = 0; i + 3 < g->bgra.size(); i += 4) {
    const unsigned a = g->bgra[i + 3];
    opaque = opaque || a == 255;
    premultiplied = premultiplied && g->bgra[i] <= a && g->bgra[i + 1] <= a && g->bgra[i + 2] <= a;
  }
  EXPECT_TRUE(opaque);
  EXPECT_TRUE(premultiplied);
  EXPECT_EQ(font->glyph(U'A'), nullptr);
}

}  // namespace
}  // namespace velkoro::pictures
