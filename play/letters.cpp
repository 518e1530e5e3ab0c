#include "play/letters.h"

namespace velkoro::tool {

std::vector<std::string> splitLetters(std::string_view text) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    size_t len = 1;
    if (b >= 0xF0 && b < 0xF8) {
      len = 4;
    } else if (b >= 0xE0) {
      len = 3;
    } else if (b >= 0xC0) {
      len = 2;
    }
    bool ok = i + len <= text.size();
    for (size_t k = 1; ok && k < len; ++k) {
      ok = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    }
    if (!ok) len = 1;
    out.emplace_back(text.substr(i, len));
    i += len;
  }
  return out;
}

bool isArabicLetter(std::string_view ch) {
  if (ch.size() != 2) return false;
  const auto b0 = static_cast<unsigned char>(ch[0]);
  const auto b1 = static_cast<unsigned char>(ch[1]);
  if ((b0 & 0xE0) != 0xC0 || (b1 & 0xC0) != 0x80) return false;
  const unsigned cp = ((b0 & 0x1Fu) << 6) | (b1 & 0x3Fu);
  // U+0621 hamza .. U+063A ghain, U+0641 faa .. U+064A yaa; U+0640 is the tatweel.
  return (cp >= 0x0621 && cp <= 0x063A) || (cp >= 0x0641 && cp <= 0x064A);
}

std::string answerWordFault(std::string_view word) {
  const auto letters = splitLetters(word);
  for (const auto& l : letters) {
    if (!isArabicLetter(l)) return "holds \"" + l + "\", which is not an Arabic letter";
  }
  if (letters.size() < 3) return "is shorter than 3 letters";
  if (letters.size() > 9) return "is longer than 9 letters";
  return {};
}

}  // namespace velkoro::tool
