#include "engine/platform/base64.h"

#include <openssl/evp.h>

#include <algorithm>

namespace velkoro::platform::base64 {

namespace {

// The OpenSSL block functions take int lengths; these chunk sizes keep whole groups (3 bytes in,
// 4 characters out) well inside that.
constexpr size_t kEncodeChunk = 3 * 1024 * 1024;
constexpr size_t kDecodeChunk = 4 * 1024 * 1024;

bool isAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::string encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  // One spare byte for the terminator EVP_EncodeBlock always writes; sized to the input, so a
  // short text does not pay for the largest chunk.
  const size_t chunk = std::min(kEncodeChunk, bytes.size());
  std::string block((chunk + 2) / 3 * 4 + 1, '\0');
  for (size_t pos = 0; pos < bytes.size(); pos += kEncodeChunk) {
    const size_t n = std::min(kEncodeChunk, bytes.size() - pos);
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(block.data()),
                                        reinterpret_cast<const unsigned char*>(bytes.data() + pos),
                                        static_cast<int>(n));
    out.append(block.data(), static_cast<size_t>(written));
  }
  return out;
}

std::optional<std::string> decode(std::string_view text) {
  // EVP_DecodeBlock wants whole, padded groups and reports three bytes for every group, padding
  // included, so the text is cleaned and checked here and the padding bytes are taken off after.
  std::string clean;
  clean.reserve(text.size() + 3);
  size_t padding = 0;
  for (char c : text) {
    if (isBlank(c)) continue;
    if (c == '=') {
      ++padding;
      continue;
    }
    if (!isAlphabet(c) || padding > 0) return std::nullopt;
    clean.push_back(c);
  }
  const size_t tail = clean.size() % 4;
  // One leftover character cannot encode a byte; explicit padding must match what is missing.
  if (tail == 1 || padding > 2) return std::nullopt;
  const size_t needed = tail == 0 ? 0 : 4 - tail;
  if (padding != 0 && padding != needed) return std::nullopt;
  clean.append(needed, '=');

  std::string out;
  out.reserve(clean.size() / 4 * 3);
  std::string block(std::min(kDecodeChunk, clean.size()) / 4 * 3, '\0');
  for (size_t pos = 0; pos < clean.size(); pos += kDecodeChunk) {
    const size_t n = std::min(kDecodeChunk, clean.size() - pos);
    const int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(block.data()),
                                        reinterpret_cast<const unsigned char*>(clean.data() + pos),
                                        static_cast<int>(n));
    if (written < 0) return std::nullopt;
    out.append(block.data(), static_cast<size_t>(written));
  }
  out.resize(out.size() - needed);
  return out;
}

}  // namespace velkoro::platform::base64
