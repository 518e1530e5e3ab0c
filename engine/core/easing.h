#pragma once
// Easing curves in the (elapsed, total, start, change) form: the value at `t` ms into a tween of
// `d` ms that goes from `b` by `c`. Screens may pass curves of their own in the same form.
#include <functional>
#include <string_view>

namespace velkoro::engine {

using Easing = std::function<double(double t, double d, double b, double c)>;

namespace easing {
double linear(double t, double d, double b, double c);
double inSine(double t, double d, double b, double c);
double outSine(double t, double d, double b, double c);
double inOutSine(double t, double d, double b, double c);
double inQuad(double t, double d, double b, double c);
double outQuad(double t, double d, double b, double c);
double inOutQuad(double t, double d, double b, double c);
double inCubic(double t, double d, double b, double c);
double outCubic(double t, double d, double b, double c);
double inOutCubic(double t, double d, double b, double c);
double inQuart(double t, double d, double b, double c);
double outQuart(double t, double d, double b, double c);
double inOutQuart(double t, double d, double b, double c);
double inExpo(double t, double d, double b, double c);
double outExpo(double t, double d, double b, double c);
double inOutExpo(double t, double d, double b, double c);
double inCirc(double t, double d, double b, double c);
double outCirc(double t, double d, double b, double c);
double inOutCirc(double t, double d, double b, double c);
double inBack(double t, double d, double b, double c);
double outBack(double t, double d, double b, double c);
double inOutBack(double t, double d, double b, double c);

// By name ("linear", "inOutSine", "outBack", ...); nullptr for an unknown name.
using Fn = double (*)(double, double, double, double);
Fn byName(std::string_view name);
}  // namespace easing

}  // namespace velkoro::engine
