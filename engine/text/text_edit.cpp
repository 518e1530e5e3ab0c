#include "engine/text/text_edit.h"

#include <hb.h>

#include <algorithm>
#include <vector>

namespace velkoro::text {

namespace {

// Decodes the code point at s[i]; 0 bytes when the sequence is not valid UTF-8.
struct Decoded {
  char32_t cp = 0;
  std::size_t len = 0;
};

Decoded decodeAt(std::string_view s, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  if (c < 0x80) return {c, 1};
  std::size_t len;
  char32_t cp;
  char32_t min;
  if ((c & 0xE0) == 0xC0) {
    len = 2, cp = c & 0x1F, min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3, cp = c & 0x0F, min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    len = 4, cp = c & 0x07, min = 0x10000;
  } else {
    return {};
  }
  if (i + len > s.size()) return {};
  for (std::size_t k = 1; k < len; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return {};
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
  return {cp, len};
}

bool isMark(char32_t cp) {
  switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), cp)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
      return true;
    default:
      return cp == 0x200D;  // a zero-width joiner binds like a mark
  }
}

// Decodes leniently: a byte that starts no valid sequence counts as one character.
std::size_t stepAt(std::string_view s, std::size_t i) {
  Decoded d = decodeAt(s, i);
  return d.len ? d.len : 1;
}

}  // namespace

std::string sanitizeOneLine(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    Decoded d = decodeAt(s, i);
    if (!d.len) {
      ++i;
      continue;
    }
    const char32_t cp = d.cp;
    if (cp == '\n' || cp == '\r' || cp == '\t') {
      out.push_back(' ');
    } else if (!(cp < 0x20 || (cp >= 0x7F && cp <= 0x9F))) {
      out.append(s.substr(i, d.len));
    }
    i += d.len;
  }
  return out;
}

std::size_t nextCharBoundary(std::string_view s, std::size_t at) {
  if (at >= s.size()) return s.size();
  std::size_t i = at + stepAt(s, at);
  while (i < s.size()) {
    Decoded d = decodeAt(s, i);
    if (!d.len || !isMark(d.cp)) break;
    i += d.len;
  }
  return std::min(i, s.size());
}

std::size_t prevCharBoundary(std::string_view s, std::size_t at) {
  at = std::min(at, s.size());
  if (at == 0) return 0;
  // Walk forward from the start: UTF-8 can be stepped back over, marks cannot be told apart
  // from their base without looking forward. Fields are short.
  std::size_t prev = 0;
  for (std::size_t i = 0; i < at;) {
    prev = i;
    i = nextCharBoundary(s, i);
  }
  return prev;
}

std::size_t charCount(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); i = nextCharBoundary(s, i)) ++n;
  return n;
}

std::size_t prefixOfChars(std::string_view s, std::size_t maxChars) {
  std::size_t i = 0;
  for (std::size_t n = 0; n < maxChars && i < s.size(); ++n) i = nextCharBoundary(s, i);
  return i;
}

double caretX(const TextLayout& layout, std::size_t offset) {
  if (layout.lines.empty()) return 0;
  const Line& line = layout.lines.front();
  // The glyphs of each character in visual order, as spans between one character's leftmost
  // glyph and the next one's.
  struct Span {
    std::size_t cluster;
    bool rtl;
    double left, right;
  };
  std::vector<Span> spans;
  for (const GlyphRun& run : line.runs) {
    for (const Glyph& g : run.glyphs) {
      if (!spans.empty() && spans.back().cluster == g.cluster) {
        spans.back().left = std::min(spans.back().left, g.x);
        continue;
      }
      spans.push_back({g.cluster, run.rtl, g.x, 0});
    }
  }
  if (spans.empty()) return layout.rtl ? line.x + line.width : line.x;
  for (std::size_t i = 0; i < spans.size(); ++i) {
    spans[i].right = i + 1 < spans.size() ? spans[i + 1].left : line.x + line.width;
    spans[i].right = std::max(spans[i].right, spans[i].left);
  }
  // The character that starts at the offset: the caret stands on its leading side.
  for (const Span& s : spans) {
    if (s.cluster == offset) return s.rtl ? s.right : s.left;
  }
  // Else after the last character before it (the end of the text, or inside a ligature).
  const Span* before = nullptr;
  for (const Span& s : spans) {
    if (s.cluster < offset && (!before || s.cluster > before->cluster)) before = &s;
  }
  if (!before) return layout.rtl ? line.x + line.width : line.x;
  return before->rtl ? before->left : before->right;
}

}  // namespace velkoro::text
