/*
 * Works out the new run of daily openings from the last day, the old run and today.
 */
#include "achievements/opening_days.h"

namespace velkoro::achievements {

std::optional<std::int64_t> runAfterOpening(std::int64_t lastDay, std::int64_t run, int today) {
  if (lastDay == today) return std::nullopt;
  if (lastDay == 0) return 0;
  // The modulo carries the run over New Year: from day 365 to day 1 is (1 + 365 - 365) % 365 = 1.
  if ((today + 365 - lastDay) % 365 == 1) return run + 1;
  return 1;
}

}  // namespace velkoro::achievements
