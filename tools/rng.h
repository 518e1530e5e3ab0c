#pragma once
// A small random generator whose sequence is fixed by its seed on every machine and standard
// library (the standard distributions are not), so a puzzle made from a seed is always the same.
#include <cstdint>
#include <utility>
#include <vector>

namespace velkoro::tool {

class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}

  uint64_t next() {
    // splitmix64
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // Uniform in [0, n); n > 0.
  int below(int n) {
    const uint64_t range = static_cast<uint64_t>(n);
    const uint64_t limit = UINT64_MAX - UINT64_MAX % range;
    uint64_t v;
    do {
      v = next();
    } while (v >= limit);
    return static_cast<int>(v % range);
  }

  // Uniform in [lo, hi].
  int between(int lo, int hi) { return lo + below(hi - lo + 1); }

  template <class T>
  void shuffle(std::vector<T>& v) {
    for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[below(static_cast<int>(i))]);
  }

 private:
  uint64_t state_;
};

}  // namespace velkoro::tool
