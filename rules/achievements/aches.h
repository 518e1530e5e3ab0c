#pragma once
// The player's one-off achievements: a key becomes the service's identifier and is unlocked at
// once when the player is signed in, or kept in the store "aches" as pending until the next
// sign-in sends it. Also counts the follow actions and unlocks the streak achievement.
#include <memory>
#include <string>

#include "achievements/achievements.h"
#include "achievements/game_service.h"
#include "app/data_saver.h"

namespace velkoro::app {
class NetworkClock;
}
namespace velkoro::engine {
class Timers;
}

namespace velkoro::achievements {

class Aches : public Achievements {
 public:
  static constexpr const char* kStore = "aches";
  static constexpr const char* kPendingKey = "achIdToInc";
  static constexpr const char* kTapsKey = "logoTappedCount";
  static constexpr int kMaxTaps = 5;
  static constexpr int kTapsToFollower = 3;
  static constexpr std::int64_t kFollowerDelayMs = 3000;
  static constexpr int kStreakDays = 7;

  Aches(app::IoUtils& io, GameService& service, const app::NetworkClock& clock,
        engine::Timers& timers, bool ios);
  ~Aches() override;

  void unlock(const std::string& key) override;
  void submit() override;
  void followTapped() override;
  void aggregateOpens(int run) override;

  // The pending identifiers (an empty object when none, or when the stored table is not one).
  nlohmann::json pending() const;
  int followTaps() const;
  const app::DataSaver& store() const { return store_; }

 private:
  app::DataSaver store_;
  GameService& service_;
  const app::NetworkClock& clock_;
  engine::Timers& timers_;
  bool ios_;
  // Timers that fire after this object has gone see it expired.
  std::shared_ptr<Aches*> self_;
};

}  // namespace velkoro::achievements
