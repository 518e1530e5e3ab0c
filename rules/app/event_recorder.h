#pragma once
// When did something last happen, and how often has it happened, across runs. For an event N the
// store "EventRecorder" keeps N (the last time, whole seconds since the epoch by the device's
// clock, not the network clock) and "N_n" (the count; missing means 0).
#include <cstdint>
#include <optional>
#include <string_view>

#include "app/data_saver.h"
#include "engine/platform/wall_clock.h"

namespace velkoro::app {

class EventRecorder {
 public:
  static constexpr std::string_view fileName = "EventRecorder";

  EventRecorder(IoUtils& io, const platform::WallClock& clock);

  // Stores the current time under the name and adds 1 to its count; written at once.
  void record(std::string_view name);
  // Seconds since the last occurrence (now minus the stored time: negative when the clock was
  // set back), or nothing when the event never happened.
  std::optional<double> lastOccur(std::string_view name) const;
  // True when the event happened and at most `seconds` have passed since.
  bool hasOccurredRecently(std::string_view name, double seconds) const;
  bool hasOccurred(std::string_view name) const;
  std::int64_t timesOccurred(std::string_view name) const;
  // Adds 1 to the count, leaving the stored time as it is.
  void incTimesOccurred(std::string_view name);

  const DataSaver& store() const { return store_; }

 private:
  DataSaver store_;
  const platform::WallClock& clock_;
};

}  // namespace velkoro::app
