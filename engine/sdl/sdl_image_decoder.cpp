#include "engine/sdl/sdl_image_decoder.h"

#include <SDL_image.h>

#include <cstdint>
#include <vector>

#include "engine/sdl/png_rows.h"

namespace velkoro::engine::sdl {

std::optional<ImageSize> SdlImageDecoder::decode(const std::string& path, int maxSide) const {
  // The header and the layout first: a picture too large, cut short or made up is refused before
  // a byte of it is decoded.
  const std::optional<ImageSize> whole = readWholeImage(path, maxSide);
  if (!whole) return std::nullopt;
  {
    PngRows png;
    if (png.open(path, /*strict=*/true)) {
      if (png.width() != whole->width || png.height() != whole->height) return std::nullopt;
      std::vector<uint8_t> row(static_cast<size_t>(png.width()) * 4);
      for (int y = 0; y < png.height(); ++y) {
        if (!png.read(row.data(), 1)) return std::nullopt;
      }
      return png.finish() ? whole : std::nullopt;
    }
  }
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) return std::nullopt;
  const bool same = s->w == whole->width && s->h == whole->height;
  SDL_FreeSurface(s);
  return same ? whole : std::nullopt;
}

}  // namespace velkoro::engine::sdl
