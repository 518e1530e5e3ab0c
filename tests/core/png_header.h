#pragma once
// A PNG signature and IHDR chunk, no pixels: the size is all the display tree reads of an image
// until it is drawn, so tests can stand in resources of any size.
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace velkoro::testing {

inline void writePngHeader(const std::filesystem::path& file, int w, int h) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  out.write(reinterpret_cast<const char*>(sig), 8);
  auto be32 = [&out](uint32_t v) {
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out.write(b, 4);
  };
  be32(13);
  out.write("IHDR", 4);
  be32(static_cast<uint32_t>(w));
  be32(static_cast<uint32_t>(h));
  const char rest[5] = {8, 6, 0, 0, 0};
  out.write(rest, 5);
  be32(0);
}

}  // namespace velkoro::testing
