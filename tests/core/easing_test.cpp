/*
 * Checks the easing curves as plain functions of elapsed time, duration, start value and change,
 * without an engine. Curves are looked up by name, then compared with a table of known values and
 * tested at both ends of their range. The last test calls the two back curves directly, since they
 * leave the range between start and end.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/easing.h"

using namespace velkoro::engine;

namespace {

struct Point {
  const char* curve;
  double p;         // progress 0..1
  double expected;  // for start 0, change 100
};

// Values worked out by hand from the curves' definitions.
const Point kPoints[] = {
    {"linear", 0.25, 25},        {"inQuad", 0.5, 25},          {"outQuad", 0.5, 75},
    {"inOutQuad", 0.25, 12.5},   {"inOutQuad", 0.75, 87.5},    {"inCubic", 0.5, 12.5},
    {"outCubic", 0.5, 87.5},     {"inOutCubic", 0.25, 6.25},   {"inQuart", 0.5, 6.25},
    {"outQuart", 0.5, 93.75},    {"inOutQuart", 0.75, 96.875}, {"inSine", 0.5, 29.289322},
    {"outSine", 0.5, 70.710678}, {"inOutSine", 0.5, 50},       {"inOutSine", 0.25, 14.644661},
    {"inExpo", 0.5, 3.125},      {"outExpo", 0.5, 96.875},     {"inOutExpo", 0.25, 1.5625},
    {"inCirc", 0.6, 20},         {"outCirc", 0.4, 80},         {"inOutCirc", 0.25, 6.698730},
    {"inBack", 0.2, -4.645056},  {"outBack", 0.8, 104.645056}, {"inOutBack", 0.5, 50},
};

TEST(Easing, CurvesAtKnownPoints) {
  for (const auto& pt : kPoints) {
    auto f = easing::byName(pt.curve);
    // ASSERT rather than EXPECT: calling a null function on the next line would crash the test
    // program.
    ASSERT_NE(f, nullptr) << pt.curve;
    // Progress becomes time out of 400, so inQuad at 0.5 runs with 200 and gives 100 * 0.25 = 25.
    // The tolerance leaves room for table values rounded to six decimals.
    EXPECT_NEAR(f(pt.p * 400, 400, 0, 100), pt.expected, 1e-4) << pt.curve << " at " << pt.p;
  }
}

TEST(Easing, EveryCurveStartsAtStartAndEndsAtEnd) {
  const char* names[] = {"linear",     "inSine",  "outSine",  "inOutSine",  "inQuad",  "outQuad",
                         "inOutQuad",  "inCubic", "outCubic", "inOutCubic", "inQuart", "outQuart",
                         "inOutQuart", "inExpo",  "outExpo",  "inOutExpo",  "inCirc",  "outCirc",
                         "inOutCirc",  "inBack",  "outBack",  "inOutBack"};
  for (const char* n : names) {
    auto f = easing::byName(n);
    ASSERT_NE(f, nullptr) << n;
    EXPECT_NEAR(f(0, 300, 10, -40), 10, 1e-9) << n;
    // The last argument is a change, not an end value: 10 + (-40) = -30.
    EXPECT_NEAR(f(300, 300, 10, -40), -30, 1e-9) << n;
    // A zero-length tween is at its end at once.
    EXPECT_NEAR(f(0, 0, 10, -40), -30, 1e-9) << n;
  }
  EXPECT_EQ(easing::byName("bounce"), nullptr);
}

TEST(Easing, BackCurvesOvershoot) {
  // inBack dips below the start early on; outBack goes past the end late.
  EXPECT_LT(easing::inBack(100, 1000, 0, 1), 0);
  EXPECT_GT(easing::outBack(900, 1000, 0, 1), 1);
}

}  // namespace
