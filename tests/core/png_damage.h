#pragma once
// PNG files damaged where a header check cannot see it: the image data of a whole file changed
// (cut short, a byte altered) while every chunk keeps a right length and check value, so the
// file still reads as whole up to its end chunk and only decoding its pixels tells.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace velkoro::testing {

// The CRC-32 of PNG chunks (and of zlib, gzip).
inline uint32_t pngCrc(std::string_view bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

// The PNG file `png` with the data of its first IDAT chunk replaced by change(data), that
// chunk's length and check value made right for the new data; the file unchanged when it has no
// such chunk.
inline std::string withImageData(const std::string& png,
                                 const std::function<std::string(std::string)>& change) {
  auto be32 = [](const std::string& s, size_t at) {
    return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) |
           (uint32_t(uint8_t(s[at + 2])) << 8) | uint32_t(uint8_t(s[at + 3]));
  };
  auto put32 = [](uint32_t v) {
    return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  };
  for (size_t at = 8; at + 12 <= png.size();) {
    const uint32_t length = be32(png, at);
    if (at + 12 + length > png.size()) break;
    if (png.compare(at + 4, 4, "IDAT") == 0) {
      const std::string data = change(png.substr(at + 8, length));
      const std::string typed = "IDAT" + data;
      return png.substr(0, at) + put32(static_cast<uint32_t>(data.size())) + typed +
             put32(pngCrc(typed)) + png.substr(at + 12 + length);
    }
    at += 12 + length;
  }
  return png;
}

}  // namespace velkoro::testing
