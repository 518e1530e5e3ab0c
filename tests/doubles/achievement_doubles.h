#pragma once
// Stand-ins for the game service, the achievements and the milestones that log every call and
// sign nobody in: tests that watch what a screen or start-up asks of them put these in place of
// the real modules (achievements/aches.h, levels_achieve.h, gg_game_center.h).
#include <functional>
#include <string>

#include "achievements/achievements.h"
#include "achievements/game_service.h"
#include "achievements/milestones.h"
#include "tests/doubles/call_log.h"

namespace velkoro::achievements {

class LoggedAchievements : public Achievements, public Milestones {
 public:
  void unlock(const std::string& key) override { log.add("unlock " + key); }
  void submit() override { log.add("submit"); }
  void followTapped() override { log.add("followTapped"); }
  void aggregateOpens(int run) override { log.add("aggregateOpens " + std::to_string(run)); }
  std::optional<bool> solvedLevels(int count, bool daily) override;
  app::CallLog log;
};

// Nobody signs in: the service is not there.
class SignedOutGameService : public GameService {
 public:
  explicit SignedOutGameService(bool ios = false) : ios_(ios) {}
  std::string serviceName() const override { return ios_ ? "Game Center" : "Google Play"; }
  void setLoginListener(std::function<void()> fn) override { onSignedIn_ = std::move(fn); }
  void setRefuseListener(std::function<void(int)> fn) override { onRefused_ = std::move(fn); }
  void setRefreshOnResume(bool on) override { log.add(on ? "refresh on" : "refresh off"); }
  void login(bool userInitiated, std::function<void()> onSignedIn = {}) override;
  bool isConnected() const override { return false; }
  void setHighScore(const std::string& boardId, long score) override;
  void unlockAchievement(const std::string& id, std::optional<double> progress, bool banner,
                         std::function<void(const nlohmann::json&)> onAnswer) override;
  void loadLocalPlayerScore(const std::string& boardId,
                            std::function<void(const PlayerScore&)> answer) override;
  void show(const std::string& screen, const nlohmann::json&) override {
    log.add("show " + screen);
  }
  void hide(const std::string& screen, const nlohmann::json&) override {
    log.add("hide " + screen);
  }
  void showAchievements() override { log.add("showAchievements"); }
  void showLeaderboards(const std::optional<std::string>& boardId, const std::string&,
                        bool) override {
    log.add("showLeaderboards " + boardId.value_or(""));
  }
  app::CallLog log;

 private:
  bool ios_;
  std::function<void()> onSignedIn_;
  std::function<void(int)> onRefused_;
};

}  // namespace velkoro::achievements
