// Text editing helpers: what typed or pasted bytes become, and where the caret stands in Arabic
// and Latin lines.
#include "engine/text/text_edit.h"

#include <gtest/gtest.h>

namespace velkoro::text {
namespace {

TEST(TextEdit, SanitizeKeepsValidTextOnOneLineWithoutControls) {
  struct Case {
    const char* what;
    std::string in, out;
  } cases[] = {
      {"plain", "GOLD50", "GOLD50"},
      {"Arabic", "كوبون", "كوبون"},
      {"line breaks and tabs", "a\nb\r\nc\td", "a b  c d"},
      {"C0 and DEL",
       std::string("a\x01\x1b[0m\x7f"
                   "b"),
       "a[0mb"},
      {"a NUL in the middle", std::string("a\0b", 3), "ab"},
      {"C1 controls",
       "a\xc2\x85\xc2\x9b"
       "b",
       "ab"},
      {"stray continuation bytes",
       "a\x80\xbf"
       "b",
       "ab"},
      {"a lead byte cut off", "ab\xd9", "ab"},
      {"overlong forms",
       "\xc0\xaf\xe0\x80\xaf"
       "x",
       "x"},
      {"surrogates",
       "\xed\xa0\x80"
       "x",
       "x"},
      {"past U+10FFFF",
       "\xf4\x90\x80\x80"
       "x",
       "x"},
      {"four-byte letters stay", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(sanitizeOneLine(c.in), c.out) << c.what;
}

TEST(TextEdit, TheCaretStandsOnTheLeadingSideOfEachCharacter) {
  TextEngine engine;
  // Latin: left to right, each step further right.
  auto latin = engine.layout("ABC", {"sans", 32});
  double prev = -1;
  for (std::size_t i = 0; i <= 3; ++i) {
    const double x = caretX(*latin, i);
    EXPECT_GT(x, prev) << i;
    prev = x;
  }
  EXPECT_NEAR(caretX(*latin, 0), latin->lines[0].x, 0.5);
  EXPECT_NEAR(caretX(*latin, 3), latin->lines[0].x + latin->lines[0].width, 0.5);
  // Arabic: right to left, the start on the right and the end on the left.
  const std::string word = "كوبون";  // five letters, two bytes each
  auto arabic = engine.layout(word, {"DroidArabicKufi-Bold", 32});
  ASSERT_TRUE(arabic->rtl);
  prev = 1e9;
  for (std::size_t i = 0; i <= word.size(); i += 2) {
    const double x = caretX(*arabic, i);
    EXPECT_LT(x, prev) << i;
    prev = x;
  }
  EXPECT_NEAR(caretX(*arabic, 0), arabic->lines[0].x + arabic->lines[0].width, 0.5);
  EXPECT_NEAR(caretX(*arabic, word.size()), arabic->lines[0].x, 0.5);
}

}  // namespace
}  // namespace velkoro::text
