// The daily tag on the level screen: when it shows and how, its badge and places, and what its
// taps do. The day's puzzle is a stand-in here that answers when the test says (the downloads
// themselves are tested against a real server in tests/daily).
#include "daily/daily_view.h"

#include "app/event_recorder.h"
#include "engine/platform/datetime.h"
#include "screens/popup_dialog.h"
#include "tests/doubles/achievement_doubles.h"
#include "tests/doubles/network_clock_double.h"
#include "tests/level/level_screen_fixture.h"

namespace velkoro::level::testing {
namespace {

using daily::DailyView;
using daily::TagDecision;
using daily::TagFacts;

// Checks the tag's rules as plain functions, with no screen open: decideTag turns a set of facts
// into what to do, and tagX and tagY turn a place into coordinates. The fixture tests further down
// drive the same behaviour through a live level screen, with real taps and a puzzle service whose
// answers are held back.
TEST(DailyTagRules, WhenAndHowTheTagShows) {
  using Kind = TagDecision::Kind;
  // Members a row leaves out are value-initialised, so a short row still asserts something: the
  // flags must be false and there must be no leave time.
  struct Case {
    const char* name;
    TagFacts facts;
    bool retry;
    Kind kind;
    bool isNew, peeking, loading;
    // Set only for the automatic tag, which must ask to leave after 5000 ms; a tag that was not
    // automatic must carry no time at all.
    std::optional<std::int64_t> leave;
  } cases[] = {
      {"too few levels", {.levelsEnough = false, .today = "2027-01-05"}, false, Kind::Nothing},
      {"automatic on the menu",
       {.automatic = true,
        .levelsEnough = true,
        .onMenuOrLevel = true,
        .onMainMenu = true,
        .today = "2027-01-05"},
       false,
       Kind::Nothing},
      {"automatic elsewhere, unopened",
       {.automatic = true, .levelsEnough = true, .today = "d"},
       false,
       Kind::Show,
       true,
       false,
       false,
       5000},
      {"automatic elsewhere, opened",
       {.automatic = true, .levelsEnough = true, .today = "d", .opened = true},
       false,
       Kind::Nothing},
      {"no day yet, retry asked", {.levelsEnough = true, .onMainMenu = true}, true, Kind::Retry},
      {"no day on the menu",
       {.levelsEnough = true, .onMenuOrLevel = true, .onMainMenu = true},
       false,
       Kind::WaitForClock,
       false,
       false,
       true},
      {"no day elsewhere", {.levelsEnough = true, .onMenuOrLevel = true}, false, Kind::Nothing},
      {"unopened", {.levelsEnough = true, .today = "d"}, false, Kind::Show, true},
      {"opened", {.levelsEnough = true, .today = "d", .opened = true}, false, Kind::Show},
      {"solved",
       {.levelsEnough = true, .today = "d", .opened = true, .solved = true},
       false,
       Kind::Show,
       false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TagDecision d = daily::decideTag(c.facts, c.retry);
    EXPECT_EQ(d.kind, c.kind);
    EXPECT_EQ(d.isNew, c.isNew);
    EXPECT_EQ(d.peeking, c.peeking);
    EXPECT_EQ(d.loading, c.loading);
    EXPECT_EQ(d.leaveAfterMs, c.leave);
  }
  // For a content width of 800 and a card 210 wide, x is the card's centre. Hidden is 800 + 105 =
  // 905, so the left edge just touches the screen's edge; peeking is 800 + 0.2 * 210 = 842, which
  // leaves 63 units in view; visible is 715, with the right edge 20 units past the screen.
  EXPECT_DOUBLE_EQ(daily::tagX(daily::TagPlace::Hidden, 800, 210), 905);
  EXPECT_DOUBLE_EQ(daily::tagX(daily::TagPlace::Peeking, 800, 210), 842);
  EXPECT_DOUBLE_EQ(daily::tagX(daily::TagPlace::Visible, 800, 210), 715);
  EXPECT_DOUBLE_EQ(daily::tagY(false, 0, 1422), 0.6 * 1422);
  EXPECT_DOUBLE_EQ(daily::tagY(true, 0, 1422), 0.25 * 1422);
}

// Today's puzzle as the test sets it up; getPuzzleData waits until answer() is called.
class HeldDaily : public daily::NoDailyPuzzle {
 public:
  std::optional<std::string> todayPuzzleId() override { return today; }
  std::optional<Json> getPuzzleData(const std::string& id,
                                    std::function<void(const daily::PuzzleAnswer&)> fn) override {
    // Records every request, including repeated ones, so a test can count how often the tag really
    // asked.
    asked.push_back(id);
    pending = std::move(fn);
    // Returning nothing here makes the caller depend on the callback, which keeps the request in
    // flight for as long as the test likes.
    return std::nullopt;
  }
  // An empty today equals no id, so without a day nothing counts as opened, whatever the flag
  // says.
  bool wasOpened(const std::string& id) override { return opened && id == today; }
  bool isSolved(const std::string& id) override { return solved && id == today; }
  void answer(const daily::PuzzleAnswer& a) {
    // The callback is taken out before it runs, so a new request made from inside it is kept and
    // not cleared afterwards. A second answer() with nothing pending does nothing.
    auto fn = std::move(pending);
    pending = nullptr;
    if (fn) fn(a);
  }
  std::optional<std::string> today = "2027-01-05";
  bool opened = false, solved = false;
  std::vector<std::string> asked;
  std::function<void(const daily::PuzzleAnswer&)> pending;
};

// Opens the level screen with a HeldDaily as the day's puzzle. Tests set flags on held first, then
// call openWithLevels, then view().update(), and advance the engine before they look at positions.
class DailyTagTest : public LevelScreenTest {
 protected:
  void SetUp() override {
    LevelScreenTest::SetUp();
    // These players are far enough for the automatic sign-in; its dialog is not wanted here.
    adjustServices = [](game::ServiceTable& f) {
      f.replace(&app::Context::gameService, [](app::Context& c) {
        return std::make_unique<achievements::SignedOutGameService>(c.device->isiOS);
      });
    };
    // The test and the hook share one object, so flags set through held are what the game reads,
    // and its requests show up in held->asked.
    held = std::make_shared<HeldDaily>();
    dailyHook = held;
  }
  void openWithLevels(int solved) {
    // The settings have to be on disk before open() starts the game that reads them.
    writeDoc("settings1", {{"maxSolvedLevelKey", solved}});
    open({{"level", 1}});
  }
  DailyView& view() { return dynamic_cast<DailyView&>(*ctx().dailyTag); }
  // Worked out afresh on each call because the tag moves; it needs a tag on screen, as it goes
  // through group().
  engine::Point tagCentre() { return view().group()->localToContent({0, 0}); }
  std::shared_ptr<HeldDaily> held;
};

TEST_F(DailyTagTest, ShowsNewWithItsBadgeAtAQuarterOfTheLevelScreen) {
  openWithLevels(7);
  view().update(false);
  // Time for the slide and the badge's growth to end, since the checks below expect resting
  // values.
  eng().advance(1500);
  ASSERT_TRUE(view().group());
  EXPECT_TRUE(view().isNew());
  EXPECT_TRUE(view().badgeGroup()->isVisible);
  EXPECT_NEAR(view().badgeGroup()->xScale, 1, 1e-6);
  EXPECT_NEAR(view().group()->x, 715, 1e-6);
  EXPECT_NEAR(view().group()->y, 0.25 * 1422, 1);
  EXPECT_NEAR(view().group()->rotation, 0, 1e-6);
  EXPECT_TRUE(ctx().recorder->hasOccurredRecently("dailyPopped", 10));
  // Over the screens, under the dialogs.
  engine::Group& stage = eng().display().stage();
  EXPECT_EQ(stage.indexOf(view().group().get()) + 1, stage.indexOf(&eng().scenes().overlayLayer()));
  // The automatic announcement leaves the level screen alone.
  view().remove();
  view().update(true);
  EXPECT_FALSE(view().group());
}

TEST_F(DailyTagTest, TheDayLineNamesTodayAndStaysInsideTheCard) {
  struct Case {
    const char* utc;
    const char* name;
  } cases[] = {{"2027-01-03 12:00:00", "الأحد"},    {"2027-01-04 12:00:00", "الإثنين"},
               {"2027-01-05 12:00:00", "الثلاثاء"}, {"2027-01-06 12:00:00", "الأربعاء"},
               {"2027-01-07 12:00:00", "الخميس"},   {"2027-01-08 12:00:00", "الجمعة"},
               {"2027-01-09 12:00:00", "السبت"}};
  // Each pass wraps this first copy. Wrapping adjustServices itself would stack one clock
  // replacement on another with every day.
  const auto plain = adjustServices;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Noon is twelve hours from either midnight, which keeps the moment well inside the intended
    // day.
    const std::time_t t = *platform::parseDateTime(c.utc, /*asLocal=*/true);
    adjustServices = [t, plain](game::ServiceTable& f) {
      plain(f);
      f.replace(&app::Context::clock, [t](app::Context&) {
        return std::make_unique<velkoro::testing::SettableNetworkClock>(t);
      });
    };
    openWithLevels(10);
    view().update(false);
    eng().advance(1500);
    ASSERT_TRUE(view().group());
    EXPECT_EQ(view().dayLine()->text(), c.name);
    const engine::Bounds line = view().dayLine()->contentBounds();
    const engine::Bounds card = view().group()->child(0)->contentBounds();
    EXPECT_GE(line.xMin, card.xMin);
    EXPECT_LE(line.xMax, card.xMax);
  }
}

TEST_F(DailyTagTest, NotForPlayersWithTooFewLevels) {
  // One fewer than the 7 with which the tag does show.
  openWithLevels(6);
  view().update(false);
  EXPECT_FALSE(view().group());
}

TEST_F(DailyTagTest, TwoQuickTapsAskOnceAndAnErrorShowsThePopup) {
  openWithLevels(10);
  view().update(false);
  eng().advance(1500);
  tap(tagCentre().x, tagCentre().y);
  // Nothing has been answered yet, so this tap lands while the first request is still in flight
  // and must not start another.
  tap(tagCentre().x, tagCentre().y);
  EXPECT_EQ(held->asked, std::vector<std::string>{"2027-01-05"});
  EXPECT_TRUE(view().requestInFlight());
  EXPECT_TRUE(view().spinnerImage()->isVisible);
  held->answer({.record = std::nullopt, .errorMessage = "اللغز غير متوفر حالياً حاول لاحقاً !"});
  eng().advance(500);
  EXPECT_FALSE(view().requestInFlight());
  EXPECT_FALSE(view().spinnerImage()->isVisible);
  auto* popup = screens::Popup::onScreen(eng().scenes());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->titleObject()->text(), "خطأ في تحميل لغز اليوم");
  EXPECT_EQ(popup->textObject()->text(), "اللغز غير متوفر حالياً حاول لاحقاً !");
  EXPECT_DOUBLE_EQ(popup->frameWidth(), 600);
  // The tag stays, and another tap tries again.
  ASSERT_TRUE(view().group());
  EXPECT_FALSE(view().hidden());
}

TEST_F(DailyTagTest, ASolvedDayPeeksAndTheFirstTapBringsItIn) {
  // Set before the screen opens, so the first update already sees a solved day and chooses the
  // peeking place.
  held->opened = held->solved = true;
  openWithLevels(10);
  view().update(false);
  eng().advance(1500);
  EXPECT_FALSE(view().isNew());
  EXPECT_NEAR(view().group()->x, 800 + 0.2 * 210, 1e-6);
  // The peeking card's visible part takes the tap.
  tap(790, view().group()->y);
  eng().advance(1500);
  // The first tap only slides the card in; the puzzle is asked for by the next one.
  EXPECT_TRUE(held->asked.empty());
  EXPECT_NEAR(view().group()->x, 715, 1e-6);
  tap(tagCentre().x, tagCentre().y);
  EXPECT_EQ(held->asked.size(), 1u);
  // The answer comes after the tag has left: nothing opens.
  view().hide(0);
  eng().advance(1000);
  EXPECT_FALSE(view().group());
  // A successful record, so only the tag's absence can keep the puzzle from opening.
  held->answer({.record = Json{{"dailyId", "2027-01-05"}}, .errorMessage = {}});
  eng().advance(100);
  EXPECT_EQ(eng().scenes().currentName(), "scene_level");
  // The scene's name alone would not tell a daily puzzle from an ordinary level on the same
  // screen.
  EXPECT_FALSE(scene().isDaily());
}

}  // namespace
}  // namespace velkoro::level::testing
