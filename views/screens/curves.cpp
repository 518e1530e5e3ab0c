/*
 * Maps elapsed time to a value between a start and a start plus change, passing the target on the
 * way.
 */
#include "screens/curves.h"

#include <algorithm>

namespace velkoro::screens {

double inOutCubicOvershoot(double t, double d, double b, double c) {
  if (d <= 0 || t >= d) return b + c;
  const double p = std::max(0.0, t / d);
  constexpr double s = 2.8;
  // Negative for x below about 0.74, which makes the dip and, mirrored, the overshoot: p = 0.25
  // gives f = -0.1125, p = 0.75 gives 1.1125.
  auto g = [](double x) { return (s + 1) * x * x * x - s * x * x; };
  const double f = p < 0.5 ? g(2 * p) / 2 : 0.5 + (1 - g(2 - 2 * p)) / 2;
  return b + c * f;
}

double inOutCubicOvershoot2(double t, double d, double b, double c) {
  return inOutCubicOvershoot(t, d, b, c);
}

double overShoot(double t, double d, double b, double c) {
  // The polynomial's coefficients sum to 1, but not exactly so in floating point.
  if (d <= 0 || t >= d) return b + c;
  const double p = std::max(0.0, t / d);
  const double p2 = p * p, p3 = p2 * p, p4 = p3 * p, p5 = p4 * p;
  // Halfway gives about 0.62, and p = 0.8 about 1.08.
  return b + c * (14.9975 * p5 - 35.8925 * p4 + 24.595 * p3 - 2.7 * p2);
}

}  // namespace velkoro::screens
