#include "engine/text/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velkoro::text::utf8 {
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

TEST(Utf8, StepsTakeALetterWithItsMarks) {
  // "مُحَمّد": mim with damma, ha, mim with fatha and shadda, dal: four characters.
  const std::string word = "\xd9\x85\xd9\x8f\xd8\xad\xd9\x85\xd9\x8e\xd9\x91\xd8\xaf";
  EXPECT_EQ(characterCount(word), 4u);
  EXPECT_EQ(nextCharBoundary(word, 0), 4u);  // mim and its damma
  EXPECT_EQ(nextCharBoundary(word, 4), 6u);
  EXPECT_EQ(nextCharBoundary(word, 6), 12u);  // mim, fatha, shadda
  EXPECT_EQ(prevCharBoundary(word, word.size()), 12u);
  EXPECT_EQ(prevCharBoundary(word, 12), 6u);
  EXPECT_EQ(prevCharBoundary(word, 0), 0u);
  EXPECT_EQ(prefixOfChars(word, 3), 12u);
  EXPECT_EQ(prefixOfChars(word, 10), word.size());
  EXPECT_EQ(characterCount("ab\xf0\x9f\x98\x80"), 3u);
}

// What belongs to the letter before it. The zero-width non-joiner is where the puzzle's letters
// and the text fields once disagreed: it keeps two letters from joining, but like the joiner it
// is written after a letter and goes with it, so deleting or counting never leaves it alone.
TEST(Utf8, WhatExtendsTheCharacterBeforeIt) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> chars;
  };
  const std::vector<Case> cases = {
      {"a non-joiner after a letter", "\u0644\u200C\u0627", {"\u0644\u200C", "\u0627"}},
      {"a joiner after a letter", "\u0644\u200D\u0627", {"\u0644\u200D", "\u0627"}},
      {"a non-joiner after a mark", "\u0628\u064E\u200C\u0627", {"\u0628\u064E\u200C", "\u0627"}},
      {"a leading non-joiner stands alone", "\u200C\u0627", {"\u200C", "\u0627"}},
      {"superscript alef", "\u0647\u0670\u0630", {"\u0647\u0670", "\u0630"}},
      {"extended Arabic mark", "\u0628\u08F0", {"\u0628\u08F0"}},
      {"a Latin accent", "e\u0301x", {"e\u0301", "x"}},
      {"a spacing mark", "\u0915\u093E", {"\u0915\u093E"}},
      {"a variation selector", "\u263A\uFE0F!", {"\u263A\uFE0F", "!"}},
      {"a skin tone", "\U0001F44D\U0001F3FD", {"\U0001F44D\U0001F3FD"}},
      {"the tatweel is a letter", "\u0628\u0640\u0628", {"\u0628", "\u0640", "\u0628"}},
      {"Arabic punctuation is not a mark", "\u0628\u060C", {"\u0628", "\u060C"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (std::string_view ch : characters(c.text)) got.emplace_back(ch);
    EXPECT_EQ(got, c.chars) << c.what;
    EXPECT_EQ(characterCount(c.text), c.chars.size()) << c.what;
    EXPECT_EQ(nextCharBoundary(c.text, 0), c.chars.front().size()) << c.what;
    EXPECT_EQ(prevCharBoundary(c.text, c.text.size()), c.text.size() - c.chars.back().size())
        << c.what;
  }
}

// A cut by bytes never splits a code point; invalid bytes count one each.
TEST(Utf8, PrefixOfBytesKeepsCodePointsWhole) {
  struct Case {
    std::string text;
    std::size_t maxBytes, want;
  };
  const std::string word = "\u0628\u064E\U0001F600";  // 2 + 2 + 4 bytes
  const std::vector<Case> cases = {
      {word, 0, 0}, {word, 1, 0}, {word, 2, 2},   {word, 3, 2},           {word, 4, 4},
      {word, 7, 4}, {word, 8, 8}, {word, 100, 8}, {"\x80\x80\x80", 2, 2}, {"ab\xd9", 3, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(prefixOfBytes(c.text, c.maxBytes), c.want) << c.maxBytes;
  }
}

}  // namespace
}  // namespace velkoro::text::utf8
