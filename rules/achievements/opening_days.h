#pragma once
// The run of days in a row on which the game was opened, kept for the
// achievement of a week's openings. Days are days of the year (1 to 366; 0
// before the first opening); the day after the last of the year is the first,
// and a year is counted as 365 days, as the stores always have.
#include <cstdint>
#include <optional>

namespace velkoro::achievements {

// A run of this many days or more is told to the achievements.
inline constexpr std::int64_t kOpeningRunForAchievement = 7;

// The run after an opening on `today`, the last opening having been on
// `lastDay` with `run` days in a row: nothing when today was counted already; 0
// at the first opening ever; one more the day after the last opening; 1 after a
// gap.
std::optional<std::int64_t> runAfterOpening(std::int64_t lastDay, std::int64_t run, int today);

}  // namespace velkoro::achievements
