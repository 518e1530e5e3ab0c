#pragma once
// Whether the player bot still gets anywhere earning the price of a locked pack. Short of coins,
// it comes back to the pack's dialog after each way of earning it took; each visit should find
// more coins than the best earlier visit to that same pack. Visits without a gain in a row mean
// that nothing is left to earn with in this run, and the bot says so instead of looping.
//
// Each pack is judged on its own: buying one pack spends coins, so the next locked pack is first
// met with fewer coins than the one before it was, and that is no sign of being stuck.
namespace velkoro::desktop {

class LockedPackEarning {
 public:
  // Visits without a gain allowed before the bot gives up.
  static constexpr int kVisitsWithoutGain = 10;

  // The locked dialog of pack `pack` seen with `coins` held. True when the bot should give up.
  bool visit(int pack, long coins);
  int visitsWithoutGain() const { return withoutGain_; }

 private:
  int pack_ = 0;
  long best_ = -1;
  int withoutGain_ = 0;
};

}  // namespace velkoro::desktop
