#pragma once
// The player's achievements: unlocked on the game service when the player is signed in, kept
// pending until the next sign-in otherwise.
#include <string>

namespace velkoro::achievements {

class Achievements {
 public:
  virtual ~Achievements() = default;
  virtual void unlock(const std::string& key) = 0;
  // Sends every pending unlock (after a sign-in).
  virtual void submit() = 0;
  // One use of a follow action (the maker's logo, the main menu's follow button).
  virtual void followTapped() = 0;
  // The number of days in a row the game has been opened.
  virtual void aggregateOpens(int run) = 0;
};

}  // namespace velkoro::achievements
