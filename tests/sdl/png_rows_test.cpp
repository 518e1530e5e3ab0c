// Pictures read a band of rows at a time come out exactly as SDL_image decodes them whole: every
// picture the build generates, and files in the forms the generator does not use (palettes with
// a transparency colour, grey levels, 16-bit channels). Interlaced files are left to SDL_image.
#include "engine/sdl/png_rows.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/sdl/scene_util.h"

namespace velkoro::engine::sdl {
namespace {

// The whole picture through SDL_image, as straight RGBA.
std::vector<uint8_t> wholeDecode(const std::string& path, int& w, int& h) {
  std::vector<uint8_t> px;
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) return px;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  w = s->w;
  h = s->h;
  px.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    std::memcpy(&px[static_cast<size_t>(y) * w * 4],
                static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                static_cast<size_t>(w) * 4);
  SDL_FreeSurface(s);
  return px;
}

// The same in bands of 7 rows (a count that does not divide the heights).
std::vector<uint8_t> bandDecode(const std::string& path) {
  PngRows png;
  std::vector<uint8_t> px;
  if (!png.open(path)) return px;
  px.resize(static_cast<size_t>(png.width()) * png.height() * 4);
  for (int y = 0; y < png.height(); y += 7) {
    int rows = std::min(7, png.height() - y);
    if (!png.read(&px[static_cast<size_t>(y) * png.width() * 4], rows)) return {};
  }
  return px;
}

void expectSame(const std::string& path) {
  SCOPED_TRACE(path);
  int w = 0, h = 0;
  std::vector<uint8_t> whole = wholeDecode(path, w, h);
  ASSERT_FALSE(whole.empty());
  std::vector<uint8_t> bands = bandDecode(path);
  ASSERT_EQ(bands.size(), whole.size());
  EXPECT_TRUE(bands == whole);
}

TEST(PngRows, EveryGeneratedPictureReadsAsSdlImageReadsIt) {
  int n = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(VELKORO_TEST_RES_DIR)) {
    if (e.path().extension() != ".png") continue;
    expectSame(e.path().string());
    ++n;
  }
  EXPECT_GT(n, 100);
}

// A 5 × 4 picture written with libpng in the given form; cells differ in colour and alpha.
std::string writePng(const testing::Scratch& dir, const char* name, int colour, int depth,
                     int interlace) {
  const int w = 5, h = 4;
  std::string path = dir.file(name);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, depth, colour, interlace, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (colour == PNG_COLOR_TYPE_PALETTE) {
    png_color palette[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {200, 100, 50}};
    png_set_PLTE(png, info, palette, 4);
    png_byte alpha[2] = {255, 0};  // entry 1 is see-through
    png_set_tRNS(png, info, alpha, 2, nullptr);
  }
  png_write_info(png, info);
  const int channels = colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_PALETTE ? 1
                       : colour == PNG_COLOR_TYPE_GRAY_ALPHA                             ? 2
                       : colour == PNG_COLOR_TYPE_RGB                                    ? 3
                                                                                         : 4;
  const int bytes = depth / 8 > 0 ? depth / 8 : 1;
  std::vector<std::vector<png_byte>> rows(h, std::vector<png_byte>(w * channels * bytes));
  for (int y = 0; y < h; ++y)
    for (int i = 0; i < w * channels * bytes; ++i)
      rows[y][i] = colour == PNG_COLOR_TYPE_PALETTE ? static_cast<png_byte>((i + y) % 4)
                                                    : static_cast<png_byte>(37 * i + 91 * y);
  std::vector<png_bytep> ptrs;
  for (auto& r : rows) ptrs.push_back(r.data());
  png_write_image(png, ptrs.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
  return path;
}

TEST(PngRows, OtherFormsReadAsSdlImageReadsThem) {
  testing::Scratch dir{"png-rows"};
  expectSame(writePng(dir, "palette.png", PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_NONE));
  expectSame(writePng(dir, "grey.png", PNG_COLOR_TYPE_GRAY, 8, PNG_INTERLACE_NONE));
  expectSame(writePng(dir, "grey-alpha.png", PNG_COLOR_TYPE_GRAY_ALPHA, 8, PNG_INTERLACE_NONE));
  expectSame(writePng(dir, "rgb16.png", PNG_COLOR_TYPE_RGB, 16, PNG_INTERLACE_NONE));
  expectSame(writePng(dir, "rgba16.png", PNG_COLOR_TYPE_RGB_ALPHA, 16, PNG_INTERLACE_NONE));

  PngRows png;
  EXPECT_FALSE(png.open(writePng(dir, "laced.png", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_ADAM7)));
  EXPECT_FALSE(png.open(dir.file("missing.png")));
  std::string junk = dir.file("junk.png");
  std::FILE* f = std::fopen(junk.c_str(), "wb");
  std::fputs("\x89PNG\r\n\x1a\nnot really", f);
  std::fclose(f);
  EXPECT_FALSE(png.open(junk));
}

// A file cut short after its header fails in read() without bringing the program down.
TEST(PngRows, AFileCutShortFailsToRead) {
  testing::Scratch dir{"png-cut"};
  std::string whole = writePng(dir, "rgb.png", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE);
  std::filesystem::resize_file(whole, std::filesystem::file_size(whole) - 20);
  PngRows png;
  ASSERT_TRUE(png.open(whole));
  std::vector<uint8_t> px(static_cast<size_t>(png.width()) * png.height() * 4);
  EXPECT_FALSE(png.read(px.data(), png.height()));
}

}  // namespace
}  // namespace velkoro::engine::sdl
