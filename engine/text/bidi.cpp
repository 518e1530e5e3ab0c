// Bidi and scripts: a paragraph cut into runs of one direction, face and script, and the
// pieces of a line put in visual order.
#include "engine/text/text_engine_impl.h"

#include <algorithm>
#include <limits>

namespace velkoro::text {

namespace {

bool isRealScript(hb_script_t s) {
  return s != HB_SCRIPT_COMMON && s != HB_SCRIPT_INHERITED && s != HB_SCRIPT_UNKNOWN;
}

}  // namespace

namespace detail {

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

}  // namespace detail

using namespace detail;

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

}  // namespace velkoro::text
