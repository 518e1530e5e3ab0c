/*
 * Walks C++ source one character at a time and collects its string literals, then tells which
 * texts look like resource paths. The main loop picks a handler by the next characters, and each
 * handler moves the shared position past what it read. Literal handlers hand their text to emit,
 * which uses a shared flag to append to the previous literal or start a new one. White space and
 * comments leave that flag alone; other code clears it.
 */
#include "tests/res/literal_scan.h"

#include <cctype>

namespace velkoro::restest {

namespace {

bool isIdent(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

class Scanner {
 public:
  explicit Scanner(std::string_view s) : s_(s) {}

  std::vector<Literal> run() {
    while (i_ < s_.size()) {
      char c = s_[i_];
      if (c == '\n') {
        ++line_;
        ++i_;
      } else if (std::isspace(static_cast<unsigned char>(c))) {
        ++i_;
      } else if (startsWith("//")) {
        while (i_ < s_.size() && s_[i_] != '\n') ++i_;
      } else if (startsWith("/*")) {
        blockComment();
      } else if (c == '"') {
        quoted();
      } else if (c == 'R' && at(i_ + 1) == '"' && rawPrefix()) {
        ++i_;
        raw();
      } else if (c == '\'') {
        // A quote between two digits is a digit separator (1'000), else a character literal.
        if (std::isalnum(static_cast<unsigned char>(prev())) &&
            std::isxdigit(static_cast<unsigned char>(at(i_ + 1)))) {
          ++i_;
        } else {
          character();
        }
        joinable_ = false;
      } else {
        ++i_;
        joinable_ = false;
      }
    }
    return std::move(out_);
  }

 private:
  char at(size_t k) const { return k < s_.size() ? s_[k] : '\0'; }
  char prev() const { return i_ > 0 ? s_[i_ - 1] : '\0'; }
  bool startsWith(std::string_view p) const { return s_.substr(i_, p.size()) == p; }

  // Whether the R at i_ starts a raw string: alone, or after an encoding prefix (u8R"(...)").
  bool rawPrefix() const {
    size_t b = i_;
    while (b > 0 && isIdent(s_[b - 1])) --b;
    std::string_view p = s_.substr(b, i_ - b);
    return p.empty() || p == "u8" || p == "u" || p == "U" || p == "L";
  }

  void blockComment() {
    i_ += 2;
    while (i_ < s_.size() && !startsWith("*/")) {
      if (s_[i_] == '\n') ++line_;
      ++i_;
    }
    i_ += 2;
  }

  // A joined literal keeps the line of its first part, so the line argument is used only when a
  // new entry starts.
  void emit(std::string text, int line) {
    // Literals separated only by white space and comments are one literal to the compiler.
    if (joinable_ && !out_.empty()) {
      out_.back().text += text;
    } else {
      out_.push_back({std::move(text), line});
    }
    joinable_ = true;
  }

  void quoted() {
    int line = line_;
    std::string text;
    ++i_;
    while (i_ < s_.size() && s_[i_] != '"' && s_[i_] != '\n') {
      if (s_[i_] == '\\' && i_ + 1 < s_.size()) {
        char e = s_[i_ + 1];
        // Only n and t are translated; another escaped character stands for itself, and taking
        // both characters here keeps \" from ending the loop.
        text += (e == 'n') ? '\n' : (e == 't') ? '\t' : e;
        i_ += 2;
      } else {
        text += s_[i_++];
      }
    }
    ++i_;
    emit(std::move(text), line);
  }

  // Entered with i_ on the quote, as run has stepped over the R. For R"x(a)b)x" the delimiter is
  // x, so the search is for )x" and the text is a)b.
  void raw() {
    int line = line_;
    ++i_;  // the quote
    std::string delim;
    while (i_ < s_.size() && s_[i_] != '(') delim += s_[i_++];
    ++i_;
    std::string close = ")" + delim + "\"";
    size_t end = s_.find(close, i_);
    if (end == std::string_view::npos) end = s_.size();
    std::string text(s_.substr(i_, end - i_));
    for (char c : text)
      if (c == '\n') ++line_;
    i_ = end + close.size();
    emit(std::move(text), line);
  }

  // A backslash skips two characters, so in '\'' the escaped quote does not end the literal.
  void character() {
    ++i_;
    while (i_ < s_.size() && s_[i_] != '\'' && s_[i_] != '\n') i_ += (s_[i_] == '\\') ? 2 : 1;
    ++i_;
  }

  // A view, not a copy: the source text must outlive the scanner.
  std::string_view s_;
  size_t i_ = 0;
  int line_ = 1;
  bool joinable_ = false;
  std::vector<Literal> out_;
};

}  // namespace

std::vector<Literal> stringLiterals(std::string_view source) {
  return Scanner(source).run();
}

bool isResourcePath(std::string_view s) {
  if (s.substr(0, 4) != "res/" || s.size() < 6) return false;
  for (char c : s)
    if (!(isIdent(c) || c == '/' || c == '.' || c == '-')) return false;
  size_t dot = s.rfind('.');
  size_t slash = s.rfind('/');
  // In "res/ui.d/file" the last dot is at 6 and the last slash at 8, so the dot belongs to a
  // folder and the path is refused.
  if (dot == std::string_view::npos || dot < slash || dot + 1 == s.size()) return false;
  for (char c : s.substr(dot + 1))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace velkoro::restest
