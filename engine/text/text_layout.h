#pragma once
// Text of the game: bidi runs, shaping, line breaking and the white coverage image the renderer
// tints. Nothing here knows about a window; the same engine measures text in headless tests and
// makes the images the SDL backend uploads.
//
// Every measure is in content units (pixels at scale 1) and is taken from unhinted font metrics,
// so a text keeps its size whatever the device's pixel scale; only rasterize() looks at pixels.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velkoro::text {

enum class Align { Left, Center, Right };

struct TextStyle {
  std::string family;
  double size = 16;      // em size in content units
  double boxWidth = 0;   // 0: a single line per "\n", no wrapping
  double boxHeight = 0;  // 0: as tall as the lines
  Align align = Align::Right;

  bool operator==(const TextStyle&) const = default;
};

// The style most labels take: centred, wrapped inside boxWidth when it is given.
inline TextStyle centred(std::string family, double size, double boxWidth = 0) {
  return {std::move(family), size, boxWidth, 0, Align::Center};
}

// One face of the engine, as an index into its list of loaded faces.
using FontId = int;

struct Glyph {
  std::uint32_t glyph = 0;  // glyph index in the run's face
  double x = 0, y = 0;      // pen position on the baseline, from the layout's top-left corner
  std::size_t cluster = 0;  // byte offset in the text of the first character the glyph shows
};

// Consecutive glyphs of one face and one direction, in visual order (left to right).
struct GlyphRun {
  FontId font = 0;
  bool rtl = false;
  std::vector<Glyph> glyphs;
};

struct Line {
  double x = 0;         // left edge of the line's advance box
  double width = 0;     // sum of advances, trailing spaces excluded
  double top = 0;       // top of the line box
  double baseline = 0;  // y of the baseline
  double height = 0;
  // The glyphs' ink from top to bottom, in the layout's coordinates (both the baseline when the
  // line draws nothing): what a reader sees of the line, without the font's line gap.
  double inkTop = 0, inkBottom = 0;
  std::size_t begin = 0, end = 0;  // byte range of the text the line shows
  std::vector<GlyphRun> runs;      // visual order
};

struct TextLayout {
  // The size the engine reports for the text object: the box when there is one (its height the
  // lines' total when the box has none), else the extent of the lines, ink included.
  double width = 0, height = 0;
  double size = 0;
  bool rtl = false;  // paragraph direction, from the first strong character
  std::vector<Line> lines;
};

// Straight (not premultiplied) RGBA8: white everywhere, the glyph coverage in alpha.
struct Bitmap {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

// One per process, used from one thread: it owns the FreeType library, the faces and their
// HarfBuzz fonts, and the layout and glyph caches.
class TextEngine {
 public:
  TextEngine();
  ~TextEngine();
  TextEngine(const TextEngine&) = delete;
  TextEngine& operator=(const TextEngine&) = delete;

  // Lays the UTF-8 text out; the same text and style give back the same shared layout.
  std::shared_ptr<const TextLayout> layout(std::string_view utf8, const TextStyle& style);

  // The image of the whole text object at pixelScale pixels per content unit, sized
  // ceil(width * pixelScale) x ceil(height * pixelScale). Same input, same bytes.
  Bitmap rasterize(const TextLayout& layout, double pixelScale);

  // Whether some face of the family's chain has a glyph for the code point.
  bool covers(std::string_view family, char32_t cp);

  // The file a face was loaded from, for diagnostics and tests.
  const std::string& fontPath(FontId id) const;

  // The glyph a face maps a code point to, 0 when it has none.
  std::uint32_t glyphFor(FontId id, char32_t cp) const;

  // The faces of the family's chain, primary first.
  const std::vector<FontId>& chain(std::string_view family);

  void clearLayoutCache();
  void clearGlyphCache();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace velkoro::text
