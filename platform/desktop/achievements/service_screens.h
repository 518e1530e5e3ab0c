#pragma once
// The desktop game service's own screens, drawn by the game in a layer of their own above every
// scene and dialog, as a phone's service draws over the game: the sign-in dialog (sign in or
// cancel; the back key cancels), the completion banner that slides in from the top, and the
// "leaderboards" and "achievements" screens with a close cross (the back key closes them too).
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "achievements/desktop_service_view.h"
#include "app/context.h"
#include "engine/core/back_keys.h"
#include "engine/core/display.h"
#include "engine/text/text_layout.h"

namespace velkoro::engine {
class TableView;
}

namespace velkoro::achievements {

class ServiceScreens : public DesktopServiceView {
 public:
  static constexpr const char* kSignInText =
      "سجّل الدخول لتحفظ تقدمك وتنافس اللاعبين في لوحات الصدارة وتجمع الإنجازات";
  static constexpr const char* kAccept = "تسجيل الدخول";
  static constexpr const char* kCancel = "إلغاء";
  static constexpr const char* kBoardsTitle = "لوحات الصدارة";
  static constexpr const char* kAchievementsTitle = "الإنجازات";
  static constexpr const char* kUnlocked = "مفتوح";
  static constexpr const char* kLocked = "مقفل";
  static constexpr const char* kNoScore = "لا نتيجة لك بعد";
  static constexpr const char* kSignedOut = "لم تسجّل الدخول بعد";
  static constexpr std::int64_t kBannerInMs = 350, kBannerStayMs = 2500, kBannerOutMs = 300;
  static constexpr double kAchievementRowHeight = 120;
  // Where the sign-in dialog's buttons stand, from the screen's centre.
  static constexpr double kButtonsDy = 190, kButtonsDx = 135;

  explicit ServiceScreens(app::Context& ctx);
  ~ServiceScreens() override;

  void showSignIn(const std::string& serviceName, std::function<void(bool)> answer) override;
  void showBanner(const std::string& title, const std::string& text) override;
  void showLeaderboards(const std::vector<BoardView>& boards, bool signedIn) override;
  void showAchievements(const std::vector<AchievementRow>& rows, bool signedIn) override;
  void hide(const std::string& screen) override;

  // What is up, for the tests and the curious.
  const std::shared_ptr<engine::Group>& signInDialog() const { return dialog_; }
  const std::shared_ptr<engine::Group>& acceptButton() const { return accept_; }
  const std::shared_ptr<engine::Group>& cancelButton() const { return cancel_; }
  const std::shared_ptr<engine::Group>& banner() const { return banner_; }
  std::string screenUp() const override { return screen_; }
  const std::shared_ptr<engine::Group>& panel() const { return panel_; }
  engine::TableView* achievementList() const { return list_.get(); }
  // Closes the screen up, as its cross does.
  void closePanel();

 private:
  engine::Group& layer();
  std::shared_ptr<engine::Group> button(engine::Group& parent, const std::string& label, double x,
                                        double y, std::string_view color,
                                        std::function<void()> onTap);
  void answerSignIn(bool accepted);
  void nextBanner();
  // The frame of a screen: its title and close cross; returns the frame's group.
  engine::Group& openPanel(const std::string& screen, const std::string& title);
  void drawBoards(engine::Group& frame, const std::vector<BoardView>& boards);
  void drawAchievementRow(engine::Group& row, const AchievementRow& r, double width);
  void takeBackKey();
  void releaseBackKey();
  text::TextStyle style(std::string_view font, double size, text::Align align,
                        double box = 0) const;

  app::Context& ctx_;
  std::shared_ptr<engine::Group> layer_, dialog_, accept_, cancel_, panel_, banner_;
  std::unique_ptr<engine::TableView> list_;
  std::vector<AchievementRow> rows_;
  std::function<void(bool)> signInAnswer_;
  std::deque<std::pair<std::string, std::string>> banners_;
  std::string screen_;
  engine::BackKeys::Token back_;
  std::shared_ptr<ServiceScreens*> self_;
};

}  // namespace velkoro::achievements
