#pragma once
// The level screen's footer, a white bar that slides in and out: from left to right the restart
// button, the centre button (skip the level, or ask a friend) and the hint button. It owns the
// ask-a-friend view that its centre button opens.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/configuration.h"
#include "app/context.h"
#include "engine/core/engine.h"
#include "level/ask_friend_view.h"
#include "level/bubbles.h"
#include "level/level_header.h"

namespace velkoro::level {

// What the footer needs to know of the level on screen.
struct FooterLevel {
  bool isDaily = false;
  bool isPicturePuzzle = false;
  long levelIndex = 1;  // ignored for the daily puzzle
};

struct FooterOptions {
  double bannerAdHeight = 0;
  // Debug mode: the ask-a-friend button completes the level at once.
  bool debug = app::conf::MARLOTEX_DEBUG;
  std::function<FooterLevel()> level;
  // "طبعاً" in the restart popup.
  std::function<void()> levelRestart;
  // The skip button.
  std::function<void()> showSkipLevel;
  // The hint button (after any bubble has been hidden); the hint drawer answers it.
  std::function<void()> onHintButton;
  // The level as the ask-a-friend view should show it; nothing keeps the view shut.
  std::function<std::optional<ShareSubject>()> shareSubject;
  // In debug mode the ask-a-friend button completes the level at once.
  std::function<void()> levelCompleted;
};

class LevelFooter {
 public:
  static constexpr double kHeight = 160;  // bannerHeight
  static constexpr double kHiddenBelow = 300;
  static constexpr int64_t kRoomChangeMs = 300;
  static constexpr const char* kRestartIcon = "res/ui/bttn_restart.png";
  static constexpr const char* kSkipIcon = "res/ui/bttn_forward.png";
  static constexpr const char* kFriendIcon = "res/ui/bttn_friend.png";
  static constexpr const char* kHintIcon = "res/ui/bttn_hint.png";
  static constexpr const char* kFlashIcon = "res/ui/bttn_hint_3.png";
  static constexpr const char* kCloseIcon = "res/ui/bttn_close.png";
  static constexpr const char* kRestartTitle = "بداية جديدة";
  static constexpr const char* kRestartText = "ابدأ هذه المرحلة من جديد؟";
  static constexpr const char* kSkipTitle = "يمكنك تخطي المرحلة!!";
  static constexpr const char* kSkipText =
      "يمكنك تخطي مراحل تركيب الصور، بالضغط على الأيقونة في الأسفل";
  static constexpr int64_t kSkipExplainDelayMs = 1500;

  // Builds the footer (createFooter) in `parent`, hidden below the screen. Needs the context's
  // engine, settings, configuration, sounds, colours, constants and utilities (and what the
  // ask-a-friend view needs). The header and the bubbles must outlive the footer.
  LevelFooter(app::Context& ctx, engine::Group& parent, LevelHeader& header, Bubbles& bubbles,
              FooterOptions options);
  ~LevelFooter();
  LevelFooter(const LevelFooter&) = delete;
  LevelFooter& operator=(const LevelFooter&) = delete;

  // Slides to the resting place and shows the skip or the ask-a-friend button; the first time
  // skipping is offered, explains it.
  void show(int64_t delay, int64_t time);
  // Slides below the screen.
  void hide(int64_t delay, int64_t time);
  // The room kept for the ad banner under the footer changed (a banner that no network had
  // gives its room back): a footer shown, or on its way, goes to its new resting place.
  void setBannerAdHeight(double height);
  bool skipOffered() const { return skipOffered_; }

  // The taps of the buttons.
  void restartTapped();
  void askFriendTapped();

  double restingY() const;
  double hiddenY() const;

  AskFriendView& askFriend() { return askFriend_; }

  std::shared_ptr<engine::Group> footerGroup;
  std::shared_ptr<engine::Group> restartButton, skipButton, sendQuestion, hintButton;
  // The hint button's three icons: the hint, the flash and the close cross (the last two
  // transparent at first).
  std::shared_ptr<engine::ImageObject> hintIcon, hintFlashIcon, hintCloseIcon;

 private:
  struct Button {
    std::shared_ptr<engine::Group> group;
    std::shared_ptr<engine::ImageObject> circle, icon;
  };
  void createFooter();
  bool shown_ = false;
  Button makeButton(const char* icon, std::string_view colour, double x);
  void explainSkip();
  void skipButtonBack();

  app::Context& ctx_;
  engine::Group& parent_;
  std::weak_ptr<LevelHeader*> header_;
  Bubbles& bubbles_;
  FooterOptions options_;
  AskFriendView askFriend_;
  std::shared_ptr<engine::ImageObject> restartIcon_, friendIcon_;
  bool skipOffered_ = false;
  std::optional<engine::TimerId> explainTimer_;
  std::shared_ptr<LevelFooter*> self_ = std::make_shared<LevelFooter*>(this);
};

}  // namespace velkoro::level
