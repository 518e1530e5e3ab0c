// The backend's picture decoding tells a picture that decodes through its last pixel from one
// whose header and chunks are sound but whose image data is damaged, which a header check alone
// takes for whole: PNG files read row by row (strictly), interlaced ones and JPEG files whole.
#include "engine/sdl/sdl_image_decoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/core/png_damage.h"
#include "tests/sdl/scene_util.h"

namespace velkoro::engine::sdl {
namespace {

// A 40 × 30 RGB picture of varied colours written by libpng, plain or interlaced.
std::string pngFile(int interlace) {
  const int w = 40, h = 30;
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, size_t n) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), n);
      },
      nullptr);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, interlace, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<std::vector<png_byte>> rows(h, std::vector<png_byte>(w * 3));
  std::vector<png_bytep> ptrs;
  for (int y = 0; y < h; ++y) {
    for (int i = 0; i < w * 3; ++i) rows[y][i] = static_cast<png_byte>((37 * i + 91 * y) ^ (i * y));
    ptrs.push_back(rows[y].data());
  }
  png_write_image(png, ptrs.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The same picture as a JPEG, through SDL_image's own writer.
std::string jpegFile(const testing::Scratch& dir) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 60, 20, 255));
  const std::string path = dir.file("made.jpg");
  const int saved = IMG_SaveJPG(s, path.c_str(), 90);
  SDL_FreeSurface(s);
  return saved == 0 ? fileBytes(path) : std::string();
}

// The compressed image data cut in half; one byte of it turned over; its closing check value
// (the last four bytes of the zlib stream) wrong.
std::string cut(std::string d) {
  return d.substr(0, d.size() / 2);
}
std::string flipped(std::string d) {
  d[d.size() / 2] = static_cast<char>(d[d.size() / 2] ^ 0x5A);
  return d;
}
std::string wrongCheck(std::string d) {
  d.back() = static_cast<char>(d.back() ^ 1);
  return d;
}

TEST(SdlImageDecoder, DecodesWholePicturesAndRefusesDamagedData) {
  testing::Scratch dir{"decoder"};
  const std::string plain = pngFile(PNG_INTERLACE_NONE), laced = pngFile(PNG_INTERLACE_ADAM7);
  const std::string jpeg = jpegFile(dir);
  ASSERT_FALSE(jpeg.empty()) << IMG_GetError();
  struct Case {
    const char* name;
    std::string bytes;
    bool decodes;
  } cases[] = {
      {"plain", plain, true},
      {"interlaced", laced, true},
      {"jpeg", jpeg, true},
      {"plain-cut", velkoro::testing::withImageData(plain, cut), false},
      {"plain-flipped", velkoro::testing::withImageData(plain, flipped), false},
      {"plain-wrong-check", velkoro::testing::withImageData(plain, wrongCheck), false},
      {"interlaced-cut", velkoro::testing::withImageData(laced, cut), false},
      {"interlaced-flipped", velkoro::testing::withImageData(laced, flipped), false},
  };
  const SdlImageDecoder decoder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(c.name);
    std::ofstream(path, std::ios::binary) << c.bytes;
    // Every one of them reads as a whole file of its size: only decoding tells them apart.
    const std::optional<ImageSize> whole = readWholeImage(path, 4096);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->width, 40);
    EXPECT_EQ(whole->height, 30);
    const std::optional<ImageSize> decoded = decoder.decode(path, 4096);
    EXPECT_EQ(decoded.has_value(), c.decodes);
    if (decoded) {
      EXPECT_EQ(decoded->width, 40);
    }
    // A picture larger than asked for is refused from its header, sound or not.
    EXPECT_FALSE(decoder.decode(path, 39));
  }
  EXPECT_FALSE(decoder.decode(dir.file("missing.png"), 4096));
}

}  // namespace
}  // namespace velkoro::engine::sdl
