/*
 * Everything here rests on one strict check, validLength, which gives 0 for bytes that form no
 * sequence. codePointLength turns that 0 into a step of one byte, and decodeAt turns it into
 * U+FFFD. characters and characterCount walk the text with the same two nested loops: the outer
 * takes one code point or one bad byte, the inner the combining marks after it. The views handed
 * out point into the caller's bytes, so those must outlive them.
 */
#include "puzzle/utf8.h"

namespace velkoro::puzzle::utf8 {

namespace {

bool isContinuation(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

// Length of a well-formed sequence at i, 0 when it is not one (overlong forms, surrogates and
// values above U+10FFFF are rejected too).
std::size_t validLength(std::string_view s, std::size_t i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  // The caller has checked i < s.size(); otherwise s[i] would be out of range and this subtraction
  // would wrap.
  const std::size_t left = s.size() - i;
  auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
  if (b0 < 0x80) return 1;
  // 0xC0 and 0xC1 could only start overlong forms, so the range begins at 0xC2. The test of left
  // comes before at(1), which keeps the read inside the text.
  if (b0 >= 0xC2 && b0 <= 0xDF) return left >= 2 && isContinuation(at(1)) ? 2 : 0;
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    if (left < 3 || !isContinuation(at(1)) || !isContinuation(at(2))) return 0;
    if (b0 == 0xE0 && at(1) < 0xA0) return 0;   // overlong
    if (b0 == 0xED && at(1) >= 0xA0) return 0;  // surrogate
    return 3;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    if (left < 4 || !isContinuation(at(1)) || !isContinuation(at(2)) || !isContinuation(at(3))) {
      return 0;
    }
    if (b0 == 0xF0 && at(1) < 0x90) return 0;   // overlong
    if (b0 == 0xF4 && at(1) >= 0x90) return 0;  // above U+10FFFF
    return 4;
  }
  return 0;
}

}  // namespace

std::size_t codePointLength(std::string_view text, std::size_t i) {
  if (i >= text.size()) return 0;
  const std::size_t n = validLength(text, i);
  return n == 0 ? 1 : n;
}

char32_t decodeAt(std::string_view text, std::size_t i) {
  if (i >= text.size()) return 0xFFFD;
  const std::size_t n = validLength(text, i);
  // Where char is signed, a byte such as 0xD9 widens to 0xFFFFFFD9; the mask brings it back to
  // 0xD9.
  const auto b = [&](std::size_t k) { return static_cast<char32_t>(text[i + k]) & 0xFF; };
  switch (n) {
    case 1:
      return b(0);
    case 2:
      // For example D9 85 gives (0x19 << 6) | 0x05 = 0x645.
      return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3:
      return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    case 4:
      return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    default:
      return 0xFFFD;
  }
}

bool isCombining(char32_t cp) {
  return (cp >= 0x0300 && cp <= 0x036F)     // general diacritics
         || (cp >= 0x0610 && cp <= 0x061A)  // Arabic honorific and small signs
         || (cp >= 0x064B && cp <= 0x065F)  // harakat, shadda, sukun, combining hamza
         || cp == 0x0670                    // superscript alef
         || (cp >= 0x06D6 && cp <= 0x06DC) || (cp >= 0x06DF && cp <= 0x06E4) ||
         (cp >= 0x06E7 && cp <= 0x06E8) || (cp >= 0x06EA && cp <= 0x06ED) ||
         (cp >= 0x08D3 && cp <= 0x08FF)     // extended Arabic marks
         || cp == 0x200C || cp == 0x200D    // zero-width non-joiner and joiner
         || (cp >= 0xFE00 && cp <= 0xFE0F)  // variation selectors
         || (cp >= 0xFE20 && cp <= 0xFE2F);
}

std::vector<std::string_view> characters(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t start = i;
    i += codePointLength(text, i);
    while (i < text.size()) {
      const std::size_t n = validLength(text, i);
      // A bad byte ends the character before it and becomes a character of its own on the next
      // outer pass.
      if (n == 0 || !isCombining(decodeAt(text, i))) break;
      i += n;
    }
    out.push_back(text.substr(start, i - start));
  }
  return out;
}

std::size_t characterCount(std::string_view text) {
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    i += codePointLength(text, i);
    // The same rule as in characters(), without building the vector; a change to one loop has to
    // be made in the other.
    while (i < text.size()) {
      const std::size_t n = validLength(text, i);
      if (n == 0 || !isCombining(decodeAt(text, i))) break;
      i += n;
    }
    ++count;
  }
  return count;
}

}  // namespace velkoro::puzzle::utf8
