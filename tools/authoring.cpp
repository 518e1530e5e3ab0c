/*
 * Turns the hand-edited catalogue text into lists of entries. Both readers go through
 * `forEachLine`, which skips blank and comment lines and hands over trimmed views with their line
 * numbers; what they keep is copied into strings, since the views point into the caller's text. A
 * word puzzle is complete on its one line, while a picture section spans several and is judged
 * only when the next header or the end of the text closes it. Faults go to `errors` and reading
 * carries on.
 */
#include "tools/authoring.h"

#include <charconv>

namespace velkoro::tool {

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) {
    s.remove_prefix(1);
  }
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

// The loop runs one step past the last character so that the final field is emitted too. Empty
// fields are kept: "a||b" split at '|' gives three, and empty input gives one empty field.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == sep) {
      out.push_back(trim(s.substr(start, i - start)));
      start = i + 1;
    }
  }
  return out;
}

template <class T>
std::optional<T> number(std::string_view s) {
  T v{};
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // `ec` catches text without digits and values too big for T; the end test catches a leftover
  // tail, so "4" is read but "4x" is not.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

template <class F>
void forEachLine(std::string_view text, F&& f) {
  int n = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    // Counted before blank and comment lines are skipped, so the reported numbers match the lines
    // of the file.
    ++n;
    std::string_view line = trim(text.substr(start, end - start));
    if (!line.empty() && line[0] != '#') f(n, line);
    start = end + 1;
  }
}

}  // namespace

std::vector<WordEntry> readWordEntries(std::string_view text, std::vector<std::string>& errors) {
  std::vector<WordEntry> out;
  forEachLine(text, [&](int n, std::string_view line) {
    const std::string at = "line " + std::to_string(n) + ": ";
    auto fields = split(line, '|');
    if (fields.size() < 2 || fields[0].empty()) {
      errors.push_back(at + "expected \"clue | words\"");
      return;
    }
    WordEntry e{.line = n, .clue = std::string(fields[0])};
    // Repeated spaces between words yield empty pieces, which are dropped here.
    for (auto w : split(fields[1], ' ')) {
      if (!w.empty()) e.words.emplace_back(w);
    }
    // One bad option rejects the whole line. An empty field after a trailing '|' counts as a bad
    // option too, as it has no '='.
    bool ok = true;
    for (size_t i = 2; i < fields.size(); ++i) {
      auto kv = split(fields[i], '=');
      if (kv.size() == 2 && kv[0] == "blocks") {
        e.blocks = number<int>(kv[1]);
        ok = ok && e.blocks.has_value();
      } else if (kv.size() == 2 && kv[0] == "seed") {
        e.seed = number<uint64_t>(kv[1]);
        ok = ok && e.seed.has_value();
      } else {
        ok = false;
      }
    }
    if (!ok) {
      errors.push_back(at + "options are blocks=N and seed=N");
      return;
    }
    out.push_back(std::move(e));
  });
  return out;
}

std::vector<PictureEntry> readPictureEntries(std::string_view text,
                                             std::vector<std::string>& errors) {
  std::vector<PictureEntry> out;
  bool pictureOnly = false;
  // Closes the section last opened. The title and grid can be checked only here because their
  // lines may come in either order; a picture-only section is removed without these checks.
  auto finish = [&]() {
    if (out.empty()) return;
    if (pictureOnly) {
      out.pop_back();
      pictureOnly = false;
      return;
    }
    const PictureEntry& e = out.back();
    const std::string at = "line " + std::to_string(e.line) + ": ";
    if (e.title.empty()) errors.push_back(at + e.image + " has no title");
    if (e.grid == 0) errors.push_back(at + e.image + " has no grid");
  };
  forEachLine(text, [&](int n, std::string_view line) {
    if (line.front() == '[') {
      finish();
      if (line.back() != ']' || line.size() < 3) {
        errors.push_back("line " + std::to_string(n) + ": expected [name.png]");
        return;
      }
      out.push_back({.line = n, .image = std::string(line.substr(1, line.size() - 2))});
      return;
    }
    if (out.empty()) return;
    const size_t space = line.find(' ');
    const std::string_view key = line.substr(0, space);
    const std::string_view value =
        space == std::string_view::npos ? std::string_view{} : trim(line.substr(space + 1));
    PictureEntry& e = out.back();
    if (key == "picture-only") {
      pictureOnly = true;
    } else if (key == "title") {
      e.title = std::string(value);
    } else if (key == "grid") {
      // An unreadable number becomes -1, not 0, so `finish` does not also report the grid as
      // absent.
      e.grid = number<int>(value).value_or(-1);
      if (e.grid < 3 || e.grid > 6) errors.push_back("line " + std::to_string(n) + ": grid 3 to 6");
    } else if (key == "blocks") {
      e.blocks = number<int>(value);
    } else if (key == "seed") {
      e.seed = number<uint64_t>(value);
    }
  });
  finish();
  return out;
}

}  // namespace velkoro::tool
