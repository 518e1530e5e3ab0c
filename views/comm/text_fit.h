#pragma once
// Keeping a text inside what holds it: the box its drawn lines cover, and fitting a text into a
// box, a circle or between two edges by making it smaller, never by letting it spill.
#include <optional>

#include "engine/core/display.h"

namespace velkoro::comm {

// The box the text's lines cover, in content units (a wrapped text's own box is as wide as its
// wrapping width; its lines may be narrower).
engine::Bounds linesBounds(const engine::TextObject& text);

// True when every corner of `box` lies within `radius` of (cx, cy).
bool insideCircle(const engine::Bounds& box, double cx, double cy, double radius);

// Shrinks the text (from `maxSize` down to 20 at most) until its lines lie inside the circle of
// `radius` about its parent's origin, wrapping it inside `wrapWidth`. The text keeps its place,
// or with `bottom` given (in its parent's units) is moved so that its lines end there.
void fitInCircle(engine::TextObject& text, double maxSize, double wrapWidth, double radius,
                 std::optional<double> bottom = std::nullopt);

// Shrinks the text (from its size down to 20 at most) until its lines lie between x = left and
// x = right in content units; returns the factor it was shrunk by (1 when it fitted).
double fitBetween(engine::TextObject& text, double left, double right);

// Shrinks the font size, by bisection between 20 and maxSize, until the text fits the box.
// A maxSize of 21 or less leaves the size alone.
void fixTextSize(engine::TextObject& text, double maxSize, double boxWidth, double boxHeight);

}  // namespace velkoro::comm
