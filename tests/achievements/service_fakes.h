#pragma once
// What the tests watch the achievements and the game service through: achievements that record
// every unlock, a client that records every score and unlock it is asked for and is signed in
// when the test says so (and the desktop's signed-out service doing the same for scores), and a
// facility whose answers the test sends by hand, in any order and as often as it likes.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "achievements/achievements.h"
#include "achievements/game_service.h"
#include "achievements/game_service_facility.h"
#include "tests/doubles/achievement_doubles.h"

namespace velkoro::achievements::testing {

struct Unlock {
  std::string id;
  std::optional<double> progress;
  bool banner;
  bool operator==(const Unlock&) const = default;
};

class RecordingAches : public Achievements {
 public:
  void unlock(const std::string& key) override { unlocked.push_back(key); }
  void aggregateOpens(int) override {}
  void submit() override {}
  void followTapped() override {}
  std::vector<std::string> unlocked;
};

// The desktop's signed-out service, connected when the test says so, keeping the scores it is
// given.
class ScoreBoard : public SignedOutGameService {
 public:
  bool isConnected() const override { return signedIn; }
  void setHighScore(const std::string& board, long score) override {
    scores.emplace_back(board, score);
  }
  bool signedIn = false;
  std::vector<std::pair<std::string, long>> scores;
};

class RecordingService : public GameService {
 public:
  std::string serviceName() const override { return "Game Center"; }
  void setLoginListener(std::function<void()>) override {}
  void setRefuseListener(std::function<void(int)>) override {}
  void setRefreshOnResume(bool) override {}
  void login(bool, std::function<void()>) override {}
  bool isConnected() const override { return signedIn; }
  void setHighScore(const std::string& board, long score) override {
    scores.emplace_back(board, score);
  }
  void unlockAchievement(const std::string& id, std::optional<double> progress, bool banner,
                         std::function<void(const nlohmann::json&)>) override {
    unlocks.push_back({id, progress, banner});
  }
  void loadLocalPlayerScore(const std::string&, std::function<void(const PlayerScore&)>) override {}
  void show(const std::string&, const nlohmann::json&) override {}
  void hide(const std::string&, const nlohmann::json&) override {}
  void showAchievements() override {}
  void showLeaderboards(const std::optional<std::string>&, const std::string&, bool) override {}

  bool signedIn = false;
  std::vector<std::pair<std::string, long>> scores;
  std::vector<Unlock> unlocks;
};

// Keeps every handler and callback it is given; the test answers through them.
class ScriptedFacility : public GameServiceFacility {
 public:
  void initProduct(const std::string& name) override { product = name; }
  bool init(const std::string& k, SignInHandler h) override {
    kind = k;
    ++inits;
    if (h) handlers.push_back(std::move(h));
    return installed;
  }
  void login(bool userInitiated, SignInHandler h) override {
    logins.push_back(userInitiated);
    handlers.push_back(std::move(h));
  }
  bool isLoggedIn() const override { return loggedIn; }
  void setHighScore(const std::string& board, long value) override {
    scores.emplace_back(board, value);
  }
  void unlockAchievement(const std::string& id, std::optional<double> progress, bool banner,
                         std::function<void(const nlohmann::json&)>) override {
    unlocks.push_back({id, progress, banner});
  }
  void loadScores(const std::string& board, const ScoresQuery& q,
                  std::function<void(const ScoresAnswer&)> answer) override {
    queried.push_back(board);
    query = q;
    scoresAnswer = std::move(answer);
  }
  void loadLocalPlayerScore(const std::string& board,
                            std::function<void(const nlohmann::json&)> answer) override {
    queried.push_back(board);
    dataAnswer = std::move(answer);
  }
  void show(const std::string& screen, const nlohmann::json& options) override {
    shown.emplace_back(screen, options);
  }
  void hide(const std::string& screen, const nlohmann::json&) override { hidden.push_back(screen); }

  // Sends an answer to the latest sign-in.
  void answer(const SignInAnswer& a) { handlers.back()(a); }

  bool installed = true, loggedIn = false;
  std::string product, kind;
  int inits = 0;
  std::vector<bool> logins;
  std::vector<SignInHandler> handlers;
  std::vector<std::pair<std::string, long>> scores;
  std::vector<Unlock> unlocks;
  std::vector<std::string> queried, hidden;
  std::vector<std::pair<std::string, nlohmann::json>> shown;
  ScoresQuery query;
  std::function<void(const ScoresAnswer&)> scoresAnswer;
  std::function<void(const nlohmann::json&)> dataAnswer;
};

}  // namespace velkoro::achievements::testing
