#pragma once
// The desktop's game service, behind the same facility a phone build implements over its
// platform library. A player signs in through a dialog the game draws (a cancel is a refusal;
// once signed in, later sign-ins are silent). Its own file in the documents folder,
// "gameservice", holds whether the player has signed in, the scores per board with their
// history and the achievements with their progress; it is read through the bounded reader and a
// damaged one is kept aside like the stores. Ranks are counted against a small built-in field of
// other players per board. Answers come a little later on the game clock, as a real service's
// would. It answers in the manner of the kind it was started as: "gamecenter" (iOS) or
// "google".
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "achievements/desktop_service_view.h"
#include "achievements/game_service_facility.h"
#include "achievements/rival_field.h"
#include "app/data_saver.h"

namespace velkoro::platform {
class WallClock;
}
namespace velkoro::engine {
class Timers;
}

namespace velkoro::achievements {

struct BoardInfo {
  std::string id, title;
  BoardKind kind;
};

class DesktopGameService : public GameServiceFacility {
 public:
  static constexpr const char* kFile = "gameservice";
  // How long the service takes to answer.
  static constexpr std::int64_t kAnswerMs = 300;
  // Scores kept per board, the newest.
  static constexpr std::size_t kHistory = 100;
  // Rows of a board shown alone, and of each board when all are shown.
  static constexpr std::size_t kTopRows = 10, kTopRowsOfAll = 3;
  static constexpr const char* kPlayerName = "أنت";
  static constexpr const char* kUnlockedTitle = "تم فتح إنجاز";
  static constexpr const char* kWelcomeTitle = "مرحباً بعودتك";
  static constexpr const char* kCancelledMessage =
      "The requested operation has been canceled by the user.";

  DesktopGameService(app::IoUtils& io, engine::Timers& timers, const platform::WallClock& clock,
                     std::vector<BoardInfo> boards, bool ios,
                     std::unique_ptr<DesktopServiceView> view);
  ~DesktopGameService() override;

  void initProduct(const std::string& productName) override { product_ = productName; }
  bool init(const std::string& kind, SignInHandler handler) override;
  void login(bool userInitiated, SignInHandler handler) override;
  bool isLoggedIn() const override { return signedIn_; }
  void setHighScore(const std::string& boardId, long value) override;
  void unlockAchievement(const std::string& id, std::optional<double> progress, bool banner,
                         std::function<void(const nlohmann::json&)> listener) override;
  void loadScores(const std::string& boardId, const ScoresQuery& query,
                  std::function<void(const ScoresAnswer&)> answer) override;
  void loadLocalPlayerScore(const std::string& boardId,
                            std::function<void(const nlohmann::json&)> answer) override;
  void show(const std::string& screen, const nlohmann::json& options) override;
  void hide(const std::string& screen, const nlohmann::json& options) override;

  // What the screens show, as the service counts it now.
  std::optional<long> bestScore(const std::string& boardId) const;
  // The player's rank on a board, nothing without a score there.
  std::optional<long> rank(const std::string& boardId) const;
  // The scores submitted to a board, oldest first (at most kHistory).
  std::vector<long> history(const std::string& boardId) const;
  BoardView board(const BoardInfo& info, std::size_t topRows) const;
  std::vector<AchievementRow> achievementRows() const;
  // Whether an achievement is unlocked, and its progress (percent on iOS, steps on Android).
  bool unlocked(const std::string& id) const;
  double progress(const std::string& id) const;

  const std::string& kind() const { return kind_; }
  const std::string& product() const { return product_; }
  const app::DataSaver& file() const { return file_; }
  DesktopServiceView& view() { return *view_; }

 private:
  bool gameCenter() const { return kind_.empty() ? ios_ : kind_ == "gamecenter"; }
  std::string serviceName() const { return gameServiceName(gameCenter()); }
  void signIn(SignInHandler handler);
  void answered(bool accepted);
  void later(std::function<void()> fn);
  const BoardInfo* findBoard(const std::string& id) const;
  nlohmann::json entry(const char* table, const std::string& id) const;

  app::DataSaver file_;
  engine::Timers& timers_;
  const platform::WallClock& clock_;
  std::vector<BoardInfo> boards_;
  bool ios_;
  std::unique_ptr<DesktopServiceView> view_;
  std::string kind_, product_;
  bool signedIn_ = false;
  // Everyone waiting for the answer of the dialog now up.
  std::vector<SignInHandler> waiting_;
  // The options of the screen last shown, to show it again once the player has signed in.
  nlohmann::json shownOptions_;
  std::shared_ptr<DesktopGameService*> self_;
};

}  // namespace velkoro::achievements
