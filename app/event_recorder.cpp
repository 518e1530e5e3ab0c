/*
 * Remembers when each named event last happened and how often, as two entries in one store:
 * wall-clock seconds under the name itself, the count under the name with "_n" added.
 */
#include "app/event_recorder.h"

#include <string>

namespace velkoro::app {

namespace {
std::string countKey(std::string_view name) {
  return std::string(name) + "_n";
}
}  // namespace

EventRecorder::EventRecorder(IoUtils& io, const platform::WallClock& clock)
    : store_(io, std::string(fileName)), clock_(clock) {}

void EventRecorder::record(std::string_view name) {
  // Time and count go out in one write, so a crash cannot keep one without the other.
  store_.set(name, static_cast<std::int64_t>(clock_.nowSeconds()), /*deferSave=*/true);
  // Not deferred, so this save also carries the time set just above.
  store_.set(countKey(name), timesOccurred(name) + 1);
}

std::optional<double> EventRecorder::lastOccur(std::string_view name) const {
  auto at = platform::asNumber(store_.get(name));
  if (!at) return std::nullopt;
  return static_cast<double>(clock_.nowSeconds()) - *at;
}

// The limit is inclusive: an event recorded at 1000 is still recent at 1090 for 90 seconds. One
// with no recorded time is not recent.
bool EventRecorder::hasOccurredRecently(std::string_view name, double seconds) const {
  auto elapsed = lastOccur(name);
  return elapsed && *elapsed <= seconds;
}

bool EventRecorder::hasOccurred(std::string_view name) const {
  return timesOccurred(name) > 0;
}

std::int64_t EventRecorder::timesOccurred(std::string_view name) const {
  return platform::asInt(store_.get(countKey(name))).value_or(0);
}

// Leaves the time alone, so hasOccurred can be true while lastOccur has nothing to return.
void EventRecorder::incTimesOccurred(std::string_view name) {
  store_.set(countKey(name), timesOccurred(name) + 1);
}

}  // namespace velkoro::app
