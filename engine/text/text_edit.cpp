#include "engine/text/text_edit.h"

#include <algorithm>
#include <vector>

#include "engine/text/utf8.h"

namespace velkoro::text {

std::string sanitizeOneLine(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const utf8::Decoded d = utf8::decode(s, i);
    if (!d.length) {
      ++i;
      continue;
    }
    const char32_t cp = d.cp;
    if (cp == '\n' || cp == '\r' || cp == '\t') {
      out.push_back(' ');
    } else if (!(cp < 0x20 || (cp >= 0x7F && cp <= 0x9F))) {
      out.append(s.substr(i, d.length));
    }
    i += d.length;
  }
  return out;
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
