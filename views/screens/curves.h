#pragma once
// The easing curves (elapsed, total, start, change) of the game's pop-ins and fly-ins.
namespace velkoro::screens {

double inOutCubicOvershoot(double t, double d, double b, double c);
double inOutCubicOvershoot2(double t, double d, double b, double c);
double overShoot(double t, double d, double b, double c);

}  // namespace velkoro::screens
