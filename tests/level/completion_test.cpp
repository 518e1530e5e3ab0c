// The end of a level on the running level screen: what it pays and when the coins land, what it
// records, the rank, the rating prompts, and where the tap leads.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/scene_names.h"
#include "comm/text_fit.h"
#include "level/rating_stars.h"
#include "screens/scene_levels.h"
#include "tests/level/framing_fixture.h"

namespace velkoro::level::testing {
namespace {

namespace settings = app::settings;

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(CompletionRules, RewardsByBalanceKindAndTime) {
  const completion::RewardRule rule;  // 3 and 5, daily 10, 10 seconds a coin
  struct Case {
    bool skipped, daily;
    long held;
    long base;
  } cases[] = {
      {false, false, 15, 3}, {false, false, 10, 3}, {false, false, 9, 5}, {false, false, 7, 5},
      {false, true, 7, 10},  {true, false, 7, 0},   {true, true, 50, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(completion::levelReward(rule, c.skipped, c.daily, c.held), c.base)
        << c.skipped << c.daily << " " << c.held;
  }
  // 1 + ceil(47 / 10) + 3; capped at 12; a skipped timed level still pays 1 + the time coins.
  EXPECT_EQ(completion::timedCoins(rule, 47, 3), 9);
  EXPECT_EQ(completion::timedCoins(rule, 150, 3), 12);
  EXPECT_EQ(completion::timedCoins(rule, 40, 0), 5);
  EXPECT_EQ(completion::timedCoins(rule, 0, 3), 4);
}

TEST(CompletionRules, MilestonesMomentsAndRatingLevels) {
  EXPECT_EQ(completion::progressMilestone(4), 0);
  EXPECT_EQ(completion::progressMilestone(5), 1);
  EXPECT_EQ(completion::progressMilestone(11), 1);
  EXPECT_EQ(completion::progressMilestone(12), 2);

  EXPECT_TRUE(completion::appRatingMoment(6, 0));
  EXPECT_FALSE(completion::appRatingMoment(5, 0));
  EXPECT_FALSE(completion::appRatingMoment(7, 7));
  EXPECT_TRUE(completion::appRatingMoment(14, 7));
  EXPECT_TRUE(completion::appRatingMoment(30, 15));
  EXPECT_FALSE(completion::appRatingMoment(30, 25));

  std::vector<int> asked;
  for (int n = 1; n <= 60; ++n) {
    if (completion::questionRatingDue(n, 15, 4)) asked.push_back(n);
  }
  EXPECT_EQ(asked, (std::vector<int>{16, 31, 46}));
  EXPECT_FALSE(completion::questionRatingDue(16, 1, 4));
  // The highest phase that can be drawn still asks, every rateFreq levels from level 12.
  asked.clear();
  for (int n = 1; n <= 60; ++n) {
    if (completion::questionRatingDue(n, 15, 15)) asked.push_back(n);
  }
  EXPECT_EQ(asked, (std::vector<int>{12, 27, 42, 57}));

  EXPECT_EQ(completion::rankCountFrom(7), 70);
  EXPECT_EQ(completion::rankCountFrom(42), 126);
  EXPECT_EQ(completion::rankCountFrom(420), 840);
}

class CompletionTest : public FramingTest {
 protected:
  // The level on screen, its intro dismissed, with the balance set to `held`.
  void playLevel(int level, std::optional<long> held = std::nullopt) {
    start({{"levelIndex", level}});
    soundOn();
    passIntro();
    ASSERT_TRUE(onLevelScreen());
    ASSERT_EQ(scene().levelIndex(), level);
    if (held) ctx().wallet->update(*held - coins(), std::nullopt, true);
  }
  void complete(bool skipped = false) {
    scene().hooks().completion->levelCompleted(scene(), skipped);
    eng().advance(17);
  }
  // Goes on from a completed level; the screen it ends on, after the transition.
  void goOn() {
    untilReady();
    tap(400, 700);
    eng().advance(1500);
  }
};

// Plays level 1 of the shipped catalogue by its solve script, as a player would.
TEST_F(CompletionTest, LevelOneEndsOnLevelTwosIntroWithSixtyThreeCoins) {
  const std::string script =
      readFile(std::filesystem::path(VELKORO_SOURCE_DIR) / "tests/level/level1_solve.script");
  start({{"levelIndex", 1}}, script);
  soundOn();
  EXPECT_EQ(coins(), 60);  // the starting grant
  for (int i = 0; i < 400 && !completion_->celebrating(); ++i) eng().advance(50);
  ASSERT_TRUE(completion_->celebrating());
  EXPECT_EQ(completion_->coinsDue(), 3);
  // Credited at once and silently; the counter follows the coins as they land, one by one.
  EXPECT_EQ(coins(), 63);
  std::vector<std::string> shown{headerCoins()};
  for (int i = 0; i < 200 && completion_->coinsPending() > 0; ++i) {
    eng().advance(20);
    if (headerCoins() != shown.back()) shown.push_back(headerCoins());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"60", "61", "62", "63"}));
  EXPECT_EQ(played(app::sounds::coinCollect), 3);

  goOn();
  ASSERT_TRUE(onLevelScreen());
  EXPECT_EQ(scene().levelIndex(), 2);
  EXPECT_TRUE(intro_->intro().showing());
  EXPECT_FALSE(completion_->celebrating());

  eng().files().flushWrites();  // as when the game is put away: the file holds what was set
  const Json stored = Json::parse(readFile(dir_ / "docs" / "settings1"));
  EXPECT_EQ(stored.value("maxSolvedLevelKey", 0), 1);
  // The next run reads the same balance from the coins store.
  start();
  EXPECT_EQ(coins(), 63);
}

TEST_F(CompletionTest, FirstSolvePaysByTheBalanceAndAReplayPaysNothing) {
  for (auto [held, paid] : {std::pair{15L, 3}, std::pair{7L, 5}}) {
    SCOPED_TRACE(held);
    presetSettings({{"lastPlayedLevel", 4}, {"maxSolvedLevelKey", 4}});
    playLevel(5, held);
    complete();
    EXPECT_EQ(completion_->coinsDue(), paid);
    EXPECT_EQ(coins(), held + paid);
    EXPECT_EQ(ctx().settings->getInt(settings::maxSolvedLevelKey), 5);
  }
  // Level 5 again, with level 5 solved: no coins, no rank even with one stored.
  presetSettings(
      {{"lastPlayedLevel", 5}, {"maxSolvedLevelKey", 5}, {"rankNum", 3}, {"rankOnLevel", 5}});
  playLevel(5, 20);
  complete();
  EXPECT_EQ(completion_->coinsDue(), 0);
  EXPECT_FALSE(completion_->rankShown());
  untilReady();
  EXPECT_EQ(coins(), 20);
  EXPECT_EQ(completion_->rankNumber()->text(), "");
}

TEST_F(CompletionTest, TimedLevelPaysTheTimeLeftAndCountsTheTimerOut) {
  playLevel(18, 20);  // a 100-second level on its first play
  ASSERT_TRUE(timer_->present());
  while (timer_->getRemainSeconds() > 47) eng().advance(100);
  ASSERT_EQ(timer_->getRemainSeconds(), 47);
  complete();
  EXPECT_EQ(completion_->coinsDue(), 9);  // 1 + 5 + 3
  EXPECT_EQ(coins(), 29);
  EXPECT_TRUE(unlocked("time"));
  // The timer stops, its figure runs down to 0, then it fades and goes.
  const int before = timer_->getRemainSeconds();
  eng().advance(1900);
  EXPECT_EQ(timer_->widget()->timeText()->text(), std::to_string(before));
  eng().advance(2000 + 9 * (600 / 9 + 100) + 500 - 1900 + 100);
  ASSERT_TRUE(timer_->present());
  EXPECT_EQ(timer_->widget()->timeText()->text(), "0");
  eng().advance(1100);
  EXPECT_FALSE(timer_->present());
  EXPECT_FALSE(completion_->praiseText()->isVisible);
}

TEST_F(CompletionTest, TimeRunOutButNotSlidAwayStillCountsAsTimed) {
  playLevel(18, 20);
  while (timer_->getRemainSeconds() > 0) eng().advance(100);
  ASSERT_TRUE(timer_->present());  // sliding away takes another 1.5 s
  complete();
  EXPECT_EQ(completion_->coinsDue(), 4);  // 1 + 0 + 3
  EXPECT_TRUE(unlocked("time"));
  eng().advance(3000);
  EXPECT_TRUE(timer_->present()) << "the pending slide-away must not take the counting timer";
}

TEST_F(CompletionTest, ReplayedTimedLevelHasNoTimer) {
  presetSettings({{"lastPlayedLevel", 18}});
  playLevel(18);
  EXPECT_FALSE(timer_->present());
}

TEST_F(CompletionTest, SkippingByPayingLeavesNothingAndSaysNeverMind) {
  presetSettings({{"lastPlayedLevel", 5}, {"maxSolvedLevelKey", 5}});
  playLevel(6, 30);
  intro_->showSkipLevel(scene());
  eng().advance(500);
  ASSERT_EQ(popupTitle(), skip::title);
  // Too few coins: the hint shop instead.
  ctx().wallet->update(-1, std::nullopt, true);
  intro_->skip().payTapped(scene());
  eng().advance(100);
  EXPECT_EQ(opened("popup_GetHints").size(), 1u);
  EXPECT_FALSE(completion_->celebrating());

  start({{"levelIndex", 6}});
  passIntro();
  ctx().wallet->update(30 - coins(), std::nullopt, true);
  intro_->showSkipLevel(scene());
  eng().advance(500);
  const engine::Bounds b = intro_->skip().payOption()->contentBounds();
  tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  eng().advance(1000);
  EXPECT_EQ(popup(), nullptr);
  ASSERT_TRUE(completion_->celebrating());
  EXPECT_EQ(coins(), 0);
  EXPECT_EQ(completion_->coinsDue(), 0);
  EXPECT_EQ(completion_->praiseText()->text(), "لا بأس  !");
  EXPECT_EQ(ctx().settings->getInt(settings::maxSolvedLevelKey), 6);
}

TEST_F(CompletionTest, SkippingByVideoCompletesWhenTheRewardArrives) {
  presetSettings({{"lastPlayedLevel", 5}, {"maxSolvedLevelKey", 5}});
  playLevel(6, 12);
  intro_->showSkipLevel(scene());
  eng().advance(500);
  intro_->skip().watchTapped(scene());
  eng().advance(1000);
  EXPECT_EQ(video_->shown, 1);
  ASSERT_TRUE(completion_->celebrating());
  EXPECT_EQ(completion_->praise(), "لا بأس ");
  EXPECT_EQ(coins(), 12);
  // Without a video the option only dims.
  start({{"levelIndex", 7}});
  passIntro();
  video_->available = false;
  intro_->showSkipLevel(scene());
  eng().advance(500);
  EXPECT_DOUBLE_EQ(intro_->skip().watchOption()->alpha, 0.6);
  intro_->skip().watchTapped(scene());
  eng().advance(500);
  EXPECT_EQ(video_->shown, 0);
  EXPECT_FALSE(completion_->celebrating());
}

TEST_F(CompletionTest, EarlyTouchesAreIgnoredUntilNextHasAppeared) {
  playLevel(2);
  complete();
  eng().advance(1000);
  tap(400, 700);
  eng().advance(500);
  EXPECT_TRUE(completion_->celebrating());
  EXPECT_TRUE(scene().hasGoOn());
  goOn();
  EXPECT_EQ(scene().levelIndex(), 3);
  EXPECT_FALSE(scene().hasGoOn());
}

TEST_F(CompletionTest, GoOnTargetsFollowTheMilestonesAndReplays) {
  // (Level 4 is a picture puzzle: its skip button has been explained before. The app-rating
  // moments are past.)
  const Json progress = {{"progressShared", 1},
                         {"maxSolvedLevelKey", 9},
                         {"lastPlayedLevel", 12},
                         {"skipExplained", true},
                         {"appRatingAskedOn", 25}};
  // A replayed level whose next level is solved: the levels screen.
  presetSettings(progress);
  playLevel(4);
  complete();
  goOn();
  EXPECT_EQ(eng().scenes().currentName(), "scene_levels");
  ASSERT_EQ(opened("scene_levels").size(), 1u);
  EXPECT_FALSE(opened("scene_levels")[0].contains("congProgress"));

  // A first solve of level 10: level 11 in place; then level 12 reaches milestone 2.
  presetSettings(progress);
  playLevel(10);
  complete();
  goOn();
  ASSERT_TRUE(onLevelScreen());
  EXPECT_EQ(scene().levelIndex(), 11);
  passIntro();
  complete();
  goOn();
  ASSERT_TRUE(onLevelScreen());
  ASSERT_EQ(scene().levelIndex(), 12);
  passIntro();
  complete();
  goOn();
  EXPECT_EQ(eng().scenes().currentName(), "scene_levels");
  ASSERT_EQ(opened("scene_levels").size(), 2u);
  EXPECT_EQ(opened("scene_levels")[1].value("congProgress", 0), 2);
}

// A pack's last level leads back to the packs screen, through the levels list of that pack when
// it congratulates a new milestone; the way on never plays into the next pack in place, where a
// held-back pack would be entered without its offer (pack 21 with the default terms here).
TEST_F(CompletionTest, APacksLastLevelLeadsToThePacksNeverIntoTheNextPack) {
  struct Case {
    int level;
    int progressShared;
    const char* endsOn;
    int congProgress;  // 0: none
    int nextInPlace;   // the level played on in place, 0: none
  };
  const Case cases[] = {
      {240, 20, "scene_levels", 21, 0},
      {240, 21, "scene_packs", 0, 0},
      {12, 2, "scene_packs", 0, 0},
      {24, 2, "scene_levels", 3, 0},
      {239, 20, "", 0, 240},
      {11, 1, "", 0, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    const int pack = (c.level + 11) / 12;
    presetSettings({{"progressShared", c.progressShared},
                    {"maxSolvedLevelKey", c.level - 1},
                    {"lastPlayedLevel", c.level - 1},
                    {"lastViewPack", pack},
                    {"skipExplained", true},
                    {"appRatingAskedOn", 25}});
    playLevel(c.level);
    complete();
    goOn();
    EXPECT_EQ(ctx().settings->getInt(settings::lastViewPack), pack)
        << "the level screen's not to say";
    if (c.nextInPlace) {
      ASSERT_TRUE(onLevelScreen());
      EXPECT_EQ(scene().levelIndex(), c.nextInPlace);
      continue;
    }
    EXPECT_EQ(eng().scenes().currentName(), c.endsOn);
    const std::vector<Json>& shown = opened(c.endsOn);
    ASSERT_FALSE(shown.empty());
    if (c.congProgress) {
      EXPECT_EQ(shown.back().value("congProgress", 0), c.congProgress);
      EXPECT_FALSE(shown.back().contains("packIndex")) << "the pack viewed last";
    }
  }
}

// Level 1's lesson bubble comes up during its celebration and goes with the way on; a later
// level's celebration brings none.
TEST_F(CompletionTest, LevelOnesLessonBubbleGoesWithTheWayOn) {
  const std::string lesson = "أحسنت...لاحظ !!!\nبانتهاء المرحلة يجب أن تكون كل الحروف ملونة";
  auto bubbleText = [&]() -> std::string {
    const auto& b = scene().bubbles().bubble();
    if (!b || b->removed() || b->numChildren() < 2) return "";
    return static_cast<const engine::TextObject&>(*b->child(1)).text();
  };
  presetSettings({{"appRatingAskedOn", 25}});
  playLevel(1);
  complete();
  eng().advance(2600);
  EXPECT_EQ(bubbleText(), lesson);
  goOn();
  ASSERT_TRUE(onLevelScreen());
  ASSERT_EQ(scene().levelIndex(), 2);
  EXPECT_NE(bubbleText(), lesson);
  passIntro();
  complete();
  eng().advance(2600);
  EXPECT_NE(bubbleText(), lesson) << "level 2 teaches nothing at its end";
}

// A player on a fresh documents folder plays levels 4 and 5; level 5's first solve reaches the
// first milestone, which the levels screen congratulates; from there level 6 is one tap away.
TEST_F(CompletionTest, LevelsFourToSixOnAFreshDocumentsFolder) {
  keepGameScene(app::scene::levels);
  playLevel(4);
  // Level 4 is the first to offer the skip, which is explained once; the player closes that.
  for (int i = 0; i < 100 && !popup(); ++i) eng().advance(50);
  ASSERT_EQ(popupTitle(), "يمكنك تخطي المرحلة!!");
  backKey();
  eng().advance(500);
  ASSERT_EQ(popup(), nullptr);
  complete();
  goOn();
  ASSERT_TRUE(onLevelScreen());
  ASSERT_EQ(scene().levelIndex(), 5);
  passIntro();
  complete();
  goOn();
  ASSERT_EQ(eng().scenes().currentName(), app::scene::levels);
  auto* levels = dynamic_cast<screens::SceneLevels*>(eng().scenes().current());
  ASSERT_NE(levels, nullptr);
  EXPECT_EQ(ctx().settings->getInt(app::settings::progressShared), 1) << "congratulated";
  backKey();  // closes the congratulation
  eng().advance(800);
  engine::TableView& list = levels->list();
  list.scrollToY(list.rowTop(6) - 300, 0);
  engine::Point p = list.rowGroup(6)->localToContent({400, 97});
  tap(p.x, p.y);
  eng().advance(1000);
  ASSERT_TRUE(onLevelScreen()) << eng().scenes().currentName();
  EXPECT_EQ(scene().levelIndex(), 6);
  EXPECT_TRUE(intro_->intro().showing());
  EXPECT_EQ(ctx().settings->getInt(app::settings::maxSolvedLevelKey), 5);
}

// The maker's games fly in under the celebration of every twelfth level from level 5, and go
// again five seconds later.
TEST_F(CompletionTest, TheGamesBannerFollowsLevelFiveAndGoesAgain) {
  auto banner = [this]() -> const engine::Group* {
    for (const auto& c : scene().layer().children())
      if (c->name == "gamesBanner") return static_cast<const engine::Group*>(c.get());
    return nullptr;
  };
  playLevel(3);
  complete();
  eng().advance(2500);
  EXPECT_EQ(banner(), nullptr) << "not after level 3";

  playLevel(5);
  complete();
  eng().advance(2500);
  const engine::Group* b = banner();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->numChildren(), 3) << "three of the maker's games";
  EXPECT_NEAR(b->y, 0.64 * 1422, 1);
  eng().advance(5000);
  EXPECT_EQ(banner(), nullptr) << "flown away after five seconds";
}

TEST_F(CompletionTest, AppRatingMomentAfterLevelSixOnly) {
  presetSettings({{"lastPlayedLevel", 5}, {"maxSolvedLevelKey", 5}, {"progressShared", 1}});
  playLevel(6);
  complete();
  EXPECT_EQ(ctx().settings->getInt(settings::appRatingAskedOn), 7);
  eng().advance(2800);
  EXPECT_EQ(popup(), nullptr);
  eng().advance(600);
  EXPECT_EQ(popupTitle(), economy::app_rater::title);
  popup()->answer("negative", {});
  eng().advance(1000);
  EXPECT_EQ(ctx().recorder->timesOccurred(economy::app_rater::rejectEvent), 1);

  goOn();
  ASSERT_EQ(scene().levelIndex(), 7);
  passIntro();
  complete();
  EXPECT_EQ(ctx().settings->getInt(settings::appRatingAskedOn), 7);
  eng().advance(4000);
  EXPECT_EQ(popup(), nullptr);
}

TEST_F(CompletionTest, QuestionRatingAfterLevelSixteenWantsAStar) {
  presetSettings({{"lastPlayedLevel", 15},
                  {"maxSolvedLevelKey", 15},
                  {"rateLvlShift", 4},
                  {"prevRateFreq", 15},
                  {"appRatingAskedOn", 25},
                  {"progressShared", 2},
                  {"skipExplained", true}});
  playLevel(16);
  complete();
  for (int i = 0; i < 200 && popup() == nullptr; ++i) eng().advance(50);
  ASSERT_EQ(popupTitle(), completion::rateTitle);
  ASSERT_TRUE(completion_->stars());
  // "OK" with no star keeps the question up and nudges the stars.
  popup()->answer("positive", {});
  eng().advance(200);
  ASSERT_NE(popup(), nullptr);
  EXPECT_FALSE(popup()->answered());
  EXPECT_NE(completion_->stars()->star(1)->rotation, 0);
  completion_->stars()->choose(4);
  EXPECT_EQ(platform::getInt(*scene().record(), "rating").value_or(0), 4);
  popup()->answer("positive", {});
  eng().advance(1000);
  EXPECT_EQ(popup(), nullptr);
  EXPECT_NE(analyticsLog().find("p_"), std::string::npos);
  EXPECT_NE(analyticsLog().find("Quality"), std::string::npos);

  // Level 17 is not a rating level.
  goOn();
  passIntro();
  complete();
  untilReady();
  eng().advance(500);
  EXPECT_EQ(popup(), nullptr);
}

TEST_F(CompletionTest, RankIsFetchedAndCountedDownToOnAFirstSolve) {
  presetSettings({{"lastPlayedLevel", 4}, {"maxSolvedLevelKey", 4}, {"progressShared", 1}});
  ranks_.connected = true;
  ranks_.rank = 7;
  ranks_.score = 4;
  playLevel(5);
  complete();
  EXPECT_EQ(ctx().settings->getInt(settings::rankNum), 7);
  EXPECT_EQ(ctx().settings->getInt(settings::rankOnLevel), 4);
  EXPECT_TRUE(completion_->rankShown());
  untilReady();
  EXPECT_EQ(completion_->rankNumber()->text(), "7");
  // A score beyond what the player can have solved is not taken.
  ranks_.rank = 2;
  ranks_.score = 50;
  goOn();
  passIntro();
  complete();
  EXPECT_EQ(ctx().settings->getInt(settings::rankNum), 7);
}

TEST_F(CompletionTest, ALongerRankThanTheStoredOneKeepsClearOfItsLabel) {
  // The last rank stored was one figure; the new one has five.
  presetSettings({{"lastPlayedLevel", 4},
                  {"maxSolvedLevelKey", 4},
                  {"progressShared", 1},
                  {"rankNum", 3},
                  {"rankOnLevel", 3}});
  ranks_.connected = true;
  ranks_.rank = 12345;
  ranks_.score = 4;
  ranks_.holdAnswers = true;
  playLevel(5);
  complete();
  ASSERT_TRUE(completion_->rankShown());
  // The service answers once the celebration has been built for the stored rank.
  eng().advance(300);
  ranks_.answerHeld();
  // While it counts and once it has counted.
  int seen = 0;
  for (int step = 0; step < 80; ++step) {
    eng().advance(100);
    if (completion_->rankNumber()->text().empty()) continue;
    ++seen;
    const engine::Bounds number = comm::linesBounds(*completion_->rankNumber());
    const engine::Bounds label = comm::linesBounds(*completion_->rankLabel());
    EXPECT_LE(number.xMax, label.xMin)
        << "\"" << completion_->rankNumber()->text() << "\" runs into the label";
    EXPECT_GE(number.xMin, 0) << "the number leaves the screen";
  }
  EXPECT_GT(seen, 5);
  EXPECT_EQ(completion_->rankNumber()->text(), "12345");
}

// The day's puzzle as a cache would hand it out: level 2's record under a day's id.
class OneDaily : public daily::NoDailyPuzzle {
 public:
  explicit OneDaily(Json record) : record_(std::move(record)) {}
  std::optional<Json> getPuzzleData(const std::string& id,
                                    std::function<void(const daily::PuzzleAnswer&)>) override {
    if (id != "2026-12-23") return std::nullopt;
    return record_;
  }
  bool isSolved(const std::string& id) override { return solved.count(id) > 0; }
  bool puzzleSolved(const std::string& id) override { return solved.insert(id).second; }
  // Days solved before this run's; below 0 the count is not kept (always 0).
  int numOfSolved() override { return earlier < 0 ? 0 : earlier + static_cast<int>(solved.size()); }
  std::set<std::string> solved;
  int earlier = -1;

 private:
  Json record_;
};

TEST_F(CompletionTest, DailyPuzzlePaysItsAmountAndGoesBackWhereItCameFrom) {
  // A milestone not yet congratulated does not take the daily puzzle's player elsewhere.
  presetSettings({{"lastPlayedLevel", 12}, {"maxSolvedLevelKey", 12}, {"progressShared", 0}});
  start();
  daily_ = std::make_shared<OneDaily>(*catalogue_->get().at(2));
  eng().scenes().setReturnTo("scene_packs");
  eng().scenes().gotoScene(SceneLevel::kName,
                           {.params = {{"levelIndex", "2026-12-23"}, {"isDaily", true}}});
  eng().advance(100);
  ASSERT_TRUE(onLevelScreen());
  ASSERT_TRUE(scene().isDaily());
  passIntro();
  const long before = coins();
  complete();
  EXPECT_EQ(completion_->coinsDue(), 10);
  EXPECT_EQ(coins(), before + 10);
  goOn();
  EXPECT_EQ(eng().scenes().currentName(), "scene_packs");
  ASSERT_EQ(opened("scene_packs").size(), 1u);
  EXPECT_EQ(opened("scene_packs")[0].value("from", ""), "Daily");
  EXPECT_EQ(opened("scene_packs")[0].value("solved", false), true);
}

// After the first and the third daily puzzle, and after the seventh while reminders are off, the
// way on asks whether daily reminders are wanted; the answer goes into dailyNotiOn and the player
// then goes back where the daily puzzle was opened from, as without the question.
TEST_F(CompletionTest, TheDailyReminderQuestionAfterADailyPuzzleAndTheWayOn) {
  struct Case {
    int earlier;         // daily puzzles solved before this one
    bool notiOn;         // dailyNotiOn before
    const char* answer;  // the button pressed; nullptr: not asked
    bool notiAfter;
  };
  const Case cases[] = {
      {0, true, "positive", true},  {0, true, "negative", false}, {0, false, "positive", true},
      {2, false, "positive", true}, {2, true, "negative", false}, {6, false, "negative", false},
      {6, true, nullptr, true},     {1, false, nullptr, false},   {3, true, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("daily puzzle " + std::to_string(c.earlier + 1) + (c.notiOn ? ", on" : ", off"));
    presetSettings({{"lastPlayedLevel", 12},
                    {"maxSolvedLevelKey", 12},
                    {"progressShared", 2},
                    {"dailyNotiOn", c.notiOn}});
    start();
    const size_t before = opened("scene_packs").size();
    auto daily = std::make_shared<OneDaily>(*catalogue_->get().at(2));
    daily->earlier = c.earlier;
    daily_ = daily;
    eng().scenes().setReturnTo("scene_packs");
    eng().scenes().gotoScene(SceneLevel::kName,
                             {.params = {{"levelIndex", "2026-12-23"}, {"isDaily", true}}});
    eng().advance(100);
    ASSERT_TRUE(onLevelScreen());
    passIntro();
    complete();
    goOn();
    const size_t left = opened("scene_packs").size() - before;
    if (c.answer) {
      ASSERT_EQ(popupTitle(), "اللغز اليومي");
      EXPECT_EQ(left, 0u) << "the question comes first";
      const engine::Bounds b = popup()->button(c.answer)->contentBounds();
      tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
      eng().advance(1200);
    } else {
      EXPECT_EQ(popup(), nullptr);
    }
    EXPECT_EQ(ctx().settings->getBool(settings::dailyNotiOn), c.notiAfter);
    EXPECT_EQ(eng().scenes().currentName(), "scene_packs");
    ASSERT_EQ(opened("scene_packs").size(), before + 1);
    EXPECT_EQ(opened("scene_packs").back().value("from", ""), "Daily");
    EXPECT_EQ(opened("scene_packs").back().value("solved", false), true);
  }
}

TEST_F(CompletionTest, DailyTagTapPlaysTheDayPuzzleNextInPlace) {
  presetSettings({{"lastPlayedLevel", 4}, {"maxSolvedLevelKey", 4}, {"progressShared", 1}});
  start();
  daily_ = std::make_shared<OneDaily>(*catalogue_->get().at(2));
  eng().scenes().gotoScene(SceneLevel::kName, {.params = {{"levelIndex", 5}}});
  eng().advance(100);
  passIntro();
  // Not yet ready: the tag's tap does nothing.
  complete();
  scene().showDaily("2026-12-23");
  eng().advance(100);
  EXPECT_TRUE(completion_->celebrating());
  untilReady();
  scene().showDaily("2026-12-23");
  eng().advance(1000);
  ASSERT_TRUE(onLevelScreen());
  EXPECT_TRUE(scene().isDaily());
  EXPECT_EQ(scene().dailyId(), "2026-12-23");
  EXPECT_EQ(scene().levelLabel(), "23/12");
  EXPECT_TRUE(intro_->intro().showing());
}

}  // namespace
}  // namespace velkoro::level::testing
