/*
 * Computes the value of a tween at a given moment. Each curve turns elapsed time into progress,
 * bends it, scales it by the change c and adds the start b, so it runs from b at t = 0 to b + c at
 * t = d. The functions keep no state and can be called for any moment in any order. The in-out
 * curves work on doubled progress, 0 to 2, and join two half-height pieces at 1.
 */
#include "engine/core/easing.h"

#include <cmath>
#include <utility>

namespace velkoro::engine::easing {

namespace {
// The larger this is, the farther the back curves swing outside the range from b to b + c.
constexpr double kBack = 1.70158;
// Progress through the tween, 0..1; a zero-length tween is already at its end.
double progress(double t, double d) {
  // Not clamped: t = 150 with d = 100 gives 1.5, so callers keep t within the tween.
  return d <= 0 ? 1.0 : t / d;
}
}  // namespace

double linear(double t, double d, double b, double c) {
  return b + c * progress(t, d);
}

double inSine(double t, double d, double b, double c) {
  return b + c - c * std::cos(progress(t, d) * M_PI / 2);
}
double outSine(double t, double d, double b, double c) {
  return b + c * std::sin(progress(t, d) * M_PI / 2);
}
// The cosine runs from 1 to -1, so the bracket goes from 0 to -2 and the factor -c / 2 turns that
// into 0 to c.
double inOutSine(double t, double d, double b, double c) {
  return b - c / 2 * (std::cos(M_PI * progress(t, d)) - 1);
}

double inQuad(double t, double d, double b, double c) {
  double p = progress(t, d);
  return b + c * p * p;
}
double outQuad(double t, double d, double b, double c) {
  double p = progress(t, d);
  return b - c * p * (p - 2);
}
double inOutQuad(double t, double d, double b, double c) {
  double p = 2 * progress(t, d);
  if (p < 1) return b + c / 2 * p * p;
  // Restarts the second half at 0. At t = 75, d = 100, p goes from 1.5 to 0.5 and the result is b
  // + 0.875 * c.
  p -= 1;
  return b - c / 2 * (p * (p - 2) - 1);
}

double inCubic(double t, double d, double b, double c) {
  double p = progress(t, d);
  return b + c * p * p * p;
}
double outCubic(double t, double d, double b, double c) {
  double p = progress(t, d) - 1;
  return b + c * (p * p * p + 1);
}
double inOutCubic(double t, double d, double b, double c) {
  double p = 2 * progress(t, d);
  if (p < 1) return b + c / 2 * p * p * p;
  // Subtracting 2 rather than 1 puts p in -1..0, so the cube rises to 0 at the end: p = 1.5
  // becomes -0.5 and gives b + 0.9375 * c.
  p -= 2;
  return b + c / 2 * (p * p * p + 2);
}

double inQuart(double t, double d, double b, double c) {
  double p = progress(t, d);
  return b + c * p * p * p * p;
}
// An even power loses the sign of the shifted p, hence the minus before c where outCubic has a
// plus.
double outQuart(double t, double d, double b, double c) {
  double p = progress(t, d) - 1;
  return b - c * (p * p * p * p - 1);
}
double inOutQuart(double t, double d, double b, double c) {
  double p = 2 * progress(t, d);
  if (p < 1) return b + c / 2 * p * p * p * p;
  p -= 2;
  return b - c / 2 * (p * p * p * p - 2);
}

double inExpo(double t, double d, double b, double c) {
  // Tested before t <= 0, so a zero-length tween asked at t = 0 gives its end, not its start.
  if (d <= 0) return b + c;
  // The power is still 2^-10 at t = 0, about 0.001 of c, so the exact start has to be returned by
  // hand.
  if (t <= 0) return b;
  return b + c * std::pow(2, 10 * (progress(t, d) - 1));
}
double outExpo(double t, double d, double b, double c) {
  // Covers the zero-length tween at t = 0 too; the formula alone would stop about 0.001 of c
  // short.
  if (t >= d) return b + c;
  return b + c * (1 - std::pow(2, -10 * progress(t, d)));
}
double inOutExpo(double t, double d, double b, double c) {
  if (d <= 0) return b + c;
  if (t <= 0) return b;
  if (t >= d) return b + c;
  double p = 2 * progress(t, d);
  if (p < 1) return b + c / 2 * std::pow(2, 10 * (p - 1));
  return b + c / 2 * (2 - std::pow(2, -10 * (p - 1)));
}

double inCirc(double t, double d, double b, double c) {
  double p = progress(t, d);
  // If rounding takes p just above 1, the max keeps the root from giving NaN and the value stays
  // at b + c.
  return b - c * (std::sqrt(std::max(0.0, 1 - p * p)) - 1);
}
double outCirc(double t, double d, double b, double c) {
  double p = progress(t, d) - 1;
  return b + c * std::sqrt(std::max(0.0, 1 - p * p));
}
double inOutCirc(double t, double d, double b, double c) {
  double p = 2 * progress(t, d);
  if (p < 1) return b - c / 2 * (std::sqrt(std::max(0.0, 1 - p * p)) - 1);
  p -= 2;
  return b + c / 2 * (std::sqrt(std::max(0.0, 1 - p * p)) + 1);
}

// Dips about 10% of c behind b near p = 0.42 before heading for the end; outBack mirrors this by
// passing b + c near p = 0.58.
double inBack(double t, double d, double b, double c) {
  double p = progress(t, d);
  return b + c * p * p * ((kBack + 1) * p - kBack);
}
double outBack(double t, double d, double b, double c) {
  double p = progress(t, d) - 1;
  return b + c * (p * p * ((kBack + 1) * p + kBack) + 1);
}
double inOutBack(double t, double d, double b, double c) {
  // Each half is scaled by c / 2, so the larger factor, about 2.59, keeps the swing near 10% of
  // the whole c.
  double s = kBack * 1.525;
  double p = 2 * progress(t, d);
  if (p < 1) return b + c / 2 * (p * p * ((s + 1) * p - s));
  p -= 2;
  return b + c / 2 * (p * p * ((s + 1) * p + s) + 2);
}

// The match is exact, including case. Check for nullptr before use: an Easing built from it is
// empty, and calling that throws.
Fn byName(std::string_view name) {
  static const std::pair<std::string_view, Fn> table[] = {
      {"linear", linear},         {"inSine", inSine},   {"outSine", outSine},
      {"inOutSine", inOutSine},   {"inQuad", inQuad},   {"outQuad", outQuad},
      {"inOutQuad", inOutQuad},   {"inCubic", inCubic}, {"outCubic", outCubic},
      {"inOutCubic", inOutCubic}, {"inQuart", inQuart}, {"outQuart", outQuart},
      {"inOutQuart", inOutQuart}, {"inExpo", inExpo},   {"outExpo", outExpo},
      {"inOutExpo", inOutExpo},   {"inCirc", inCirc},   {"outCirc", outCirc},
      {"inOutCirc", inOutCirc},   {"inBack", inBack},   {"outBack", outBack},
      {"inOutBack", inOutBack},
  };
  for (auto& [n, f] : table)
    if (n == name) return f;
  return nullptr;
}

}  // namespace velkoro::engine::easing
