#pragma once
// PNG files made whole without a compressor, and damaged where a header check cannot see it: the
// image data of a whole file changed (cut short, a byte altered) while every chunk keeps a right
// length and check value, so the file still reads as whole up to its end chunk and only decoding
// its pixels tells.
#include <algorithm>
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

// A whole PNG of w × h pixels of one RGBA colour, its image data in stored (uncompressed) deflate
// blocks, so that it needs no compressor to make.
inline std::string solidPng(int w, int h, uint32_t rgba) {
  auto put32 = [](uint32_t v) {
    return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  };
  auto chunk = [&put32](const char* type, const std::string& data) {
    const std::string typed = type + data;
    return put32(static_cast<uint32_t>(data.size())) + typed + put32(pngCrc(typed));
  };
  std::string rows;
  for (int y = 0; y < h; ++y) {
    rows += '\0';  // no filter
    for (int x = 0; x < w; ++x) rows += put32(rgba);
  }
  std::string z = "\x78\x01";
  for (size_t at = 0; at < rows.size() || at == 0; at += 65535) {
    const size_t n = std::min<size_t>(65535, rows.size() - at);
    const bool last = at + n >= rows.size();
    z += static_cast<char>(last ? 1 : 0);
    z += {char(n & 0xFF), char(n >> 8), char(~n & 0xFF), char((~n >> 8) & 0xFF)};
    z += rows.substr(at, n);
    if (last) break;
  }
  uint32_t a = 1, b = 0;
  for (unsigned char c : rows) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  z += put32((b << 16) | a);
  const std::string header = put32(static_cast<uint32_t>(w)) + put32(static_cast<uint32_t>(h)) +
                             std::string{8, 6, 0, 0, 0};
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", z) +
         chunk("IEND", "");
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
