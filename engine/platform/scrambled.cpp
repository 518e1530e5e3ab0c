#include "engine/platform/scrambled.h"

#include <stdexcept>

#include "engine/platform/base64.h"

namespace velkoro::platform::scrambled {

namespace {

// The platform encoder is fed at most this much at a time: a multiple of 3 bytes in and of 4
// characters out, so no padding can fall inside the joined result.
constexpr std::size_t kPiece = 384;

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

void checkCuts(const CutPoints& cuts) {
  std::size_t last = 0;
  for (std::size_t p : cuts) {
    if (p <= last) throw std::invalid_argument("cut points must ascend strictly from 1");
    last = p;
  }
}

std::mt19937_64& threadRng() {
  thread_local std::mt19937_64 rng{std::random_device{}()};
  return rng;
}

}  // namespace

const CutPoints& defaultCutPoints() {
  static const CutPoints cuts{9, 22, 41, 67, 102, 147};
  return cuts;
}

std::string encode(std::string_view text) {
  std::string out;
  out.reserve((text.size() + 2) / 3 * 4);
  for (std::size_t pos = 0; pos < text.size(); pos += kPiece) {
    out += platform::base64::encode(text.substr(pos, kPiece));
  }
  return out;
}

std::optional<std::string> decode(std::string_view base64Text) {
  std::string clean;
  clean.reserve(base64Text.size());
  for (char c : base64Text) {
    if (!isBlank(c)) clean.push_back(c);
  }
  std::string out;
  out.reserve(clean.size() / 4 * 3);
  for (std::size_t pos = 0; pos < clean.size(); pos += kPiece) {
    std::string_view piece = std::string_view(clean).substr(pos, kPiece);
    // Padding may only close the whole text; a full piece that ends in "=" followed by more text
    // would decode piece by piece but is no base64 an encoder makes.
    const bool lastPiece = pos + kPiece >= clean.size();
    if (!lastPiece && piece.find('=') != std::string_view::npos) return std::nullopt;
    std::optional<std::string> bytes = platform::base64::decode(piece);
    if (!bytes) return std::nullopt;
    out += *bytes;
  }
  return out;
}

std::string encodeEncrypt(std::string_view text, const CutPoints& cuts) {
  return encodeEncrypt(text, threadRng(), cuts);
}

std::string encodeEncrypt(std::string_view text, std::mt19937_64& rng, const CutPoints& cuts) {
  checkCuts(cuts);
  const std::string b = encode(text);
  std::uniform_int_distribution<int> letter(0, 25);
  std::string out;
  out.reserve(b.size() + cuts.size());
  std::size_t start = 0;  // 0-based index of the first character not yet copied
  for (std::size_t p : cuts) {
    if (b.size() < p) break;
    out.append(b, start, p - start);
    out.push_back(static_cast<char>('A' + letter(rng)));
    start = p;
  }
  if (start < b.size()) out.append(b, start, std::string::npos);
  return out;
}

std::optional<std::string> decodeEncrypt(std::string_view scrambled, const CutPoints& cuts) {
  checkCuts(cuts);
  std::string b;
  b.reserve(scrambled.size());
  std::size_t start = 0;  // 0-based
  for (std::size_t i = 0; i < cuts.size(); ++i) {
    // The run that ends at cut point P of the base64 text ends at P + i (1-based, i counting
    // from 0 here) in the scrambled text, and its filler letter follows it.
    const std::size_t end = cuts[i] + i;
    if (scrambled.size() < end) break;
    b.append(scrambled.substr(start, end - start));
    start = end + 1;
  }
  if (start < scrambled.size()) b.append(scrambled.substr(start));
  return decode(b);
}

}  // namespace velkoro::platform::scrambled
