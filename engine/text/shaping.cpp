// Shaping: a run's characters become its glyphs, placed in font units of its face.
#include "engine/text/text_engine_impl.h"

namespace velkoro::text {

using namespace detail;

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

}  // namespace velkoro::text
