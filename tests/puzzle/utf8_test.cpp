#include "puzzle/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velkoro::puzzle::utf8 {
namespace {

TEST(Utf8, SplitsIntoWholeCharacters) {
  struct Case {
    std::string text;
    std::vector<std::string> chars;
  };
  const std::vector<Case> cases = {
      {"قلم", {"ق", "ل", "م"}},
      {"أسد", {"أ", "س", "د"}},
      // Alef with a combining hamza, and a letter with a shadda and a vowel sign.
      {"\u0627\u0654سد", {"\u0627\u0654", "س", "د"}},
      {"ر\u0651\u064Eب", {"ر\u0651\u064E", "ب"}},
      {"a b", {"a", " ", "b"}},
      // Outside the two-byte range: a three-byte and a four-byte character.
      {"\u20AC\U0001F600x", {"\u20AC", "\U0001F600", "x"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (std::string_view ch : characters(c.text)) got.emplace_back(ch);
    EXPECT_EQ(got, c.chars) << c.text;
    EXPECT_EQ(characterCount(c.text), c.chars.size()) << c.text;
  }
}

TEST(Utf8, DamagedBytesAdvanceOneAtATime) {
  // A lone continuation byte, a cut-off two-byte letter, an overlong form and a surrogate.
  const std::string text = std::string("\x80") + "ب" + "\xD8" + "\xC0\xAF" + "\xED\xA0\x80";
  const auto chars = characters(text);
  ASSERT_EQ(chars.size(), 8u);
  EXPECT_EQ(chars[1], "ب");
  EXPECT_EQ(decodeAt(text, 0), U'\uFFFD');
  EXPECT_EQ(decodeAt(text, 1), U'\u0628');
  EXPECT_EQ(codePointLength(text, 1), 2u);
  EXPECT_EQ(codePointLength(text, 3), 1u);
  EXPECT_EQ(codePointLength(text, text.size()), 0u);
}

}  // namespace
}  // namespace velkoro::puzzle::utf8
