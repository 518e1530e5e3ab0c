#pragma once
// The daily tag: a small card that slides in from the right edge of the screen, reads "لـغـز" over
// today's weekday and promises the day's coins, with a turning "جديد" badge while the day's
// puzzle has not been opened. A tap downloads the day's puzzle when needed and opens it on the
// level screen. The tag belongs to no screen: it stands above the scenes (below dialogs), so it
// stays while scenes change, and the screens ask it to show, leave or go.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "daily/daily_puzzle.h"
#include "daily/daily_tag.h"
#include "engine/core/display.h"
#include "engine/core/timers.h"
#include "engine/core/tweens.h"

namespace velkoro::app {
struct Context;
}

namespace velkoro::daily {

namespace tag {
inline constexpr const char* card = "res/ui/daily_tag_active2.png";
inline constexpr const char* badge = "res/ui/badge.png";
inline constexpr const char* spinner = "res/ui/geometry752.png";
inline constexpr const char* word = "لـغـز";
inline constexpr const char* today = "اليوم";
inline constexpr const char* newText = "جديد";
inline constexpr const char* errorTitle = "خطأ في تحميل لغز اليوم";
inline constexpr const char* ok = "حسنـــاً";
inline constexpr const char* poppedEvent = "dailyPopped";
// The automatic pop-up comes at most once in this many seconds; the clock's late arrival pops
// the tag on other screens only when it has not popped for this long.
inline constexpr double autoPopSeconds = 1000;
inline constexpr double latePopSeconds = 100;
inline constexpr std::int64_t autoLeaveMs = 5000;
inline constexpr std::int64_t leaveMs = 700;
inline constexpr std::int64_t slideMs = 600;
inline constexpr std::int64_t badgeGrowMs = 1000;
inline constexpr std::int64_t badgeDelayMs = 200;
inline constexpr std::int64_t badgeTurnMs = 4000;
inline constexpr std::int64_t spinnerTurnMs = 1000;
inline constexpr double tilt = 20;
inline constexpr double narrow = 0.7;
// Room kept on either side of the day line inside the card.
inline constexpr double textMargin = 18;
// How much of the card stands past the screen's right edge when the tag shows.
inline constexpr double hiddenPart = 20;
}  // namespace tag

// Where the tag stands: its centre's x for a screen whose right edge is at `right`, and its
// centre's y for a screen from `top`, `height` high.
enum class TagPlace { Hidden, Peeking, Visible };
double tagX(TagPlace place, double right, double tagWidth);
double tagY(bool onLevelScreen, double top, double height);

// What the tag shows, decided from where and when it is asked.
struct TagFacts {
  bool automatic = false;
  bool levelsEnough = false;  // solved at least dailyStartLevel - 1 levels
  bool onMenuOrLevel = false;
  bool onMainMenu = false;
  std::optional<std::string> today;
  bool opened = false;
  bool solved = false;
};
struct TagDecision {
  enum class Kind { Nothing, Retry, Show, WaitForClock } kind = Kind::Nothing;
  bool isNew = false, peeking = false, loading = false;
  std::optional<std::int64_t> leaveAfterMs;
};
TagDecision decideTag(const TagFacts& facts, bool hasRetryDelay);

class DailyView : public DailyTag {
 public:
  // showInLevel asks the level screen on screen to play the day next, in place.
  DailyView(app::Context& ctx, std::function<void(const std::string& id)> showInLevel);
  ~DailyView() override;

  void update(bool automatic, std::optional<std::int64_t> retryDelayMs = std::nullopt) override;
  void hide(std::int64_t delayMs) override;
  void remove() override;
  bool isNew() const override { return group_ && isNew_ && !hidden_; }

  // What a tap on the tag does.
  void tap();

  // For the screens' tests: the tag on screen, or null, and its state.
  const std::shared_ptr<engine::Group>& group() const { return group_; }
  const std::shared_ptr<engine::TextObject>& dayLine() const { return dayLine_; }
  const std::shared_ptr<engine::Group>& badgeGroup() const { return badge_; }
  const std::shared_ptr<engine::ImageObject>& spinnerImage() const { return spinner_; }
  bool peeking() const { return peeking_; }
  bool loading() const { return loading_; }
  bool hidden() const { return hidden_; }
  bool requestInFlight() const { return inFlight_; }

 private:
  // The spinner shown or hidden, and the day and the coins hidden or shown in its place.
  void showSpinner(bool on);
  struct ShowOptions {
    bool isNew = false, peeking = false, loading = false;
    std::optional<std::int64_t> leaveAfterMs;
    bool onLevelScreen = false;
  };
  void show(const ShowOptions& o);
  void build();
  void spin(const std::shared_ptr<engine::ImageObject>& image, std::int64_t turnMs);
  void waitForClock();
  void stopWaiting();
  void answered(const PuzzleAnswer& answer);
  void open(const std::string& id);
  double screenRight() const;

  app::Context& ctx_;
  std::function<void(const std::string&)> showInLevel_;
  std::shared_ptr<engine::Group> group_;
  std::shared_ptr<engine::ImageObject> card_, spinner_;
  std::shared_ptr<engine::Group> badge_;
  std::shared_ptr<engine::TextObject> dayLine_, plus_;
  std::optional<std::string> day_;
  bool hidden_ = false, peeking_ = false, loading_ = false, isNew_ = false;
  bool inFlight_ = false;
  std::optional<engine::TimerId> leaveTimer_, retryTimer_;
  std::optional<std::uint64_t> clockListener_;
  // The turning loops of the badge and the spinner, for as long as the tag is built.
  std::vector<std::shared_ptr<std::function<void()>>> spinners_;
  // Lets callbacks that outlive the module notice that it is gone.
  std::shared_ptr<DailyView*> self_ = std::make_shared<DailyView*>(this);
};

}  // namespace velkoro::daily
