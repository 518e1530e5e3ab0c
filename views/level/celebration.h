#pragma once
// The celebration after a level: the solved puzzle in a circular window over a white page,
// particles, a word of praise, the coins flying one by one to the counter, the player's rank
// counting down to its figure, and "next". It only draws; what the level pays, what is recorded
// and where a touch leads are the completion's (LevelCompletionFlow).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/context.h"
#include "engine/core/engine.h"

namespace velkoro::level {

class LevelScreen;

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
inline constexpr int64_t coinFlightMs = 1500;
inline constexpr int64_t coinsStartMs = 1000;
}  // namespace completion

// What the celebration shows of the level just solved.
struct CelebrationFacts {
  bool daily = false;
  bool skipped = false;
  // A timed level: the coupon badge instead of the praise, the coins from under the header.
  bool timed = false;
  // Whether the rank is shown, and the rank stored when the celebration starts.
  bool rankShown = false;
  long storedRank = 0;
};

// What the celebration tells the completion.
struct CelebrationEvents {
  // A touch anywhere on the celebration.
  std::function<void()> touched;
  // "next" starts to come in.
  std::function<void()> nextComing;
  // "next" is in: a touch now leads on.
  std::function<void()> ready;
  // The rank to count down to once the coins have landed (it may have been refreshed meanwhile).
  std::function<long()> rank;
};

class Celebration {
 public:
  explicit Celebration(app::Context& ctx);
  ~Celebration();

  // The two layers over the scene's view (one behind it, one in front catching every touch).
  void open(LevelScreen& scene, CelebrationEvents events);
  // The page, the particles, the background in a circle with the blocks over it, the texts.
  void build(LevelScreen& scene, const CelebrationFacts& facts);
  // The puzzle moves into the circle and `coins` coins fly to the counter, which starts from
  // `shownCoins`; for a timed level the timer counts out meanwhile.
  void play(LevelScreen& scene, int coins, long shownCoins);
  // Going on in place: the blocks fade and the circle grows over the screen; then the
  // celebration is taken down, the question area is as it was, and `then` runs.
  void close(LevelScreen& scene, std::function<void()> then);
  // Takes the celebration off the screen.
  void clear();

  bool shown() const { return back_ != nullptr; }
  int coinsDue() const { return coinsDue_; }
  int coinsPending() const { return pending_; }
  bool rankShown() const { return facts_.rankShown; }
  const std::string& praise() const { return praiseText_; }
  const std::shared_ptr<engine::Group>& backLayer() const { return back_; }
  const std::shared_ptr<engine::Group>& frontLayer() const { return front_; }
  const std::shared_ptr<engine::TextObject>& nextText() const { return next_; }
  const std::shared_ptr<engine::TextObject>& rankNumber() const { return rankNumber_; }
  const std::shared_ptr<engine::TextObject>& rankLabel() const { return rankLabel_; }
  const std::shared_ptr<engine::TextObject>& praiseText() const { return praise_; }

 private:
  void frame(LevelScreen& scene);
  void flyCoins(LevelScreen& scene, int coins, long shownCoins);
  void coinLanded(LevelScreen& scene);
  void revealIfDone(LevelScreen& scene);
  void placeRank(long widest);
  void showNext();

  app::Context& ctx_;
  CelebrationEvents events_;
  CelebrationFacts facts_;
  std::shared_ptr<engine::Group> back_, front_;
  std::shared_ptr<engine::ImageObject> bgCopy_;
  std::shared_ptr<engine::TextObject> praise_, next_, rankLabel_, rankNumber_;
  std::string praiseText_;
  bool maskDone_ = false;
  bool revealed_ = false;
  int coinsDue_ = 0;
  int pending_ = 0;
  long shownCoins_ = 0;
  // Lets tween callbacks notice that the celebration is gone.
  std::shared_ptr<Celebration*> self_ = std::make_shared<Celebration*>(this);
};

}  // namespace velkoro::level
