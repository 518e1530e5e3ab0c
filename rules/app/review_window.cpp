/*
 * Answers from a configured date whether a review window is open, returning false at the first
 * check that fails.
 */
#include "app/review_window.h"

#include <optional>
#include <string>

#include "engine/platform/datetime.h"

namespace velkoro::app {

bool inReviewWindow(int n, const Configuration& config, const Device& device,
                      const platform::WallClock& clock) {
  if (device.isAndroid) return false;
  const std::string date =
      config.getString(n == 1 ? conf::adsFsReviewDate3 : conf::adsFsReviewDate4);
  if (date.empty() || date == "xxx") return false;
  const std::optional<std::time_t> end = platform::parseDateTime(date, /*asLocal=*/true);
  // A date that does not parse closes the window, the same as having none.
  if (!end) return false;
  return platform::secondsBetween(clock.nowSeconds(), *end) > 0;
}

}  // namespace velkoro::app
