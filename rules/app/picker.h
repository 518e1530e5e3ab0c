#pragma once
// Weighted choice among configured alternatives. A weighted list is a list of pairs
// [threshold, alternative] with thresholds ascending from 1 to 100, the last 100: a whole number
// drawn uniformly from 1 to 100 picks the first pair whose threshold is at least the draw, so
// [[30, a], [100, b]] gives a to 30 % of draws and b to the rest.
#include <functional>
#include <random>

#include "engine/platform/json.h"

namespace velkoro::app {

// A whole number drawn uniformly from lo to hi, both included.
using RandomInt = std::function<int(int lo, int hi)>;

// Draws from `rng`, which must outlive the result (the engine's generator, or a seeded one in a
// test).
RandomInt randomFrom(std::mt19937_64& rng);

// The value itself when it is not a weighted list (its first element is not a list). Otherwise
// the alternative of the first pair whose threshold reaches the draw. A draw above every
// threshold (a list that does not end at 100) yields the last pair's alternative; malformed pairs
// (not [number, value]) are skipped, and a list with no usable pair yields null.
platform::Json pick(const platform::Json& value, const RandomInt& random);

}  // namespace velkoro::app
