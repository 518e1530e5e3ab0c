#pragma once
// The game's one client of the platform's game service, for both platforms, over the platform's
// game-service facility: it signs the player in and handles the first answer of each sign-in,
// counts the player's refusals in the event recorder, tells whether the player is signed in,
// and passes scores, unlocks, score readings and the service's screens through.
#include <functional>
#include <memory>
#include <string>

#include "achievements/game_service.h"
#include "achievements/game_service_facility.h"

namespace velkoro::app {
class EventRecorder;
}

namespace velkoro::achievements {

enum class ServicePlatform { Ios, Android, Simulator };

class GGGameCenter : public GameService {
 public:
  // The event under which refusals are counted.
  static constexpr const char* kRefusedEvent = "gcWasRefused";
  static constexpr int kNotAuthenticated = 6;
  static constexpr int kNoScore = 17;

  GGGameCenter(std::unique_ptr<GameServiceFacility> facility, app::EventRecorder& recorder,
               ServicePlatform platform);

  std::string serviceName() const override;
  void setLoginListener(std::function<void()> onSignedIn) override;
  void setRefuseListener(std::function<void(int times)> onRefused) override;
  void setRefreshOnResume(bool on) override { refreshOnResume_ = on; }
  void login(bool userInitiated, std::function<void()> onSignedIn = {}) override;
  bool isConnected() const override;
  void setHighScore(const std::string& boardId, long score) override;
  void unlockAchievement(const std::string& id, std::optional<double> progress = {},
                         bool banner = true,
                         std::function<void(const nlohmann::json&)> onAnswer = {}) override;
  void loadLocalPlayerScore(const std::string& boardId,
                            std::function<void(const PlayerScore&)> answer) override;
  void show(const std::string& screen, const nlohmann::json& options = {}) override;
  void hide(const std::string& screen, const nlohmann::json& options = {}) override;
  void showAchievements() override;
  void showLeaderboards(const std::optional<std::string>& boardId = std::nullopt,
                        const std::string& timeScope = "", bool social = false) override;

  // "gamecenter" on iOS, "google" elsewhere.
  std::string serviceKind() const;
  bool refreshOnResume() const { return refreshOnResume_; }
  bool signInScreenShown() const { return signInScreenShown_; }
  GameServiceFacility& facility() { return *facility_; }

 private:
  bool ios() const { return platform_ == ServicePlatform::Ios; }
  void outcome(const SignInAnswer& answer, const std::function<void()>& onSignedIn);

  std::unique_ptr<GameServiceFacility> facility_;
  app::EventRecorder& recorder_;
  ServicePlatform platform_;
  std::function<void()> onLogin_;
  std::function<void(int)> onRefused_;
  bool refreshOnResume_ = false;
  bool signedIn_ = false;
  bool signInScreenShown_ = false;
};

// An Android answer's data as the player's own score: leaderBoardId, score, rank and errorType
// when they are there and of their types.
PlayerScore playerScoreFromData(const nlohmann::json& data);

}  // namespace velkoro::achievements
