// Return and daily reminders: the two sets and their texts, when each is wanted, what a found
// word and a finished level leave scheduled, and when the daily-reminder question is asked.
#include "level/return_reminders.h"

#include "comm/notifications_handler.h"
#include "tests/doubles/achievement_doubles.h"
#include "tests/doubles/daily_doubles.h"
#include "tests/doubles/network_clock_double.h"
#include "tests/level/level_screen_fixture.h"

namespace velkoro::level::testing {
namespace {

using reminders::Reminder;

TEST(ReminderSets, DelaysTextsAndSounds) {
  const double day = 86400;
  EXPECT_EQ(
      reminders::dailySet(),
      (std::vector<Reminder>{
          {day - 600, "لغز يومي جديد بانتظارك !", "noti_daily.mp3"},
          {6 * day - 600, "لغز يومي جديد بانتظارك !, حله وأحصل على 10 نقاط", "noti_daily.mp3"},
          {7 * day - 600, "لغز يومي جديد بانتظارك !, حله وأحصل على 10 نقاط", "noti_daily.mp3"}}));
  EXPECT_EQ(reminders::returnSet("نص"),
            (std::vector<Reminder>{{3 * day - 600, "نص", "noti.mp3"},
                                   {7 * day - 600, "نص", "noti.mp3"},
                                   {14 * day - 600, "نص", "noti.mp3"}}));
  // The word loses its last letter (a whole letter, not a byte) and takes a tatweel.
  EXPECT_EQ(reminders::wordText("كتاب", "تحية وكتب"),
            "ابحث عن كلمة كتاــ\" في المجموعة: تحية وكتب");
  EXPECT_EQ(reminders::levelText(false, "فواكه"), "يا ترى ما هي كلمات هذه المجموعة: \"فواكه\"?!");
  EXPECT_EQ(reminders::levelText(true, "y03.png"), "يا ترى ما هي الصورة في هذه المرحلة?!");
}

TEST(ReminderQuestion, AfterTheFirstAndThirdAndTheSeventhWhenOff) {
  struct Case {
    int n;
    bool on, due;
  } cases[] = {{1, true, true},  {1, false, true}, {2, false, false}, {3, true, true},
               {3, false, true}, {7, true, false}, {7, false, true},  {8, false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(reminders::questionDue(c.n, c.on), c.due) << c.n << " " << c.on;
  }
}

class RemindersTest : public LevelScreenTest {
 protected:
  void SetUp() override {
    LevelScreenTest::SetUp();
    // These players are far enough for the automatic sign-in; its dialog is not wanted here.
    adjustServices = [](game::ServiceTable& f) {
      f.replace(&app::Context::gameService, [](app::Context& c) {
        return std::make_unique<achievements::SignedOutGameService>(c.device->isiOS);
      });
    };
    catalogue = {{"words", Json::array({twoWordPuzzle(101), crossingPuzzle(201)})}};
  }
  // The level screen's extras with the reminders in them, as a player's run has them.
  void useReminders() {
    scene().hooks().extras = std::make_shared<ReminderExtras>(ctx(), *catalogue_);
  }
  std::vector<std::pair<double, std::string>> scheduled() {
    std::vector<std::pair<double, std::string>> out;
    const double now = wall_.now();
    for (const Json& n : ctx().notifications->scheduled()) {
      out.emplace_back(std::round(n["fireAt"].get<double>() - now), n["alert"].get<std::string>());
    }
    return out;
  }
};

TEST_F(RemindersTest, AFoundWordLeavesThreeRemindersOfAnotherWord) {
  // Daily reminders are not wanted (turned off), so the return set names a word still to find.
  writeDoc("settings1", {{"maxSolvedLevelKey", 39}, {"dailyNotiOn", false}});
  open({{"level", 1}});
  useReminders();
  dragBlockTo(blockAt(5, 1), 2, 4);
  eng().advance(500);
  const std::string text = "ابحث عن كلمة كتاــ\" في المجموعة: تحية وكتب";
  EXPECT_EQ(scheduled(),
            (std::vector<std::pair<double, std::string>>{
                {3 * 86400 - 600, text}, {7 * 86400 - 600, text}, {14 * 86400 - 600, text}}));
  // The last word schedules no word reminder.
  dragBlockTo(blockAt(9, 2), 7, 3);
  eng().advance(500);
  EXPECT_EQ(scheduled()[0].second, text);
  // The completion teases the next level instead (asked while level 1 is still on screen).
  open({{"level", 1}});
  ReminderExtras(ctx(), *catalogue_).scheduleLevelReminder(scene());
  const std::string teaser = "يا ترى ما هي كلمات هذه المجموعة: \"تقاطع\"?!";
  EXPECT_EQ(scheduled(),
            (std::vector<std::pair<double, std::string>>{
                {3 * 86400 - 600, teaser}, {7 * 86400 - 600, teaser}, {14 * 86400 - 600, teaser}}));
}

TEST_F(RemindersTest, TheWantedRules) {
  writeDoc("settings1", {{"maxSolvedLevelKey", 3}});
  open({{"level", 1}});
  ReturnReminders r(ctx());
  // Too early in the game for the daily puzzle: only return reminders.
  EXPECT_FALSE(r.dailyRemindersWanted());
  EXPECT_TRUE(r.returnRemindersWanted());
  ctx().settings->set(app::settings::maxSolvedLevelKey, 7);
  // Without a clock every follower of the daily puzzle is reminded of it; the return set still
  // stands for an unsynchronised clock.
  EXPECT_TRUE(r.dailyRemindersWanted());
  EXPECT_TRUE(r.returnRemindersWanted());
  ctx().settings->set(app::settings::dailyNotiOn, false);
  EXPECT_FALSE(r.dailyRemindersWanted());
  r.scheduleDailyReminders();
  EXPECT_EQ(scheduled().size(), 3u);
  EXPECT_EQ(scheduled()[0].first, 86400 - 600);
  r.scheduleReturnReminders("x");
  EXPECT_EQ(scheduled().size(), 3u) << "every scheduling replaces the earlier ones";
  EXPECT_EQ(scheduled()[0].first, 3 * 86400 - 600);
}

// A follower of the daily puzzle who opened one yesterday (on a clock that has synchronised).
class RecentDaily : public daily::NoDailyPuzzle {
 public:
  std::optional<std::string> todayPuzzleId() override { return "2027-01-15"; }
  std::optional<int> sinceFirstOpen() override { return first; }
  std::optional<int> sinceLastPlay() override { return played; }
  int first = 1, played = 10;
};

TEST_F(RemindersTest, AFollowerOfTheDailyPuzzleGetsOnlyTheDailySet) {
  auto recent = std::make_shared<RecentDaily>();
  dailyHook = recent;
  const auto plain = adjustServices;
  adjustServices = [plain](game::ServiceTable& f) {
    plain(f);
    f.replace(&app::Context::clock, [](app::Context&) {
      return std::make_unique<velkoro::testing::SettableNetworkClock>();
    });
  };
  writeDoc("settings1", {{"maxSolvedLevelKey", 39}});
  open({{"level", 1}});
  ReminderExtras extras(ctx(), *catalogue_);
  ReturnReminders rules(ctx());
  EXPECT_TRUE(rules.dailyRemindersWanted());
  EXPECT_FALSE(rules.returnRemindersWanted());
  // A word found in the daily puzzle: the daily set, and no word reminder over it.
  extras.scheduleDailyReminders(scene());
  extras.scheduleWordReminder(scene(), "كتاب");
  EXPECT_EQ(scheduled(), (std::vector<std::pair<double, std::string>>{
                             {86400 - 600, reminders::dailyText},
                             {6 * 86400 - 600, reminders::dailyTextCoins},
                             {7 * 86400 - 600, reminders::dailyTextCoins}}));
  // An ordinary level finished: no teaser replaces it.
  extras.scheduleLevelReminder(scene());
  EXPECT_EQ(scheduled().size(), 3u);
  EXPECT_EQ(scheduled()[0].second, reminders::dailyText);

  // Three days and more since the first opening and the last play: back to return reminders.
  recent->first = 3;
  recent->played = 4;
  EXPECT_FALSE(rules.dailyRemindersWanted());
  EXPECT_TRUE(rules.returnRemindersWanted());
  extras.scheduleDailyReminders(scene());
  EXPECT_EQ(scheduled()[0].second, reminders::dailyText) << "nothing new scheduled";
  extras.scheduleLevelReminder(scene());
  EXPECT_EQ(scheduled()[0],
            std::make_pair(3.0 * 86400 - 600,
                           std::string("يا ترى ما هي كلمات هذه المجموعة: \"تقاطع\"?!")));
  // Played yesterday counts as well as opened lately.
  recent->played = 1;
  EXPECT_TRUE(rules.dailyRemindersWanted());
}

}  // namespace
}  // namespace velkoro::level::testing
