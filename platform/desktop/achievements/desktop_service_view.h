#pragma once
// What the desktop game service shows of itself, as plain rows: its sign-in dialog, its
// completion banner and its two screens. The desktop service decides what they hold; the
// screens that draw them (service_screens.h) only draw and pass the player's answer back.
#include <functional>
#include <string>
#include <vector>

namespace velkoro::achievements {

struct BoardRow {
  long rank = 0;
  std::string name;
  long score = 0;
  bool player = false;  // the signed-in player's own row
};

struct BoardView {
  std::string boardId, title;
  std::vector<BoardRow> rows;
};

struct AchievementRow {
  std::string name, description;
  bool unlocked = false;
  // "75%" or "15/20" for an achievement under way; empty for a one-off.
  std::string progress;
  double fraction = 0;  // 0 to 1
};

class DesktopServiceView {
 public:
  virtual ~DesktopServiceView() = default;
  // The sign-in dialog; `answer` gets true when the player signs in, false when the player
  // cancels. It is called once.
  virtual void showSignIn(const std::string& serviceName, std::function<void(bool)> answer) = 0;
  virtual void showBanner(const std::string& title, const std::string& text) = 0;
  // Without a signed-in player the screens say so instead of showing rows.
  virtual void showLeaderboards(const std::vector<BoardView>& boards, bool signedIn) = 0;
  virtual void showAchievements(const std::vector<AchievementRow>& rows, bool signedIn) = 0;
  // Takes a screen ("leaderboards", "achievements") down when it is up.
  virtual void hide(const std::string& screen) = 0;
  // The screen up now, or empty.
  virtual std::string screenUp() const = 0;
};

}  // namespace velkoro::achievements
