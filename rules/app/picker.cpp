/*
 * Makes a weighted choice: randomFrom wraps a generator as the draw, and pick draws once and walks
 * the pairs until a threshold reaches it.
 */
#include "app/picker.h"

namespace velkoro::app {

using platform::Json;

RandomInt randomFrom(std::mt19937_64& rng) {
  return [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
}

Json pick(const Json& value, const RandomInt& random) {
  if (!value.is_array() || value.empty() || !value.front().is_array()) return value;
  const int draw = random(1, 100);
  const Json* last = nullptr;
  for (const Json& pair : value) {
    if (!pair.is_array() || pair.size() < 2) continue;
    auto threshold = platform::asNumber(pair[0]);
    if (!threshold) continue;
    if (*threshold >= draw) return pair[1];
    // Kept for draws past the end: with [[30, a]] a draw of 31 still gives a.
    last = &pair[1];
  }
  return last ? *last : Json();
}

}  // namespace velkoro::app
