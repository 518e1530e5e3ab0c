#pragma once
// The game's one client of the platform's game service (leaderboards and achievements): it signs
// the player in, tells whether the player is signed in, submits scores, unlocks achievements,
// reads back the player's own score and opens the service's own screens. Every caller checks
// isConnected() before sending anything.
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace velkoro::achievements {

// The player's own entry on a leaderboard. rank and score are absent when the service has none;
// errorType is a text for the player when the service could not be asked.
struct PlayerScore {
  std::string boardId;
  std::optional<long> rank, score;
  std::optional<std::string> errorType;
};

class GameService {
 public:
  virtual ~GameService() = default;
  // The service's name inside texts shown to the player.
  virtual std::string serviceName() const = 0;
  // Called after every successful sign-in.
  virtual void setLoginListener(std::function<void()> onSignedIn) = 0;
  // Called when the player cancels a sign-in, with how many times that has happened.
  virtual void setRefuseListener(std::function<void(int times)> onRefused) = 0;
  virtual void setRefreshOnResume(bool on) = 0;
  // onSignedIn runs after this sign-in succeeds (after the login listener).
  virtual void login(bool userInitiated, std::function<void()> onSignedIn = {}) = 0;
  virtual bool isConnected() const = 0;
  virtual void setHighScore(const std::string& boardId, long score) = 0;
  // progress: a percentage on iOS, a step count on Android, when given; banner asks the service
  // to show its completion banner. onAnswer gets the service's answer, when it gives one.
  virtual void unlockAchievement(const std::string& id, std::optional<double> progress = {},
                                 bool banner = true,
                                 std::function<void(const nlohmann::json&)> onAnswer = {}) = 0;
  // The answer may come later, or never.
  virtual void loadLocalPlayerScore(const std::string& boardId,
                                    std::function<void(const PlayerScore&)> answer) = 0;
  // One of the service's screens: "leaderboards", "achievements" or "plusOne".
  virtual void show(const std::string& screen, const nlohmann::json& options = {}) = 0;
  virtual void hide(const std::string& screen, const nlohmann::json& options = {}) = 0;
  virtual void showAchievements() = 0;
  // Without a board the service shows all of them.
  virtual void showLeaderboards(const std::optional<std::string>& boardId = std::nullopt,
                                const std::string& timeScope = "", bool social = false) = 0;
};

}  // namespace velkoro::achievements
