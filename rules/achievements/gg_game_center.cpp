/*
 * Signs the player in over the platform's facility and passes scores, unlocks and screens on to
 * it. login() wraps the caller's callback in a handler that hands the first real answer to
 * outcome(), which either sets the signed-in flag and runs the callbacks or, on a cancellation,
 * records the refusal and tells the refusal listener. iOS and the other platforms differ in how a
 * sign-in starts, how a cancellation is recognised, where isConnected() looks and which query
 * reads the player's score.
 */
#include "achievements/gg_game_center.h"

#include <cstdio>

#include "app/event_recorder.h"
#include "engine/platform/json.h"
#include "engine/platform/log.h"

namespace velkoro::achievements {

GGGameCenter::GGGameCenter(std::unique_ptr<GameServiceFacility> facility,
                           app::EventRecorder& recorder, ServicePlatform platform)
    : facility_(std::move(facility)), recorder_(recorder), platform_(platform) {
  if (platform_ == ServicePlatform::Simulator) facility_->initProduct("velkoro");
}

std::string GGGameCenter::serviceName() const {
  return gameServiceName(ios());
}

std::string GGGameCenter::serviceKind() const {
  return ios() ? "gamecenter" : "google";
}

void GGGameCenter::setLoginListener(std::function<void()> onSignedIn) {
  onLogin_ = std::move(onSignedIn);
}

void GGGameCenter::setRefuseListener(std::function<void(int)> onRefused) {
  onRefused_ = std::move(onRefused);
}

void GGGameCenter::login(bool userInitiated, std::function<void()> onSignedIn) {
  // Each sign-in handles its own first answer; whatever comes after it is an echo.
  auto handled = std::make_shared<bool>(false);
  // The flag sits behind a shared pointer because copying a std::function copies its captures, and
  // all copies must see the same flag.
  SignInHandler handler = [this, handled, onSignedIn](const SignInAnswer& answer) {
    if (answer.showingSignIn) {
      // The notice returns before the flag is set, so it does not use up the sign-in's one answer.
      // outcome() needs it later to recognise a cancellation.
      signInScreenShown_ = true;
      return;
    }
    if (*handled) return;
    *handled = true;
    outcome(answer, onSignedIn);
    // Cleared after outcome(), which still reads it, so that the next sign-in starts without a
    // screen seen.
    signInScreenShown_ = false;
  };
  if (ios()) {
    // Here init() is itself the sign-in, so it takes the handler and login() is not called.
    facility_->init(serviceKind(), std::move(handler));
    return;
  }
  // This init() only starts the service, so its handler is empty and the answers come through
  // login() below. When it returns false, neither the caller's callback nor a listener runs.
  if (!facility_->init(serviceKind(), {})) {
    platform::log::info("fail to init, no GS installed?");
    return;
  }
  facility_->login(userInitiated, std::move(handler));
}

void GGGameCenter::outcome(const SignInAnswer& answer, const std::function<void()>& onSignedIn) {
  if (answer.isError || answer.errorCode) {
    platform::log::info("fail to login");
    const std::string& msg = answer.errorMessage;
    // The iOS answer has no cancel flag to go by, so four signs must agree: the screen was shown,
    // the data is the boolean false, and the message holds both "user" and "canceled". The type is
    // tested before get<bool>(), which throws on other JSON types.
    const bool cancelled = ios() ? signInScreenShown_ && answer.data.is_boolean() &&
                                       !answer.data.get<bool>() &&
                                       msg.find("user") != std::string::npos &&
                                       msg.find("canceled") != std::string::npos
                                 : answer.cancelled;
    // Other failures, such as a lost connection, end here and do not count as refusals.
    if (!cancelled) return;
    platform::log::info("cancelled by user");
    // Recorded even without a listener, and before the count is read below.
    recorder_.record(kRefusedEvent);
    if (onRefused_) {
      // A copy: the listener may set another one.
      auto refused = onRefused_;
      refused(static_cast<int>(recorder_.timesOccurred(kRefusedEvent)));
    }
    return;
  }
  // Set before the callbacks run, so that on iOS a callback asking isConnected() already gets
  // true.
  signedIn_ = true;
  if (onLogin_) {
    auto listener = onLogin_;
    listener();
  }
  // The standing listener comes first, then the callback of this one login().
  if (onSignedIn) onSignedIn();
}

bool GGGameCenter::isConnected() const {
  // iOS goes by the flag outcome() has set; elsewhere the facility is asked anew at each call.
  return ios() ? signedIn_ : facility_->isLoggedIn();
}

void GGGameCenter::setHighScore(const std::string& boardId, long score) {
  facility_->setHighScore(boardId, score);
}

void GGGameCenter::unlockAchievement(const std::string& id, std::optional<double> progress,
                                     bool banner,
                                     std::function<void(const nlohmann::json&)> onAnswer) {
  facility_->unlockAchievement(id, progress, banner, std::move(onAnswer));
}

PlayerScore playerScoreFromData(const nlohmann::json& data) {
  PlayerScore s;
  // A missing board becomes an empty string, while a missing score or rank keeps the default
  // PlayerScore gives it.
  s.boardId = platform::getString(data, "leaderBoardId").value_or("");
  if (auto v = platform::getInt(data, "score")) s.score = static_cast<long>(*v);
  if (auto v = platform::getInt(data, "rank")) s.rank = static_cast<long>(*v);
  s.errorType = platform::getString(data, "errorType");
  return s;
}

void GGGameCenter::loadLocalPlayerScore(const std::string& boardId,
                                        std::function<void(const PlayerScore&)> answer) {
  if (!answer) return;
  if (!ios()) {
    facility_->loadLocalPlayerScore(
        boardId, [answer](const nlohmann::json& data) { answer(playerScoreFromData(data)); });
    return;
  }
  const std::string name = serviceName();
  // The default query asks for rank 1 alone, which is enough because the handler reads just the
  // player's own entry. The handler holds copies and no pointer to this object, so a late answer
  // does not depend on it.
  facility_->loadScores(boardId, ScoresQuery{},
                        [answer, boardId, name](const ScoresAnswer& scores) {
                          PlayerScore s;
                          s.boardId = boardId;
                          // An entry wins even when an error code comes with it.
                          if (scores.localPlayerScore) {
                            s.score = scores.localPlayerScore->value;
                            s.rank = scores.localPlayerScore->rank;
                          } else if (scores.errorCode == kNotAuthenticated) {
                            // A player who is not signed in gets an answer with an empty board
                            // and, as its error, a text in Arabic naming the service.
                            s.boardId.clear();
                            s.errorType = "فشل في تسجيل الدخول لل" + name + "\nحاول لاحقاً";
                          } else if (scores.errorCode == kNoScore) {
                            // A player with no score yet counts as 0, and the rank keeps its
                            // default.
                            s.score = 0;
                          } else {
                            // Any other failure: no answer at all.
                            return;
                          }
                          answer(s);
                        });
}

void GGGameCenter::show(const std::string& screen, const nlohmann::json& options) {
  facility_->show(screen, options);
}

void GGGameCenter::hide(const std::string& screen, const nlohmann::json& options) {
  facility_->hide(screen, options);
}

void GGGameCenter::showAchievements() {
  facility_->show("achievements", nlohmann::json::object());
}

void GGGameCenter::showLeaderboards(const std::optional<std::string>& boardId,
                                    const std::string& timeScope, bool social) {
  nlohmann::json options = {{"timeScope", timeScope}, {"social", social}};
  // Without a board the key is left out altogether, not sent empty.
  if (boardId) options["leaderboardId"] = *boardId;
  facility_->show("leaderboards", options);
}

}  // namespace velkoro::achievements
