/*
 * Loads a PNG into a plain pixel array and answers colour queries by coordinate. Loading copies
 * the pixels out of the cairo surface and releases it, so a loaded image holds no cairo object.
 * Pixels stay packed and premultiplied until they are read, when at converts one to separate 0..1
 * channels.
 */
#pragma once
// Reads a PNG's pixels (through cairo) so the art tests can look at what was drawn.
#include <cairo.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velkoro::restest {

struct Rgba {
  double r = 0, g = 0, b = 0, a = 0;  // 0..1, not premultiplied
};

class Pixels {
 public:
  static std::optional<Pixels> load(const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(s);
      return std::nullopt;
    }
    cairo_surface_flush(s);
    Pixels p;
    p.w_ = cairo_image_surface_get_width(s);
    p.h_ = cairo_image_surface_get_height(s);
    // Rows may be padded, so the source is stepped by stride while the copy is packed at w_ per
    // row.
    int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    p.argb_.resize(static_cast<size_t>(p.w_) * p.h_);
    for (int y = 0; y < p.h_; ++y)
      for (int x = 0; x < p.w_; ++x)
        p.argb_[static_cast<size_t>(y) * p.w_ + x] =
            *reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride + x * 4);
    cairo_surface_destroy(s);
    return p;
  }

  int width() const { return w_; }
  int height() const { return h_; }

  // Outside the image everything is transparent.
  Rgba at(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return {};
    uint32_t v = argb_[static_cast<size_t>(y) * w_ + x];
    double a = (v >> 24) / 255.0;
    // Returns before un would divide by zero.
    if (a == 0) return {};
    // For 0x80404040, alpha is 128/255 and each colour (64/255)/(128/255) = 0.5.
    auto un = [a](uint32_t c) { return (c & 0xff) / 255.0 / a; };
    return {un(v >> 16), un(v >> 8), un(v), a};
  }
  double alpha(int x, int y) const { return at(x, y).a; }

 private:
  int w_ = 0, h_ = 0;
  std::vector<uint32_t> argb_;  // cairo's premultiplied ARGB32
};

}  // namespace velkoro::restest
