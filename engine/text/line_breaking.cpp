// Line breaking and placing: a shaped paragraph broken at spaces to fit the box, each line's
// glyphs laid out from its visual pieces, and the lines placed one under the other.
#include "engine/text/text_engine_impl.h"

#include <algorithm>
#include <limits>

namespace velkoro::text {

namespace {

bool isBreakSpace(std::uint32_t cp) {
  return cp == 0x20 || cp == 0x3000;
}

}  // namespace

namespace detail {

// Breaks at spaces, greedily, measuring with the advances of the shaped paragraph: a line holds as
// many words as fit, and a word wider than the box gets a line of its own. With no box, the
// paragraph is one line.
std::vector<std::pair<std::size_t, std::size_t>> breakLines(const Paragraph& p,
                                                            const std::vector<double>& advance,
                                                            double boxWidth) {
  std::vector<std::pair<std::size_t, std::size_t>> lines;
  const std::size_t len = p.len;
  if (!(boxWidth > 0 && len > 0)) {
    lines.emplace_back(0, len);
    return lines;
  }
  std::vector<double> prefix(len + 1, 0);
  for (std::size_t i = 0; i < len; ++i) prefix[i + 1] = prefix[i] + advance[i];
  std::size_t lineStart = 0, lineEnd = 0, i = 0;
  bool hasWord = false;
  while (i < len) {
    std::size_t wordStart = i;
    while (wordStart < len && isBreakSpace(p.text[wordStart])) ++wordStart;
    if (wordStart == len) break;
    std::size_t wordEnd = wordStart;
    while (wordEnd < len && !isBreakSpace(p.text[wordEnd])) ++wordEnd;
    if (hasWord && prefix[wordEnd] - prefix[lineStart] > boxWidth + 1e-9) {
      lines.emplace_back(lineStart, lineEnd);
      lineStart = wordStart;
    }
    hasWord = true;
    lineEnd = wordEnd;
    i = wordEnd;
  }
  lines.emplace_back(lineStart, hasWord ? lineEnd : len);
  return lines;
}

// Places the lines one under the other: in the box when there is one, else in the widest line's
// advance box grown to hold any ink that reaches past it (a swash, a mark hanging off the first
// letter).
void placeLines(TextLayout& out, std::vector<PendingLine>& pending, Align align, double boxWidth,
                double boxHeight, LineMetrics m) {
  double area = boxWidth;
  double shift = 0;
  if (boxWidth <= 0) {
    for (const PendingLine& pl : pending) area = std::max(area, pl.line.width);
  }
  auto alignedX = [&](double width) {
    switch (align) {
      case Align::Left:
        return 0.0;
      case Align::Center:
        return (area - width) / 2;
      case Align::Right:
        break;
    }
    return area - width;
  };
  double width = area;
  if (boxWidth <= 0) {
    double left = 0, right = area;
    for (const PendingLine& pl : pending) {
      double x = alignedX(pl.line.width);
      left = std::min(left, x + pl.inkLeft);
      right = std::max(right, x + pl.inkRight);
    }
    shift = -left;
    width = right - left;
  }

  const double lineHeight = m.ascender - m.descender;
  out.lines.reserve(pending.size());
  double top = 0;
  for (PendingLine& pl : pending) {
    Line& line = pl.line;
    line.x = alignedX(line.width) + shift;
    line.top = top;
    line.height = lineHeight;
    line.baseline = top + m.ascender;
    line.inkTop = line.baseline + pl.inkUp;
    line.inkBottom = line.baseline + pl.inkDown;
    for (GlyphRun& run : line.runs)
      for (Glyph& g : run.glyphs) {
        g.x += line.x;
        g.y += line.baseline;
      }
    top += lineHeight;
    out.lines.push_back(std::move(line));
  }
  out.width = width;
  out.height = boxWidth > 0 && boxHeight > 0 ? boxHeight : top;
}

}  // namespace detail

using namespace detail;

PendingLine TextEngine::Impl::lineOf(const std::vector<LogicalRun>& runs, const Paragraph& p,
                                     std::size_t a, std::size_t b, double size) const {
  std::vector<Piece> pieces;
  for (const LogicalRun& run : runs) {
    std::size_t s = std::max(run.begin, a), e = std::min(run.end, b);
    if (s < e) pieces.push_back({&run, s, e, run.level});
  }
  reorderPieces(pieces);

  PendingLine pl{};
  pl.line.begin = p.offsets[a];
  pl.line.end = p.offsets[b];
  pl.inkLeft = std::numeric_limits<double>::infinity();
  pl.inkRight = -std::numeric_limits<double>::infinity();
  pl.inkUp = std::numeric_limits<double>::infinity();
  pl.inkDown = -std::numeric_limits<double>::infinity();
  double pen = 0;
  for (const Piece& piece : pieces) {
    if (piece.run->font < 0) continue;  // no face has these characters: nothing was shaped
    GlyphRun glyphRun{piece.run->font, piece.level % 2 == 1, {}};
    const Face& face = faces[std::size_t(glyphRun.font)];
    const double scale = size / face.upem;
    for (const Shaped& g : piece.run->glyphs) {
      if (g.cluster < piece.begin || g.cluster >= piece.end) continue;
      Glyph glyph{g.glyph, pen + g.dx, -g.dy, p.offsets[g.cluster]};
      hb_glyph_extents_t ext{};
      if (hb_font_get_glyph_extents(face.hb, g.glyph, &ext) && ext.width != 0) {
        pl.inkLeft = std::min(pl.inkLeft, glyph.x + ext.x_bearing * scale);
        pl.inkRight = std::max(pl.inkRight, glyph.x + (ext.x_bearing + ext.width) * scale);
        pl.inkUp = std::min(pl.inkUp, glyph.y - ext.y_bearing * scale);
        pl.inkDown = std::max(pl.inkDown, glyph.y - (ext.y_bearing + ext.height) * scale);
      }
      glyphRun.glyphs.push_back(glyph);
      pen += g.advance;
    }
    if (!glyphRun.glyphs.empty()) pl.line.runs.push_back(std::move(glyphRun));
  }
  pl.line.width = pen;
  if (!(pl.inkLeft <= pl.inkRight)) pl.inkLeft = pl.inkRight = 0;
  if (!(pl.inkUp <= pl.inkDown)) pl.inkUp = pl.inkDown = 0;
  return pl;
}

LineMetrics TextEngine::Impl::lineMetrics(const std::vector<FontId>& chain, double size,
                                          const std::vector<PendingLine>& lines) const {
  // The primary face's, so a line is as tall whatever its characters and every text of a family
  // lines up the same way, unless a fallback face had to draw some of them: then they reach that
  // face's ascent and descent too (the dots under a final yeh drawn by an Arabic face behind a
  // Latin one hang deeper than the Latin line).
  LineMetrics m{0.8 * size, -0.4 * size};
  if (!chain.empty()) {
    const Face& primary = faces[std::size_t(chain.front())];
    m.ascender = primary.ascender * size / primary.upem;
    m.descender = primary.descender * size / primary.upem;
  }
  for (const PendingLine& pl : lines)
    for (const GlyphRun& run : pl.line.runs) {
      if (run.font < 0) continue;
      const Face& f = faces[std::size_t(run.font)];
      m.ascender = std::max(m.ascender, f.ascender * size / f.upem);
      m.descender = std::min(m.descender, f.descender * size / f.upem);
    }
  return m;
}

}  // namespace velkoro::text
