#pragma once
// Local notifications that bring the player back: daily-puzzle reminders for players who follow
// the daily puzzle, otherwise reminders that name a word still to be found or tease the next
// level. Every scheduling replaces all the earlier ones, so what is scheduled always follows the
// last thing the player did. After the first and third daily puzzle solved (and the seventh when
// reminders are off) the player is asked whether daily reminders are wanted.
#include <string>
#include <vector>

#include "level/level_completion.h"
#include "puzzle/puzzles.h"

namespace velkoro::app {
struct Context;
}

namespace velkoro::level {

namespace reminders {
inline constexpr double kDay = 86400;
// Every reminder comes ten minutes before a whole number of days, so that it arrives a little
// before the hour at which the player last played.
inline constexpr double kEarly = 600;
inline constexpr const char* dailyText = "لغز يومي جديد بانتظارك !";
inline constexpr const char* dailyTextCoins = "لغز يومي جديد بانتظارك !, حله وأحصل على 10 نقاط";
inline constexpr const char* dailySound = "noti_daily.mp3";
inline constexpr const char* returnSound = "noti.mp3";
inline constexpr const char* pictureTeaser = "يا ترى ما هي الصورة في هذه المرحلة?!";
inline constexpr const char* questionTitle = "اللغز اليومي";
inline constexpr const char* questionText =
    "هل تريد أن يتم ارسال تنبيه بوصول اللغز اليومي؟ \n يمكنك تغيير لاحقاً من خلال الإعدادات";
inline constexpr const char* no = "لا";
inline constexpr const char* yes = "حسناً";

struct Reminder {
  double delaySec;
  std::string alert;
  std::string sound;
  bool operator==(const Reminder&) const = default;
};
std::vector<Reminder> dailySet();
std::vector<Reminder> returnSet(const std::string& text);
// "ابحث عن كلمة " and the word without its last letter, "ــ", a double quote, " في المجموعة: "
// and the clue.
std::string wordText(const std::string& word, const std::string& clue);
// The next level's teaser: the picture question for a picture (or a picture clue), else the clue
// in double quotes.
std::string levelText(bool picture, const std::string& clue);
// Whether the question is due after the n-th daily puzzle solved.
bool questionDue(int solvedDailies, bool dailyNotiOn);
}  // namespace reminders

class ReturnReminders {
 public:
  explicit ReturnReminders(app::Context& ctx) : ctx_(ctx) {}
  bool dailyRemindersWanted() const;
  bool returnRemindersWanted() const;
  void scheduleDailyReminders();
  void scheduleReturnReminders(const std::string& text);
  // Asks the question when it is due; the answer is stored in dailyNotiOn and then `then` runs
  // (also when the dialog is closed without an answer). False, without asking, when not due.
  bool askDailyReminders(int solvedDailies, std::function<void()> then);

 private:
  void schedule(const std::vector<reminders::Reminder>& set);
  app::Context& ctx_;
};

// The completion's extras with the reminders in them: what the level screen runs.
class ReminderExtras : public CompletionExtras {
 public:
  // The catalogue names the level after the one just solved.
  ReminderExtras(app::Context& ctx, const puzzle::Catalogue& catalogue)
      : CompletionExtras(ctx), reminders_(ctx), catalogue_(catalogue) {}
  void scheduleWordReminder(LevelScreen& scene, const std::string& word) override;
  void scheduleDailyReminders(LevelScreen& scene) override;
  void scheduleLevelReminder(LevelScreen& scene) override;
  bool askDailyReminder(LevelScreen& scene, int solvedDailies) override;

 private:
  ReturnReminders reminders_;
  const puzzle::Catalogue& catalogue_;
};

}  // namespace velkoro::level
