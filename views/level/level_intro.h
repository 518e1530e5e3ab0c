#pragma once
// The intro of a level: its number, then its clue, in a circle at the screen centre before the
// blocks appear. It announces mystery clues (the clue masked to its first letter) and timed
// levels, explains each the first time ever, and waits for a touch once its last text has fully
// appeared. FramingIntro is what the level screen calls: this intro, the level-1 training and
// the skip dialog.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/context.h"
#include "engine/core/engine.h"
#include "level/level_hooks.h"

namespace velkoro::level {

class Training;
class SkipLevel;

namespace intro {
inline constexpr int64_t B = 1110;  // the base delay of the clue's fades
inline constexpr const char* tag = "intro";
inline constexpr const char* circleImage = "res/ui/perfect_circle_512.png";
inline constexpr const char* timerImage = "res/ui/timer_big.png";
inline constexpr double circleSide = 512;
inline constexpr const char* mysteryPrefix = "الرمز الغامض: ";
inline constexpr const char* pictureClue = "الرمز: صورة";
inline constexpr const char* mysteryNote = "(اكتشفه بنفسك)";
inline constexpr const char* timedNotice = "مرحلة مع وقت !";
inline constexpr const char* seconds = " ثانية) ";
inline constexpr const char* startText = "ابــدأ";
inline constexpr const char* mysteryBubble =
    "رمز المجموعة غامض !\nحاول إيجاد كلمات وأعرف العلاقة بينها (سهلة !)";
inline constexpr const char* timedBubble =
    "ليس بالضرورة !\nلكن حل المرحلة بالوقت لتحصل على مساعدات إضافية";
inline constexpr const char* level2Bubble = "جد كلمات تنتمي للمجموعة";
inline constexpr const char* level3Bubble = "استعمل المساعدات عند الحاجة";
inline constexpr const char* bubbleSubject = "timed";

// The masked form of a clue: the prefix, its first character and "...".
std::string maskedClue(const std::string& clue);
// Masks a mystery record's clue once: the real clue goes to orgClue, unless orgClue is already
// set (the levels screen may have disguised the record the same way). True when it masked.
bool maskMystery(platform::Json& record);
}  // namespace intro

class LevelIntroView {
 public:
  explicit LevelIntroView(app::Context& ctx) : ctx_(ctx) {}
  ~LevelIntroView();
  LevelIntroView(const LevelIntroView&) = delete;
  LevelIntroView& operator=(const LevelIntroView&) = delete;

  // Shows the scene's current level's intro; `dismissed` runs once the player has touched the
  // screen (after the intro has shrunk away).
  void showIntro(LevelScreen& scene, std::function<void()> dismissed);
  // Takes an intro still up off the screen without running its `dismissed`.
  void remove();

  bool showing() const { return group_ != nullptr; }
  bool dismissable() const { return dismissable_; }
  // What a touch does: nothing until the intro is dismissable.
  bool touched();

  const std::shared_ptr<engine::Group>& group() const { return group_; }
  const std::shared_ptr<engine::TextObject>& clueText() const { return clue_; }
  const std::shared_ptr<engine::TextObject>& noteText() const { return note_; }
  const std::shared_ptr<engine::TextObject>& noticeText() const { return notice_; }
  const std::shared_ptr<engine::TextObject>& startLabel() const { return start_; }

 private:
  void fadeIn(const engine::ObjectPtr& o, int64_t delay, int64_t time,
              std::function<void()> onStart = nullptr, std::function<void()> onEnd = nullptr);
  void blinkStart(int64_t delay);
  // The clue made to fit inside the circle, above the timer and the note.
  void fitClue(bool mystery, bool timed);
  // The intro moved down, as far as the screen allows, when a bubble would cover its clue.
  void keepClearOfBubble();

  app::Context& ctx_;
  LevelScreen* scene_ = nullptr;
  std::function<void()> dismissed_;
  bool dismissable_ = false;
  bool pictureClue_ = false;
  std::optional<double> timerTop_;  // the stopwatch's top edge in the circle, on a timed intro
  std::shared_ptr<engine::Group> group_;
  std::shared_ptr<engine::RectObject> catcher_;
  std::shared_ptr<engine::TextObject> clue_, note_, notice_, start_;
  std::shared_ptr<LevelIntroView*> self_ = std::make_shared<LevelIntroView*>(this);
};

// The level screen's intro hook: this intro, the training on level 1 and the skip dialog.
class FramingIntro : public LevelIntro {
 public:
  explicit FramingIntro(app::Context& ctx);
  ~FramingIntro() override;

  void showIntro(LevelScreen& scene, std::function<void()> dismissed) override;
  void showTraining(LevelScreen& scene) override;
  void restartTraining(LevelScreen& scene, bool stop) override;
  void showSkipLevel(LevelScreen& scene) override;

  LevelIntroView& intro() { return *intro_; }
  Training& training() { return *training_; }
  SkipLevel& skip() { return *skip_; }

 private:
  std::unique_ptr<LevelIntroView> intro_;
  std::unique_ptr<Training> training_;
  std::unique_ptr<SkipLevel> skip_;
};

}  // namespace velkoro::level
