/*
 * Finds the pixel size of a PNG or JPEG from its bytes. kindOf reads the first 24 bytes and tells
 * the format; a PNG's size is already in them, while a JPEG's has to be found by walking its
 * segments. readWholeImage then makes a further pass for the end of the file and applies the side
 * limit. The passes share one stream, so each clears its state and seeks to its own start.
 */
#include "engine/core/image_info.h"

#include <algorithm>
#include <cstdint>
#include <fstream>

namespace velkoro::engine {

namespace {
// Widening before the shift keeps a first byte of 0x80 or more out of an int's sign bit.
uint32_t be32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
uint16_t be16(const unsigned char* p) {
  return uint16_t((p[0] << 8) | p[1]);
}

const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// The three markers left out lie in the same range but carry tables or are reserved, so they hold
// no frame size.
bool isStartOfFrame(unsigned marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<ImageSize> positive(ImageSize s) {
  if (s.width <= 0 || s.height <= 0) return std::nullopt;
  return s;
}

// Walks the marker segments from just after the start-of-image marker up to the first
// start-of-frame (or, with `toScan`, on to the start of the scan), and returns the frame's size.
std::optional<ImageSize> jpegSize(std::istream& in, bool toScan) {
  in.clear();
  in.seekg(2);
  std::optional<ImageSize> size;
  unsigned char m[4];
  while (in.read(reinterpret_cast<char*>(m), 4)) {
    if (m[0] != 0xFF) return std::nullopt;
    const unsigned marker = m[1];
    const uint16_t len = be16(m + 2);
    // The length counts its own two bytes, so a smaller one would send the seek below backwards.
    if (len < 2) return std::nullopt;
    if (isStartOfFrame(marker) && !size) {
      unsigned char f[5];
      // Seven bytes are the length (2), the sample precision (1), the height (2) and the width
      // (2); height comes first, so width is read from f + 3.
      if (len < 7 || !in.read(reinterpret_cast<char*>(f), 5)) return std::nullopt;
      size = positive(ImageSize{be16(f + 3), be16(f + 1)});
      if (!size || !toScan) return size;
      in.seekg(len - 7, std::ios::cur);
      continue;
    }
    // A scan that comes before any frame leaves size empty, so the answer is then nullopt either
    // way.
    if (marker == 0xDA) return toScan ? size : std::nullopt;
    in.seekg(len - 2, std::ios::cur);
  }
  return std::nullopt;
}

// The chunks of a PNG after its signature, each read through its check value, up to IEND; the
// header first and some image data before the end.
bool pngComplete(std::istream& in) {
  in.clear();
  in.seekg(8);
  bool first = true, data = false;
  unsigned char c[8];
  while (in.read(reinterpret_cast<char*>(c), 8)) {
    const uint32_t len = be32(c);
    if (len > 0x7FFFFFFFu) return false;
    const std::string type(reinterpret_cast<const char*>(c + 4), 4);
    if (first && type != "IHDR") return false;
    first = false;
    if (type == "IDAT") data = true;
    // A seek past the end of a file can succeed, so it is the read of the four check bytes that
    // exposes a chunk cut short. Their value is not compared.
    in.seekg(len, std::ios::cur);
    unsigned char crc[4];
    if (!in.read(reinterpret_cast<char*>(crc), 4)) return false;
    if (type == "IEND") return data;
  }
  return false;
}

bool jpegEndsWithEndMarker(std::istream& in) {
  in.clear();
  in.seekg(0, std::ios::end);
  const std::streamoff end = in.tellg();
  if (end < 4) return false;
  in.seekg(end - 2);
  unsigned char e[2];
  return in.read(reinterpret_cast<char*>(e), 2) && e[0] == 0xFF && e[1] == 0xD9;
}

enum class ImageKind { None, Png, Jpeg };

ImageKind kindOf(std::istream& in, unsigned char (&h)[24]) {
  // Fewer than 24 bytes count as no image, even behind a valid signature.
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return ImageKind::None;
  if (std::equal(kPngSignature, kPngSignature + 8, h)) return ImageKind::Png;
  if (h[0] == 0xFF && h[1] == 0xD8) return ImageKind::Jpeg;
  return ImageKind::None;
}

std::optional<ImageSize> pngSize(const unsigned char (&h)[24]) {
  if (h[12] != 'I' || h[13] != 'H' || h[14] != 'D' || h[15] != 'R') return std::nullopt;
  const uint32_t w = be32(h + 16), ht = be32(h + 20);
  // Checked before the casts, since a larger value would turn negative as an int.
  if (w > 0x7FFFFFFFu || ht > 0x7FFFFFFFu) return std::nullopt;
  return positive(ImageSize{static_cast<int>(w), static_cast<int>(ht)});
}

}  // namespace

std::optional<ImageSize> readImageSize(std::istream& in) {
  unsigned char h[24];
  switch (kindOf(in, h)) {
    case ImageKind::Png:
      return pngSize(h);
    case ImageKind::Jpeg:
      return jpegSize(in, /*toScan=*/false);
    case ImageKind::None:
      break;
  }
  return std::nullopt;
}

std::optional<ImageSize> readImageSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return readImageSize(in);
}

std::optional<ImageSize> readWholeImage(std::istream& in, int maxSide) {
  unsigned char h[24];
  std::optional<ImageSize> size;
  switch (kindOf(in, h)) {
    case ImageKind::Png:
      size = pngSize(h);
      if (size && !pngComplete(in)) size.reset();
      break;
    case ImageKind::Jpeg:
      size = jpegSize(in, /*toScan=*/true);
      if (size && !jpegEndsWithEndMarker(in)) size.reset();
      break;
    case ImageKind::None:
      break;
  }
  // The limit itself is allowed: with maxSide 4096, a side of 4096 passes and 4097 does not.
  if (size && (size->width > maxSide || size->height > maxSide)) return std::nullopt;
  return size;
}

std::optional<ImageSize> readWholeImage(const std::string& path, int maxSide) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return readWholeImage(in, maxSide);
}

}  // namespace velkoro::engine
