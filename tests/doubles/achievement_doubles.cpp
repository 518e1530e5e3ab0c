/*
 * Turns each call into one line of the object's log and does nothing more. The callbacks passed in
 * are dropped, so code that waits for a sign-in or a score gets no answer from these calls.
 */
#include "tests/doubles/achievement_doubles.h"

namespace velkoro::achievements {

std::optional<bool> LoggedAchievements::solvedLevels(int count, bool daily) {
  log.add("solvedLevels " + std::to_string(count) + (daily ? " daily" : ""));
  // Nobody is signed in: nothing is reported.
  return std::nullopt;
}

void SignedOutGameService::login(bool userInitiated, std::function<void()>) {
  log.add(userInitiated ? "login by player" : "login");
}

void SignedOutGameService::setHighScore(const std::string& boardId, long score) {
  log.add("setHighScore " + boardId + " " + std::to_string(score));
}

// Only the id is logged; a test cannot tell from the line which progress or banner was asked for.
void SignedOutGameService::unlockAchievement(const std::string& id, std::optional<double>, bool,
                                             std::function<void(const nlohmann::json&)>) {
  log.add("unlockAchievement " + id);
}

void SignedOutGameService::loadLocalPlayerScore(const std::string& boardId,
                                                std::function<void(const PlayerScore&)>) {
  // Signed out, the service never answers.
  log.add("loadLocalPlayerScore " + boardId);
}

}  // namespace velkoro::achievements
