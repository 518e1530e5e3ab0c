#pragma once
// Reads a PNG file a band of rows at a time as straight RGBA (8 bits a channel, whatever the
// file holds: palettes, grey levels and transparency colours expanded, 16-bit channels cut to
// 8), so that a large picture can go to its texture without its whole pixels ever being held in
// memory. Interlaced files cannot be read in bands; open() refuses them and the caller decodes
// them whole.
#include <cstdint>
#include <cstdio>
#include <string>

namespace velkoro::engine::sdl {

class PngRows {
 public:
  PngRows() = default;
  ~PngRows();
  PngRows(const PngRows&) = delete;
  PngRows& operator=(const PngRows&) = delete;

  // False when the file is missing, is no PNG, is interlaced or its header is damaged. A strict
  // reader takes what libpng would let pass with a warning as damage too (a wrong check value of
  // the compressed image data, image data left over after the last row).
  bool open(const std::string& path, bool strict = false);
  int width() const { return width_; }
  int height() const { return height_; }
  // Whether the file can hold transparency at all (an alpha channel or a transparency colour).
  bool mayHaveAlpha() const { return alpha_; }
  // The next `rows` rows, width() × 4 bytes each, into out. False when the file is cut short or
  // damaged (what was read before stays valid).
  bool read(uint8_t* out, int rows);
  // After the last row: reads the rest of the file through its end chunk, every check value
  // included. False when the rest is damaged or missing.
  bool finish();

 private:
  void close();
  std::FILE* file_ = nullptr;
  void* png_ = nullptr;   // png_structp
  void* info_ = nullptr;  // png_infop
  int width_ = 0, height_ = 0;
  bool alpha_ = false;
};

}  // namespace velkoro::engine::sdl
