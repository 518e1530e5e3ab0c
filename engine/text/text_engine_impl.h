#pragma once
// The text engine's own parts, shared by the files that each do one of its jobs: the faces and
// their glyph images (font_faces.cpp, rasterize.cpp), bidi and scripts (bidi.cpp), shaping
// (shaping.cpp), line breaking and placing (line_breaking.cpp) and the layout cache
// (text_layout.cpp). Nothing outside engine/text includes it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fribidi.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include "engine/text/lru_cache.h"
#include "engine/text/text_layout.h"

namespace velkoro::text {
namespace detail {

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
  double inkUp, inkDown;     // relative to the baseline, y growing downwards
};

struct LineMetrics {
  double ascender, descender;  // from the baseline, the descender below zero
};

// Characters that should stay in the face of the letter before them, and the invisible ones
// any face may carry (font_faces.cpp).
bool followsPreviousFace(hb_unicode_funcs_t* uf, std::uint32_t cp);
bool isInvisibleFormat(hb_unicode_funcs_t* uf, std::uint32_t cp);

// Bidi and scripts (bidi.cpp).
// The code point ranges of the paragraphs: split at line feeds, a carriage return before one
// dropped.
std::vector<std::pair<std::size_t, std::size_t>> paragraphsOf(
    const std::vector<std::uint32_t>& cps);
// The embedding level of every character, in the text's one direction.
std::vector<FriBidiLevel> bidiLevels(const Paragraph& p, bool rtl);
// The script of every character; digits and punctuation take the script of the letters before
// them (or after, at the start).
std::vector<hb_script_t> scriptsOf(hb_unicode_funcs_t* uf, const Paragraph& p, bool rtl);
// Visual order of a line's pieces: from the highest level down to the lowest odd one, every
// maximal sequence at that level or above is reversed (the Unicode bidi rule L2, applied to runs
// rather than characters since a run has one level throughout).
void reorderPieces(std::vector<Piece>& pieces);

// Line breaking and placing (line_breaking.cpp).
// Breaks at spaces, greedily, measuring with the advances of the shaped paragraph: a line holds as
// many words as fit, and a word wider than the box gets a line of its own. With no box, the
// paragraph is one line.
std::vector<std::pair<std::size_t, std::size_t>> breakLines(const Paragraph& p,
                                                            const std::vector<double>& advance,
                                                            double boxWidth);
// Places the lines one under the other: in the box when there is one, else in the widest line's
// advance box grown to hold any ink that reaches past it (a swash, a mark hanging off the first
// letter).
void placeLines(TextLayout& out, std::vector<PendingLine>& pending, Align align, double boxWidth,
                double boxHeight, LineMetrics m);

}  // namespace detail

struct TextEngine::Impl {
  using Face = detail::Face;
  using GlyphKey = detail::GlyphKey;
  using GlyphImage = detail::GlyphImage;
  using CodePoints = detail::CodePoints;
  using Paragraph = detail::Paragraph;
  using LogicalRun = detail::LogicalRun;
  using PendingLine = detail::PendingLine;
  using LineMetrics = detail::LineMetrics;

  FT_Library library = nullptr;
  hb_buffer_t* buffer = nullptr;
  hb_unicode_funcs_t* unicode = nullptr;
  std::vector<Face> faces;
  std::unordered_map<std::string, FontId> faceByPath;
  std::unordered_map<std::string, std::vector<FontId>> chains;
  detail::LruCache<std::string, std::shared_ptr<const TextLayout>> layouts{
      detail::kLayoutCacheEntries};
  detail::LruCache<GlyphKey, GlyphImage, detail::GlyphKeyHash> glyphs{detail::kGlyphCacheBytes};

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

}  // namespace velkoro::text
