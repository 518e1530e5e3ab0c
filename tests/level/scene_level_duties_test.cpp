// What the level screen does around the play: its entry parameters, the coin counter and the
// rewarded video it waits for, the fireflies, the level ad, leaving the screen, and the debug
// mode's keys.
#include <gtest/gtest.h>

#include "app/configuration.h"
#include "app/event_recorder.h"
#include "level/level_params.h"
#include "level/level_view_fit.h"
#include "tests/doubles/frame_doubles.h"
#include "tests/level/level_screen_fixture.h"

namespace velkoro::level::testing {
namespace {

TEST(LevelParamsTest, EntryParameters) {
  struct Case {
    const char* what;
    Json params;
    int64_t maxSolved;
    // The values stand in the order levelIndex, dailyId, isDaily, bgColor, progressKey,
    // levelLabel.
    LevelParams want;
  };
  // With no usable level the answer is the highest solved plus one, kept within 1 and 101: 4 gives
  // 5, 100 gives 101. Adding one to INT64_MAX would overflow, so the bound has to be applied
  // before the sum. 4294967296 is 2 to the 32nd and would turn into 0 if cut to 32 bits before the
  // check. A number that fits 64 bits is brought into range, but text too long for them counts as
  // absent, hence 6 + 1 = 7.
  const Case cases[] = {
      {"the command line's level", {{"level", 7}}, 0, {7, "", false, "yellow.png", "7", "7"}},
      {"levelIndex wins over level",
       {{"levelIndex", 3}, {"level", 7}, {"bgColor", "green.png"}},
       0,
       {3, "", false, "green.png", "3", "3"}},
      {"a level number as text",
       {{"levelIndex", "12"}},
       0,
       {12, "", false, "yellow.png", "12", "12"}},
      {"no level: after the highest solved",
       Json::object(),
       4,
       {5, "", false, "yellow.png", "5", "5"}},
      {"a wrong type counts as absent",
       {{"levelIndex", true}, {"bgColor", 3}},
       9,
       {10, "", false, "yellow.png", "10", "10"}},
      {"the daily puzzle",
       {{"levelIndex", "2026-03-05"}, {"isDaily", true}},
       0,
       {0, "2026-03-05", true, "yellow.png", "daily", "5/3"}},
      // Hostile numbers from a saved file or the command line: always a level of the catalogue
      // (100 levels here), the one past its end (the game's end) or 0 (no level).
      {"every level solved", Json::object(), 100, {101, "", false, "yellow.png", "101", "101"}},
      {"highest solved beyond the catalogue",
       Json::object(),
       2147483647,
       {101, "", false, "yellow.png", "101", "101"}},
      {"highest solved at the top of 64 bits",
       {{"level", 3}},
       INT64_MAX,
       {3, "", false, "yellow.png", "3", "3"}},
      {"highest solved negative",
       Json::object(),
       INT64_MIN,
       {1, "", false, "yellow.png", "1", "1"}},
      {"a level past the catalogue: its end",
       {{"level", 4294967296}},
       6,
       {101, "", false, "yellow.png", "101", "101"}},
      {"a negative level: none", {{"level", INT64_MIN}}, 6, {0, "", false, "yellow.png", "0", "0"}},
      {"a level too long for 64 bits",
       {{"levelIndex", "99999999999999999999"}},
       6,
       {7, "", false, "yellow.png", "7", "7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LevelParams p = readLevelParams(c.params, c.maxSolved, 100);
    EXPECT_EQ(p.levelIndex, c.want.levelIndex);
    EXPECT_EQ(p.dailyId, c.want.dailyId);
    EXPECT_EQ(p.isDaily, c.want.isDaily);
    EXPECT_EQ(p.bgColor, c.want.bgColor);
    EXPECT_EQ(p.progressKey, c.want.progressKey);
    EXPECT_EQ(p.levelLabel, c.want.levelLabel);
  }
  // A date becomes day/month without leading zeros. Text that is not exactly a date, or whose
  // month or day is out of range, comes back unchanged, so the label is never empty for these ids.
  for (auto [id, label] :
       {std::pair{"2026-12-31", "31/12"}, std::pair{"2026-01-01", "1/1"},
        std::pair{"tomorrow", "tomorrow"}, std::pair{"2026-13-05", "2026-13-05"},
        std::pair{"2026-00-05", "2026-00-05"}, std::pair{"2026-05-32", "2026-05-32"},
        std::pair{"2026-05-00", "2026-05-00"}, std::pair{"2026-05-05x", "2026-05-05x"}})
    EXPECT_EQ(dailyLabel(id), label) << id;
}

TEST(LevelParamsTest, BannerRoomByDevice) {
  auto device = [](const char* model, const char* env, int pw, int ph, double inches) {
    app::DeviceFacts f;
    f.model = model;
    f.environment = env;
    f.pixelWidth = pw;
    f.pixelHeight = ph;
    f.displayHeightInches = inches;
    return app::Device(f);
  };
  // The arguments are whether a banner is wanted, the device, the banner's height in pixels and
  // the content height. The iOS cases expect fixed room although the banner height is 0; on
  // Android the room is a share of the screen, 150 / 2400 x 1422 = 88.875.
  EXPECT_EQ(bannerRoom(false, device("iPad13,4", "device", 1536, 2048, 0), 0, 1422), 0);
  EXPECT_EQ(bannerRoom(true, device("iPad13,4", "device", 1536, 2048, 0), 0, 1422), 122);
  EXPECT_EQ(bannerRoom(true, device("iPhone3,1", "device", 640, 960, 0), 0, 1200), 100);
  EXPECT_EQ(bannerRoom(true, device("iPhone14,2", "device", 1170, 2532, 0), 0, 1422), 105);
  // Android: the banner's pixels in content units.
  EXPECT_DOUBLE_EQ(bannerRoom(true, device("Pixel 7", "device", 1080, 2400, 6), 150, 1422),
                   150.0 / 2400 * 1422);
  // A screen or a banner of no known height leaves no room rather than a division by nothing.
  EXPECT_EQ(bannerRoom(true, device("Pixel 7", "device", 1080, 0, 6), 150, 1422), 0);
  EXPECT_EQ(bannerRoom(true, device("Pixel 7", "device", 1080, 2400, 6), 0, 1422), 0);
}

TEST(LevelViewFitTest, ToggleChoosesBetweenThePlainAndTheLargeFit) {
  EXPECT_DOUBLE_EQ(fit::plain(400, 200, 800, 1422), 1.5);
  // The width is the tighter side, 800 / 400 = 2 against 1422 / 200 = 7.11, and the large fit
  // takes 0.82 of it.
  EXPECT_DOUBLE_EQ(fit::large(400, 200, 800, 1422), 0.82 * 2);
  EXPECT_EQ(fit::plain(0, 200, 800, 1422), 1) << "an empty box leaves the zoom alone";
  // The arguments are the present zoom, the plain fit and the large fit. A zoom 0.05 away from a
  // fit counts as being at it, while 0.15 away does not: 1.25 against a large fit of 1.3 goes back
  // to plain, but 1.15 goes on to large.
  EXPECT_EQ(fit::toggle(1.05, 1.0, 1.3), 1.3) << "at the plain fit: the large fit";
  EXPECT_EQ(fit::toggle(1.25, 1.0, 1.3), 1.0) << "at the large fit: the plain fit";
  EXPECT_EQ(fit::toggle(0.5, 1.0, 1.3), 1.0) << "below both";
  EXPECT_EQ(fit::toggle(1.15, 0.9, 1.3), 1.3) << "between them";
  EXPECT_EQ(fit::toggle(2.0, 1.0, 1.3), 1.3) << "above both";
  EXPECT_DOUBLE_EQ(fit::average(1.4, 1, 1.0), 1.2);
}

TEST_F(LevelScreenTest, TheBackgroundAndTheFoundColourFollowBgColor) {
  open({{"level", 1}, {"bgColor", "green.png"}});
  auto bg = std::dynamic_pointer_cast<engine::ImageObject>(scene().qAreaGroup()->child(0));
  ASSERT_TRUE(bg);
  EXPECT_NE(bg->path().find("res/ui/bg_green.png"), std::string::npos);
  EXPECT_EQ(scene().blockStyle().targetColor(), "#81FBDA");
  // The background fills twice the screen, centred on the question area's origin.
  EXPECT_GE(bg->width() * bg->xScale, 1600 - 1e-6);
  // 2844 is twice the content height of 1422, as 1600 is twice the width of 800. The image may be
  // larger than that on either side, but not smaller beyond rounding.
  EXPECT_GE(bg->height() * bg->yScale, 2844 - 1e-6);
  EXPECT_EQ(scene().qAreaGroup()->x, 400);
  EXPECT_EQ(scene().qAreaGroup()->y, 711);
}

TEST_F(LevelScreenTest, AnAnimatedZoomResetBringsTheAreaBackWhileItsScaleFollows) {
  open({{"level", 1}});
  auto& area = *scene().qAreaGroup();
  // The area is moved off its resting place, the content's centre at (400, 711), so that the reset
  // has a way to travel.
  area.x = 300;
  area.y = 650;
  scene().zoom()->reset(true);
  eng().advance(700);
  EXPECT_NEAR(area.x, 400, 1e-9);
  EXPECT_NEAR(area.y, 711, 1e-9);
  EXPECT_NEAR(area.xScale, 1, 1e-9);
}

TEST_F(LevelScreenTest, WhileShownTheCounterFollowsTheCoinsAndFirefliesFly) {
  open({{"level", 1}});
  ctx().wallet->update(25, std::string("test"));
  EXPECT_EQ(scene().header().coinsTextView->text(), "25");
  ASSERT_TRUE(scene().emitter());
  // As a child of the question area the emitter moves and scales with it.
  EXPECT_EQ(scene().emitter()->parent(), scene().qAreaGroup().get());

  // Leaving: the listener goes, and the screen is removed so that the next visit builds it anew.
  eng().scenes().gotoScene("scene_main_menu");
  eng().advance(100);
  EXPECT_EQ(eng().scenes().find(SceneLevel::kName), nullptr);
  // A listener left behind would still be called at the next change of coins, for a screen that
  // has been removed.
  EXPECT_EQ(eng().bus().listenerCount("OnCoinsChanged"), 0u);
}

TEST_F(LevelScreenTest, ARewardedVideoPaysForTheHintOrTheSkipItWasStartedFor) {
  // Both doubles are set before open(), so the screen is built with them. hints->calls gets one
  // entry per call: false for showing the saved hint again, true for a hint that is paid for.
  hints = std::make_shared<RecordingHints>();
  completion = std::make_shared<RecordingCompletion>();
  open({{"level", 1}});
  const std::vector<bool> reapplied{false};  // the saved hint shown again, one second in
  EXPECT_EQ(hints->calls, reapplied);
  ctx().wallet->update(30, std::string("test"));

  // Coins from elsewhere while no video was asked for.
  ctx().wallet->update(10, std::string("video"));
  EXPECT_EQ(hints->calls, reapplied);

  // A hint video: the hint is applied as paid, and the coins the video brought pay for it.
  scene().expectVideoReward();
  // The sum is 30 + 10 from the video nobody asked for, + 10 from this one, - 10 for the hint,
  // which leaves the 40 checked below.
  ctx().wallet->update(10, std::string("video"));
  EXPECT_EQ(hints->calls, (std::vector<bool>{false, true}));
  EXPECT_EQ(ctx().wallet->coins(), 40);
  // One reward uses up the expectation, so the skip below has to ask again.
  EXPECT_FALSE(scene().videoRewardExpected());

  // A skip video completes the level as skipped.
  ctx().settings->set(app::settings::videoWatchedFor, "skip");
  scene().expectVideoReward();
  // A change of 0 coins is enough here: the reason "video" together with the expectation sets off
  // the reward, not the amount.
  ctx().wallet->update(0, std::string("video"));
  EXPECT_EQ(completion->calls, std::vector<bool>{true});
  // The purpose falls back to "hint", so an earlier skip does not decide what the next video pays
  // for.
  EXPECT_EQ(ctx().settings->getString(app::settings::videoWatchedFor), "hint");
  EXPECT_EQ(hints->calls.size(), 2u);
}

TEST_F(LevelScreenTest, TheLevelAdShowsFromTheConfiguredLevelAndNotTooOften) {
  ads::NoFillAds* watched = nullptr;
  adjustServices = [&watched](game::ServiceTable& f) {
    // The context owns the ads double, and watched is only a borrowed pointer for reading its log.
    // The replacement is made while open() builds the services, so watched is null until then.
    f.replace(&app::Context::fullscreen, [&watched](app::Context&) {
      auto made = std::make_unique<ads::NoFillAds>();
      watched = made.get();
      return made;
    });
  };
  open({{"level", 1}}, 100);
  ASSERT_NE(watched, nullptr);
  auto& ads = *watched;
  EXPECT_FALSE(ads.log.has("show P1")) << "below adsFsLevel (3) solved levels";
  // Three solved levels are exactly the configured level, and that is already enough for the ad.
  ctx().settings->set(app::settings::maxSolvedLevelKey, 3);
  scene().tryShowLevelAd();
  EXPECT_TRUE(ads.log.has("show P1"));
  // The log already holds one "show P1", so only its length can tell whether a second ad was
  // shown.
  const size_t shown = ads.log.lines().size();
  ctx().recorder->record("fullscreenAdRequested");
  scene().tryShowLevelAd();
  EXPECT_EQ(ads.log.lines().size(), shown) << "an ad was requested within 150 seconds";
}

TEST_F(LevelScreenTest, TheDailyTagPlaysTheDayNextOnlyWhileACompletedLevelWaitsForTheTap) {
  open({{"level", 1}});
  std::vector<std::pair<bool, Json>> taps;
  scene().showDaily("2026-03-05");
  // Playing on takes both a handler and the ready flag. The tag is used before either is set, with
  // the handler alone, and with both, and only the last use reaches the handler.
  scene().setGoOn([&](bool daily, const Json& target) { taps.emplace_back(daily, target); });
  scene().showDaily("2026-03-05");
  EXPECT_TRUE(taps.empty()) << "the celebration is not ready for the tap yet";
  scene().setGoOnReady(true);
  scene().showDaily("2026-03-05");
  ASSERT_EQ(taps.size(), 1u);
  EXPECT_TRUE(taps[0].first);
  EXPECT_EQ(taps[0].second, "2026-03-05");
}

TEST_F(LevelScreenTest, DebugModeBuildsAtOnceAndTheArrowKeysJumpBetweenLevels) {
  options.debug = true;
  catalogue["words"] = Json::array({twoWordPuzzle(101), crossingPuzzle(202)});
  open({{"level", 1}}, 40);
  EXPECT_EQ(intro->intros, 0) << "no intro";
  for (const auto& b : blocks()) EXPECT_EQ(puzzle::drawingOf(*b)->group()->alpha, 1);
  // The expected zoom is the plain fit of the blocks' box, held between 0.7 and 1.5. No time is
  // advanced before the check, so an animated fit would fail it.
  const puzzle::WrapperRect box = scene().controller()->getWrapperRect();
  EXPECT_NEAR(scene().qAreaGroup()->xScale,
              std::clamp(fit::plain(box.width, box.height, 800, 1422), 0.7, 1.5), 1e-9)
      << "the fit is instant";

  auto key = [&](const char* name) {
    eng().input().key(name, engine::KeyPhase::Down);
    eng().input().key(name, engine::KeyPhase::Up);
    eng().advance(100);
  };
  auto onScreen = [&](const char* text) {
    return engine::dumpTree(eng().display().stage()).find(text) != std::string::npos;
  };
  key("right");
  EXPECT_EQ(scene().levelIndex(), 2);
  EXPECT_EQ(scene().puzzleId(), 202);
  // A jump also sets the highest solved level to the one before the target: level 2 leaves 1, and
  // wrapping round to level 1 brings it back down to 0.
  EXPECT_EQ(ctx().settings->getInt(app::settings::maxSolvedLevelKey), 1);
  EXPECT_EQ(blocks().size(), 3u);
  key("right");
  EXPECT_EQ(scene().levelIndex(), 1) << "from the last level to the first";
  EXPECT_TRUE(onScreen("First..."));
  EXPECT_EQ(ctx().settings->getInt(app::settings::maxSolvedLevelKey), 0);
  eng().advance(2000);
  key("left");
  EXPECT_EQ(scene().levelIndex(), 2) << "from the first level to the last";
  EXPECT_TRUE(onScreen("Last..."));
  // Three blocks again show that the second puzzle was really built, not just its number changed.
  EXPECT_EQ(blocks().size(), 3u);
}

}  // namespace
}  // namespace velkoro::level::testing
