#pragma once
// The pieces of a level that other modules bring to the level screen: the intro, the training
// demonstration and the skip dialog, the completion, the level timer, the hints, the
// game-completed dialog, the reminders, the daily and maker's tags and the offer wall. The screen
// calls them only through these interfaces, and they see the screen only through LevelScreen
// (level/level_screen.h). Each has a plain default (defaultLevelHooks) so that a level plays from
// its first block to its last join, and on to the next level, before the module behind it exists.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/json.h"

namespace velkoro::level {

class LevelScreen;

class LevelIntro {
 public:
  virtual ~LevelIntro() = default;
  // Shows the current level's intro; `dismissed` builds the level's blocks and brings the footer
  // in. The default builds at once.
  virtual void showIntro(LevelScreen& scene, std::function<void()> dismissed) = 0;
  // The level-1 demonstration of a move.
  virtual void showTraining(LevelScreen& scene) = 0;
  // A move happened; with stop the level is being left and the demonstration ends.
  virtual void restartTraining(LevelScreen& scene, bool stop) = 0;
  // The footer's skip button.
  virtual void showSkipLevel(LevelScreen& scene) = 0;
};

class LevelCompletion {
 public:
  virtual ~LevelCompletion() = default;
  // The last join, or a skip. The default records the level as solved, clears its saved
  // progress and after a short pause plays the next level in place.
  virtual void levelCompleted(LevelScreen& scene, bool skipped) = 0;
};

class LevelTimer {
 public:
  virtual ~LevelTimer() = default;
  // A timed level's countdown, in seconds.
  virtual void start(LevelScreen& scene, double seconds) = 0;
  // Whether the timer is on screen.
  virtual bool present() const = 0;
  // Stops the countdown and takes the timer off the screen.
  virtual void destroy() = 0;
  // Seconds left (0 without a timer).
  virtual int getRemainSeconds() const { return 0; }
  // Stops the countdown (and a slide-away not yet done); the timer stays on screen.
  virtual void pause() {}
  // The completion's end of the timer: its figure counts down to 0 over `time` ms after
  // `delay`, then the timer fades out and is destroyed.
  virtual void countOut(std::int64_t /*delay*/, std::int64_t /*time*/) { destroy(); }
};

class LevelHints {
 public:
  virtual ~LevelHints() = default;
  // Shows a hint (paid), or the hint saved for this puzzle again (unpaid); whether the player
  // got something to pay for.
  virtual bool applyHint(LevelScreen& scene, bool paid) = 0;
  // Takes the hint strip off the screen.
  virtual void removeHintHeader() = 0;
  // The footer's hint button opens or closes the hint drawer.
  virtual void toggleDrawer(LevelScreen& scene) = 0;
  // A tap on the board's background: the hint drawer closes when it is open.
  virtual void closeDrawer(LevelScreen& scene) = 0;
};

// The games banner under a celebration or a dialog: its height, when it goes, and where its
// centre stands (it comes in from the bottom of the screen).
struct GamesBannerRequest {
  double height = 450;
  std::int64_t showDelayMs = 0;
  std::optional<std::int64_t> hideAfterMs;
  double x = 0, y = 0;
};

// Everything else the screen hands over to modules of its own.
class LevelExtras {
 public:
  virtual ~LevelExtras() = default;
  // The player has passed the last level: the congratulation in its game-completed form.
  virtual void showGameCompleted(LevelScreen& scene, const std::string& title) = 0;
  // Return reminders: a word still to be found; the daily puzzle's reminders.
  virtual void scheduleWordReminder(LevelScreen& scene, const std::string& word) = 0;
  virtual void scheduleDailyReminders(LevelScreen& scene) = 0;
  virtual void hideMakersTag() = 0;
  // The games banner; nothing until it exists.
  virtual void showGamesBanner(LevelScreen& /*scene*/, const GamesBannerRequest& /*banner*/) {}
  // The next-level return reminder, when return reminders are wanted.
  virtual void scheduleLevelReminder(LevelScreen& /*scene*/) {}
  // After the daily puzzle: asks the daily-reminder question when it is due for that many
  // solved daily puzzles, and then leads on itself (true); false when it is not due.
  virtual bool askDailyReminder(LevelScreen& /*scene*/, int /*solvedDailies*/) { return false; }
};

struct LevelHooks {
  std::shared_ptr<LevelIntro> intro;
  std::shared_ptr<LevelCompletion> completion;
  std::shared_ptr<LevelTimer> timer;
  std::shared_ptr<LevelHints> hints;
  std::shared_ptr<LevelExtras> extras;
};

// The hooks with every missing one filled with its default.
LevelHooks defaultLevelHooks(LevelHooks given = {});

// The defaults, for the modules that replace them in part.
class StraightIntro : public LevelIntro {
 public:
  void showIntro(LevelScreen& scene, std::function<void()> dismissed) override;
  void showTraining(LevelScreen&) override {}
  void restartTraining(LevelScreen&, bool) override {}
  void showSkipLevel(LevelScreen&) override {}
};

class NextLevelCompletion : public LevelCompletion {
 public:
  static constexpr std::int64_t kPauseMs = 1500;
  void levelCompleted(LevelScreen& scene, bool skipped) override;
};

class NoTimer : public LevelTimer {
 public:
  void start(LevelScreen&, double) override {}
  bool present() const override { return false; }
  void destroy() override {}
};

class NoHints : public LevelHints {
 public:
  bool applyHint(LevelScreen&, bool) override { return false; }
  void removeHintHeader() override {}
  void toggleDrawer(LevelScreen&) override {}
  void closeDrawer(LevelScreen&) override {}
};

class PlainExtras : public LevelExtras {
 public:
  // A popup with the title and "ختمت اللعــبة".
  void showGameCompleted(LevelScreen& scene, const std::string& title) override;
  void scheduleWordReminder(LevelScreen&, const std::string&) override {}
  void scheduleDailyReminders(LevelScreen&) override {}
  void hideMakersTag() override {}
};

}  // namespace velkoro::level
