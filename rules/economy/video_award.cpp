/*
 * Pays 0 only on an exact match with kWatchedToSkip; other text pays the configured award
 * unchanged.
 */
#include "economy/video_award.h"

namespace velkoro::economy {

long videoAward(std::string_view watchedFor, long configuredAward) {
  return watchedFor == kWatchedToSkip ? 0 : configuredAward;
}

}  // namespace velkoro::economy
