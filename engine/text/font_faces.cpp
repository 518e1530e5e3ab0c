// Fonts: the faces a family names are opened once, and each character of a text goes to the
// first face of the chain that has it.
#include "engine/text/text_engine_impl.h"

#include <algorithm>
#include <string>

#include "engine/platform/log.h"
#include "engine/text/font_table.h"

namespace velkoro::text {

namespace detail {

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

}  // namespace detail

using namespace detail;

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

}  // namespace velkoro::text
