#pragma once
// Reading a floating-point number from text with std::from_chars's rules: the whole text must be
// one number in its general form (an optional '-', digits with an optional fraction and exponent,
// or inf / infinity / nan), no blanks, no '+', no hexadecimal; out of range is no number.
// The C++ library of the web build has no floating-point std::from_chars, so there the same
// grammar is checked here and the digits are converted by strtod.
#include <optional>
#include <string_view>

namespace velkoro::platform {

// The number the whole of `text` spells, or nothing.
std::optional<double> wholeNumber(std::string_view text);

// The form that scans the grammar itself and converts with strtod (what the web build uses);
// kept callable everywhere so that it can be checked against std::from_chars.
std::optional<double> wholeNumberScanned(std::string_view text);

}  // namespace velkoro::platform
