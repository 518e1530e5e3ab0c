#pragma once
// UTF-8 and whole characters, for every part of the game that splits, counts, steps through or
// cuts text. A whole character is a code point with what extends it: the combining marks that
// follow it (an Arabic vowel sign, a shadda, a hamza written separately), the spacing marks, the
// zero-width non-joiner and joiner, and the emoji skin tones. So a letter is never cut from its
// marks, and a joiner or non-joiner typed after a letter goes with it rather than standing alone.
#include <cstddef>
#include <string_view>
#include <vector>

namespace velkoro::text::utf8 {

// The code point starting at text[i] and its length in bytes; a length of 0 where no valid
// sequence starts (a stray continuation byte, a cut-off sequence, an overlong form, a surrogate,
// a value past U+10FFFF, or i at the end).
struct Decoded {
  char32_t cp = 0;
  std::size_t length = 0;
};
Decoded decode(std::string_view text, std::size_t i);

// Length in bytes of the code point starting at text[i]: 1 for a byte that starts no valid
// sequence, so a damaged text still advances; 0 at the end.
std::size_t codePointLength(std::string_view text, std::size_t i);
// The code point starting at text[i]; U+FFFD for an invalid sequence or the end.
char32_t decodeAt(std::string_view text, std::size_t i);

// True for a code point that belongs to the character before it.
bool extendsCharacter(char32_t cp);

// Byte offsets of the next and the previous whole-character boundary from `at`.
std::size_t nextCharBoundary(std::string_view text, std::size_t at);
std::size_t prevCharBoundary(std::string_view text, std::size_t at);
// The text split into whole characters. A text that starts with a mark gives that mark (with
// the marks after it) first.
std::vector<std::string_view> characters(std::string_view text);
std::size_t characterCount(std::string_view text);
// The longest prefix of at most maxChars whole characters, in bytes.
std::size_t prefixOfChars(std::string_view text, std::size_t maxChars);
// The longest prefix of at most maxBytes bytes that does not cut a code point in two, in bytes.
std::size_t prefixOfBytes(std::string_view text, std::size_t maxBytes);

}  // namespace velkoro::text::utf8
