#pragma once
// The device's calendar clock, in seconds since the epoch. Game rules that remember "when"
// (event times, review windows, cache ages) read it through this interface, so that a test can
// set the date and move it on.
#include <chrono>
#include <ctime>

namespace velkoro::platform {

class WallClock {
 public:
  virtual ~WallClock() = default;
  // Seconds since 1970-01-01 UTC, with a fraction.
  virtual double now() const = 0;
  std::time_t nowSeconds() const { return static_cast<std::time_t>(now()); }
};

class SystemWallClock : public WallClock {
 public:
  double now() const override {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
  }
};

// A clock that only moves when told to: tests, and headless runs that must repeat exactly.
class ManualWallClock : public WallClock {
 public:
  explicit ManualWallClock(double start = 1798000000.0) : t_(start) {}
  double now() const override { return t_; }
  void set(double t) { t_ = t; }
  void advance(double seconds) { t_ += seconds; }

 private:
  double t_;
};

// Milliseconds from an arbitrary start that never goes back (the device's uptime).
inline double monotonicMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace velkoro::platform
