#pragma once
// The coins a rewarded video pays once it has been watched: the configured
// award, or nothing when the video was watched to skip a level (the skip is the
// reward then).
#include <string_view>

namespace velkoro::economy {

// What videoWatchedFor holds when the video skips a level.
inline constexpr std::string_view kWatchedToSkip = "skip";

long videoAward(std::string_view watchedFor, long configuredAward);

}  // namespace velkoro::economy
