#include "desktop/bot_earning.h"

namespace velkoro::desktop {

bool LockedPackEarning::visit(int pack, long coins) {
  if (pack != pack_) {
    // A pack met for the first time: its first visit is where its count starts.
    pack_ = pack;
    best_ = coins;
    withoutGain_ = 0;
    return false;
  }
  if (coins > best_) {
    best_ = coins;
    withoutGain_ = 0;
  } else {
    ++withoutGain_;
  }
  return withoutGain_ > kVisitsWithoutGain;
}

}  // namespace velkoro::desktop
