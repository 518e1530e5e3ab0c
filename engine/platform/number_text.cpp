#include "engine/platform/number_text.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace velkoro::platform {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

char lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// True when `text` from `pos` starts with `word`, ignoring case.
bool startsWithWord(std::string_view text, size_t pos, std::string_view word) {
  if (text.size() - pos < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (lower(text[pos + i]) != word[i]) return false;
  }
  return true;
}

// Where the number that starts `text` ends, by std::from_chars's general grammar (0 for none).
size_t scanNumber(std::string_view text) {
  size_t pos = 0;
  if (pos < text.size() && text[pos] == '-') ++pos;
  if (startsWithWord(text, pos, "infinity")) return pos + 8;
  if (startsWithWord(text, pos, "inf")) return pos + 3;
  if (startsWithWord(text, pos, "nan")) {
    pos += 3;
    // nan(n-char-sequence): letters, digits and '_' in parentheses, or just "nan".
    if (pos < text.size() && text[pos] == '(') {
      size_t close = pos + 1;
      while (close < text.size() && (isDigit(text[close]) || text[close] == '_' ||
                                     (lower(text[close]) >= 'a' && lower(text[close]) <= 'z'))) {
        ++close;
      }
      if (close < text.size() && text[close] == ')') return close + 1;
    }
    return pos;
  }
  size_t digits = 0;
  while (pos < text.size() && isDigit(text[pos])) ++pos, ++digits;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    while (pos < text.size() && isDigit(text[pos])) ++pos, ++digits;
  }
  if (digits == 0) return 0;
  // An exponent counts only with at least one digit; otherwise the number ends before the 'e'.
  if (pos < text.size() && lower(text[pos]) == 'e') {
    size_t e = pos + 1;
    if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
    if (e < text.size() && isDigit(text[e])) {
      while (e < text.size() && isDigit(text[e])) ++e;
      pos = e;
    }
  }
  return pos;
}

}  // namespace

std::optional<double> wholeNumberScanned(std::string_view text) {
  if (text.empty() || scanNumber(text) != text.size()) return std::nullopt;
  const std::string copy(text);
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return std::nullopt;
  // strtod reports a finite text whose value overflows, or underflows to nothing, as ERANGE.
  if (errno == ERANGE) return std::nullopt;
  return v;
}

std::optional<double> wholeNumber(std::string_view text) {
#if defined(_LIBCPP_VERSION)
  return wholeNumberScanned(text);
#else
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
#endif
}

}  // namespace velkoro::platform
