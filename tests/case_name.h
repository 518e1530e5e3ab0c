#pragma once
// A parameterised case's description as its test name: letters and digits kept, every other run
// of characters one underscore. CTest lists the cases under these names, the same in every build.
#include <cctype>
#include <string>
#include <string_view>

namespace velkoro::testing {

inline std::string caseName(std::string_view what) {
  std::string out;
  for (char c : what) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      out += c;
    } else if (!out.empty() && out.back() != '_') {
      out += '_';
    }
  }
  while (!out.empty() && out.back() == '_') out.pop_back();
  return out;
}

}  // namespace velkoro::testing
