/*
 * Mostly answers service calls by logging them, while the wallet also keeps a balance and
 * announces its changes.
 */
#include "app/standins.h"

#include <algorithm>

namespace velkoro::app {

bool CallLog::has(const std::string& line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

void NoFillAds::show(const std::string& placementOrPosition) {
  log.add("show " + placementOrPosition);
}

// The callback is dropped, since no ad is ever shown to report.
void NoFillAds::init(std::function<void(const std::string&)>) {
  log.add("fullscreen init");
}

void NoFillAds::start(std::function<void()>) {
  log.add("video start");
}

void MemoryWallet::update(long change, const std::optional<std::string>& reason, bool silent) {
  // Applied before the silent check, so silent updates count too. From 50, a change of -20 is
  // announced with coins 30.
  coins_ += change;
  if (silent) return;
  nlohmann::json fields = {{"change", change}, {"coins", coins_}};
  if (reason) fields["src"] = *reason;
  bus_.dispatch("OnCoinsChanged", fields);
}

void LoggedAchievements::solvedLevels(int count, bool daily) {
  log.add("solvedLevels " + std::to_string(count) + (daily ? " daily" : ""));
}

void SignedOutGameService::login(bool userInitiated) {
  log.add(userInitiated ? "login by player" : "login");
}

}  // namespace velkoro::app
