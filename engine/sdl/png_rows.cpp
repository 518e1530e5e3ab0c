/*
 * Streams a PNG through libpng. open() checks the signature and has readHeader() set up the
 * conversions to RGBA, read() then takes rows in file order through readRows(), and finish() runs
 * readEnd() over what follows them. The three helpers each set their own jump point, so a libpng
 * error inside them comes back as false. The handles and sizes stay in the object between calls
 * until close() drops them, which a failed open() does too.
 */
#include "engine/sdl/png_rows.h"

#include <png.h>

#include <csetjmp>

namespace velkoro::engine::sdl {

namespace {
// libpng reports errors by a long jump back to the setjmp of the call that met them; only
// functions with nothing to destroy on their frames call into it.
void onError(png_structp png, png_const_charp) {
  std::longjmp(png_jmpbuf(png), 1);
}
// Left empty so that libpng's default handler does not print warnings to stderr.
void onWarning(png_structp, png_const_charp) {}

bool readHeader(png_structp png, png_infop info, std::FILE* f, png_uint_32* w, png_uint_32* h,
                bool* alpha) {
  // Nothing is freed on this path; open() does that through close().
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, f);
  png_read_info(png, info);
  int depth = 0, colour = 0, interlace = 0;
  png_get_IHDR(png, info, w, h, &depth, &colour, &interlace, nullptr, nullptr);
  if (interlace != PNG_INTERLACE_NONE) return false;
  const bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  *alpha = (colour & PNG_COLOR_MASK_ALPHA) != 0 || trns;
  // Everything to 8-bit RGBA.
  if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (trns) png_set_tRNS_to_alpha(png);
  if (depth == 16) png_set_strip_16(png);
  if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(png);
  // Opaque pictures get a constant 255 after blue, so they too fill four bytes a pixel.
  if (!*alpha) png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  // read() steps through the caller's buffer by width × 4, so a row of any other size is refused;
  // 100 pixels must give 400 bytes.
  return png_get_rowbytes(png, info) == static_cast<size_t>(*w) * 4;
}

bool readRows(png_structp png, uint8_t* out, int rows, size_t rowBytes) {
  if (setjmp(png_jmpbuf(png))) return false;
  for (int i = 0; i < rows; ++i) png_read_row(png, out + i * rowBytes, nullptr);
  return true;
}

bool readEnd(png_structp png) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_end(png, nullptr);
  return true;
}
}  // namespace

PngRows::~PngRows() {
  close();
}

void PngRows::close() {
  if (png_) {
    auto png = static_cast<png_structp>(png_);
    auto info = static_cast<png_infop>(info_);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  }
  // Cleared so that a later close(), from open() or the destructor, frees nothing twice.
  png_ = info_ = nullptr;
  if (file_) std::fclose(file_);
  file_ = nullptr;
  width_ = height_ = 0;
}

bool PngRows::open(const std::string& path, bool strict) {
  close();
  file_ = std::fopen(path.c_str(), "rb");
  if (!file_) return false;
  png_byte sig[8];
  if (std::fread(sig, 1, 8, file_) != 8 || png_sig_cmp(sig, 0, 8) != 0) {
    close();
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  png_ = png;
  info_ = info;
  if (!info) {
    close();
    return false;
  }
  // The signature check has already consumed these eight bytes, so libpng must not look for them
  // again.
  png_set_sig_bytes(png, 8);
  if (strict) png_set_benign_errors(png, 0);
  png_uint_32 w = 0, h = 0;
  // With sides of at most 16384 the sizes fit an int and a row takes no more than 65536 bytes.
  if (!readHeader(png, info, file_, &w, &h, &alpha_) || w == 0 || h == 0 || w > 16384 ||
      h > 16384) {
    close();
    return false;
  }
  width_ = static_cast<int>(w);
  height_ = static_cast<int>(h);
  return true;
}

bool PngRows::read(uint8_t* out, int rows) {
  if (!png_ || rows <= 0) return false;
  return readRows(static_cast<png_structp>(png_), out, rows, static_cast<size_t>(width_) * 4);
}

bool PngRows::finish() {
  return png_ && readEnd(static_cast<png_structp>(png_));
}

}  // namespace velkoro::engine::sdl
