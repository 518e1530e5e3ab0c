#pragma once
// The full-screen ad that may come when the back key leaves a screen for the
// main menu, on Android only: every crossBackFreq-th time (the first included),
// unless a full-screen ad was asked for in the last 20 seconds. A frequency of
// 0 shows none.
#include <cstdint>

namespace velkoro::ads {

// Seconds after a full-screen request in which the back key shows no other.
inline constexpr double kBackAdQuietSec = 20;

// Whether this back-key exit shows the ad; `exitsBefore` counts the earlier
// ones.
bool backAdDue(bool android, std::int64_t exitsBefore, std::int64_t frequency,
               bool fullscreenRequestedRecently);

}  // namespace velkoro::ads
