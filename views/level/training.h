#pragma once
// The level-1 training: a pointer drags a ghost copy of a block to where it belongs, over and
// over, one remaining word after another, until the player has found them all. Every move the
// player makes interrupts it; it resumes 1.5 s later with the next word still to be found.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/context.h"
#include "engine/core/engine.h"
#include "puzzle/block.h"

namespace velkoro::level {

class LevelScreen;

namespace training {
inline constexpr const char* pointerImage = "res/ui/pointer.png";
inline constexpr double pointerWidth = 161, pointerHeight = 188;
// The third answer word of the first puzzle: its second block is the one that moves.
inline constexpr const char* wednesday = "الأربعاء";
inline constexpr int64_t restartMs = 1500;
inline constexpr int64_t settleMs = 100;
inline constexpr int64_t travelDelayMs = 100;
inline constexpr int64_t travelMs = 1000;
inline constexpr int64_t ghostFadeDelayMs = 600;
inline constexpr int64_t ghostFadeMs = 300;
inline constexpr int64_t pointerFadeDelayMs = 200;
inline constexpr int64_t pointerFadeMs = 300;
inline constexpr double ghostAlpha = 0.7;
inline constexpr const char* tag = "training";
}  // namespace training

// One demonstrated move, in board cells.
struct TrainingMove {
  std::string word;
  puzzle::BlockPtr moving;
  puzzle::Pos grabCell;  // the board cell the pointer takes the block by
  puzzle::Pos dropCell;  // where that cell must go
};

// The move that shows how `word` is formed, or nothing when its blocks cannot tell.
std::optional<TrainingMove> trainingMove(LevelScreen& scene, const std::string& word);

class Training {
 public:
  explicit Training(app::Context& ctx) : ctx_(ctx) {}
  ~Training();
  Training(const Training&) = delete;
  Training& operator=(const Training&) = delete;

  // One pass of the demonstration: the next remaining word, or the end when none is left.
  void showTraining(LevelScreen& scene);
  // A move happened (stop: the level is being left). Until training has started: nothing.
  void restartTraining(LevelScreen& scene, bool stop);

  bool started() const { return started_; }
  bool travelling() const { return ghost_ != nullptr; }
  bool restartPending() const { return restart_.has_value(); }
  const std::shared_ptr<engine::ImageObject>& pointer() const { return pointer_; }
  const puzzle::BlockPtr& ghost() const { return ghost_; }
  // The passes begun so far, each with its own ghost: tells one pass from the next even when the
  // new ghost is allocated where the old one was.
  int passes() const { return passes_; }
  const std::optional<TrainingMove>& move() const { return move_; }

 private:
  void removeGhost();
  void removePointer();
  void cancelRestart();

  app::Context& ctx_;
  bool started_ = false;
  LevelScreen* scene_ = nullptr;
  std::shared_ptr<engine::ImageObject> pointer_;
  puzzle::BlockPtr ghost_;
  int passes_ = 0;
  std::optional<TrainingMove> move_;
  std::optional<engine::TimerId> restart_;
  std::shared_ptr<Training*> self_ = std::make_shared<Training*>(this);
};

}  // namespace velkoro::level
