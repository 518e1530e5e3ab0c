// The desktop game service on a scratch documents folder: its sign-in dialog's answers, its file
// (scores with their history, achievements with progress, the sign-in kept for the next run),
// ranks against the built-in field, the screens' rows, and files that are damaged or hostile.
#include "achievements/desktop_game_service.h"

#include <gtest/gtest.h>

#include "achievements/achievement_table.h"
#include "achievements/gg_game_center.h"
#include "app/event_recorder.h"
#include "engine/platform/wall_clock.h"
#include "tests/achievements/clock_fakes.h"
#include "tests/app/frame_fixture.h"

namespace velkoro::achievements {
namespace {

using platform::Json;

// Keeps what the service shows; the test answers the dialog.
class SeenView : public DesktopServiceView {
 public:
  void showSignIn(const std::string& name, std::function<void(bool)> answer) override {
    ++dialogs;
    service = name;
    // The answer is held back until the test calls answer(), so a test can act while the dialog is
    // still up.
    pending = std::move(answer);
  }
  void showBanner(const std::string& title, const std::string& text) override {
    banners.push_back(title + ": " + text);
  }
  void showLeaderboards(const std::vector<BoardView>& b, bool in) override {
    boards = b;
    signedIn = in;
    screen = "leaderboards";
  }
  void showAchievements(const std::vector<AchievementRow>& r, bool in) override {
    rows = r;
    signedIn = in;
    screen = "achievements";
  }
  void hide(const std::string& s) override {
    // Hiding a screen that is not the one showing changes nothing.
    if (s == screen) screen.clear();
  }
  std::string screenUp() const override { return screen; }
  void answer(bool accepted) {
    ASSERT_TRUE(pending) << "no dialog up";
    // The callback is taken out and the member cleared before the call, so a dialog opened from
    // inside the callback can store its own answer without being wiped. The explicit nullptr is
    // needed because a moved-from std::function has no specified value.
    auto a = std::move(pending);
    pending = nullptr;
    a(accepted);
  }

  int dialogs = 0;
  std::string service, screen;
  std::function<void(bool)> pending;
  std::vector<std::string> banners;
  std::vector<BoardView> boards;
  std::vector<AchievementRow> rows;
  bool signedIn = false;
};

constexpr const char* kLevels = "velkoro_levels_leader";
constexpr const char* kCoins = "velkoro_coins_leader";

// Each test plays one or more runs of the game over a single documents folder. The clocks, the
// recorder and the counts of logins and refusals belong to the fixture and carry on from run to
// run; the client, service and view are new each time.
class DesktopServiceTest : public app::testing::DocsTest {
 protected:
  // One run of the game: the client over a fresh service on the same documents folder.
  GGGameCenter& run(bool ios = true) {
    // The old client goes first, so two services never work on the same file at once. References
    // and pointers a test took from the run before dangle from here on.
    client_.reset();
    auto v = std::make_unique<SeenView>();
    // The view is handed to the service and the service to the client, so the raw pointers are
    // taken before each move and are valid only as long as client_ lives.
    view_ = v.get();
    std::vector<BoardInfo> boards = {{kLevels, "المراحل", BoardKind::Levels},
                                     {"velkoro_daily_leader", "اللغز اليومي", BoardKind::Daily},
                                     {kCoins, "العملات", BoardKind::Coins}};
    auto s =
        std::make_unique<DesktopGameService>(io_, hand_.timers, wall_, boards, ios, std::move(v));
    service_ = s.get();
    client_ = std::make_unique<GGGameCenter>(std::move(s), recorder_,
                                             ios ? ServicePlatform::Ios : ServicePlatform::Android);
    client_->setLoginListener([this] { ++logins_; });
    client_->setRefuseListener([this](int n) { refusals_.push_back(n); });
    return *client_;
  }
  // Moves the game clock by the service's answer delay, so that replies and the silent sign-in
  // that wait on a timer arrive.
  void settle() { hand_.advance(DesktopGameService::kAnswerMs); }
  Json file() const { return platform::parse(readDoc("gameservice")).value_or(Json{}); }
  std::optional<PlayerScore> ownScore(const std::string& board) {
    // The callback writes into this local, so the reply has to come within settle(). An empty
    // result means that no reply came; a failed request still gives a PlayerScore, with its
    // errorType filled.
    std::optional<PlayerScore> got;
    client_->loadLocalPlayerScore(board, [&](const PlayerScore& s) { got = s; });
    settle();
    return got;
  }

  // The clocks and the recorder are declared before client_, so they are destroyed after it and
  // outlast the service that uses them.
  testing::HandClock hand_;
  platform::ManualWallClock wall_{1'800'000'000};
  app::EventRecorder recorder_{io_, wall_};
  std::unique_ptr<GGGameCenter> client_;
  DesktopGameService* service_ = nullptr;
  SeenView* view_ = nullptr;
  int logins_ = 0;
  std::vector<int> refusals_;
};

TEST_F(DesktopServiceTest, ACancelIsARefusalAndASignInIsKeptForTheNextRun) {
  GGGameCenter& gc = run();
  gc.login(false);
  ASSERT_EQ(view_->dialogs, 1);
  EXPECT_EQ(view_->service, "Game Center");
  view_->answer(false);
  // The listener received 1, the number passed for this first refusal.
  EXPECT_EQ(refusals_, std::vector<int>{1});
  EXPECT_FALSE(gc.isConnected());
  EXPECT_FALSE(docExists("gameservice")) << "a refusal writes nothing";

  gc.login(true);
  view_->answer(true);
  EXPECT_TRUE(gc.isConnected());
  EXPECT_EQ(logins_, 1);
  EXPECT_EQ(file()["signedIn"], true);

  // The next run signs in without a dialog, a little later, with a welcome.
  GGGameCenter& again = run();
  // The stored sign-in replaces the dialog, but the connection is still made only after the answer
  // delay, hence the check on both sides of settle().
  again.login(false);
  EXPECT_EQ(view_->dialogs, 0);
  EXPECT_FALSE(again.isConnected());
  settle();
  EXPECT_TRUE(again.isConnected());
  EXPECT_EQ(view_->banners, std::vector<std::string>{"مرحباً بعودتك: Game Center"});
}

TEST_F(DesktopServiceTest, TwoSignInsWhileTheDialogIsUpShareOneDialog) {
  GGGameCenter& gc = run(false);
  int first = 0, second = 0;
  gc.login(false, [&] { ++first; });
  // The second call joins the dialog already up. One answer then runs both callbacks, and the
  // login listener fires once for each call, so logins_ is 2.
  gc.login(true, [&] { ++second; });
  EXPECT_EQ(view_->dialogs, 1);
  view_->answer(true);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(logins_, 2);
  EXPECT_TRUE(gc.isConnected());
}

TEST_F(DesktopServiceTest, ScoresKeepTheBestAndTheirHistoryAndRankAgainstTheField) {
  GGGameCenter& gc = run();
  gc.setHighScore(kLevels, 5);
  EXPECT_FALSE(docExists("gameservice")) << "signed out: dropped";
  EXPECT_EQ(ownScore(kLevels)->errorType, "فشل في تسجيل الدخول للGame Center\nحاول لاحقاً");

  gc.login(true);
  view_->answer(true);
  std::optional<PlayerScore> none = ownScore(kLevels);
  ASSERT_TRUE(none);
  EXPECT_EQ(none->score, 0) << "no score yet: error 17, read as 0";
  EXPECT_EQ(none->rank, std::nullopt);

  gc.setHighScore(kLevels, 45);
  // The lower score enters the history in the order it was sent but does not replace the best, so
  // the two lists of expectations below differ.
  gc.setHighScore(kLevels, 30);
  std::optional<PlayerScore> s = ownScore(kLevels);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->boardId, kLevels);
  EXPECT_EQ(s->score, 45) << "a board keeps the best";
  // The expected rank is computed from the rivals themselves, so the test holds when their scores
  // are changed.
  EXPECT_EQ(s->rank, rankAmong(rivals(BoardKind::Levels), 45));
  EXPECT_EQ(service_->history(kLevels), (std::vector<long>{45, 30}));

  // The rank moves with the score: past every rival, the player is first.
  gc.setHighScore(kLevels, 1000);
  EXPECT_EQ(ownScore(kLevels)->rank, 1);
  // The sign-in was stored too, so the new run needs no answer to a dialog, just the delay.
  run().login(false);
  settle();
  EXPECT_EQ(ownScore(kLevels)->score, 1000) << "kept across runs";
}

TEST_F(DesktopServiceTest, RanksCountTheRivalsAbove) {
  const std::vector<Rival> field = {{"a", 50}, {"b", 20}, {"c", 20}, {"d", 3}};
  // A rank is 1 plus the number of rivals with a strictly higher score. A score of 20 has only the
  // 50 above it and ranks 2, level with both rivals at 20; 19 has three above it and ranks 4.
  EXPECT_EQ(rankAmong(field, 100), 1);
  EXPECT_EQ(rankAmong(field, 50), 1) << "a tie puts the player first";
  EXPECT_EQ(rankAmong(field, 20), 2);
  EXPECT_EQ(rankAmong(field, 19), 4);
  EXPECT_EQ(rankAmong(field, 0), 5);
  for (BoardKind k : {BoardKind::Levels, BoardKind::Daily, BoardKind::Coins}) {
    const std::vector<Rival>& r = rivals(k);
    // The built-in fields are expected from the highest score down; equal neighbours are allowed.
    EXPECT_TRUE(std::is_sorted(r.begin(), r.end(),
                               [](const Rival& x, const Rival& y) { return x.score > y.score; }));
  }
}

TEST_F(DesktopServiceTest, TheHistoryIsBounded) {
  GGGameCenter& gc = run();
  gc.login(true);
  view_->answer(true);
  // The oldest scores are dropped first: after 150 of them the 100 kept are 51 to 150.
  for (long i = 1; i <= 150; ++i) gc.setHighScore(kCoins, i);
  std::vector<long> h = service_->history(kCoins);
  ASSERT_EQ(h.size(), DesktopGameService::kHistory);
  EXPECT_EQ(h.front(), 51);
  EXPECT_EQ(h.back(), 150);
}

TEST_F(DesktopServiceTest, AchievementProgressOnEitherPlatform) {
  const MilestoneTrack& lv = levelsTrack();
  {
    GGGameCenter& gc = run(true);
    gc.login(true);
    view_->answer(true);
    // On iOS the number is a percentage and the highest one counts, so 50 after 75 changes nothing
    // and only 100 unlocks.
    gc.unlockAchievement(lv.iosIds[1], 75.0);
    EXPECT_FALSE(service_->unlocked(lv.iosIds[1]));
    gc.unlockAchievement(lv.iosIds[1], 50.0);
    EXPECT_EQ(service_->progress(lv.iosIds[1]), 75) << "the highest percentage stands";
    gc.unlockAchievement(lv.iosIds[1], 100.0);
    EXPECT_TRUE(service_->unlocked(lv.iosIds[1]));
    // Without a number the achievement completes at once.
    gc.unlockAchievement("velkoro_coupon");
    EXPECT_TRUE(service_->unlocked("velkoro_coupon"));
    gc.unlockAchievement("velkoro_coupon");
    EXPECT_EQ(view_->banners,
              (std::vector<std::string>{"تم فتح إنجاز: المتمرس", "تم فتح إنجاز: صاحب القسيمة"}))
        << "one banner when each completes, none for a repeat";
    gc.unlockAchievement("velkoro_smart", std::nullopt, false);
    EXPECT_TRUE(service_->unlocked("velkoro_smart"));
    EXPECT_EQ(view_->banners.size(), 2u) << "no banner asked for";
  }
  {
    // Without this the second half would start from the sign-in and the progress of the first.
    std::filesystem::remove(docPath("gameservice"));
    GGGameCenter& gc = run(false);
    gc.login(true);
    view_->answer(true);
    // On Android the number is a count of steps to add: 15 + 4 = 19 is one short, and 5 more would
    // make 24 but is held at 20, where the achievement unlocks.
    gc.unlockAchievement(lv.androidIds[1], 15.0);
    gc.unlockAchievement(lv.androidIds[1], 4.0);
    EXPECT_EQ(service_->progress(lv.androidIds[1]), 19) << "steps add up";
    EXPECT_FALSE(service_->unlocked(lv.androidIds[1]));
    gc.unlockAchievement(lv.androidIds[1], 5.0);
    EXPECT_EQ(service_->progress(lv.androidIds[1]), 20) << "up to the achievement's count";
    EXPECT_TRUE(service_->unlocked(lv.androidIds[1]));
  }
  {
    // The file still holds the sign-in from the block above, but this run never calls login(), so
    // the service treats the player as signed out.
    GGGameCenter& gc = run(false);
    std::optional<Json> reply;
    // The reply is written through a reference to the local, and arrives only after settle().
    gc.unlockAchievement(lv.androidIds[0], 10.0, true, [&](const Json& a) { reply = a; });
    settle();
    ASSERT_TRUE(reply);
    EXPECT_EQ((*reply)["isError"], true) << "signed out";
    EXPECT_FALSE(service_->unlocked(lv.androidIds[0]));
  }
}

TEST_F(DesktopServiceTest, AScreenOpenedDuringTheSignInShowsThePlayersRowsOnceSignedIn) {
  GGGameCenter& gc = run();
  gc.login(true);
  // The dialog is still unanswered, so the screen first comes up in its signed-out form. Accepting
  // redraws the open screen with the board it was opened for, without a second call from the game.
  gc.showLeaderboards(std::string(kLevels));
  EXPECT_FALSE(view_->signedIn);
  view_->answer(true);
  EXPECT_EQ(view_->screen, "leaderboards");
  EXPECT_TRUE(view_->signedIn);
  ASSERT_EQ(view_->boards.size(), 1u) << "the same board as before";
}

TEST_F(DesktopServiceTest, TheScreensShowTheFieldWithThePlayerInPlace) {
  GGGameCenter& gc = run();
  gc.showAchievements();
  EXPECT_EQ(view_->screen, "achievements");
  EXPECT_FALSE(view_->signedIn);
  gc.login(true);
  view_->answer(true);
  gc.setHighScore(kLevels, 100);
  gc.unlockAchievement(levelsTrack().iosIds[1], 75.0);
  gc.unlockAchievement("velkoro_picture");

  gc.showLeaderboards(std::string(kLevels));
  ASSERT_EQ(view_->boards.size(), 1u);
  const BoardView& b = view_->boards[0];
  // Used below as a 1-based position in the rows, so the score of 100 has to rank within kTopRows;
  // a change to the rivals that pushes it lower would put the index out of range.
  const long rank = rankAmong(rivals(BoardKind::Levels), 100);
  ASSERT_EQ(b.rows.size(), DesktopGameService::kTopRows);
  for (std::size_t i = 0; i < b.rows.size(); ++i) {
    EXPECT_EQ(b.rows[i].rank, static_cast<long>(i + 1));
    // The first row has none before it, and i - 1 would wrap.
    if (i > 0) {
      EXPECT_GE(b.rows[i - 1].score, b.rows[i].score);
    }
  }
  EXPECT_TRUE(b.rows[static_cast<std::size_t>(rank - 1)].player);
  EXPECT_EQ(b.rows[static_cast<std::size_t>(rank - 1)].score, 100);

  // All boards: the top of each, the player's row after it when below; none without a score.
  gc.showLeaderboards();
  // The boards come in the order run() lists them: levels first, coins last.
  ASSERT_EQ(view_->boards.size(), 3u);
  const BoardView& levels = view_->boards[0];
  // Here the player ranks below the first kTopRowsOfAll, so the row is added as one extra at the
  // end and carries the true rank, not its position in the list.
  ASSERT_EQ(levels.rows.size(), DesktopGameService::kTopRowsOfAll + 1);
  EXPECT_TRUE(levels.rows.back().player);
  EXPECT_EQ(levels.rows.back().rank, rank);
  // No coins score was sent in this test, so no row is marked as the player's.
  for (const BoardRow& r : view_->boards[2].rows) EXPECT_FALSE(r.player);

  gc.showAchievements();
  EXPECT_TRUE(view_->signedIn);
  ASSERT_EQ(view_->rows.size(), allAchievements().size());
  // Rows are matched to the table by index, which relies on the view getting them in the order of
  // allAchievements(). An unknown key gives a default row.
  auto row = [&](std::string_view key) {
    for (std::size_t i = 0; i < allAchievements().size(); ++i) {
      if (allAchievements()[i].key == key) return view_->rows[i];
    }
    return AchievementRow{};
  };
  EXPECT_TRUE(row("picture").unlocked);
  // This is the achievement that was sent 75 through iosIds[1] above; one with no progress shows
  // an empty text.
  EXPECT_EQ(row("lvl20").progress, "75%");
  EXPECT_FALSE(row("lvl20").unlocked);
  EXPECT_FALSE(row("coupon").unlocked);
  EXPECT_EQ(row("coupon").progress, "");
  gc.hide("achievements");
  EXPECT_EQ(view_->screen, "");
}

TEST_F(DesktopServiceTest, ADamagedOrHostileFileNeverCrashesAndIsKeptAside) {
  struct Case {
    const char* what;
    std::string text;
    bool keptAside;
  };
  // A text that cannot be read, or whose top level is not an object, is set aside whole. An object
  // with bad values stays in place, and each bad value counts as absent: a best of 1e300, a
  // history score of 1.5 and a bare 7 all leave nothing behind.
  const Case cases[] = {
      {"cut short", R"({"signedIn":true,"boards":{"velkoro_levels_leader":{"best":)", true},
      {"not an object", "[1,2,3]", true},
      {"nested past the reader's depth", std::string(5000, '[') + std::string(5000, ']'), true},
      {"every value of the wrong type",
       R"({"signedIn":"yes","boards":{"velkoro_levels_leader":{"best":"9","history":{"a":1}},
          "velkoro_coins_leader":[1]},"achievements":{"velkoro_coupon":{"unlocked":1,"progress":"x"},
          "velkoro_lvl20":[true]}})",
       false},
      {"numbers out of range",
       R"({"signedIn":true,"boards":{"velkoro_levels_leader":{"best":1e300,"history":[{"score":1.5},7]}},
          "achievements":{"velkoro_lvl20":{"progress":-1e308}}})",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the copy set aside by the case before, so that the name ending in 1 is expected
    // every time.
    clearDocs();
    writeDoc("gameservice", c.text);
    GGGameCenter& gc = run();
    EXPECT_EQ(service_->file().keptAside().has_value(), c.keptAside);
    if (c.keptAside) {
      EXPECT_EQ(readDoc("gameservice.corrupt-1"), c.text);
    }
    EXPECT_EQ(service_->bestScore(kLevels), std::nullopt);
    EXPECT_TRUE(service_->history(kLevels).empty());
    EXPECT_FALSE(service_->unlocked("velkoro_coupon"));
    EXPECT_EQ(service_->progress("velkoro_lvl20"), 0);
    // Both screens are opened before the sign-in, so the rows are also built from whatever was
    // read out of the damaged file.
    gc.showAchievements();
    gc.showLeaderboards();
    gc.login(true);
    settle();
    // Only the last case stores a true signedIn and connects by itself during settle(). In the
    // others, "yes" included, there is no usable sign-in and the dialog waits for an answer.
    if (view_->pending) view_->answer(true);
    ASSERT_TRUE(gc.isConnected());
    // After the bad data the service has to work normally again: 12 becomes the best score because
    // the damaged one was never taken as a value to beat.
    gc.setHighScore(kLevels, 12);
    gc.unlockAchievement("velkoro_coupon");
    EXPECT_EQ(service_->bestScore(kLevels), 12);
    EXPECT_TRUE(service_->unlocked("velkoro_coupon"));
  }
}

}  // namespace
}  // namespace velkoro::achievements
