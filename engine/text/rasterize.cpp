// Rasterising: glyph images rendered once per size and quarter-pixel phase, and a layout
// drawn into a white image with the text's coverage as alpha.
#include "engine/text/text_engine_impl.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include FT_OUTLINE_H

#include "engine/platform/log.h"

namespace velkoro::text {

using namespace detail;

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

}  // namespace velkoro::text
