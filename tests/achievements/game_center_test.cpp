// The game-service client over a facility whose answers the test sends: the first answer of a
// sign-in handled once, refusals told apart and counted, the iOS signed-in flag, the own score
// and its error codes, and the service's screens.
#include "achievements/gg_game_center.h"

#include <gtest/gtest.h>

#include "app/event_recorder.h"
#include "engine/platform/wall_clock.h"
#include "tests/achievements/service_fakes.h"
#include "tests/app/frame_fixture.h"

namespace velkoro::achievements {
namespace {

using testing::ScriptedFacility;

// Runs a real GGGameCenter over a ScriptedFacility, which keeps the handlers and callbacks it is
// given until the test calls them, so each test decides how many answers come and in what order.
// make() builds the client for one platform and ties its two listeners to logins_ and refusals_. A
// test then asks for a sign-in, a score or a screen, answers through facility_, and compares the
// client's state with the counters and the recorder. The request has to come before its answer,
// because the facility answers through what the request left behind.
class GameCenterTest : public app::testing::DocsTest {
 protected:
  // The raw pointer is taken before the move, since f is null afterwards. A second call replaces
  // the client and points facility_ at the new facility, but logins_, refusals_ and the recorder
  // keep what they have counted.
  GGGameCenter& make(ServicePlatform platform) {
    auto f = std::make_unique<ScriptedFacility>();
    facility_ = f.get();
    client_ = std::make_unique<GGGameCenter>(std::move(f), recorder_, platform);
    client_->setLoginListener([this] { ++logins_; });
    client_->setRefuseListener([this](int times) { refusals_.push_back(times); });
    return *client_;
  }
  static SignInAnswer success() {
    SignInAnswer a;
    a.data = true;
    return a;
  }
  // On iOS the client tells a cancel by more than isError and the code: the cancelled flag that
  // Android uses is left at its default here.
  static SignInAnswer iosCancel() {
    SignInAnswer a;
    a.isError = true;
    a.errorCode = 2;
    a.data = false;
    a.errorMessage = "The requested operation has been canceled by the user.";
    return a;
  }
  // Neither a success nor an error, only word that the sign-in screen is up. It does not use up
  // the sign-in: the answer after it is still handled.
  static SignInAnswer notice() {
    SignInAnswer a;
    a.showingSignIn = true;
    return a;
  }

  platform::ManualWallClock wall_;
  // Built from wall_, so it has to be declared after it; it stands before client_ so that the
  // client is destroyed first.
  app::EventRecorder recorder_{io_, wall_};
  // Not owned: the facility was handed to the client, so this pointer is good only while that
  // client lives.
  ScriptedFacility* facility_ = nullptr;
  std::unique_ptr<GGGameCenter> client_;
  int logins_ = 0;
  std::vector<int> refusals_;
};

TEST_F(GameCenterTest, TwoAnswersToOneSignInAreHandledOnceByTheFirst) {
  GGGameCenter& gc = make(ServicePlatform::Ios);
  int callbacks = 0;
  gc.login(false, [&] { ++callbacks; });
  EXPECT_EQ(facility_->kind, "gamecenter");
  SignInAnswer error;
  error.isError = true;
  error.errorCode = 3;
  facility_->answer(error);
  // The error has already spent this sign-in, so even a success is dropped.
  facility_->answer(success());
  EXPECT_FALSE(gc.isConnected()) << "the error came first";
  EXPECT_EQ(logins_, 0);
  EXPECT_TRUE(refusals_.empty()) << "an error that is not a cancel is silent";

  // A fresh sign-in handles its own first answer, and only that.
  gc.login(true, [&] { ++callbacks; });
  facility_->answer(success());
  facility_->answer(success());
  facility_->answer(iosCancel());
  EXPECT_TRUE(gc.isConnected());
  EXPECT_EQ(logins_, 1);
  // Two sign-ins passed a callback, but the first ended in an error and never ran its own; the
  // repeated success does not run the second one twice.
  EXPECT_EQ(callbacks, 1);
  EXPECT_TRUE(refusals_.empty());
  EXPECT_EQ(recorder_.timesOccurred("gcWasRefused"), 0);
}

TEST_F(GameCenterTest, IosCountsACancelOnlyAfterItsSignInScreen) {
  GGGameCenter& gc = make(ServicePlatform::Ios);
  gc.login(false);
  facility_->answer(iosCancel());
  EXPECT_TRUE(refusals_.empty()) << "no sign-in screen was shown";

  for (int i = 1; i <= 3; ++i) {
    gc.login(true);
    facility_->answer(notice());
    EXPECT_TRUE(gc.signInScreenShown());
    facility_->answer(iosCancel());
    // The cancel also clears the flag, so every round has to show its own screen before a cancel
    // counts.
    EXPECT_FALSE(gc.signInScreenShown());
  }
  // The listener is given the running total, not a 1 for each refusal.
  EXPECT_EQ(refusals_, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(recorder_.timesOccurred("gcWasRefused"), 3);

  // A screen shown and an error of another kind: not a cancel.
  SignInAnswer other = iosCancel();
  // Only the text changes: the code is still 2 and a screen was shown, so the code alone does not
  // make a refusal.
  other.errorMessage = "The server is not reachable.";
  gc.login(true);
  facility_->answer(notice());
  facility_->answer(other);
  EXPECT_EQ(refusals_.size(), 3u);
}

TEST_F(GameCenterTest, IosStaysSignedInForTheRun) {
  GGGameCenter& gc = make(ServicePlatform::Ios);
  EXPECT_FALSE(gc.isConnected());
  gc.login(false);
  facility_->answer(success());
  EXPECT_TRUE(gc.isConnected());
  // The facility has said signed out all along, so the connection seen above came from the
  // successful answer, which the client remembers.
  facility_->loggedIn = false;
  gc.login(false);
  SignInAnswer error;
  error.isError = true;
  facility_->answer(error);
  EXPECT_TRUE(gc.isConnected()) << "a later failure does not sign the player out";
}

TEST_F(GameCenterTest, AndroidAsksTheServiceAndCountsItsCancels) {
  GGGameCenter& gc = make(ServicePlatform::Android);
  EXPECT_EQ(gc.serviceName(), "Google Play");
  gc.login(true);
  EXPECT_EQ(facility_->kind, "google");
  EXPECT_EQ(facility_->logins, std::vector<bool>{true});
  SignInAnswer cancel;
  cancel.isError = true;
  // Android needs no screen notice first: this flag on an error is enough to count a refusal.
  cancel.cancelled = true;
  facility_->answer(cancel);
  EXPECT_EQ(refusals_, std::vector<int>{1});
  EXPECT_FALSE(gc.isConnected());
  // No answer is sent here; on Android isConnected() follows the facility's flag directly.
  facility_->loggedIn = true;
  EXPECT_TRUE(gc.isConnected()) << "whatever the service says now";

  // A device without the service: no sign-in is asked for.
  facility_->installed = false;
  gc.login(false);
  EXPECT_EQ(facility_->logins.size(), 1u);
}

TEST_F(GameCenterTest, AnswersWithNoListenerSetAreStillCountedAndKept) {
  // Nobody has asked to hear of a refusal or a sign-in yet: the answers are handled all the same.
  for (ServicePlatform platform : {ServicePlatform::Android, ServicePlatform::Ios}) {
    auto f = std::make_unique<ScriptedFacility>();
    ScriptedFacility* facility = f.get();
    GGGameCenter gc(std::move(f), recorder_, platform);
    // Both rounds share one recorder, so the second starts with the first one's refusal and only
    // the difference can be checked.
    const std::int64_t before = recorder_.timesOccurred(GGGameCenter::kRefusedEvent);
    gc.login(true);
    SignInAnswer cancel = iosCancel();
    // One answer serves both platforms: Android goes by this flag, iOS by the message after a
    // screen notice.
    cancel.cancelled = true;
    if (platform == ServicePlatform::Ios) facility->answer(notice());
    // Calling an empty std::function throws, so this fails if a listener is called without a check
    // that it is set.
    EXPECT_NO_THROW(facility->answer(cancel));
    EXPECT_EQ(recorder_.timesOccurred(GGGameCenter::kRefusedEvent), before + 1);
    gc.login(true);
    EXPECT_NO_THROW(facility->answer(success()));
    // Left out on Android, where the facility's own flag is still false after the answer.
    if (platform == ServicePlatform::Ios) {
      EXPECT_TRUE(gc.isConnected());
    }
  }
}

TEST_F(GameCenterTest, TheSimulatorNamesTheProductFirst) {
  make(ServicePlatform::Simulator);
  EXPECT_EQ(facility_->product, "velkoro");
  make(ServicePlatform::Ios);
  // This is a new facility, so the empty name shows that iOS passed none, not that an old one was
  // cleared.
  EXPECT_EQ(facility_->product, "");
}

TEST_F(GameCenterTest, IosOwnScoreAndItsErrorCodes) {
  GGGameCenter& gc = make(ServicePlatform::Ios);
  struct Case {
    const char* what;
    ScoresAnswer answer;
    bool called;
    PlayerScore want;
  };
  // Codes 6 and 17 still reach the callback, the first with a message and no board, the second
  // with the board. Error 3 and an empty answer leave the callback uncalled.
  const Case cases[] = {
      {"the player's entry", {ScoreEntry{42, 7}, std::nullopt}, true, {"board", 7, 42, {}}},
      {"not signed in (6)",
       {std::nullopt, 6},
       true,
       {"", {}, {}, "فشل في تسجيل الدخول للGame Center\nحاول لاحقاً"}},
      {"no score on the board (17)", {std::nullopt, 17}, true, {"board", {}, 0, {}}},
      {"another error", {std::nullopt, 3}, false, {}},
      {"nothing at all", {std::nullopt, std::nullopt}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh in each round, so a callback that never runs cannot pass on the previous case's
    // result.
    std::optional<PlayerScore> got;
    gc.loadLocalPlayerScore("board", [&](const PlayerScore& s) { got = s; });
    EXPECT_EQ(facility_->query.playerScope, "Global");
    EXPECT_EQ(facility_->query.timeScope, "AllTime");
    EXPECT_EQ(facility_->query.rangeStart, 1);
    EXPECT_EQ(facility_->query.rangeEnd, 1);
    facility_->scoresAnswer(c.answer);
    ASSERT_EQ(got.has_value(), c.called);
    if (!got) continue;
    EXPECT_EQ(got->boardId, c.want.boardId);
    EXPECT_EQ(got->rank, c.want.rank);
    EXPECT_EQ(got->score, c.want.score);
    EXPECT_EQ(got->errorType, c.want.errorType);
  }
}

TEST_F(GameCenterTest, AndroidOwnScoreIsTheAnswersDataReadByType) {
  GGGameCenter& gc = make(ServicePlatform::Android);
  std::optional<PlayerScore> got;
  gc.loadLocalPlayerScore("b", [&](const PlayerScore& s) { got = s; });
  facility_->dataAnswer({{"leaderBoardId", "b"}, {"score", 30}, {"rank", 4}});
  ASSERT_TRUE(got);
  EXPECT_EQ(got->boardId, "b");
  EXPECT_EQ(got->score, 30);
  EXPECT_EQ(got->rank, 4);
  got.reset();
  gc.loadLocalPlayerScore("b", [&](const PlayerScore& s) { got = s; });
  // Each value has the wrong type: the text "30" is not converted to a number, and each field
  // falls back by itself while the callback still runs.
  facility_->dataAnswer({{"leaderBoardId", 5}, {"score", "30"}, {"rank", nullptr}});
  ASSERT_TRUE(got);
  EXPECT_EQ(got->boardId, "");
  EXPECT_EQ(got->score, std::nullopt);
  EXPECT_EQ(got->rank, std::nullopt);
}

TEST_F(GameCenterTest, ScreensScoresAndUnlocksPassThrough) {
  GGGameCenter& gc = make(ServicePlatform::Ios);
  gc.showLeaderboards(std::string("velkoro_levels_leader"));
  gc.showLeaderboards();
  gc.showAchievements();
  gc.hide("leaderboards");
  // Stops the test here if a screen is missing, because the lines below index into the list.
  ASSERT_EQ(facility_->shown.size(), 3u);
  EXPECT_EQ(facility_->shown[0].first, "leaderboards");
  EXPECT_EQ(facility_->shown[0].second["leaderboardId"], "velkoro_levels_leader");
  EXPECT_FALSE(facility_->shown[1].second.contains("leaderboardId")) << "all boards";
  EXPECT_EQ(facility_->shown[2].first, "achievements");
  EXPECT_EQ(facility_->hidden, std::vector<std::string>{"leaderboards"});
  gc.setHighScore("velkoro_coins_leader", 120);
  gc.unlockAchievement("velkoro_lvl20", 75.0);
  EXPECT_EQ(facility_->scores,
            (std::vector<std::pair<std::string, long>>{{"velkoro_coins_leader", 120}}));
  // The call above gave no banner argument, and it arrives as true.
  EXPECT_EQ(facility_->unlocks, (std::vector<testing::Unlock>{{"velkoro_lvl20", 75.0, true}}));
}

}  // namespace
}  // namespace velkoro::achievements
