#pragma once
// Letters are whole characters: an Arabic letter is one code point, or a base letter followed by
// combining marks (a hamza or a vowel sign written separately). Words are split and compared in
// those units so that a letter is never cut in half, whatever its length in bytes.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velkoro::puzzle::utf8 {

// Length in bytes of the code point starting at text[i] (1 for a byte that starts no valid
// sequence, so a damaged text still advances).
std::size_t codePointLength(std::string_view text, std::size_t i);
// The code point starting at text[i]; U+FFFD for an invalid sequence.
char32_t decodeAt(std::string_view text, std::size_t i);
// True for the marks that attach to the letter before them (Arabic vowel signs, shadda, the
// combining hamza forms, general combining diacritics, joiners).
bool isCombining(char32_t cp);
// The text split into characters: each is one code point with the combining marks that follow
// it. A text that starts with a mark gives that mark (with the marks after it) first.
std::vector<std::string_view> characters(std::string_view text);
// Number of characters in the sense of characters().
std::size_t characterCount(std::string_view text);

}  // namespace velkoro::puzzle::utf8
