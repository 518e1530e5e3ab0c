#pragma once
// Finds the string literals of C++ source text, so a test can check every resource path the code
// names. Comments, character literals and digit separators are skipped; adjacent literals
// ("res/ui/" "x.png") are joined as the compiler joins them; raw strings are read whole.
#include <string>
#include <string_view>
#include <vector>

namespace velkoro::restest {

struct Literal {
  std::string text;  // the literal's characters, escapes of quotes and backslashes undone
  int line = 0;      // 1-based line of its opening quote
};

std::vector<Literal> stringLiterals(std::string_view source);

// Whether a literal names a file under res/: "res/" then a path ending in a file extension.
bool isResourcePath(std::string_view s);

}  // namespace velkoro::restest
