#pragma once
// The platform's game-service facility, as the game-service client (gg_game_center.h) needs it:
// what a phone build implements over its platform library, and what the desktop's service (in
// platform/desktop/achievements/) implements with a file of its own and screens the game draws.
// Answers come later, on the game's thread; the client never assumes one comes at all.
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace velkoro::achievements {

// One answer to a sign-in. A notice that the service's sign-in screen is being shown comes as an
// answer of its own (showingSignIn) before the real one.
struct SignInAnswer {
  bool showingSignIn = false;
  bool isError = false;
  std::optional<int> errorCode;
  std::string errorMessage;
  // The answer's data: true on iOS when the player is signed in, false when not.
  nlohmann::json data;
  // Android: the player cancelled the sign-in.
  bool cancelled = false;
};

// The player's own entry, as an iOS score query returns it beside the scores it asked for.
struct ScoreEntry {
  long value = 0;
  long rank = 0;
};
struct ScoresAnswer {
  std::optional<ScoreEntry> localPlayerScore;
  std::optional<int> errorCode;
};

// What an iOS score query asks for: whose scores, over which time, and which ranks.
struct ScoresQuery {
  std::string playerScope = "Global";
  std::string timeScope = "AllTime";
  int rangeStart = 1, rangeEnd = 1;
};

using SignInHandler = std::function<void(const SignInAnswer&)>;

// The service's name in texts shown to the player.
inline std::string gameServiceName(bool gameCenter) {
  return gameCenter ? "Game Center" : "Google Play";
}

class GameServiceFacility {
 public:
  virtual ~GameServiceFacility() = default;
  // The simulator names the product before anything else.
  virtual void initProduct(const std::string& productName) = 0;
  // Starts the service of a kind ("gamecenter", "google"). On iOS this also signs in and the
  // handler gets the answers; false when the service is not there (an Android device without
  // it).
  virtual bool init(const std::string& kind, SignInHandler handler) = 0;
  // Android: asks for a sign-in, with the player's participation or silently.
  virtual void login(bool userInitiated, SignInHandler handler) = 0;
  virtual bool isLoggedIn() const = 0;
  virtual void setHighScore(const std::string& boardId, long value) = 0;
  virtual void unlockAchievement(const std::string& id, std::optional<double> progress, bool banner,
                                 std::function<void(const nlohmann::json&)> listener) = 0;
  // iOS: the board's scores, with the player's own entry.
  virtual void loadScores(const std::string& boardId, const ScoresQuery& query,
                          std::function<void(const ScoresAnswer&)> answer) = 0;
  // Android: the player's own score; the data has leaderBoardId, score and rank when known.
  virtual void loadLocalPlayerScore(const std::string& boardId,
                                    std::function<void(const nlohmann::json&)> answer) = 0;
  virtual void show(const std::string& screen, const nlohmann::json& options) = 0;
  virtual void hide(const std::string& screen, const nlohmann::json& options) = 0;
};

}  // namespace velkoro::achievements
