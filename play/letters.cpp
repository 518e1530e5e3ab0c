/*
 * Cuts UTF-8 text into characters and checks answer words one character at a time, so lengths
 * count letters, not bytes.
 */
#include "play/letters.h"

#include "engine/text/utf8.h"

namespace velkoro::tool {

namespace utf8 = velkoro::text::utf8;

std::vector<std::string> splitLetters(std::string_view text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t len = utf8::codePointLength(text, i);
    out.emplace_back(text.substr(i, len));
    i += len;
  }
  return out;
}

bool isArabicLetter(std::string_view ch) {
  const utf8::Decoded d = utf8::decode(ch, 0);
  // The decoded character must fill the whole view, so two letters passed together are rejected.
  if (d.length == 0 || d.length != ch.size()) return false;
  const char32_t cp = d.cp;
  // U+0621 hamza .. U+063A ghain, U+0641 faa .. U+064A yaa; U+0640 is the tatweel.
  return (cp >= 0x0621 && cp <= 0x063A) || (cp >= 0x0641 && cp <= 0x064A);
}

std::string answerWordFault(std::string_view word) {
  const auto letters = splitLetters(word);
  // Letters are checked before length: "ab" is faulted for its "a", while an empty word skips the
  // loop and is too short.
  for (const auto& l : letters) {
    if (!isArabicLetter(l)) return "holds \"" + l + "\", which is not an Arabic letter";
  }
  if (letters.size() < 3) return "is shorter than 3 letters";
  if (letters.size() > 9) return "is longer than 9 letters";
  return {};
}

}  // namespace velkoro::tool
