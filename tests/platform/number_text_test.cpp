#include "engine/platform/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using velkoro::platform::wholeNumber;
using velkoro::platform::wholeNumberScanned;

struct Case {
  std::string text;
  std::optional<double> value;  // nullopt: no number; NaN: a NaN
};

const double kInf = std::numeric_limits<double>::infinity();
const double kNan = std::numeric_limits<double>::quiet_NaN();

// Texts the game reads from configuration, level records and options, and the forms a hand-made
// grammar gets wrong: a sign std::from_chars refuses, an exponent without digits, hexadecimal
// that strtod alone would take, blanks, and values out of range.
const std::vector<Case> kCases = {
    {"1.5", 1.5},
    {"-2", -2.0},
    {"1e3", 1000.0},
    {".5", 0.5},
    {"5.", 5.0},
    {"00012", 12.0},
    {"1e-5", 1e-5},
    {"2E+2", 200.0},
    {"inf", kInf},
    {"-Infinity", -kInf},
    {"nan", kNan},
    {"NaN(x_1)", kNan},
    {"", std::nullopt},
    {"-", std::nullopt},
    {".", std::nullopt},
    {"+1", std::nullopt},
    {" 1", std::nullopt},
    {"1 ", std::nullopt},
    {"1e", std::nullopt},
    {"1e+", std::nullopt},
    {"0x10", std::nullopt},
    {"1.2.3", std::nullopt},
    {"abc", std::nullopt},
    {"1e400", std::nullopt},
    {"-1e400", std::nullopt},
    {"infinit", std::nullopt},
    {"nan(", std::nullopt},
    {"12abc", std::nullopt},
    {"1,5", std::nullopt},
};

void expectSame(const std::optional<double>& got, const std::optional<double>& want,
                const std::string& text, const char* form) {
  ASSERT_EQ(got.has_value(), want.has_value()) << form << " \"" << text << "\"";
  if (!want) return;
  if (std::isnan(*want)) {
    EXPECT_TRUE(std::isnan(*got)) << form << " \"" << text << "\"";
  } else {
    EXPECT_EQ(*got, *want) << form << " \"" << text << "\"";
  }
}

TEST(WholeNumber, BothFormsReadTheSameTexts) {
  for (const Case& c : kCases) {
    expectSame(wholeNumber(c.text), c.value, c.text, "wholeNumber");
    expectSame(wholeNumberScanned(c.text), c.value, c.text, "wholeNumberScanned");
  }
}

TEST(WholeNumber, ScannedFormAgreesWithFromCharsOnRoundTrips) {
  // Shortest round-trip texts of awkward values must come back to the same double.
  const std::vector<double> values = {
      0.1, 1.0 / 3, 1e-300, 123456789.125, 2.2250738585072014e-308, 1.7976931348623157e308, -0.0};
  for (double v : values) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    ASSERT_EQ(ec, std::errc());
    const std::string text(buf, end);
    const auto got = wholeNumberScanned(text);
    ASSERT_TRUE(got) << text;
    EXPECT_EQ(*got, v) << text;
    EXPECT_EQ(std::signbit(*got), std::signbit(v)) << text;
  }
}

}  // namespace
