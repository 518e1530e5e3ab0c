#include "app/event_recorder.h"

#include <algorithm>
#include <limits>
#include <string>

namespace velkoro::app {

namespace {
std::string countKey(std::string_view name) {
  return std::string(name) + "_n";
}

std::optional<double> storedNumber(const DataSaver& store, std::string_view key) {
  const Json* v = store.find(key);
  return v ? platform::asNumber(*v) : std::nullopt;
}

// One more occurrence; a count already at the top of its type (an edited file) stays there.
std::int64_t plusOne(std::int64_t n) {
  return n < std::numeric_limits<std::int64_t>::max() ? n + 1 : n;
}
}  // namespace

EventRecorder::EventRecorder(IoUtils& io, const platform::WallClock& clock)
    : store_(io, std::string(fileName)), clock_(clock) {}

void EventRecorder::record(std::string_view name) {
  // Time and count go out in one write, so a crash cannot keep one without the other.
  store_.set(name, static_cast<std::int64_t>(clock_.nowSeconds()), /*deferSave=*/true);
  store_.set(countKey(name), plusOne(timesOccurred(name)));
}

std::optional<double> EventRecorder::lastOccur(std::string_view name) const {
  auto at = storedNumber(store_, name);
  if (!at) return std::nullopt;
  return static_cast<double>(clock_.nowSeconds()) - *at;
}

bool EventRecorder::hasOccurredRecently(std::string_view name, double seconds) const {
  auto elapsed = lastOccur(name);
  return elapsed && *elapsed <= seconds;
}

bool EventRecorder::hasOccurred(std::string_view name) const {
  return timesOccurred(name) > 0;
}

std::int64_t EventRecorder::timesOccurred(std::string_view name) const {
  // A negative count (an edited file) is none.
  const Json* v = store_.find(countKey(name));
  return std::max<std::int64_t>(0, (v ? platform::asInt(*v) : std::nullopt).value_or(0));
}

void EventRecorder::incTimesOccurred(std::string_view name) {
  store_.set(countKey(name), plusOne(timesOccurred(name)));
}

}  // namespace velkoro::app
