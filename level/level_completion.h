#pragma once
// The end of a level: it is recorded as solved, the reward is paid, the achievements and
// milestones hear of it, and the screen turns into a celebration (the solved puzzle in a circular
// window over a white page, a word of praise, the coins flying one by one to the counter, the
// player's rank, and "next"). A touch then leads on: to the next level in place, to the levels
// screen (a replayed level, a progress milestone), or back from the daily puzzle. The question
// rating and the app-rating moment are asked from here.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/context.h"
#include "economy/app_rater.h"
#include "engine/core/engine.h"
#include "level/level_hooks.h"

namespace velkoro::level {

class RatingStars;

namespace completion {
inline constexpr double headerHeight = 137;
// The praise and "next" keep this far from the header and the circle.
inline constexpr double textMargin = 8;
inline constexpr const char* whitePage = "res/ui/white_overlay_nohole.png";
inline constexpr double pageWidth = 800, pageHeight = 1422;
inline constexpr const char* particles = "res/ui/particle/celebrating.json";
inline constexpr const char* circleMask = "res/mask/circle_600.png";
inline constexpr double maskSide = 600;
inline constexpr const char* coinImage = "res/ui/coin_icon.png";
inline constexpr const char* couponImage = "res/ui/bttn_coupon.png";
inline constexpr const char* next = "التـالـي";
inline constexpr const char* skippedPraise = "لا بأس ";
inline constexpr const char* praises[] = {"أحسـنت",  "ممتــاز", "رائـع",
                                          "عبقــري", "روعة",    "رهيــب"};
inline constexpr const char* rankLabel = "مرتبتك بين اللاعبين:";
inline constexpr const char* dailyRankLabel = "مرتبتك في اللغز اليومي:";
inline constexpr const char* level1Bubble =
    "أحسنت...لاحظ !!!\nبانتهاء المرحلة يجب أن تكون كل الحروف ملونة";
inline constexpr const char* rateTitle = "رجاء قم بتقييم السؤال !";
inline constexpr const char* rateButton = "حسناً";
inline constexpr int maxTimedCoins = 12;
inline constexpr int64_t level1BubbleMs = 2300;
inline constexpr int64_t dailyTagMs = 100;
inline constexpr int64_t appRatingMs = 3000;
inline constexpr double dailyPoppedSeconds = 1000;
inline constexpr int64_t coinFlightMs = 1500;
inline constexpr int64_t coinsStartMs = 1000;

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
// The progress milestone: 0 while fewer than 5 levels are solved, else solved / 12 + 1.
int progressMilestone(std::int64_t maxSolved);
// Whether solving level n (not daily) is an app-rating moment, given the next level's number
// the last moment was at.
bool appRatingMoment(int n, std::int64_t askedOn);
// Whether the question rating is asked after level n: when (n - 12) mod rateFreq is the phase
// (a phase of rateFreq counts as 0).
bool questionRatingDue(int n, std::int64_t rateFreq, std::int64_t shift);
// The figure the rank counts down from.
long rankCountFrom(long rank);
}  // namespace completion

class LevelCompletionFlow : public LevelCompletion {
 public:
  // Needs most of the context's services; the rank comes from its game service.
  explicit LevelCompletionFlow(app::Context& ctx);
  ~LevelCompletionFlow() override;

  void levelCompleted(SceneLevel& scene, bool skipped) override;
  // The bookkeeping: solved, first solve or not, the milestones and achievements, the next level.
  void levelSolved(SceneLevel& scene);
  void refreshRank(bool daily);
  long levelReward(SceneLevel& scene, bool skipped);
  // The go-on handler (the celebration's touch, the daily tag's tap).
  void tapGoToNext(SceneLevel& scene, bool dailyTap, const platform::Json& target);

  // What the celebration is doing, for tests and the screen.
  bool celebrating() const { return back_ != nullptr; }
  bool ready() const { return ready_; }
  int coinsDue() const { return coinsDue_; }
  int coinsPending() const { return pending_; }
  bool rankShown() const { return rankShown_; }
  const std::string& praise() const { return praiseText_; }
  const std::shared_ptr<engine::Group>& backLayer() const { return back_; }
  const std::shared_ptr<engine::Group>& frontLayer() const { return front_; }
  const std::shared_ptr<engine::TextObject>& nextText() const { return next_; }
  const std::shared_ptr<engine::TextObject>& rankNumber() const { return rankNumber_; }
  const std::shared_ptr<engine::TextObject>& praiseText() const { return praise_; }
  // The stars of the last question rating asked.
  const std::shared_ptr<RatingStars>& stars() const { return stars_; }

 private:
  void buildCelebration(SceneLevel& scene, bool skipped, bool timed, int remain);
  void frame(SceneLevel& scene);
  void flyCoins(SceneLevel& scene, bool timed, int remain, bool skipped);
  void coinLanded(SceneLevel& scene);
  void revealIfDone(SceneLevel& scene);
  void showNext(SceneLevel& scene);
  void askQuestionRating(SceneLevel& scene);
  void goOnInPlace(SceneLevel& scene, bool dailyTap, const platform::Json& target);
  void clear();
  completion::RewardRule rule() const;

  app::Context& ctx_;
  economy::AppRater rater_;

  // The level just solved: its number (or daily id) and kind.
  int solvedLevel_ = 0;
  std::string solvedDaily_;
  bool wasDaily_ = false;
  bool skipped_ = false;

  std::shared_ptr<engine::Group> back_, front_;
  std::shared_ptr<engine::ImageObject> bgCopy_;
  std::shared_ptr<engine::TextObject> praise_, next_, rankLabel_, rankNumber_;
  std::string praiseText_;
  bool rankShown_ = false;
  bool ready_ = false;
  bool maskDone_ = false;
  bool revealed_ = false;
  int coinsDue_ = 0;
  int pending_ = 0;
  long shownCoins_ = 0;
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
  void showGameCompleted(SceneLevel& scene, const std::string& title) override;

 private:
  app::Context& ctx_;
};

}  // namespace velkoro::level
