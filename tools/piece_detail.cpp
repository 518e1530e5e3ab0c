/*
 * Measures how much visible detail each cell of a grid over an image carries, and decodes a PNG
 * into the RGBA layout that measurement reads. readPng turns Cairo's premultiplied pixels into
 * straight colour, and measurePieces walks each cell once, gathering brightness sums and edge
 * pixels together. The resulting figures are judged by plain(), which needs both of them under
 * their thresholds.
 */
#include "tools/piece_detail.h"

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace velkoro::tool {

bool PieceDetail::plain() const {
  return spread < kPlainSpread && edges < kPlainEdges;
}

namespace {

// A step between two neighbouring pixels larger than this, in any channel, is an edge; a
// gradient across the whole picture moves by a level or two a pixel and is not.
constexpr int kEdgeStep = 24;

}  // namespace

std::vector<PieceDetail> measurePieces(const Rgba8& image, int rows, int cols) {
  std::vector<PieceDetail> out;
  if (rows < 1 || cols < 1 || image.width < cols || image.height < rows) return out;
  // Whole division drops the remainder: an image 100 pixels wide in 3 columns gives frames 33
  // wide, and the last pixel column belongs to no frame.
  const int fw = image.width / cols, fh = image.height / rows;
  auto px = [&](int x, int y) {
    return &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
  };
  auto luma = [](const unsigned char* p) {
    // Transparent pixels read as the white the game draws them over.
    const double a = p[3] / 255.0;
    const double r = p[0] * a + 255 * (1 - a), g = p[1] * a + 255 * (1 - a),
                 b = p[2] * a + 255 * (1 - a);
    return 0.299 * r + 0.587 * g + 0.114 * b;
  };
  // Takes the largest difference over all four channels, so a change of opacity or of hue counts
  // even where the brightness stays equal.
  auto step = [](const unsigned char* p, const unsigned char* q) {
    int d = 0;
    for (int k = 0; k < 4; ++k) d = std::max(d, std::abs(int(p[k]) - int(q[k])));
    return d;
  };
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      double sum = 0, sum2 = 0;
      int edges = 0;
      const int x0 = c * fw, y0 = r * fh;
      for (int y = y0; y < y0 + fh; ++y) {
        for (int x = x0; x < x0 + fw; ++x) {
          const unsigned char* p = px(x, y);
          const double l = luma(p);
          sum += l;
          sum2 += l * l;
          // Neighbours are compared only inside the frame, so a contrast with the next piece adds
          // nothing. The bound is tested first, which also keeps px from reading past the image. A
          // pixel with both a right and a lower edge counts once, keeping the share at most 1.
          const bool right = x + 1 < x0 + fw && step(p, px(x + 1, y)) > kEdgeStep;
          const bool down = y + 1 < y0 + fh && step(p, px(x, y + 1)) > kEdgeStep;
          edges += right || down;
        }
      }
      const double n = double(fw) * fh;
      const double mean = sum / n;
      // Variance is the mean of squares minus the square of the mean. On a flat frame rounding can
      // push it just below zero, and the square root would then be NaN, which plain() would not
      // see as small.
      out.push_back({.frame = r * cols + c + 1,
                     .spread = std::sqrt(std::max(0.0, sum2 / n - mean * mean)),
                     .edges = edges / n});
    }
  }
  return out;
}

std::optional<Rgba8> readPng(const std::string& path) {
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  // Cairo reports failure through the surface's status rather than a null pointer, and the error
  // surface is destroyed like any other.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return std::nullopt;
  }
  cairo_surface_flush(s);
  Rgba8 img{.width = cairo_image_surface_get_width(s), .height = cairo_image_surface_get_height(s)};
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const cairo_format_t format = cairo_image_surface_get_format(s);
  img.pixels.resize(static_cast<size_t>(img.width) * img.height * 4);
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      unsigned char* out = &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4];
      if (format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24) {
        // Cairo stores a pixel as one 32-bit word in the machine's byte order, so it is read whole
        // and split by shifts, not byte by byte.
        uint32_t v;
        std::memcpy(&v, data + y * stride + x * 4, 4);
        const unsigned a = format == CAIRO_FORMAT_ARGB32 ? v >> 24 : 255;
        // Cairo keeps colours premultiplied by their opacity.
        auto un = [&](unsigned ch) {
          // A stored 64 at opacity 128 becomes 64 * 255 / 128 = 127. At opacity 0 the colour is
          // lost, so it becomes 0 without dividing.
          return a ? static_cast<unsigned char>(std::min(255u, ch * 255 / a)) : 0;
        };
        out[0] = un((v >> 16) & 0xFF);
        out[1] = un((v >> 8) & 0xFF);
        out[2] = un(v & 0xFF);
        out[3] = static_cast<unsigned char>(a);
      } else {
        out[0] = out[1] = out[2] = 0;
        out[3] = 255;
      }
    }
  }
  cairo_surface_destroy(s);
  return img;
}

}  // namespace velkoro::tool
