#pragma once
// The end of a level: it is recorded as solved, the reward is paid, the achievements and
// milestones hear of it, and the screen turns into a celebration (level/celebration.h). A touch
// then leads on: to the next level in place, to the levels screen (a replayed level, a progress
// milestone), or back from the daily puzzle. The question rating (level/question_rating.h) and
// the app-rating moment are asked from here.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/context.h"
#include "economy/app_rater.h"
#include "engine/core/engine.h"
#include "level/celebration.h"
#include "level/level_hooks.h"
#include "level/question_rating.h"

namespace velkoro::level {

class RatingStars;

namespace completion {
inline constexpr const char* level1Bubble =
    "أحسنت...لاحظ !!!\nبانتهاء المرحلة يجب أن تكون كل الحروف ملونة";
inline constexpr int maxTimedCoins = 12;
inline constexpr int64_t level1BubbleMs = 2300;
inline constexpr int64_t dailyTagMs = 100;
inline constexpr int64_t appRatingMs = 3000;
inline constexpr double dailyPoppedSeconds = 1000;

// Coins for a first solve: levelCoins2's first entry with 10 coins or more, its second below.
struct RewardRule {
  long many = 3, few = 5;
  long daily = 10;
  long secondsToCoin = 10;
};
// The base reward: 0 when skipped, the daily amount for the daily puzzle, else by the balance.
long levelReward(const RewardRule& rule, bool skipped, bool daily, long coinsHeld);
// What a timed level pays on top: 1 + one coin per secondsToCoin seconds left (rounded up);
// the total with the base reward is at most 12.
long timedCoins(const RewardRule& rule, int remainSeconds, long base);
// Whether level n is the last of its pack with more levels after it (the way on then leads to
// the packs screen).
bool endsPack(int n, int levelCount);
// The progress milestone: 0 while fewer than 5 levels are solved, else solved / 12 + 1.
int progressMilestone(std::int64_t maxSolved);
// Whether solving level n (not daily) is an app-rating moment, given the next level's number
// the last moment was at.
bool appRatingMoment(int n, std::int64_t askedOn);
// Whether the rank is shown after a first solve of level n (or of the daily puzzle), given the
// level the stored rank was taken at: a level rank stays shown for three levels after it.
bool rankShownAfter(bool firstSolve, bool daily, int n, std::int64_t rankOnLevel);
// The figure the rank counts down from.
long rankCountFrom(long rank);
// The games banner comes under the celebration of every twelfth level, from the sixth on
// (the count of solved daily puzzles for the daily puzzle, else the next level's number).
bool gamesBannerDue(int count);
}  // namespace completion

class LevelCompletionFlow : public LevelCompletion {
 public:
  // Needs most of the context's services; the rank comes from its game service.
  explicit LevelCompletionFlow(app::Context& ctx);
  ~LevelCompletionFlow() override;

  void levelCompleted(LevelScreen& scene, bool skipped) override;
  // The bookkeeping: solved, first solve or not, the milestones and achievements, the next level.
  void levelSolved(LevelScreen& scene);
  void refreshRank(bool daily);
  long levelReward(LevelScreen& scene, bool skipped);
  // The go-on handler (the celebration's touch, the daily tag's tap).
  void tapGoToNext(LevelScreen& scene, bool dailyTap, const platform::Json& target);

  // What the celebration is doing, for tests and the screen.
  bool celebrating() const { return celebration_.shown(); }
  bool ready() const { return ready_; }
  int coinsDue() const { return celebration_.coinsDue(); }
  int coinsPending() const { return celebration_.coinsPending(); }
  bool rankShown() const { return celebration_.rankShown(); }
  const std::string& praise() const { return celebration_.praise(); }
  const std::shared_ptr<engine::Group>& backLayer() const { return celebration_.backLayer(); }
  const std::shared_ptr<engine::Group>& frontLayer() const { return celebration_.frontLayer(); }
  const std::shared_ptr<engine::TextObject>& nextText() const { return celebration_.nextText(); }
  const std::shared_ptr<engine::TextObject>& rankNumber() const {
    return celebration_.rankNumber();
  }
  const std::shared_ptr<engine::TextObject>& rankLabel() const { return celebration_.rankLabel(); }
  const std::shared_ptr<engine::TextObject>& praiseText() const {
    return celebration_.praiseText();
  }
  // The stars of the last question rating asked.
  const std::shared_ptr<RatingStars>& stars() const { return stars_; }

 private:
  void celebrate(LevelScreen& scene, bool skipped, bool timed, int remain);
  void goOnInPlace(LevelScreen& scene, bool dailyTap, const platform::Json& target);
  completion::RewardRule rule() const;

  app::Context& ctx_;
  economy::AppRater rater_;
  Celebration celebration_;

  // The level just solved: its number (or daily id) and kind.
  int solvedLevel_ = 0;
  std::string solvedDaily_;
  bool wasDaily_ = false;
  bool skipped_ = false;
  bool ready_ = false;
  std::optional<engine::TimerId> dailyTagTimer_;
  std::shared_ptr<RatingStars> stars_;
  std::shared_ptr<LevelCompletionFlow*> self_ = std::make_shared<LevelCompletionFlow*>(this);
};

// The level screen's other hooks, with the congratulation dialog in its game-completed form for
// a player who has passed the last level.
class CompletionExtras : public PlainExtras {
 public:
  static constexpr double kDialogRaise = 150;
  static constexpr double kBannerHeight = 220;
  static constexpr double kBannerGap = 40;

  explicit CompletionExtras(app::Context& ctx) : ctx_(ctx) {}
  void showGameCompleted(LevelScreen& scene, const std::string& title) override;
  // The maker's tag slides away from the level screen; the games banner comes in its layer.
  void hideMakersTag() override;
  void showGamesBanner(LevelScreen& scene, const GamesBannerRequest& banner) override;

 private:
  app::Context& ctx_;
};

}  // namespace velkoro::level
