/*
 * Tells PNG from JPEG by the leading bytes, then takes the size from fixed offsets in a PNG or by
 * walking a JPEG's segments.
 */
#include "engine/core/image_info.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace velkoro::engine {

namespace {
uint32_t be32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
uint16_t be16(const unsigned char* p) {
  return uint16_t((p[0] << 8) | p[1]);
}

std::optional<ImageSize> jpegSize(std::ifstream& in) {
  // Walk the marker segments up to the first start-of-frame.
  in.seekg(2);
  unsigned char m[4];
  while (in.read(reinterpret_cast<char*>(m), 4)) {
    if (m[0] != 0xFF) return std::nullopt;
    unsigned marker = m[1];
    uint16_t len = be16(m + 2);
    // The length counts its own two bytes, so a smaller one is malformed and would make the skip
    // below go backwards.
    if (len < 2) return std::nullopt;
    bool sof =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (sof) {
      unsigned char f[5];
      if (!in.read(reinterpret_cast<char*>(f), 5)) return std::nullopt;
      // A precision byte comes first, then height, then width: 08 02 D0 05 00 gives 1280 x 720.
      return ImageSize{be16(f + 3), be16(f + 1)};
    }
    in.seekg(len - 2, std::ios::cur);
  }
  return std::nullopt;
}
}  // namespace

std::optional<ImageSize> readImageSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // Just enough for the PNG signature, the first chunk's length and type, and both sizes.
  unsigned char h[24];
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return std::nullopt;
  static const unsigned char png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (std::equal(png, png + 8, h)) {
    if (h[12] != 'I' || h[13] != 'H' || h[14] != 'D' || h[15] != 'R') return std::nullopt;
    ImageSize s{static_cast<int>(be32(h + 16)), static_cast<int>(be32(h + 20))};
    // A value too large for int turns negative in the cast and is refused here too.
    if (s.width <= 0 || s.height <= 0) return std::nullopt;
    return s;
  }
  if (h[0] == 0xFF && h[1] == 0xD8) return jpegSize(in);
  return std::nullopt;
}

}  // namespace velkoro::engine
