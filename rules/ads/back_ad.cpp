/*
 * Decides whether leaving a screen by the back key brings a full-screen ad.
 */
#include "ads/back_ad.h"

namespace velkoro::ads {

bool backAdDue(bool android, std::int64_t exitsBefore, std::int64_t frequency,
               bool fullscreenRequestedRecently) {
  // The zero test must stand before the modulo, which would otherwise divide by zero. A frequency
  // of 3 lets exits 0, 3 and 6 through.
  return android && frequency != 0 && exitsBefore % frequency == 0 && !fullscreenRequestedRecently;
}

}  // namespace velkoro::ads
