// The desktop game service in the running game: the automatic sign-in at start through the
// dialog on either platform, the refusals that stop it (iOS) or pause it (Android), the progress
// made while signed out reaching the service after the sign-in, the main menu's leaderboards
// and achievements, and the restore of progress from the levels board.
#include <gtest/gtest.h>

#include "achievements/achievement_table.h"
#include "app/event_recorder.h"
#include "app/settings.h"
#include "tests/doubles/network_clock_double.h"
#include "tests/screens/menus_fixture.h"

namespace velkoro::screens::testing {
namespace {

class ServiceInGame : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    adjustServices = [this](game::ServiceTable& f) {
      // The desktop's own game service, and on iOS a clock that synchronises.
      f.replace(&app::Context::gameService, desktop::platformServices().gameService);
      if (model != "Desktop" && model.rfind("iP", 0) == 0) {
        // A clock whose time server answers at once.
        f.replace(&app::Context::clock, [](app::Context& c) {
          return std::make_unique<velkoro::testing::SettableNetworkClock>(c.engine->bus(), true);
        });
      }
    };
  }
  const engine::DisplayObject* onStage(const std::string& name) {
    return find(&eng().display().stage(), name);
  }
  bool dialogUp() { return onStage("signInDialog") != nullptr; }
  void answerDialog(bool accept) {
    const engine::DisplayObject* b = onStage(accept ? "signInAccept" : "signInCancel");
    ASSERT_NE(b, nullptr) << "no sign-in dialog";
    eng().advance(500);  // the dialog has popped in
    tap(*b);
    eng().advance(1000);
  }
  Json serviceFile() {
    std::ifstream in(dir_ / "docs" / "gameservice", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return platform::parse(text).value_or(Json::object());
  }
  // A file changed between runs: what the run on screen still has on its way lands first.
  void writeDoc(const std::string& name, const Json& value) {
    if (engine_) engine_->files().flushWrites();
    std::filesystem::create_directories(dir_ / "docs");
    std::ofstream(dir_ / "docs" / name, std::ios::binary) << value.dump();
  }
  std::int64_t refusals() { return ctx().recorder->timesOccurred("gcWasRefused"); }
  std::string textOf(const std::string& name) {
    const engine::DisplayObject* o = onStage(name);
    return o && o->kind() == engine::Kind::Text ? static_cast<const engine::TextObject*>(o)->text()
                                                : "<none>";
  }
};

TEST_F(ServiceInGame, IosSignsInThroughTheDialogAndProgressMadeSignedOutReachesTheService) {
  model = "iPhone14,2";
  setSetting(app::settings::maxSolvedLevelKey, 15);
  writeDoc("aches", {{"achIdToInc", {{"velkoro_coupon", true}}}});
  open();
  ASSERT_TRUE(dialogUp()) << "iOS signs in at start once the clock is synchronised";
  EXPECT_FALSE(ctx().gameService->isConnected());
  answerDialog(true);
  EXPECT_FALSE(dialogUp());
  ASSERT_TRUE(ctx().gameService->isConnected());

  const Json file = serviceFile();
  EXPECT_EQ(file["signedIn"], true);
  EXPECT_EQ(file["boards"]["velkoro_levels_leader"]["best"], 15);
  EXPECT_EQ(file["achievements"]["velkoro_lvl10"]["unlocked"], true);
  EXPECT_EQ(file["achievements"]["velkoro_lvl20"]["progress"], 75);
  EXPECT_EQ(file["achievements"]["velkoro_lvl20"]["unlocked"], false);
  EXPECT_EQ(file["achievements"]["velkoro_coupon"]["unlocked"], true) << "the pending unlock";
  EXPECT_EQ(ctx().settings->getInt(app::settings::Ach_submitedLvls), 15);
  EXPECT_EQ(onStage("serviceBanner") != nullptr, true) << "a completion banner";

  // The main menu's leaderboards: the levels board, with the player's row and rank.
  SceneMainMenu& m = scene<SceneMainMenu>();
  eng().advance(4000);  // the banners have gone
  tap(*m.gameServiceButton());
  eng().advance(600);
  tap(*m.leaderboardsButton());
  eng().advance(600);
  ASSERT_NE(onStage("leaderboards"), nullptr);
  EXPECT_EQ(textOf("playerScore"), "15");
  EXPECT_EQ(textOf("playerRank"), "17") << "below the field's 16 players above 15";
  backKey();
  EXPECT_EQ(onStage("leaderboards"), nullptr) << "the back key closes the service's screen";
  EXPECT_EQ(current(), "scene_main_menu");

  // A new run is signed in without a dialog.
  open();
  EXPECT_FALSE(dialogUp());
  eng().advance(500);
  EXPECT_TRUE(ctx().gameService->isConnected());
}

TEST_F(ServiceInGame, IosStopsSigningInAtStartAfterThreeRefusals) {
  model = "iPhone14,2";
  for (int run = 1; run <= 3; ++run) {
    SCOPED_TRACE(run);
    open();
    ASSERT_TRUE(dialogUp());
    answerDialog(false);
    EXPECT_EQ(refusals(), run);
    EXPECT_FALSE(ctx().gameService->isConnected());
    // The main menu explains once, at the first refusal.
    EXPECT_EQ(popupTitle(), run == 1 ? "تسجيل الدخول غير إلزامي!" : "");
  }
  open();
  EXPECT_FALSE(dialogUp()) << "three refusals: no sign-in at start any more";
  EXPECT_EQ(refusals(), 3);
}

TEST_F(ServiceInGame, AndroidPausesTheSignInAtStartAfterARefusal) {
  model = "Pixel 7";
  setSetting(app::settings::maxSolvedLevelKey, 6);
  open();
  ASSERT_TRUE(dialogUp()) << "level 6 solved: Android signs in at start";
  answerDialog(false);
  EXPECT_EQ(refusals(), 1);
  open();
  EXPECT_FALSE(dialogUp()) << "refused a moment ago";
  wall_.advance(301);
  open();
  ASSERT_TRUE(dialogUp()) << "the pause is over";
  answerDialog(true);
  EXPECT_TRUE(ctx().gameService->isConnected());
}

TEST_F(ServiceInGame, TheAchievementsButtonSignsInFirstAndShowsTheScreen) {
  model = "Pixel 7";
  open();
  EXPECT_FALSE(dialogUp());
  SceneMainMenu& m = scene<SceneMainMenu>();
  tap(*m.gameServiceButton());
  eng().advance(600);
  tap(*m.achievementsButton());
  eng().advance(100);
  ASSERT_TRUE(dialogUp()) << "signing in with the player's participation";
  EXPECT_EQ(onStage("achievements"), nullptr);
  answerDialog(true);
  ASSERT_NE(onStage("achievements"), nullptr) << "shown once signed in";
  EXPECT_NE(onStage("achievementLocked"), nullptr);
}

TEST_F(ServiceInGame, RestoreMovesAFreshPlayerToTheLevelOnTheLevelsBoard) {
  for (const char* m : {"Pixel 7", "iPhone14,2"}) {
    SCOPED_TRACE(m);
    model = m;
    clearDocs();
    // A fresh documents folder but for the service's own file, which remembers the player.
    const bool ios = model.rfind("iP", 0) == 0;
    const std::string board = ios ? "velkoro_levels_leader" : "CgkIvelkoro01EAIQAQ";
    writeDoc("gameservice", {{"signedIn", true}, {"boards", {{board, {{"best", 30}}}}}});
    open();
    confirmRestore(2600);
    EXPECT_EQ(popupTitle(), "مبروك!");
    EXPECT_EQ(ctx().settings->getInt(app::settings::maxSolvedLevelKey), 30);
  }
}

}  // namespace
}  // namespace velkoro::screens::testing
