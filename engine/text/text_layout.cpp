#include "engine/text/text_layout.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <list>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include <fribidi.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb.h>

#include "engine/platform/log.h"
#include "engine/text/font_table.h"

namespace velkoro::text {
namespace {

// A least-recently-used map. Layouts are asked for every frame by every visible text, glyphs by
// every rasterisation; both sets are small and hot, and a bounded cache must not throw away the
// one being used because a long list of rare ones went by.
template <class Key, class Value, class Hash = std::hash<Key>>
class LruCache {
 public:
  explicit LruCache(std::size_t budget) : budget_(budget) {}

  Value* find(const Key& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, it->second);
    return &it->second->value;
  }

  Value& insert(Key key, Value value, std::size_t cost) {
    order_.push_front({key, std::move(value), cost});
    index_[std::move(key)] = order_.begin();
    used_ += cost;
    while (used_ > budget_ && order_.size() > 1) {
      used_ -= order_.back().cost;
      index_.erase(order_.back().key);
      order_.pop_back();
    }
    return order_.front().value;
  }

  void clear() {
    index_.clear();
    order_.clear();
    used_ = 0;
  }

 private:
  struct Entry {
    Key key;
    Value value;
    std::size_t cost;
  };
  std::size_t budget_;
  std::size_t used_ = 0;
  std::list<Entry> order_;
  std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> index_;
};

struct Face {
  std::string path;
  FT_Face ft = nullptr;
  hb_font_t* hb = nullptr;  // at a scale of one unit per font unit: sizes are applied by us
  double upem = 1000;
  double ascender = 0, descender = 0;  // font units, descender below zero
  FT_F26Dot6 pixelSize = 0;            // the size ft is currently set to
};

struct GlyphKey {
  FontId font;
  std::uint32_t glyph;
  std::int32_t size;      // 26.6 pixels
  std::uint8_t subpixel;  // quarter-pixel horizontal phase
  bool operator==(const GlyphKey&) const = default;
};

struct GlyphKeyHash {
  std::size_t operator()(const GlyphKey& k) const {
    std::uint64_t h = std::uint64_t(std::uint32_t(k.font)) * 0x9E3779B97F4A7C15ull;
    h ^= (std::uint64_t(k.glyph) << 32 | std::uint32_t(k.size)) + 0x632BE59BD9B4E019ull + (h << 6) +
         (h >> 2);
    h ^= std::uint64_t(k.subpixel) * 0xC2B2AE3D27D4EB4Full;
    return std::size_t(h);
  }
};

struct GlyphImage {
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<std::uint8_t> coverage;
};

constexpr int kSubpixelSteps = 4;
constexpr std::size_t kLayoutCacheEntries = 2048;
constexpr std::size_t kGlyphCacheBytes = 32u << 20;
constexpr int kMaxBitmapSide = 16384;

bool isBreakSpace(std::uint32_t cp) {
  return cp == 0x20 || cp == 0x3000;
}

// Characters that should stay in the face of the letter before them when it has them: marks sit
// on their base, joiners and spaces must not cut a run into pieces (which would cost the kerning
// and, for joiners, the joining itself).
bool followsPreviousFace(hb_unicode_funcs_t* uf, std::uint32_t cp) {
  switch (hb_unicode_general_category(uf, cp)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_FORMAT:
    case HB_UNICODE_GENERAL_CATEGORY_CONTROL:
    case HB_UNICODE_GENERAL_CATEGORY_SPACE_SEPARATOR:
      return true;
    default:
      return false;
  }
}

bool isInvisibleFormat(hb_unicode_funcs_t* uf, std::uint32_t cp) {
  auto cat = hb_unicode_general_category(uf, cp);
  return cat == HB_UNICODE_GENERAL_CATEGORY_FORMAT || cat == HB_UNICODE_GENERAL_CATEGORY_CONTROL;
}

bool isRealScript(hb_script_t s) {
  return s != HB_SCRIPT_COMMON && s != HB_SCRIPT_INHERITED && s != HB_SCRIPT_UNKNOWN;
}

std::string layoutKey(std::string_view text, const TextStyle& s) {
  std::string key;
  key.reserve(text.size() + s.family.size() + 40);
  auto putDouble = [&key](double d) {
    char bytes[sizeof d];
    std::memcpy(bytes, &d, sizeof d);
    key.append(bytes, sizeof d);
  };
  putDouble(s.size);
  putDouble(s.boxWidth);
  putDouble(s.boxHeight);
  key.push_back(char('0' + int(s.align)));
  key.append(s.family);
  key.push_back('\0');
  key.append(text);
  return key;
}

// One shaped glyph of a logical run, in font units of its face.
struct Shaped {
  std::uint32_t glyph;
  std::uint32_t cluster;  // code point index within the paragraph
  double advance, dx, dy;
};

struct LogicalRun {
  std::size_t begin, end;  // code point indices within the paragraph
  FriBidiLevel level;
  FontId font;
  hb_script_t script;
  std::vector<Shaped> glyphs;  // visual order, as HarfBuzz gives them
};

// A part of a logical run that falls on one line.
struct Piece {
  const LogicalRun* run;
  std::size_t begin, end;
  FriBidiLevel level;
};

// Visual order of a line's pieces: from the highest level down to the lowest odd one, every
// maximal sequence at that level or above is reversed (the Unicode bidi rule L2, applied to runs
// rather than characters since a run has one level throughout).
void reorderPieces(std::vector<Piece>& pieces) {
  if (pieces.empty()) return;
  FriBidiLevel highest = 0, lowestOdd = std::numeric_limits<FriBidiLevel>::max();
  for (const Piece& p : pieces) {
    highest = std::max(highest, p.level);
    if (p.level % 2) lowestOdd = std::min(lowestOdd, p.level);
  }
  for (int level = highest; level >= int(lowestOdd) && level > 0; --level) {
    for (std::size_t i = 0; i < pieces.size();) {
      if (pieces[i].level < level) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < pieces.size() && pieces[j].level >= level) ++j;
      std::reverse(pieces.begin() + std::ptrdiff_t(i), pieces.begin() + std::ptrdiff_t(j));
      i = j;
    }
  }
}

// The text as code points, with the byte offset of each and, last, the text's length.
struct CodePoints {
  std::vector<std::uint32_t> cps;
  std::vector<std::size_t> offsets;
};

// One paragraph of a text: its code points (without the line break), their bidi types and their
// byte offsets in the whole text (one more than the code points).
struct Paragraph {
  const std::uint32_t* text;
  std::size_t len;
  const FriBidiCharType* types;
  const std::size_t* offsets;
};

// A line broken and in visual order, before it is placed in the text's box.
struct PendingLine {
  Line line;
  double inkLeft, inkRight;  // relative to the line's own left edge
};

struct LineMetrics {
  double ascender, descender;  // from the baseline, the descender below zero
};

// The code point ranges of the paragraphs: split at line feeds, a carriage return before one
// dropped.
std::vector<std::pair<std::size_t, std::size_t>> paragraphsOf(
    const std::vector<std::uint32_t>& cps) {
  std::vector<std::pair<std::size_t, std::size_t>> paragraphs;
  for (std::size_t start = 0, i = 0; i <= cps.size(); ++i) {
    if (i == cps.size() || cps[i] == '\n') {
      std::size_t end = i;
      if (end > start && cps[end - 1] == '\r') --end;
      paragraphs.emplace_back(start, end);
      start = i + 1;
    }
  }
  return paragraphs;
}

// The embedding level of every character, in the text's one direction.
std::vector<FriBidiLevel> bidiLevels(const Paragraph& p, bool rtl) {
  std::vector<FriBidiLevel> levels(p.len, 0);
  if (p.len == 0) return levels;
  std::vector<FriBidiBracketType> brackets(p.len, 0);
  fribidi_get_bracket_types(p.text, FriBidiStrIndex(p.len), p.types, brackets.data());
  FriBidiParType base = rtl ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
  if (!fribidi_get_par_embedding_levels_ex(p.types, brackets.data(), FriBidiStrIndex(p.len), &base,
                                           levels.data()))
    std::fill(levels.begin(), levels.end(), FriBidiLevel(rtl ? 1 : 0));
  return levels;
}

// The script of every character; digits and punctuation take the script of the letters before
// them (or after, at the start).
std::vector<hb_script_t> scriptsOf(hb_unicode_funcs_t* uf, const Paragraph& p, bool rtl) {
  std::vector<hb_script_t> scripts(p.len, HB_SCRIPT_COMMON);
  hb_script_t last = HB_SCRIPT_COMMON;
  for (std::size_t i = 0; i < p.len; ++i) {
    hb_script_t s = hb_unicode_script(uf, p.text[i]);
    if (isRealScript(s)) last = s;
    scripts[i] = last;
  }
  hb_script_t next = rtl ? HB_SCRIPT_ARABIC : HB_SCRIPT_LATIN;
  for (std::size_t i = p.len; i-- > 0;) {
    if (isRealScript(scripts[i]))
      next = scripts[i];
    else
      scripts[i] = next;
  }
  return scripts;
}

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

}  // namespace

struct TextEngine::Impl {
  FT_Library library = nullptr;
  hb_buffer_t* buffer = nullptr;
  hb_unicode_funcs_t* unicode = nullptr;
  std::vector<Face> faces;
  std::unordered_map<std::string, FontId> faceByPath;
  std::unordered_map<std::string, std::vector<FontId>> chains;
  LruCache<std::string, std::shared_ptr<const TextLayout>> layouts{kLayoutCacheEntries};
  LruCache<GlyphKey, GlyphImage, GlyphKeyHash> glyphs{kGlyphCacheBytes};

  FontId loadFace(const std::string& path);
  const std::vector<FontId>& chainFor(std::string_view family);
  bool hasGlyph(FontId id, std::uint32_t cp) const;
  // A layout is built in four steps: the text is cut into runs of one direction, face and
  // script; each run is shaped; each paragraph is broken into lines; the lines are placed.
  std::shared_ptr<TextLayout> build(std::string_view utf8, const TextStyle& style);
  CodePoints decode(std::string_view utf8);
  std::vector<FontId> facesOf(const Paragraph& p, const std::vector<FontId>& chain) const;
  std::vector<LogicalRun> runsOf(const Paragraph& p, bool rtl,
                                 const std::vector<FontId>& chain) const;
  void shape(LogicalRun& run, const Paragraph& p, double size, std::vector<double>& advance);
  PendingLine lineOf(const std::vector<LogicalRun>& runs, const Paragraph& p, std::size_t a,
                     std::size_t b, double size) const;
  LineMetrics lineMetrics(const std::vector<FontId>& chain, double size,
                          const std::vector<PendingLine>& lines) const;
  const GlyphImage& glyphImage(const GlyphKey& key);
};

FontId TextEngine::Impl::loadFace(const std::string& path) {
  if (auto it = faceByPath.find(path); it != faceByPath.end()) return it->second;
  FT_Face ft = nullptr;
  if (FT_New_Face(library, path.c_str(), 0, &ft) != 0) {
    platform::log::warning("velkoro text: cannot open font %s", path.c_str());
    faceByPath.emplace(path, -1);
    return -1;
  }
  hb_blob_t* blob = hb_blob_create_from_file(path.c_str());
  hb_face_t* hbFace = hb_face_create(blob, 0);
  hb_blob_destroy(blob);
  Face face;
  face.path = path;
  face.ft = ft;
  face.hb = hb_font_create(hbFace);
  hb_face_destroy(hbFace);
  face.upem = std::max(1u, hb_face_get_upem(hb_font_get_face(face.hb)));
  hb_font_extents_t ext{};
  hb_font_get_h_extents(face.hb, &ext);
  face.ascender = ext.ascender;
  face.descender = ext.descender;
  if (face.ascender <= face.descender) {
    face.ascender = 0.8 * face.upem;
    face.descender = -0.2 * face.upem;
  }
  faces.push_back(std::move(face));
  FontId id = FontId(faces.size() - 1);
  faceByPath.emplace(path, id);
  return id;
}

const std::vector<FontId>& TextEngine::Impl::chainFor(std::string_view family) {
  std::string name(family);
  if (auto it = chains.find(name); it != chains.end()) return it->second;
  std::vector<FontId> ids;
  for (const std::string& path : resolveFamily(family)) {
    FontId id = loadFace(path);
    if (id >= 0) ids.push_back(id);
  }
  return chains.emplace(std::move(name), std::move(ids)).first->second;
}

bool TextEngine::Impl::hasGlyph(FontId id, std::uint32_t cp) const {
  hb_codepoint_t g = 0;
  return hb_font_get_nominal_glyph(faces[std::size_t(id)].hb, cp, &g) && g != 0;
}

std::shared_ptr<TextLayout> TextEngine::Impl::build(std::string_view utf8, const TextStyle& style) {
  auto out = std::make_shared<TextLayout>();
  const double size = std::isfinite(style.size) && style.size > 0 ? style.size : 0;
  const double boxWidth = std::isfinite(style.boxWidth) ? std::max(0.0, style.boxWidth) : 0;
  const double boxHeight = std::isfinite(style.boxHeight) ? std::max(0.0, style.boxHeight) : 0;
  out->size = size;
  const std::vector<FontId>& chain = chainFor(style.family);
  const CodePoints text = decode(utf8);

  // One direction for the whole text, from its first strong character: a later line that starts
  // with a number must still align and read as the Arabic around it.
  std::vector<FriBidiCharType> types(text.cps.size());
  fribidi_get_bidi_types(text.cps.data(), FriBidiStrIndex(text.cps.size()), types.data());
  const bool rtl =
      fribidi_get_par_direction(types.data(), FriBidiStrIndex(text.cps.size())) == FRIBIDI_PAR_RTL;
  out->rtl = rtl;

  std::vector<PendingLine> pending;
  for (auto [begin, end] : paragraphsOf(text.cps)) {
    const Paragraph para{text.cps.data() + begin, end - begin, types.data() + begin,
                         text.offsets.data() + begin};
    std::vector<LogicalRun> runs = runsOf(para, rtl, chain);
    std::vector<double> advance(para.len, 0);
    for (LogicalRun& run : runs) shape(run, para, size, advance);
    for (auto [a, b] : breakLines(para, advance, boxWidth))
      pending.push_back(lineOf(runs, para, a, b, size));
  }
  placeLines(*out, pending, style.align, boxWidth, boxHeight, lineMetrics(chain, size, pending));
  return out;
}

CodePoints TextEngine::Impl::decode(std::string_view utf8) {
  // HarfBuzz's decoder turns bad UTF-8 into U+FFFD.
  CodePoints out;
  hb_buffer_clear_contents(buffer);
  hb_buffer_add_utf8(buffer, utf8.data(), int(utf8.size()), 0, int(utf8.size()));
  unsigned n = 0;
  hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &n);
  out.cps.reserve(n);
  out.offsets.reserve(n + 1);
  for (unsigned i = 0; i < n; ++i) {
    out.cps.push_back(info[i].codepoint);
    out.offsets.push_back(info[i].cluster);
  }
  out.offsets.push_back(utf8.size());
  return out;
}

std::vector<FontId> TextEngine::Impl::facesOf(const Paragraph& p,
                                              const std::vector<FontId>& chain) const {
  // The first face of the chain that has the character.
  std::vector<FontId> fonts(p.len, chain.empty() ? -1 : chain.front());
  for (std::size_t i = 0; i < p.len && !chain.empty(); ++i) {
    const std::uint32_t cp = p.text[i];
    if (i > 0 && followsPreviousFace(unicode, cp) &&
        (isInvisibleFormat(unicode, cp) || hasGlyph(fonts[i - 1], cp))) {
      fonts[i] = fonts[i - 1];
      continue;
    }
    auto it = std::find_if(chain.begin(), chain.end(), [&](FontId id) { return hasGlyph(id, cp); });
    if (it != chain.end())
      fonts[i] = *it;
    else if (i > 0 && isInvisibleFormat(unicode, cp))
      fonts[i] = fonts[i - 1];
  }
  return fonts;
}

std::vector<LogicalRun> TextEngine::Impl::runsOf(const Paragraph& p, bool rtl,
                                                 const std::vector<FontId>& chain) const {
  const std::vector<FriBidiLevel> levels = bidiLevels(p, rtl);
  const std::vector<FontId> fonts = facesOf(p, chain);
  const std::vector<hb_script_t> scripts = scriptsOf(unicode, p, rtl);
  std::vector<LogicalRun> runs;
  for (std::size_t i = 0; i < p.len;) {
    std::size_t j = i + 1;
    while (j < p.len && levels[j] == levels[i] && fonts[j] == fonts[i] && scripts[j] == scripts[i])
      ++j;
    runs.push_back({i, j, levels[i], fonts[i], scripts[i], {}});
    i = j;
  }
  return runs;
}

void TextEngine::Impl::shape(LogicalRun& run, const Paragraph& p, double size,
                             std::vector<double>& advance) {
  if (run.font < 0) return;
  // The whole paragraph goes in as context, so that letters on either side of a face change
  // still join; only the run's own characters come out.
  static const hb_language_t arabic = hb_language_from_string("ar", -1);
  static const hb_language_t english = hb_language_from_string("en", -1);
  const Face& face = faces[std::size_t(run.font)];
  hb_buffer_clear_contents(buffer);
  hb_buffer_add_utf32(buffer, p.text, int(p.len), unsigned(run.begin), int(run.end - run.begin));
  hb_buffer_set_direction(buffer, run.level % 2 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_buffer_set_script(buffer, run.script);
  hb_buffer_set_language(buffer, run.script == HB_SCRIPT_ARABIC ? arabic : english);
  hb_shape(face.hb, buffer, nullptr, 0);
  unsigned n = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &n);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &n);
  const double scale = size / face.upem;
  run.glyphs.reserve(n);
  for (unsigned g = 0; g < n; ++g) {
    Shaped s{info[g].codepoint, info[g].cluster, pos[g].x_advance * scale, pos[g].x_offset * scale,
             pos[g].y_offset * scale};
    run.glyphs.push_back(s);
    if (s.cluster < p.len) advance[s.cluster] += s.advance;
  }
}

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
      }
      glyphRun.glyphs.push_back(glyph);
      pen += g.advance;
    }
    if (!glyphRun.glyphs.empty()) pl.line.runs.push_back(std::move(glyphRun));
  }
  pl.line.width = pen;
  if (!(pl.inkLeft <= pl.inkRight)) pl.inkLeft = pl.inkRight = 0;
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

const GlyphImage& TextEngine::Impl::glyphImage(const GlyphKey& key) {
  if (GlyphImage* hit = glyphs.find(key)) return *hit;
  GlyphImage image;
  Face& face = faces[std::size_t(key.font)];
  if (face.pixelSize != key.size) {
    // 72 dpi makes a point a pixel, so the 26.6 size is the em in pixels.
    if (FT_Set_Char_Size(face.ft, 0, key.size, 72, 72) == 0) face.pixelSize = key.size;
  }
  // Unhinted outlines: the layout was measured without hinting, and hinting would move stems by
  // different amounts at different scales.
  if (face.pixelSize == key.size &&
      FT_Load_Glyph(face.ft, key.glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
    FT_GlyphSlot slot = face.ft->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE)
      FT_Outline_Translate(&slot->outline, key.subpixel * 64 / kSubpixelSteps, 0);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 &&
        slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
      const FT_Bitmap& bm = slot->bitmap;
      image.left = slot->bitmap_left;
      image.top = slot->bitmap_top;
      image.width = int(bm.width);
      image.height = int(bm.rows);
      image.coverage.resize(std::size_t(image.width) * std::size_t(image.height));
      for (int y = 0; y < image.height; ++y) {
        const unsigned char* row = bm.buffer + std::ptrdiff_t(y) * bm.pitch;
        std::memcpy(image.coverage.data() + std::size_t(y) * std::size_t(image.width), row,
                    std::size_t(image.width));
      }
    }
  }
  std::size_t cost = image.coverage.size() + sizeof(GlyphImage) + 64;
  return glyphs.insert(key, std::move(image), cost);
}

TextEngine::TextEngine() : impl_(std::make_unique<Impl>()) {
  if (FT_Init_FreeType(&impl_->library) != 0) throw std::runtime_error("FreeType failed to start");
  impl_->buffer = hb_buffer_create();
  impl_->unicode = hb_unicode_funcs_get_default();
}

TextEngine::~TextEngine() {
  impl_->glyphs.clear();
  for (Face& f : impl_->faces) {
    hb_font_destroy(f.hb);
    FT_Done_Face(f.ft);
  }
  hb_buffer_destroy(impl_->buffer);
  FT_Done_FreeType(impl_->library);
}

std::shared_ptr<const TextLayout> TextEngine::layout(std::string_view utf8,
                                                     const TextStyle& style) {
  std::string key = layoutKey(utf8, style);
  if (auto* hit = impl_->layouts.find(key)) return *hit;
  std::shared_ptr<const TextLayout> built = impl_->build(utf8, style);
  return impl_->layouts.insert(std::move(key), std::move(built), 1);
}

Bitmap TextEngine::rasterize(const TextLayout& layout, double pixelScale) {
  Bitmap bitmap;
  if (!(pixelScale > 0) || !std::isfinite(pixelScale)) return bitmap;
  const double w = std::ceil(layout.width * pixelScale);
  const double h = std::ceil(layout.height * pixelScale);
  if (!(w >= 1 && h >= 1)) return bitmap;
  if (w > kMaxBitmapSide || h > kMaxBitmapSide) {
    platform::log::warning("velkoro text: refusing a %.0fx%.0f text image", w, h);
    return bitmap;
  }
  bitmap.width = int(w);
  bitmap.height = int(h);
  std::vector<std::uint8_t> alpha(std::size_t(bitmap.width) * std::size_t(bitmap.height), 0);

  const auto pixelSize = std::int32_t(std::lround(layout.size * pixelScale * 64));
  if (pixelSize > 0) {
    for (const Line& line : layout.lines)
      for (const GlyphRun& run : line.runs)
        for (const Glyph& g : run.glyphs) {
          const double px = g.x * pixelScale;
          double ix = std::floor(px);
          long phase = std::lround((px - ix) * kSubpixelSteps);
          if (phase == kSubpixelSteps) {
            ix += 1;
            phase = 0;
          }
          const long iy = std::lround(g.y * pixelScale);
          const GlyphImage& img =
              impl_->glyphImage({run.font, g.glyph, pixelSize, std::uint8_t(phase)});
          const long x0 = long(ix) + img.left, y0 = iy - img.top;
          // Clip once per glyph so the loop over its pixels has no tests in it.
          const long xa = std::max(0L, -x0), xb = std::min<long>(img.width, bitmap.width - x0);
          const long ya = std::max(0L, -y0), yb = std::min<long>(img.height, bitmap.height - y0);
          for (long y = ya; y < yb; ++y) {
            const std::uint8_t* src = img.coverage.data() + std::size_t(y) * std::size_t(img.width);
            std::uint8_t* dst =
                alpha.data() + std::size_t(y0 + y) * std::size_t(bitmap.width) + std::size_t(x0);
            for (long x = xa; x < xb; ++x) {
              // Where joined letters overlap, coverage adds as one shape drawn over another.
              const unsigned a = dst[x], c = src[x];
              dst[x] = std::uint8_t(a + c - (a * c + 127) / 255);
            }
          }
        }
  }

  bitmap.rgba.resize(alpha.size() * 4);
  std::uint8_t* out = bitmap.rgba.data();
  if constexpr (std::endian::native == std::endian::little) {
    // A word per pixel lets the compiler widen this loop; byte by byte it was most of the cost.
    for (std::size_t i = 0; i < alpha.size(); ++i) {
      const std::uint32_t pixel = 0x00FFFFFFu | std::uint32_t(alpha[i]) << 24;
      std::memcpy(out + 4 * i, &pixel, 4);
    }
  } else {
    for (std::size_t i = 0; i < alpha.size(); ++i, out += 4) {
      out[0] = out[1] = out[2] = 255;
      out[3] = alpha[i];
    }
  }
  return bitmap;
}

bool TextEngine::covers(std::string_view family, char32_t cp) {
  const std::vector<FontId>& chain = impl_->chainFor(family);
  return std::any_of(chain.begin(), chain.end(),
                     [&](FontId id) { return impl_->hasGlyph(id, std::uint32_t(cp)); });
}

const std::string& TextEngine::fontPath(FontId id) const {
  return impl_->faces.at(std::size_t(id)).path;
}

std::uint32_t TextEngine::glyphFor(FontId id, char32_t cp) const {
  hb_codepoint_t g = 0;
  if (id < 0 || std::size_t(id) >= impl_->faces.size()) return 0;
  if (!hb_font_get_nominal_glyph(impl_->faces[std::size_t(id)].hb, std::uint32_t(cp), &g)) return 0;
  return g;
}

const std::vector<FontId>& TextEngine::chain(std::string_view family) {
  return impl_->chainFor(family);
}

void TextEngine::clearLayoutCache() {
  impl_->layouts.clear();
}
void TextEngine::clearGlyphCache() {
  impl_->glyphs.clear();
}

}  // namespace velkoro::text
