#include "daily/network_clock.h"

#include <cmath>

#include "engine/core/event_bus.h"
#include "engine/platform/datetime.h"
#include "engine/platform/http.h"

namespace velkoro::daily {

NetworkClock::NetworkClock(Parts parts) : parts_(std::move(parts)) {}

NetworkClock::~NetworkClock() {
  if (request_) parts_.http.cancel(request_);
}

void NetworkClock::sync() {
  if (synced_ || request_) return;
  platform::HttpRequest req;
  req.url = parts_.address();
  // No time source set (a deployment without a files host): nothing to ask, nothing to say.
  if (req.url.empty() || req.url == "xxx") return;
  req.connectTimeoutMs = 10000;
  req.totalTimeoutMs = 15000;
  // The date is taken only from an answer read whole: a body past this, cut off or timed out,
  // is a failed sync, so an endless body is given up at the cap.
  req.maxBodyBytes = 1 << 20;
  request_ = parts_.http.get(std::move(req), [this](const platform::HttpResponse& res) {
    request_ = 0;
    if (!res.transportOk) {
      parts_.log(kNetworkError);
      return;
    }
    // Only the header matters: an error page carries the server's time as well as any page.
    const std::optional<std::string> date = res.header("Date");
    const std::optional<std::time_t> server = date ? platform::parseHttpDate(*date) : std::nullopt;
    if (!server) {
      parts_.log(date ? "NetworkClock: unreadable Date header: " + *date : kNoDate);
      return;
    }
    // A date no real server gives today (a clock reset to 1900, a year 9999) would make that
    // day's puzzle and rewards: the clock stays unsynced, and says so once a run.
    const std::int64_t seconds = *server;
    if (seconds < kEarliest || seconds >= kLatest) {
      if (!saidOutOfWindow_) {
        saidOutOfWindow_ = true;
        parts_.log("NetworkClock: the time source's date " + *date +
                   " lies outside the years 2015 to 2099; the clock stays unsynced");
      }
      return;
    }
    synced_ = Synced{static_cast<double>(*server), parts_.uptimeMs()};
    parts_.bus.dispatch(kSyncedEvent, {{"time", synced_->serverSeconds}});
  });
}

std::optional<std::time_t> NetworkClock::localTime() const {
  if (!synced_) return std::nullopt;
  const double elapsedSeconds = (parts_.uptimeMs() - synced_->uptimeMs) / 1000.0;
  return static_cast<std::time_t>(std::floor(synced_->serverSeconds + elapsedSeconds));
}

std::optional<std::string> NetworkClock::todayDate() const {
  const std::optional<std::time_t> now = localTime();
  if (!now) return std::nullopt;
  return platform::ymd(*now, /*local=*/true);
}

}  // namespace velkoro::daily
