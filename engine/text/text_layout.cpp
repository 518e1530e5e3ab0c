/*
 * Turns a text and a style into a finished layout and remembers it. A request is packed into one
 * key; on a miss the text is decoded, shaped and broken paragraph by paragraph, and the lines of
 * all paragraphs are then placed together. The engine object owns the FreeType library, the faces
 * and both caches, so its destructor decides the order they go in.
 */
#include "engine/text/text_layout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/text/text_engine_impl.h"

namespace velkoro::text {

namespace {

std::string layoutKey(std::string_view text, const TextStyle& s) {
  std::string key;
  key.reserve(text.size() + s.family.size() + 40);
  auto putDouble = [&key](double d) {
    char bytes[sizeof d];
    std::memcpy(bytes, &d, sizeof d);
    key.append(bytes, sizeof d);
  };
  // Raw bytes of fixed width need no separator between them, and two sizes share a key only when
  // every bit agrees.
  putDouble(s.size);
  putDouble(s.boxWidth);
  putDouble(s.boxHeight);
  key.push_back(char('0' + int(s.align)));
  key.append(s.family);
  // Ends the family, so that family "ab" with text "c" and family "a" with text "bc" get different
  // keys.
  key.push_back('\0');
  key.append(text);
  return key;
}

}  // namespace

using namespace detail;

std::shared_ptr<TextLayout> TextEngine::Impl::build(std::string_view utf8, const TextStyle& style) {
  auto out = std::make_shared<TextLayout>();
  // A NaN, infinite or negative size becomes 0, and so does such a box side, which then means no
  // box.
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
    // Every run is shaped before any line is broken, since breakLines() measures with the advances
    // shape() adds up here.
    for (LogicalRun& run : runs) shape(run, para, size, advance);
    for (auto [a, b] : breakLines(para, advance, boxWidth))
      pending.push_back(lineOf(runs, para, a, b, size));
  }
  placeLines(*out, pending, style.align, boxWidth, boxHeight, lineMetrics(chain, size, pending));
  return out;
}

TextEngine::TextEngine() : impl_(std::make_unique<Impl>()) {
  if (FT_Init_FreeType(&impl_->library) != 0) throw std::runtime_error("FreeType failed to start");
  impl_->buffer = hb_buffer_create();
  impl_->unicode = hb_unicode_funcs_get_default();
}

TextEngine::~TextEngine() {
  impl_->glyphs.clear();
  for (Face& f : impl_->faces) {
    // The HarfBuzz font goes before its face, and the library last, because FT_Done_FreeType
    // discards faces still open.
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
  // Each layout costs 1, so the cache's limit counts layouts.
  return impl_->layouts.insert(std::move(key), std::move(built), 1);
}

void TextEngine::clearLayoutCache() {
  impl_->layouts.clear();
}

void TextEngine::clearGlyphCache() {
  impl_->glyphs.clear();
}

}  // namespace velkoro::text
