// Painting the puzzle pictures from their descriptions.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/platform/files.h"
#include "res/pictures/scene_painter.h"
#include "tools/piece_detail.h"

namespace velkoro::pictures {
namespace {

// Takes text descriptions of pictures through parsing, painting to PNG bytes and measuring of the
// pieces. The fixture opens the emoji font before each painting test, and its helper parses a text
// and paints the first scene in it. The tests about pieces also write the PNG to a temporary file,
// read it back and measure it on a 4 x 4 grid. The parser reports its faults as a list, the
// painter as one error text.
std::pair<int, int> pngSize(const std::string& png) {
  if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return {0, 0};
  // PNG numbers are big-endian, with the width at byte 16 and the height at byte 20, hence the
  // 24-byte minimum above. A width of 510 is stored as 0, 0, 1, 254, which gives 256 + 254.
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
  // 510 is 5 columns of 102 whole pixels; b.png, whose grid line is rejected, stays in the list at
  // 512.
  EXPECT_EQ(scenes[0].size(), 510);
  // The title and grid lines do not count as commands, which leaves sky and emoji.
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
    // A fatal failure here keeps the test body from running, so paint can dereference the font
    // without a check.
    ASSERT_TRUE(font) << error;
  }
  std::optional<std::string> paint(const std::string& text, std::string& error) {
    std::vector<std::string> errors;
    const auto scenes = parseScenes(text, errors);
    // The text must parse, so a line meant to be refused has to be one that only the painter
    // faults.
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
  // The circle lacks its radius, the last line has three colours for four corners, and the band
  // from 300 to 200 ends before it starts. One bad figure after a good one is enough to refuse a
  // whole objects line.
  const Case cases[] = {
      {"emoji A 10 10 10", "the font has no"},
      {"emoji 👨‍👩‍👧 10 10 10", "not a single emoji"},
      {"circle 10 10 #ff0000", "wrong arguments"},
      {"spiral 1 2 3", "unknown command"},
      {"pattern spirals #ffffff 20", "unknown pattern"},
      {"scatter 🌼 20 4 1", "STEP below 8"},
      {"clipart ../../etc/passwd 10 10 10", "out of it"},
      {"objects 40 1 0 256 🌼 A", "not a single emoji"},
      {"objects 40 1 300 200 🌼", "an empty band"},
      {"corners #ff0000 #00ff00 #0000ff 0 512", "wrong arguments"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(paint(std::string("[x.png]\n") + c.line + "\n", error).has_value()) << c.line;
    EXPECT_NE(error.find(c.fault), std::string::npos) << c.line << ": " << error;
  }
}

// A flat sky alone leaves every piece plain; scattered figures and a pattern over it give each
// of the 4 x 4 pieces something to match.
TEST_F(PaintTest, ScatterAndPatternReachEveryPiece) {
  auto pieces = [&](const std::string& extra) {
    std::string error;
    const auto png = paint("[x.png]\ngrid 4\nsky #bfe9ff #e6f7ff\n" + extra, error);
    EXPECT_TRUE(png.has_value()) << error;
    const std::string path = ::testing::TempDir() + "/scatter.png";
    EXPECT_TRUE(velkoro::platform::writeFileAtomic(path, png.value_or("")));
    auto image = velkoro::tool::readPng(path);
    EXPECT_TRUE(image.has_value());
    return image ? velkoro::tool::measurePieces(*image, 4, 4)
                 : std::vector<velkoro::tool::PieceDetail>{};
  };
  int plain = 0;
  for (const auto& p : pieces("")) plain += p.plain();
  EXPECT_EQ(plain, 16);
  plain = 0;
  const auto rich = pieces("pattern dots #5a9ad880 40\nscatter ☁️ 60 100 3\n");
  // An empty list would also count no plain pieces, so the size is checked first.
  ASSERT_EQ(rich.size(), 16u);
  for (const auto& p : rich) plain += p.plain();
  EXPECT_EQ(plain, 0);
}

// The same sky, decorated in two ways and cut 4 x 4: a repeated pattern and one scattered
// figure leave the pieces alike, so the picture is refused; a different thing in every piece's
// square over corner-shaded ground lets every piece be told from the others.
TEST_F(PaintTest, DifferentThingsInEveryPieceTellThePiecesApart) {
  auto measure = [&](const std::string& extra) {
    std::string error;
    const auto png = paint("[x.png]\ngrid 4\n" + extra, error);
    EXPECT_TRUE(png.has_value()) << error;
    const std::string path = ::testing::TempDir() + "/apart.png";
    EXPECT_TRUE(velkoro::platform::writeFileAtomic(path, png.value_or("")));
    auto image = velkoro::tool::readPng(path);
    EXPECT_TRUE(image.has_value());
    return image ? velkoro::tool::measurePieces(*image, 4, 4)
                 : std::vector<velkoro::tool::PieceDetail>{};
  };
  const auto patterned =
      measure("sky #bfe9ff #e6f7ff\npattern dots #5a9ad880 40\nscatter 🐦 50 100 3\n");
  EXPECT_FALSE(velkoro::tool::pieceFaults("patterned", patterned).empty());
  // Pieces are 512 / 4 = 128 pixels high, so each band of 256 covers two rows, 8 pieces, and is
  // given 8 different figures.
  const auto scene = measure(
      "corners #7ec8f2 #bfe6ff #ffe2a8 #d8f0ff 0 256\n"
      "corners #7cc96b #9ad86b #4a9a3a #6ab050 256 512\n"
      "objects 90 1 0 256 ☀️ 🐦 🎈 🦋 🪁 ✈️ 🌈 🐝\n"
      "objects 90 2 256 512 🐄 🌼 🐓 🍄 🐑 🌳 🐇 🚜\n");
  ASSERT_EQ(scene.size(), 16u);
  EXPECT_EQ(velkoro::tool::pieceFaults("scene", scene), std::vector<std::string>{});
}

TEST_F(PaintTest, EmojiComeAsPremultipliedColourBitmaps) {
  const EmojiFont::Bitmap* g = font->glyph(U'🐪');
  ASSERT_NE(g, nullptr);
  EXPECT_GT(g->width, 100);
  EXPECT_GT(g->height, 100);
  bool opaque = false, premultiplied = true;
  // Four bytes a pixel, alpha last. In premultiplied form no colour byte exceeds alpha:
  // half-transparent white is 128, 128, 128, 128.
  for (size_t i = 0; i + 3 < g->bgra.size(); i += 4) {
    const unsigned a = g->bgra[i + 3];
    opaque = opaque || a == 255;
    premultiplied = premultiplied && g->bgra[i] <= a && g->bgra[i + 1] <= a && g->bgra[i + 2] <= a;
  }
  // A wholly transparent bitmap would pass the premultiplied check, so an opaque pixel is required
  // too.
  EXPECT_TRUE(opaque);
  EXPECT_TRUE(premultiplied);
  EXPECT_EQ(font->glyph(U'A'), nullptr);
}

}  // namespace
}  // namespace velkoro::pictures
