/*
 * Chooses which notifications stand after what the player has just done, and asks whether daily
 * ones are wanted. ReminderExtras takes the level screen's calls, checks the matching condition in
 * ReturnReminders and supplies the text; the functions in the reminders namespace pair texts with
 * delays, and schedule puts the new set in place of the old. The daily setting, the highest solved
 * level and the clock decide between the two kinds.
 */
#include "level/return_reminders.h"

#include "app/configuration.h"
#include "app/context.h"
#include "app/scene_names.h"
#include "app/services.h"
#include "app/settings.h"
#include "comm/notifications_handler.h"
#include "daily/daily_puzzle.h"
#include "engine/core/engine.h"
#include "engine/text/utf8.h"
#include "level/level_screen.h"
#include "level/level_state.h"
#include "screens/popup_dialog.h"

namespace velkoro::level {

namespace reminders {

// The delays come to 85800, 517800 and 604200 seconds.
std::vector<Reminder> dailySet() {
  return {{1 * kDay - kEarly, dailyText, dailySound},
          {6 * kDay - kEarly, dailyTextCoins, dailySound},
          {7 * kDay - kEarly, dailyTextCoins, dailySound}};
}

std::vector<Reminder> returnSet(const std::string& text) {
  return {{3 * kDay - kEarly, text, returnSound},
          {7 * kDay - kEarly, text, returnSound},
          {14 * kDay - kEarly, text, returnSound}};
}

// The word is cut by characters, not bytes, since an Arabic letter takes two bytes in UTF-8.
// Testing i + 1 against the size keeps an empty word from underflowing; an empty or one-letter
// word gives an empty stem.
std::string wordText(const std::string& word, const std::string& clue) {
  const auto letters = text::utf8::characters(word);
  std::string stem;
  for (size_t i = 0; i + 1 < letters.size(); ++i) stem += letters[i];
  return "ابحث عن كلمة " + stem + "ــ" + "\"" + " في المجموعة: " + clue;
}

std::string levelText(bool picture, const std::string& clue) {
  if (picture) return pictureTeaser;
  return std::string("يا ترى ما هي كلمات هذه المجموعة: ") + "\"" + clue + "\"" + "?!";
}

bool questionDue(int n, bool dailyNotiOn) {
  return n == 1 || n == 3 || (n == 7 && !dailyNotiOn);
}

}  // namespace reminders

bool ReturnReminders::dailyRemindersWanted() const {
  if (!ctx_.settings->getBool(app::settings::dailyNotiOn)) return false;
  // With the default start level of 8, seven solved levels are enough.
  if (ctx_.settings->getInt(app::settings::maxSolvedLevelKey) <
      ctx_.config->getInt(app::conf::dailyStartLevel, 8) - 1) {
    return false;
  }
  // Without a synced clock the day counts are not consulted: the setting and the level reached
  // decide alone.
  if (!ctx_.clock->isSynced()) return true;
  const std::optional<int> first = ctx_.daily->sinceFirstOpen();
  const std::optional<int> played = ctx_.daily->sinceLastPlay();
  // A count that is missing does not satisfy its half of the test, so with neither known the
  // answer is no.
  return (first && *first < 3) || (played && *played < 3);
}

// With a synced clock exactly one of the two kinds is wanted. Without one both can be, and then
// the set scheduled last stands, because schedule cancels before it adds.
bool ReturnReminders::returnRemindersWanted() const {
  return !ctx_.clock->isSynced() || !dailyRemindersWanted();
}

void ReturnReminders::schedule(const std::vector<reminders::Reminder>& set) {
  comm::NotificationsHandler& n = *ctx_.notifications;
  n.cancelNotification();
  for (const reminders::Reminder& r : set) {
    n.scheduleNotification(r.delaySec, {{"alert", r.alert}, {"badge", "1"}, {"sound", r.sound}});
  }
}

void ReturnReminders::scheduleDailyReminders() {
  schedule(reminders::dailySet());
}

void ReturnReminders::scheduleReturnReminders(const std::string& text) {
  schedule(reminders::returnSet(text));
}

bool ReturnReminders::askDailyReminders(int n, std::function<void()> then) {
  if (!reminders::questionDue(n, ctx_.settings->getBool(app::settings::dailyNotiOn))) return false;
  screens::PopupParams p;
  p.title = reminders::questionTitle;
  p.titleSize = 45;
  p.text = reminders::questionText;
  p.width = 700;
  p.height = 480;
  p.negativeText = reminders::no;
  p.positiveText = reminders::yes;
  p.closeable = true;
  app::Context* ctx = &ctx_;
  // Any answer other than "positive" turns the setting off.
  p.onComplete = [ctx, then](const std::string& answer, const engine::TapEvent&) {
    ctx->settings->set(app::settings::dailyNotiOn, answer == "positive");
    if (then) then();
  };
  // Closed without an answer: the setting stays, and the player is not left on the completion.
  p.onCancel = [then] {
    if (then) then();
  };
  screens::Popup(ctx_).show(std::move(p));
  return true;
}

void ReminderExtras::scheduleWordReminder(LevelScreen& scene, const std::string& word) {
  if (!reminders_.returnRemindersWanted()) return;
  reminders_.scheduleReturnReminders(reminders::wordText(word, scene.state().clue));
}

void ReminderExtras::scheduleDailyReminders(LevelScreen&) {
  if (reminders_.dailyRemindersWanted()) reminders_.scheduleDailyReminders();
}

void ReminderExtras::scheduleLevelReminder(LevelScreen& scene) {
  if (!reminders_.returnRemindersWanted()) return;
  // Asked while the screen still shows the level just solved.
  const puzzle::PuzzleRecord next = catalogue_.at(scene.levelIndex() + 1);
  // After the last level there is no next record; returning here, before schedule is reached,
  // leaves the earlier reminders standing.
  if (!next) return;
  const std::string clue = platform::getString(*next, "clue").value_or("");
  const bool picture = platform::getString(*next, "imgRes").has_value() ||
                       clue.find(".png") != std::string::npos ||
                       clue.find(".jpg") != std::string::npos;
  reminders_.scheduleReturnReminders(reminders::levelText(picture, clue));
}

bool ReminderExtras::askDailyReminder(LevelScreen& scene, int solvedDailies) {
  LevelScreen* s = &scene;
  return reminders_.askDailyReminders(solvedDailies, [s] {
    engine::SceneManager& scenes = s->context().engine->scenes();
    const std::string back = scenes.returnTo().empty() ? app::scene::levels : scenes.returnTo();
    s->leaveTo(back, {{app::scene::param::from, "Daily"}, {app::scene::param::solved, true}});
  });
}

}  // namespace velkoro::level
