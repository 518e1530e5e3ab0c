/*
 * Reads UTF-8 by code point and groups code points into whole characters. decode() does the
 * validation, and the other functions step with it, directly or through nextCharBoundary(), which
 * joins a code point with the marks after it. Damaged bytes count as one byte each, so every walk
 * moves forward and ends.
 */
#include "engine/text/utf8.h"

#include <hb.h>

#include <algorithm>

namespace velkoro::text::utf8 {

namespace {

bool isContinuation(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

}  // namespace

Decoded decode(std::string_view s, std::size_t i) {
  if (i >= s.size()) return {};
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const unsigned char b0 = at(0);
  const std::size_t left = s.size() - i;
  if (b0 < 0x80) return {b0, 1};
  std::size_t len = 0;
  char32_t cp = 0;
  // C0 and C1 could only start overlong forms, so two-byte sequences need no range check below.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2, cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3, cp = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4, cp = b0 & 0x07;
  } else {
    return {};
  }
  if (left < len) return {};
  for (std::size_t k = 1; k < len; ++k) {
    if (!isContinuation(at(k))) return {};
    // Each continuation byte adds six bits: D8 B4 gives 0x18, then 0x18 << 6 | 0x34 = 0x634.
    cp = (cp << 6) | (at(k) & 0x3F);
  }
  if (len == 3 && cp < 0x800) return {};                       // overlong
  if (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) return {};  // overlong, or past U+10FFFF
  if (cp >= 0xD800 && cp <= 0xDFFF) return {};                 // surrogate
  return {cp, len};
}

std::size_t codePointLength(std::string_view text, std::size_t i) {
  if (i >= text.size()) return 0;
  const std::size_t n = decode(text, i).length;
  return n == 0 ? 1 : n;
}

char32_t decodeAt(std::string_view text, std::size_t i) {
  const Decoded d = decode(text, i);
  return d.length ? d.cp : 0xFFFD;
}

bool extendsCharacter(char32_t cp) {
  // Listed by hand because Unicode does not class these as marks, so the switch below would miss
  // them.
  if (cp == 0x200C || cp == 0x200D) return true;    // zero-width non-joiner and joiner
  if (cp >= 0x1F3FB && cp <= 0x1F3FF) return true;  // emoji skin tones
  switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), cp)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
      return true;
    default:
      return false;
  }
}

std::size_t nextCharBoundary(std::string_view s, std::size_t at) {
  if (at >= s.size()) return s.size();
  std::size_t i = at + codePointLength(s, at);
  while (i < s.size()) {
    const Decoded d = decode(s, i);
    // An invalid byte ends the character. For a two-byte letter with a two-byte vowel sign,
    // starting at 0 gives 4.
    if (!d.length || !extendsCharacter(d.cp)) break;
    i += d.length;
  }
  return i;
}

std::size_t prevCharBoundary(std::string_view s, std::size_t at) {
  at = std::min(at, s.size());
  // Walk forward from the start: UTF-8 can be stepped back over, but a mark cannot be told from
  // its base without looking forward. The texts stepped through are short.
  std::size_t prev = 0;
  // Stops at the last character start below `at`, so an offset inside a character gives that
  // character's own start, and 0 gives 0.
  for (std::size_t i = 0; i < at;) {
    prev = i;
    i = nextCharBoundary(s, i);
  }
  return prev;
}

std::vector<std::string_view> characters(std::string_view text) {
  std::vector<std::string_view> out;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t next = nextCharBoundary(text, i);
    // The pieces are views into the caller's bytes and are valid only as long as those are.
    out.push_back(text.substr(i, next - i));
    i = next;
  }
  return out;
}

std::size_t characterCount(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); i = nextCharBoundary(text, i)) ++n;
  return n;
}

std::size_t prefixOfChars(std::string_view text, std::size_t maxChars) {
  std::size_t i = 0;
  for (std::size_t n = 0; n < maxChars && i < text.size(); ++n) i = nextCharBoundary(text, i);
  return i;
}

std::size_t prefixOfBytes(std::string_view text, std::size_t maxBytes) {
  if (maxBytes >= text.size()) return text.size();
  std::size_t i = 0;
  while (i < maxBytes) {
    const std::size_t n = codePointLength(text, i);
    // Steps by code point, not whole character, so a letter may be kept without its mark. With
    // two-byte letters and maxBytes 3, the result is 2.
    if (i + n > maxBytes) break;
    i += n;
  }
  return i;
}

}  // namespace velkoro::text::utf8
