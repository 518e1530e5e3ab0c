#include "engine/text/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game_families.h"

namespace velkoro::text {
namespace {

using testing::kArabicFamilies;
using testing::kGameFamilies;

struct Placed {
  FontId font;
  std::uint32_t glyph;
  double x;
  std::size_t cluster;
  bool rtl;
};

std::vector<Placed> placed(const TextLayout& layout) {
  std::vector<Placed> out;
  for (const Line& line : layout.lines)
    for (const GlyphRun& run : line.runs)
      for (const Glyph& g : run.glyphs) out.push_back({run.font, g.glyph, g.x, g.cluster, run.rtl});
  return out;
}

// The pen position of the glyph drawn for the character at a byte offset.
double xOf(const TextLayout& layout, std::size_t byte) {
  for (const Placed& p : placed(layout))
    if (p.cluster == byte) return p.x;
  ADD_FAILURE() << "no glyph for byte " << byte;
  return 0;
}

std::size_t at(std::string_view text, std::string_view part) {
  std::size_t pos = text.find(part);
  EXPECT_NE(pos, std::string_view::npos) << part;
  return pos;
}

class TextLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { engine = new TextEngine; }
  static void TearDownTestSuite() {
    delete engine;
    engine = nullptr;
  }
  static std::shared_ptr<const TextLayout> lay(std::string_view text, std::string_view family,
                                               double size = 32) {
    return engine->layout(text, {std::string(family), size});
  }
  static TextEngine* engine;
};
TextEngine* TextLayoutTest::engine = nullptr;

// Numbers inside Arabic keep their own left-to-right order, and sit where the Arabic sentence
// puts them: "order" lists parts of the text that must appear left to right on screen.
struct OrderCase {
  std::string_view text;
  std::vector<std::string_view> order;
};

const OrderCase kOrderCases[] = {
    {"مرحلة 12", {"1", "2", "م"}},
    {"لغز يومي: 5/3", {"5", "/", "3", ":", "يومي", "لغز"}},
    {"مقابل 30 قطعة ذهبية", {"ذهبية", "قطعة", "3", "0", "مقابل"}},
    {"3/5", {"3", "/", "5"}},
    // The brackets belong to the Arabic sentence, the "x2" inside them reads left to right.
    {"ربح 1250 قطعة (x2)", {")", "x", "2)", "(", "قطعة", "1", "2", "5", "0", "ربح"}},
};

TEST_F(TextLayoutTest, DigitsKeepTheirOrderInsideArabic) {
  for (std::string_view family : kGameFamilies)
    for (const OrderCase& c : kOrderCases) {
      SCOPED_TRACE(std::string(family) + " / " + std::string(c.text));
      auto layout = lay(c.text, family);
      for (std::size_t i = 0; i + 1 < c.order.size(); ++i)
        EXPECT_LT(xOf(*layout, at(c.text, c.order[i])), xOf(*layout, at(c.text, c.order[i + 1])))
            << c.order[i] << " should be left of " << c.order[i + 1];
      for (const Placed& p : placed(*layout)) EXPECT_NE(p.glyph, 0u) << "missing glyph";
    }
}

TEST_F(TextLayoutTest, ParagraphDirectionComesFromTheFirstStrongCharacter) {
  EXPECT_TRUE(lay("مرحلة 12", "sans")->rtl);
  EXPECT_TRUE(lay("12 مرحلة", "sans")->rtl);
  EXPECT_FALSE(lay("3 Feb 2017", "sans")->rtl);
  EXPECT_FALSE(lay("Level مرحلة", "sans")->rtl);
}

TEST_F(TextLayoutTest, LatinReadsLeftToRight) {
  const std::string_view text = "3 Feb 2017";
  for (std::string_view family : kGameFamilies) {
    SCOPED_TRACE(std::string(family));
    auto layout = lay(text, family);
    std::vector<Placed> glyphs = placed(*layout);
    ASSERT_EQ(glyphs.size(), text.size());
    for (std::size_t i = 0; i + 1 < glyphs.size(); ++i) {
      EXPECT_LT(glyphs[i].cluster, glyphs[i + 1].cluster);
      EXPECT_LT(glyphs[i].x, glyphs[i + 1].x);
    }
  }
}

// "Letters disconnected": a joined word must come out in its contextual forms, not as the
// isolated letters one after another. In "برنقوز" every letter but the last joins a neighbour
// (waw does not join to the left, so zain stays isolated).
TEST_F(TextLayoutTest, JoinedWordUsesContextualForms) {
  const std::string_view word = "برنقوز";
  const std::vector<std::string_view> joined = {"ب", "ر", "ن", "ق", "و"};
  for (std::string_view family : kArabicFamilies) {
    SCOPED_TRACE(std::string(family));
    auto layout = lay(word, family);
    std::vector<Placed> glyphs = placed(*layout);
    ASSERT_EQ(glyphs.size(), 6u);
    for (std::string_view letter : joined) {
      auto alone = placed(*lay(letter, family));
      ASSERT_EQ(alone.size(), 1u);
      auto it = std::find_if(glyphs.begin(), glyphs.end(),
                             [&](const Placed& p) { return p.cluster == at(word, letter); });
      ASSERT_NE(it, glyphs.end());
      EXPECT_NE(it->glyph, alone[0].glyph) << letter << " is in its isolated form";
    }
    // Read right to left: the first letter is the rightmost.
    EXPECT_GT(xOf(*layout, 0), xOf(*layout, at(word, "ز")));
    for (const Placed& p : glyphs) EXPECT_TRUE(p.rtl);
  }
}

// Lam followed by alef is never drawn as the two letters on their own: Noto Sans Arabic has one
// ligature glyph, the Kufi and Amiri faces draw it with joined forms of their own.
TEST_F(TextLayoutTest, LamAlefIsLigatedOrJoined) {
  for (std::string_view family : kArabicFamilies) {
    SCOPED_TRACE(std::string(family));
    std::vector<Placed> glyphs = placed(*lay("لا", family));
    ASSERT_FALSE(glyphs.empty());
    if (glyphs.size() == 1) continue;
    ASSERT_EQ(glyphs.size(), 2u);
    std::uint32_t lam = placed(*lay("ل", family))[0].glyph;
    std::uint32_t alef = placed(*lay("ا", family))[0].glyph;
    EXPECT_NE(glyphs[1].glyph, lam);
    EXPECT_NE(glyphs[0].glyph, alef);
  }
  EXPECT_EQ(placed(*lay("لا", "Frutiger LT Arabic")).size(), 1u);
  EXPECT_EQ(placed(*lay("سلام", "Frutiger LT Arabic")).size(), 3u);
}

// Harakat stay in the face of their letter (a mark from another face would not attach) and do
// not advance the pen.
TEST_F(TextLayoutTest, MarksStayWithTheirLetters) {
  const std::string_view text = "مَرْحَبًا";
  for (std::string_view family : kArabicFamilies) {
    SCOPED_TRACE(std::string(family));
    auto layout = lay(text, family);
    ASSERT_EQ(layout->lines.size(), 1u);
    ASSERT_EQ(layout->lines[0].runs.size(), 1u);
    EXPECT_EQ(layout->lines[0].width, lay("مرحبا", family)->lines[0].width);
  }
}

// A character the primary face lacks comes from the next face of the chain that has it, in the
// same line, without breaking the Arabic run around it into disconnected letters.
TEST_F(TextLayoutTest, MissingCharactersComeFromTheFallback) {
  const std::string_view text = "لغز يومي: 5/3";
  auto layout = lay(text, "DroidArabicKufi-Bold");
  const FontId primary = engine->chain("DroidArabicKufi-Bold").front();
  for (const Placed& p : placed(*layout)) {
    const char c = text[p.cluster];
    if (c == ' ') continue;  // a space may go with the face on either side
    if (c == '/' || c == ':') {
      EXPECT_NE(p.font, primary);
    } else {
      EXPECT_EQ(p.font, primary) << "byte " << p.cluster;
    }
  }
  // "يومي" stays joined although the colon after it is another face's.
  auto alone = placed(*lay("ي", "DroidArabicKufi-Bold"));
  std::size_t lastYa = text.find("ي:");
  std::vector<Placed> glyphs = placed(*layout);
  auto ya = std::find_if(glyphs.begin(), glyphs.end(),
                         [&](const Placed& p) { return p.cluster == lastYa; });
  ASSERT_NE(ya, glyphs.end());
  EXPECT_NE(ya->glyph, alone[0].glyph);
}

TEST_F(TextLayoutTest, UnknownFamilyDrawsWithTheDefaultChain) {
  EXPECT_EQ(engine->chain("Comic Papyrus"), engine->chain("sans"));
  auto layout = lay("مرحلة 12", "Comic Papyrus");
  EXPECT_GT(layout->width, 0);
  for (const Placed& p : placed(*layout)) EXPECT_NE(p.glyph, 0u);
}

TEST_F(TextLayoutTest, SameTextAndStyleShareOneLayout) {
  TextStyle style{"sans", 20};
  auto a = engine->layout("مرحلة 12", style);
  EXPECT_EQ(a, engine->layout(std::string("مرحلة 12"), style));
  style.size = 21;
  auto b = engine->layout("مرحلة 12", style);
  EXPECT_NE(a, b);
  EXPECT_GT(b->width, a->width);
  style.align = Align::Left;
  EXPECT_NE(b, engine->layout("مرحلة 12", style));
}

TEST_F(TextLayoutTest, SingleLineSizeFollowsTheFontSize) {
  auto small = lay("مقابل 30 قطعة ذهبية", "DroidArabicKufi-Bold", 20);
  auto big = lay("مقابل 30 قطعة ذهبية", "DroidArabicKufi-Bold", 40);
  ASSERT_EQ(small->lines.size(), 1u);
  EXPECT_NEAR(big->width, 2 * small->width, 1e-6);
  EXPECT_NEAR(big->height, 2 * small->height, 1e-6);
  EXPECT_EQ(small->height, small->lines[0].height);
  EXPECT_GE(small->width, small->lines[0].width);
  // A line is as tall as the face's ascender to descender, whether or not a fallback was used.
  EXPECT_EQ(lay("لغز يومي: 5/3", "DroidArabicKufi-Bold", 20)->height, small->height);
}

TEST_F(TextLayoutTest, OddInputDoesNotBreakLayout) {
  auto empty = lay("", "sans");
  EXPECT_EQ(empty->width, 0);
  ASSERT_EQ(empty->lines.size(), 1u);
  EXPECT_GT(empty->height, 0);

  auto broken = lay("\xff\xfe مرحلة", "sans");  // not UTF-8
  EXPECT_GT(broken->width, 0);

  auto zero = lay("مرحلة", "sans", 0);
  EXPECT_EQ(zero->width, 0);
  EXPECT_EQ(zero->height, 0);

  auto crlf = lay("سطر\r\nسطر", "sans");
  EXPECT_EQ(crlf->lines.size(), 2u);
  EXPECT_EQ(crlf->lines[0].width, crlf->lines[1].width);
}

// ---- lines and boxes

const std::string_view kSentence =
    "اجمع الكلمات المخفية في الشبكة قبل أن ينتهي الوقت واربح 30 قطعة ذهبية في كل مرحلة";

TEST_F(TextLayoutTest, LongSentenceWrapsInsideTheBox) {
  for (std::string_view family : kGameFamilies)
    for (double box : {120.0, 200.0, 320.0}) {
      SCOPED_TRACE(std::string(family) + " box " + std::to_string(box));
      TextStyle style{std::string(family), 20, box};
      auto layout = engine->layout(kSentence, style);
      auto single = lay(kSentence, family, 20);
      ASSERT_GT(layout->lines.size(), 1u);
      EXPECT_EQ(layout->width, box);
      EXPECT_DOUBLE_EQ(layout->height, single->height * double(layout->lines.size()));
      // Every word is on some line, lines follow the text, and none is wider than the box.
      std::size_t next = 0;
      for (const Line& line : layout->lines) {
        EXPECT_LE(line.width, box + 1e-9);
        EXPECT_GE(line.begin, next);
        EXPECT_GT(line.end, line.begin);
        for (std::size_t i = next; i < line.begin; ++i) EXPECT_EQ(kSentence[i], ' ');
        next = line.end;
      }
      EXPECT_EQ(next, kSentence.size());
      // Greedy: the first word of a line would not have fit on the line before.
      for (std::size_t i = 0; i + 1 < layout->lines.size(); ++i) {
        const Line& a = layout->lines[i];
        const Line& b = layout->lines[i + 1];
        std::size_t wordEnd = kSentence.find(' ', b.begin);
        std::string_view longer = kSentence.substr(
            a.begin, (wordEnd == std::string_view::npos ? kSentence.size() : wordEnd) - a.begin);
        EXPECT_GT(lay(longer, family, 20)->lines[0].width, box);
      }
    }
}

TEST_F(TextLayoutTest, LinesAreAlignedInTheBox) {
  struct Case {
    Align align;
    double (*expectedX)(double box, double width);
  };
  const Case cases[] = {
      {Align::Left, [](double, double) { return 0.0; }},
      {Align::Center, [](double box, double w) { return (box - w) / 2; }},
      {Align::Right, [](double box, double w) { return box - w; }},
  };
  const double box = 240;
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.align));
    auto layout = engine->layout(kSentence, {"DroidArabicKufi-Bold", 20, box, 0, c.align});
    ASSERT_GT(layout->lines.size(), 1u);
    for (const Line& line : layout->lines) {
      EXPECT_NEAR(line.x, c.expectedX(box, line.width), 1e-9);
      for (const GlyphRun& run : line.runs)
        for (const Glyph& g : run.glyphs) {
          EXPECT_GE(g.x, line.x - 1e-9);
          EXPECT_LE(g.x, line.x + line.width + 1e-9);
        }
    }
    // Lines stack from the top, one line height apart.
    for (std::size_t i = 0; i < layout->lines.size(); ++i)
      EXPECT_DOUBLE_EQ(layout->lines[i].top, double(i) * layout->lines[0].height);
  }
}

TEST_F(TextLayoutTest, FixedBoxHeightIsTheReportedHeight) {
  auto layout = engine->layout(kSentence, {"sans", 20, 200, 500});
  EXPECT_EQ(layout->width, 200);
  EXPECT_EQ(layout->height, 500);
  EXPECT_GT(layout->lines.size(), 1u);
}

TEST_F(TextLayoutTest, WordWiderThanTheBoxGetsALineOfItsOwn) {
  auto layout = engine->layout("في الاستراتيجيات كل", {"sans", 20, 40});
  ASSERT_EQ(layout->lines.size(), 3u);
  EXPECT_GT(layout->lines[1].width, 40);
}

TEST_F(TextLayoutTest, NewlineBreaksLinesWithOrWithoutABox) {
  const std::string_view text = "مرحلة 12\nلغز يومي: 5/3";
  for (double box : {0.0, 400.0}) {
    SCOPED_TRACE(box);
    auto layout = engine->layout(text, {"sans", 20, box});
    ASSERT_EQ(layout->lines.size(), 2u);
    EXPECT_EQ(layout->lines[0].end, text.find('\n'));
    EXPECT_EQ(layout->lines[1].begin, text.find('\n') + 1);
    EXPECT_DOUBLE_EQ(layout->height, 2 * layout->lines[0].height);
    // Each line keeps its own bidi order.
    EXPECT_LT(xOf(*layout, at(text, "5")), xOf(*layout, at(text, "3")));
    EXPECT_LT(xOf(*layout, at(text, "2")), xOf(*layout, at(text, "م")));
  }
  auto unboxed = engine->layout(text, {"sans", 20});
  EXPECT_GE(unboxed->width, std::max(unboxed->lines[0].width, unboxed->lines[1].width));
}

}  // namespace
}  // namespace velkoro::text
