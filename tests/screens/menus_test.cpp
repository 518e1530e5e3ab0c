// The menus as a player goes through them in the headless game: the main menu, the packs and the
// levels of a pack, the level screen and back again; what each screen shows for a given
// progress, the packs held back for daily puzzles or coins, the sound switch, the settings panel
// and the restore of progress, disguised clues, and the lists under a finger.
#include <gtest/gtest.h>

#include "app/configuration.h"
#include "app/settings.h"
#include "app/sounds.h"
#include "comm/systemshare.h"
#include "economy/share_dialog.h"
#include "engine/text/utf8.h"
#include "screens/settings_panel.h"
#include "tests/doubles/network_clock_double.h"
#include "tests/screens/menus_fixture.h"

namespace velkoro::screens::testing {
namespace {

namespace settings = app::settings;
namespace conf = app::conf;

// Adds nothing to MenusTest. Like the other empty fixtures below, it gives its tests a group name
// of their own while they share the same open(), helpers and run settings.
class MenusWalk : public MenusTest {};

// The walk goes by real touches and back keys, with game time advanced after each so that the
// change of screen can finish. returnTo() is checked on the way in because the way back depends on
// it: packs return to the main menu, levels to the packs.
TEST_F(MenusWalk, FromTheMainMenuToLevelOneAndBackToLeavingTheGame) {
  open();
  ASSERT_EQ(current(), SceneMainMenu::kName);
  EXPECT_EQ(eng().scenes().returnTo(), "");
  tap(*scene<SceneMainMenu>().playButton());
  eng().advance(800);
  ASSERT_EQ(current(), ScenePacks::kName);
  EXPECT_EQ(eng().scenes().returnTo(), SceneMainMenu::kName);
  // rowOfPack() turns a pack number into a list row; the two can differ, since promotion rows may
  // stand between the packs. The levels list below needs no such step: there, row 1 is the first
  // level of the pack.
  tapRow(scene<ScenePacks>().list(), scene<ScenePacks>().rowOfPack(1));
  eng().advance(600);
  ASSERT_EQ(current(), SceneLevels::kName);
  EXPECT_EQ(scene<SceneLevels>().packNum(), 1);
  EXPECT_EQ(eng().scenes().returnTo(), ScenePacks::kName);
  tapRow(scene<SceneLevels>().list(), 1);
  eng().advance(1500);
  // scene<S>() is asked for again after each move, because it casts whatever scene is current and
  // throws when that is a different one. The current name is therefore asserted first, which gives
  // a plainer failure.
  ASSERT_EQ(current(), level::SceneLevel::kName);
  EXPECT_EQ(scene<level::SceneLevel>().levelIndex(), 1);
  EXPECT_EQ(scene<level::SceneLevel>().bgColor(), "green.png");

  // Back from the level reaches the levels of its pack, then the packs, then the main menu.
  backKey();
  eng().advance(600);
  ASSERT_EQ(current(), SceneLevels::kName);
  EXPECT_EQ(scene<SceneLevels>().packNum(), 1);
  tap(*scene<SceneLevels>().header().backArea());
  eng().advance(600);
  ASSERT_EQ(current(), ScenePacks::kName);
  backKey();
  eng().advance(800);
  ASSERT_EQ(current(), SceneMainMenu::kName);
  // Leaving the packs by the back key must not also count as a press on the main menu, so no exit
  // has been asked for yet.
  EXPECT_EQ(native_.exitRequests, 0);
  // The first return to the main menu ever comes with the back ad, after which the first press
  // is swallowed; the second leaves the game.
  backKey();
  EXPECT_EQ(native_.exitRequests, 0);
  backKey();
  EXPECT_EQ(native_.exitRequests, 1) << "the back key on the main menu leaves the game";
}

// Packs hold twelve levels, so row 3 of pack 2 is level 12 + 3 = 15, the one just after the
// highest solved, 14. The pack viewed last is stored as 1 on purpose: a return that relied on the
// old value would land on pack 1 rather than 2.
TEST_F(MenusWalk, TheLevelScreensBackReachesThePackOfTheLevelPlayed) {
  setSetting(settings::maxSolvedLevelKey, 14);
  setSetting(settings::lastViewPack, 1);
  open(SceneLevels::kName, {{"packIndex", 2}});
  {
    // The reference is confined to this block, since the tap makes another scene current and the
    // list's scene must not be used through it afterwards.
    SceneLevels& l = scene<SceneLevels>();
    tapRow(l.list(), 3);
    eng().advance(1200);
  }
  ASSERT_EQ(current(), level::SceneLevel::kName);
  EXPECT_EQ(scene<level::SceneLevel>().levelIndex(), 15);
  backKey();
  eng().advance(800);
  ASSERT_EQ(current(), SceneLevels::kName);
  EXPECT_EQ(scene<SceneLevels>().packNum(), 2);
  EXPECT_EQ(ctx().settings->getInt(settings::lastViewPack), 2) << "written by the list shown";
}

// Pack 21 is held back (the default terms: 100 coins or 7 daily puzzles) for a player who has
// solved level 240 and not started 241. Every way into one of its levels ends on the packs screen
// with the pack's offer, and nothing marks the pack as started; once it is bought, the same ways
// lead into the level.
TEST_F(MenusWalk, EveryWayIntoALevelOfAHeldBackPackMeetsItsOffer) {
  // One way in: the scene the run starts on, its parameters, the progress stored beforehand and,
  // for the levels list, a row to tap. When the pack is bought, the level expected is maxSolved +
  // 1.
  struct Way {
    const char* name;
    std::string scene;
    Json params;
    long maxSolved;
    int tapLevelRow;  // 0: none; else the row of the levels list to tap
  };
  // Pack 21 covers levels 241 to 252. With 240 solved the next level is 241, the pack's first;
  // with 250 restored it is 251, well inside the pack, which shows that the hold applies to more
  // than the first level.
  const Way ways[] = {
      {"the levels list of the pack viewed last", SceneLevels::kName, Json::object(), 240, 1},
      {"a saved level number", level::SceneLevel::kName, {{"levelIndex", 241}}, 240, 0},
      {"the level after the highest solved", level::SceneLevel::kName, Json::object(), 240, 0},
      {"a progress restored into the pack", level::SceneLevel::kName, Json::object(), 250, 0},
  };
  // Both rounds and all ways run on the same documents folder, so each pass writes every setting
  // it depends on again. Otherwise a level started in one pass would be found by the next as
  // progress.
  for (bool bought : {false, true}) {
    for (const Way& w : ways) {
      SCOPED_TRACE(std::string(w.name) + (bought ? ", bought" : ", held back"));
      // Settings have to be written before open(), as the new run reads them from the file.
      // setSetting() changes one key and keeps the others, so several calls add up.
      setSetting(settings::maxSolvedLevelKey, w.maxSolved);
      setSetting(settings::lastPlayedLevel, 240);
      setSetting(settings::lastViewPack, 21);
      // Purchases are stored as an object keyed by the pack number as text, so pack 21 is the key
      // "21" and an empty object means nothing was bought.
      setSetting(settings::purchasedPacks, bought ? Json{{"21", true}} : Json::object());
      // With no puzzles and no coins neither term of the offer is met, so in the bought round the
      // stored purchase alone can open the pack.
      dailySolved = 0;
      coins = 0;
      open(w.scene, w.params);
      if (w.tapLevelRow) {
        SceneLevels& l = scene<SceneLevels>();
        ASSERT_EQ(l.packNum(), 21);
        tapRow(l.list(), w.tapLevelRow);
      }
      eng().advance(1500);
      if (bought) {
        ASSERT_EQ(current(), level::SceneLevel::kName);
        // The expected level follows from the stored progress: 240 + 1 = 241 for the first three
        // ways and 250 + 1 = 251 for the restored one.
        EXPECT_EQ(scene<level::SceneLevel>().levelIndex(), w.maxSolved + 1);
        EXPECT_EQ(popup(), nullptr);
        continue;
      }
      ASSERT_EQ(current(), ScenePacks::kName);
      // This title ends in an exclamation mark, unlike the one for a pack whose earlier levels are
      // unsolved. The comparison thus tells the offer from the plain refusal.
      EXPECT_EQ(popupTitle(), "المجموعة مغلقة !");
      EXPECT_EQ(ctx().settings->getInt(settings::lastPlayedLevel), 240) << "not started";
      EXPECT_EQ(ctx().settings->getInt(settings::lastViewPack), 21);
    }
  }
}

class PacksScreen : public MenusTest {};

// Twelve solved levels fill pack 1 exactly, so this is the edge where pack 2 opens with none of
// its own levels solved and pack 3 stays locked.
TEST_F(PacksScreen, AfterLevelTwelvePackOneIsSolvedAndPackTwoOpen) {
  setSetting(settings::maxSolvedLevelKey, 12);
  open(ScenePacks::kName);
  ScenePacks& s = scene<ScenePacks>();
  EXPECT_EQ(s.lastOpened(), 2);
  // The row's group is looked up on every call instead of being kept. For a row that is not drawn,
  // rowText() answers "<no row>" and find() answers null, so the text checks fail with a readable
  // value.
  auto row = [&](int pack) { return s.list().rowGroup(s.rowOfPack(pack)); };
  EXPECT_EQ(rowText(row(1), "packProgress"), "12/12");
  EXPECT_EQ(rowText(row(2), "packProgress"), "0/12");
  EXPECT_EQ(rowText(row(3), "packProgress"), "<none>") << "a locked pack shows no count";
  EXPECT_EQ(rowText(row(1), "packTitle"), "المجموعة الأولى");
  auto* pic1 = find(row(1), "packPicture");
  auto* pic2 = find(row(2), "packPicture");
  ASSERT_TRUE(pic1 && pic2);
  EXPECT_EQ(pic1->scatter, 0) << "a solved pack's picture is clear";
  EXPECT_EQ(pic2->scatter, 1.2);
  EXPECT_TRUE(pic2->mask.has_value());
  EXPECT_TRUE(find(row(3), "lock"));
  EXPECT_EQ(find(row(3), "pack3")->alpha, 0.8);

  tapRow(s.list(), s.rowOfPack(2));
  eng().advance(600);
  ASSERT_EQ(current(), SceneLevels::kName);
  SceneLevels& l = scene<SceneLevels>();
  EXPECT_EQ(l.packNum(), 2);
  EXPECT_EQ(l.bgColor(), "yellow.png");
  // Row 1 of pack 2 is level 12 + 1 = 13, the one after the highest solved and so the only
  // unsolved level that can be played. Level 14 waits for it and shows a lock and the word for
  // closed in place of its clue.
  EXPECT_TRUE(find(l.list().rowGroup(1), "play")) << "level 13 is open";
  EXPECT_EQ(rowText(l.list().rowGroup(1), "number"), "13");
  EXPECT_TRUE(find(l.list().rowGroup(2), "lock")) << "level 14 is locked";
  EXPECT_EQ(rowText(l.list().rowGroup(2), "clue"), "مغلق");
  EXPECT_EQ(ctx().settings->getInt(settings::lastViewPack), 2);
}

// Packs 1 and 2 take 24 of the 30 solved levels, which leaves 30 - 24 = 6 for pack 3. The next
// level, 31, lies in the same pack, so that is also the last one opened.
TEST_F(PacksScreen, ThirtyLevelsSolvedShowSixOfPackThree) {
  setSetting(settings::maxSolvedLevelKey, 30);
  open(ScenePacks::kName);
  ScenePacks& s = scene<ScenePacks>();
  EXPECT_EQ(rowText(s.list().rowGroup(s.rowOfPack(3)), "packProgress"), "6/12");
  EXPECT_EQ(s.lastOpened(), 3);
}

TEST_F(PacksScreen, ALockedPackSaysSoAndNothingElse) {
  open(ScenePacks::kName);
  ScenePacks& s = scene<ScenePacks>();
  tapRow(s.list(), s.rowOfPack(3));
  eng().advance(400);
  EXPECT_EQ(current(), ScenePacks::kName);
  EXPECT_EQ(popupTitle(), "المجموعة مغلقة");
  EXPECT_EQ(popupText(), "عليك اجتياز جميع المراحل السابقة");
  // The two text checks above tolerate a missing dialog, as the helpers then answer an empty
  // string. The next line dereferences it, so its presence has to be asserted first.
  ASSERT_TRUE(popup());
  EXPECT_EQ(popup()->closeIcon(), nullptr);
}

// In the first and last cases a promotion follows pack b and then every a packs: 10 and 5 give 5,
// 15, 25, while 4 and 2 give 2, 6, 10 up to 26. The pair 3 and 1 expects none at all, although the
// same arithmetic would give 1, 4, 7.
TEST_F(PacksScreen, PromotionRowsFollowTheirPlaceAndTheListEndsWithTheBanner) {
  struct Case {
    long a, b;
    std::vector<int> after;  // packs followed by a promotion row
  };
  for (const Case& c :
       {Case{10, 5, {5, 15, 25}}, Case{3, 1, {}}, Case{4, 2, {2, 6, 10, 14, 18, 22, 26}}}) {
    SCOPED_TRACE(c.a);
    // The test's table answers for every configuration source, and it is filled before open() so
    // that the list is built from these values.
    config.set(conf::crossPackA, c.a);
    config.set(conf::crossPackB, c.b);
    open(ScenePacks::kName);
    ScenePacks& s = scene<ScenePacks>();
    std::vector<int> after;
    // Rows count from 1. The loop stops before the last one, which is checked separately as the
    // banner. For a promotion row it records the pack number of the row just above; if that row
    // carries no number, 0 is recorded and the comparison fails.
    for (int i = 1; i < s.list().numRows(); ++i)
      if (s.list().rowParams(i).value("kind", "") == "promo")
        after.push_back(s.list().rowParams(i - 1).value("num", 0));
    EXPECT_EQ(after, c.after);
    EXPECT_EQ(s.list().rowParams(s.list().numRows()).value("kind", ""), "banner");
  }
}

// Six puzzles are one short of the seven needed, while 150 coins cover the price of 100. The offer
// therefore appears, names one remaining puzzle, and can be paid for, leaving 150 - 100 = 50.
TEST_F(PacksScreen, ALatePackWaitsForDailyPuzzlesOrCoins) {
  setSetting(settings::maxSolvedLevelKey, 240);
  setSetting(settings::lastPlayedLevel, 240);
  dailySolved = 6;
  coins = 150;
  open(ScenePacks::kName);
  {
    ScenePacks& s = scene<ScenePacks>();
    tapRow(s.list(), s.rowOfPack(21));
    eng().advance(400);
  }
  ASSERT_EQ(popupTitle(), "المجموعة مغلقة !");
  EXPECT_EQ(popupText(),
            "سيتم فتح المجموعة بعد حل 7 ألغاز يومية (باقي لغز واحد) أو مقابل 100 قطعة\n هل "
            "تريد فتح المجموعة الآن مقابل 100 قطعة؟");
  // Agreeing to the offer does not pay yet: it leads to a second dialog that names the price
  // again, and the payment follows from that one's positive button.
  tap(*popup()->button("positive"));
  eng().advance(800);
  ASSERT_EQ(popupTitle(), "فتح مجموعة جديدة");
  EXPECT_EQ(popupText(), "سيتم فتح المجموعة مقابل 100 قطعة؟");
  // The button is fetched once and used for both taps. Asking popup() again after the first could
  // give null or another dialog, and the second tap would no longer test a repeated press on the
  // same button.
  auto yes = popup()->button("positive");
  tap(*yes);
  tap(*yes);  // a second, fast tap pays nothing more
  eng().advance(1200);
  ASSERT_EQ(current(), SceneLevels::kName);
  EXPECT_EQ(scene<SceneLevels>().packNum(), 21);
  EXPECT_EQ(ctx().wallet->coins(), 50) << "paid once";
  EXPECT_EQ(ctx().settings->get(settings::purchasedPacks), (Json{{"21", true}}));

  // A new run: the pack is open for good and costs nothing more.
  coins = ctx().wallet->coins();
  // The wallet double lives in memory and is rebuilt by open() from the coins member, which is why
  // the balance was carried over just before. The purchase itself comes back by way of the
  // settings file.
  open(ScenePacks::kName);
  {
    ScenePacks& s = scene<ScenePacks>();
    tapRow(s.list(), s.rowOfPack(21));
    eng().advance(600);
  }
  // No offer appears although the puzzle count is still 6, so the stored purchase is what lets the
  // player in, and the unchanged balance shows that entry is not charged twice.
  EXPECT_EQ(popup(), nullptr);
  ASSERT_EQ(current(), SceneLevels::kName);
  EXPECT_EQ(ctx().wallet->coins(), 50);
}

// countingPhrase() needs no running game, so this is a plain test without the fixture. The flag
// selects the longer phrase that says the puzzles are daily.
TEST(CountingPhrase, ArabicCountsOneTwoThreeToTenAndOnwards) {
  struct Case {
    long n;
    const char* plain;
    const char* daily;
  };
  // The numbers sit on the edges of the grammar: one and two are words without a digit, 3 and 10
  // bound the plural form, and 11 begins the singular form that follows larger numbers.
  const Case cases[] = {
      {1, "لغز واحد", "لغز يومي واحد"}, {2, "لغزان", "لغزان يوميان"},
      {3, "3 ألغاز", "3 ألغاز يومية"},  {10, "10 ألغاز", "10 ألغاز يومية"},
      {11, "11 لغزاً", "11 لغزاً يومياً"}, {25, "25 لغزاً", "25 لغزاً يومياً"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(countingPhrase(c.n, false), c.plain) << c.n;
    EXPECT_EQ(countingPhrase(c.n, true), c.daily) << c.n;
  }
}

// Exactly seven puzzles are enough, so the limit is inclusive; the test above stops at six. Coins
// stay at their default of 0, so the way in cannot have been paid for.
TEST_F(PacksScreen, EnoughDailyPuzzlesOpenTheLatePack) {
  setSetting(settings::maxSolvedLevelKey, 240);
  setSetting(settings::lastPlayedLevel, 240);
  dailySolved = 7;
  open(ScenePacks::kName);
  ScenePacks& s = scene<ScenePacks>();
  tapRow(s.list(), s.rowOfPack(21));
  eng().advance(600);
  EXPECT_EQ(popup(), nullptr);
  ASSERT_EQ(current(), SceneLevels::kName);
  EXPECT_EQ(scene<SceneLevels>().packNum(), 21);
}

// With 40 coins against a price of 100, accepting the offer must neither take coins nor open the
// pack; the player is sent to the hint shop instead.
TEST_F(PacksScreen, TooFewCoinsOpenTheHintShopInstead) {
  setSetting(settings::maxSolvedLevelKey, 240);
  setSetting(settings::lastPlayedLevel, 240);
  coins = 40;
  std::vector<Json> shown;
  open(ScenePacks::kName);
  eng().scenes().registerScene("popup_GetHints", [&shown] {
    struct Shop : engine::Scene {
      explicit Shop(std::vector<Json>& s) : log(s) {}
      void create(const Json& p) override { log.push_back(p); }
      std::vector<Json>& log;
    };
    return std::make_unique<Shop>(shown);
  });
  ScenePacks& s = scene<ScenePacks>();
  tapRow(s.list(), s.rowOfPack(21));
  eng().advance(400);
  tap(*popup()->button("positive"));
  eng().advance(800);
  // One entry means that the shop was created once. The current scene is still the packs screen,
  // so the shop is put up over it rather than replacing it.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], (Json{{"method", "all"}}));
  EXPECT_EQ(ctx().wallet->coins(), 40);
  EXPECT_EQ(current(), ScenePacks::kName);
}

// The amount given to update() is added, not set: 20 + 35 = 55. No game time passes between the
// change and the check, so the header must follow the wallet at once and not on a later frame.
TEST_F(PacksScreen, TheHeaderFollowsTheBalance) {
  coins = 20;
  open(ScenePacks::kName);
  ScenePacks& s = scene<ScenePacks>();
  EXPECT_EQ(s.header().coinsText()->text(), "20");
  ctx().wallet->update(35, std::string("video"), false);
  EXPECT_EQ(s.header().coinsText()->text(), "55");
}

// The first half tests momentum after a quick release, the second a slow drag from a row that a
// tap would open. Pack 1 is solved and so open, which means that a drag mistaken for a tap would
// change the screen.
TEST_F(PacksScreen, AFlickScrollsOnAndStopsAndADragOnARowOpensNothing) {
  setSetting(settings::maxSolvedLevelKey, 12);
  open(ScenePacks::kName);
  ScenePacks& s = scene<ScenePacks>();
  const double start = s.list().scrollOffset();
  // The finger moves 500 up the screen in four steps. The offset noted right after the release has
  // to grow further without any touch.
  drag(400, 1100, 600, 4);
  EXPECT_TRUE(s.list().moving());
  const double released = s.list().scrollOffset();
  eng().advance(300);
  EXPECT_GT(s.list().scrollOffset(), released);
  eng().advance(6000);
  EXPECT_FALSE(s.list().moving());
  // The finger itself covers 500, so an offset beyond start + 500 shows that the list coasted on
  // after it was let go.
  EXPECT_GT(s.list().scrollOffset(), start + 500);
  EXPECT_EQ(current(), ScenePacks::kName);
  // A slow drag that starts on an open pack's row scrolls and opens nothing.
  s.list().scrollToY(0, 0);
  // The list is first put back at the top so that the row of pack 1 is in view, and the start
  // point is taken inside that row and converted to screen coordinates.
  engine::Point p = s.list().rowGroup(s.rowOfPack(1))->localToContent({400, 97});
  drag(p.x, p.y, p.y - 150, 10);
  eng().advance(800);
  EXPECT_EQ(current(), ScenePacks::kName);
  EXPECT_EQ(popup(), nullptr);
  EXPECT_GT(s.list().scrollOffset(), 100);
}

// 12 * 14 = 168 solved levels complete fourteen packs, so pack 15 is the last one open and far
// enough down that the list has to scroll to it by itself.
TEST_F(PacksScreen, TheLastOpenPackComesNearTheMiddle) {
  setSetting(settings::maxSolvedLevelKey, 12 * 14);
  open(ScenePacks::kName);
  ScenePacks& s = scene<ScenePacks>();
  EXPECT_EQ(s.lastOpened(), 15);
  // The expected offset is 214.5 * 15 - 1422 / 2 = 3217.5 - 711 = 2506.5. The check on the row's
  // middle below is looser and confirms that the row really is drawn within sight at that offset.
  EXPECT_NEAR(s.list().scrollOffset(), 214.5 * 15 - 1422 / 2.0, 1e-6);
  engine::Group* row = s.list().rowGroup(s.rowOfPack(15));
  ASSERT_NE(row, nullptr);
  const double y = centre(*row).y;
  EXPECT_GT(y, 300);
  EXPECT_LT(y, 1200);
}

class LevelsScreen : public MenusTest {};

// Pack 2 starts at level 13, so 15 solved levels mean three solved in this pack and the fourth
// open. lastSolved() and lastOpened() are positions within the pack, hence 3 and 4 rather than 15
// and 16.
TEST_F(LevelsScreen, MarksFollowTheProgressInAPack) {
  setSetting(settings::maxSolvedLevelKey, 15);
  open(SceneLevels::kName, {{"packIndex", 2}});
  SceneLevels& l = scene<SceneLevels>();
  EXPECT_EQ(l.lastSolved(), 3);
  EXPECT_EQ(l.lastOpened(), 4);
  for (int pos = 1; pos <= 12; ++pos) {
    // Each row is scrolled into view before its group is asked for, because a row out of view may
    // not be drawn and would have none.
    l.list().scrollToY(l.list().rowTop(pos) - 300, 0);
    engine::Group* row = l.list().rowGroup(pos);
    ASSERT_NE(row, nullptr);
    const char* want = pos <= 3 ? "done" : pos == 4 ? "play" : "lock";
    EXPECT_TRUE(find(row, want)) << "level " << pos + 12 << " " << want;
    EXPECT_EQ(find(row, "lock") != nullptr, pos > 4);
  }
  // levels() counts from 0 while list rows count from 1, so index 3 is position 4. The defaults
  // passed to value() are the opposite of what is expected, so a record without the key fails
  // instead of passing by chance.
  EXPECT_EQ(l.levels()[0]->value("levelIndex", 0), 13);
  EXPECT_TRUE(l.levels()[3]->value("isOpen", false));
  EXPECT_FALSE(l.levels()[4]->value("isOpen", true));
}

// No packIndex is passed, so the number can come only from the stored pack viewed last.
TEST_F(LevelsScreen, WithoutAPackItShowsTheLastViewed) {
  setSetting(settings::lastViewPack, 4);
  open(SceneLevels::kName);
  EXPECT_EQ(scene<SceneLevels>().packNum(), 4);
  EXPECT_EQ(scene<SceneLevels>().bgColor(), "green.png");
  EXPECT_EQ(ctx().settings->get(settings::packImages), (Json{{"4", 2}}))
      << "the first view fixes the pack's pictures";
}

TEST_F(LevelsScreen, AMysteryClueStaysDisguisedAfterScrollingAwayAndBack) {
  // The first mystery level of the built-in catalogue.
  open();
  // Zero stands for none found yet and also ends the loop at the first hit. The number kept is the
  // index plus 1, since levels count from 1.
  int level = 0;
  const auto& all = catalogue_->get().levels();
  for (size_t i = 0; i < all.size() && !level; ++i)
    if (all[i]->value("mys", false)) level = static_cast<int>(i) + 1;
  ASSERT_GT(level, 0);
  // The clue is copied out because the next open() first stops this run and drops its catalogue,
  // after which the reference all must not be used.
  const std::string trueClue = all[level - 1]->value("clue", "");
  // Solving everything up to the level before makes the mystery level open but unsolved. Once
  // solved, its clue would be shown in full and there would be no disguise to test.
  setSetting(settings::maxSolvedLevelKey, level - 1);
  open(SceneLevels::kName, {{"packIndex", puzzle::packOf(level)}});
  SceneLevels& l = scene<SceneLevels>();
  // The position within a pack of twelve, from 1 to 12: level 13 gives 12 % 12 + 1 = 1 and level
  // 24 gives 23 % 12 + 1 = 12.
  const int pos = (level - 1) % 12 + 1;
  ASSERT_TRUE(l.levels()[pos - 1]->value("mys", false));
  const std::string clue = l.levels()[pos - 1]->value("orgClue", "");
  ASSERT_FALSE(clue.empty()) << "disguised on its shared record";
  l.list().scrollToY(l.list().rowTop(pos) - 300, 0);
  const std::string shown = rowText(l.list().rowGroup(pos), "clue");
  EXPECT_EQ(shown.rfind(kMysteryPrefix, 0), 0u) << shown;
  // The length is tested first because size() - 3 would wrap round for a text shorter than three
  // bytes and make substr() throw.
  EXPECT_EQ(shown.size() > 3 ? shown.substr(shown.size() - 3) : "", "...");
  // Scrolling to the end and back gives the list a chance to drop the row and draw it again.
  // Disguising the already disguised text a second time would change it, so the text must come
  // back unchanged.
  l.list().scrollToY(l.list().maxScroll(), 0);
  l.list().scrollToY(l.list().rowTop(pos) - 300, 0);
  EXPECT_EQ(rowText(l.list().rowGroup(pos), "clue"), shown);
  // A new visit draws every row anew from the shared records.
  eng().scenes().gotoScene(ScenePacks::kName);
  eng().advance(600);
  // This goes back within the same run, without open(), so the catalogue records are the ones that
  // already carry the disguise and the original clue in orgClue.
  eng().scenes().gotoScene(SceneLevels::kName, {.params = {{"packIndex", puzzle::packOf(level)}}});
  eng().advance(600);
  SceneLevels& again = scene<SceneLevels>();
  again.list().scrollToY(again.list().rowTop(pos) - 300, 0);
  EXPECT_EQ(rowText(again.list().rowGroup(pos), "clue"), shown);
  EXPECT_EQ(again.levels()[pos - 1]->value("orgClue", ""), clue);
  EXPECT_EQ(clue, trueClue);
  // The disguise keeps the first character of the true clue, taken by UTF-8 character and not by
  // byte: an Arabic letter takes two bytes, and cutting after one would leave broken text.
  EXPECT_EQ(shown, std::string(kMysteryPrefix) +
                       std::string(text::utf8::characters(trueClue).front()) + "...");
}

TEST_F(LevelsScreen, ClueDisguises) {
  struct Case {
    const char* what;
    Json record;
    bool solved;
    int level;
    long jigMys;
    std::string clue;
  };
  // A mystery hides its clue until solved. A picture clue depends on the level against jigMys
  // instead: level 30 with 1 is replaced by the word for picture even when solved, while with 1000
  // it keeps its clue. A record that already has orgClue is left alone, which makes repeated calls
  // harmless.
  const Case cases[] = {
      {"mystery", {{"clue", "بيت"}, {"mys", true}}, false, 3, 1000, "الرمز الغامض: ب..."},
      {"solved mystery", {{"clue", "بيت"}, {"mys", true}}, true, 3, 1000, "بيت"},
      {"picture, late", {{"clue", "قطة"}, {"imgRes", "x01.png"}}, true, 30, 1, "صورة"},
      {"picture, early", {{"clue", "قطة"}, {"imgRes", "x01.png"}}, false, 30, 1000, "قطة"},
      {"already disguised", {{"clue", "x"}, {"orgClue", "بيت"}, {"mys", true}}, false, 3, 1, "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // disguiseClue() changes the record it is given, so it works on a copy and the table of cases
    // stays as written.
    Json r = c.record;
    disguiseClue(r, c.solved, c.level, c.jigMys);
    EXPECT_EQ(r.value("clue", ""), c.clue);
  }
  EXPECT_TRUE(clueIsPicture("a.png"));
  // The three letters alone are not enough; a picture clue has to look like a file name with its
  // extension.
  EXPECT_FALSE(clueIsPicture("png"));
  EXPECT_FALSE(clueIsPicture("قطة"));
}

TEST_F(LevelsScreen, ALockedLevelSaysSo) {
  open(SceneLevels::kName, {{"packIndex", 1}});
  tapRow(scene<SceneLevels>().list(), 5);
  eng().advance(400);
  EXPECT_EQ(current(), SceneLevels::kName);
  EXPECT_EQ(popupTitle(), "المرحلة مغلقة");
}

// The stored step is 2 and the scene is opened with step 3, so the step is new, is celebrated and
// is stored. The seven solved levels keep the player in the middle of pack 1.
TEST_F(LevelsScreen, ANewProgressStepIsCongratulatedOnce) {
  setSetting(settings::maxSolvedLevelKey, 7);
  setSetting(settings::progressShared, 2);
  open(SceneLevels::kName, {{"packIndex", 1}, {"congProgress", 3}});
  EXPECT_EQ(ctx().settings->getInt(settings::progressShared), 3);
  EXPECT_GE(played(app::sounds::tada), 1);
  // Sounds add up over the whole run, so the count after the first visit is the baseline for the
  // second. By then the stored step is already 3 and the same parameter must add nothing.
  const int tadas = played(app::sounds::tada);
  eng().scenes().gotoScene(SceneLevels::kName, {.params = {{"packIndex", 1}, {"congProgress", 3}}});
  eng().advance(800);
  EXPECT_EQ(played(app::sounds::tada), tadas) << "the same step is not congratulated again";
}

// Closing the congratulation leads on to the packs only when the pack's last level is the highest
// solved: in the middle of a pack the player stays on its levels.
TEST_F(LevelsScreen, TheCongratulationLeadsToThePacksOnlyAtThePacksEnd) {
  for (auto [maxSolved, endsOn] :
       {std::pair{12L, ScenePacks::kName}, std::pair{24L, ScenePacks::kName},
        std::pair{17L, SceneLevels::kName}, std::pair{11L, SceneLevels::kName}}) {
    SCOPED_TRACE(maxSolved);
    // Rounds up to the pack that holds the highest solved level: 12 gives 23 / 12 = 1, 17 gives 28
    // / 12 = 2, 24 gives 35 / 12 = 2 and 11 gives 22 / 12 = 1.
    const int pack = static_cast<int>((maxSolved + 11) / 12);
    setSetting(settings::maxSolvedLevelKey, maxSolved);
    setSetting(settings::progressShared, 0);
    // The step passed is at least 1 in every case (11 / 12 + 1 = 1, 24 / 12 + 1 = 3) and the
    // stored one is 0, so the congratulation always appears and the back key has something to
    // close.
    open(SceneLevels::kName, {{"packIndex", pack}, {"congProgress", maxSolved / 12 + 1}});
    ASSERT_GE(played(app::sounds::tada), 1);
    backKey();
    eng().advance(1200);
    EXPECT_EQ(current(), endsOn);
  }
}

// Taps outside the pack's rows open nothing.
TEST_F(LevelsScreen, APositionOutsideThePackOpensNothing) {
  // With 30 levels solved all of pack 2 is open, so a refusal cannot come from a lock there.
  // Position 13 would work out as level 12 + 13 = 25, itself solved, and would open if the range
  // were not checked.
  setSetting(settings::maxSolvedLevelKey, 30);
  open(SceneLevels::kName, {{"packIndex", 2}});
  for (int position : {0, -1, 13, 40}) {
    scene<SceneLevels>().levelTapped(position);
    eng().advance(800);
    EXPECT_EQ(current(), SceneLevels::kName) << position;
    EXPECT_EQ(popup(), nullptr) << position;
  }
}

class MainMenu : public MenusTest {};

// The text shared to each network: twitter's own opening, instagram without links, every other
// network (the system panel's "other" too) the links.
TEST_F(MainMenu, TheSharedTextFollowsTheNetwork) {
  // The shared text joins its parts without a separator before the links, so the configured values
  // bring their own leading space: "#tags" and " LINKS" give "#tags LINKS".
  config.set(conf::shareHashTags, "#tags");
  config.set(conf::socialPostLinks, " LINKS");
  config.set(conf::socialTextNoLink, " NOLINK");
  open();
  const std::pair<const char*, const char*> cases[] = {
      {"twitter", "انضم إلى #tags LINKS"},
      {"instagram", "لا تفوتوا اللعبة الجديدة #tags NOLINK"},
      {"facebook", "لا تفوتوا اللعبة الجديدة #tags LINKS"},
      {"whatsapp", "لا تفوتوا اللعبة الجديدة #tags LINKS"},
      {"other", "لا تفوتوا اللعبة الجديدة #tags LINKS"},
  };
  for (const auto& [network, text] : cases)
    EXPECT_EQ(scene<SceneMainMenu>().shareText(network), text) << network;
}

// The leaderboards button by platform, clock and sign-in: Android signs in when it must and shows
// every board; an iPhone needs the clock, shows the levels board only, and after asking for a
// sign-in shows it two seconds later whatever came of it, asking once however often it is tapped.
TEST_F(MainMenu, TheLeaderboardsShownByPlatformClockAndSignIn) {
  struct Case {
    const char* model;
    bool synced, signedIn;
    std::vector<std::string> log;  // the game service's calls after two taps and 2.5 s
    const char* popup;             // the dialog shown, "" for none
  };
  // The expected call carries the name of one board. The Android cases end in a space with nothing
  // after it, an empty board name, which asks for all boards.
  const std::string ios = "showLeaderboards velkoro_levels_leader";
  // In the last case two taps give one sign-in request and one board: the second tap comes 300 ms
  // after the first, inside the two-second wait, and must not start another. The total of 2.8 s
  // leaves time for the board to appear.
  const Case cases[] = {
      {"Pixel 7", true, true, {"showLeaderboards ", "showLeaderboards "}, ""},
      {"Pixel 7", false, false, {"login by player", "login by player"}, ""},
      {"iPhone14,2", false, true, {}, "تعذّر الإتصال"},
      {"iPhone14,2", true, true, {ios, ios}, ""},
      {"iPhone14,2", true, false, {"login by player", ios}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.model) + (c.synced ? " synced" : "") +
                 (c.signedIn ? " signed in" : ""));
    model = c.model;
    signedIn = c.signedIn;
    const bool synced = c.synced;
    // The hook is set before open() so that it can change the services of that run. It captures
    // synced by value, so the clock it makes does not depend on the loop's own variables.
    adjustServices = [synced](game::ServiceTable& f) {
      f.replace(&app::Context::clock, [synced](app::Context&) {
        return std::make_unique<velkoro::testing::SettableNetworkClock>(
            velkoro::testing::SettableNetworkClock::kDefaultTime, synced);
      });
    };
    open();
    // The cast relies on open() having replaced the game service with TestGameService. The
    // reference belongs to this run and is fetched anew in each pass.
    auto& gs = static_cast<TestGameService&>(*ctx().gameService);
    // Start-up and the menu may already have written to the log, so only lines after this count
    // are compared, and of those only sign-ins and leaderboards.
    const size_t before = gs.log.lines().size();
    SceneMainMenu& m = scene<SceneMainMenu>();
    m.leaderboardsTapped();
    eng().advance(300);
    m.leaderboardsTapped();
    eng().advance(2500);
    std::vector<std::string> calls;
    for (size_t i = before; i < gs.log.lines().size(); ++i) {
      const std::string& l = gs.log.lines()[i];
      if (l.rfind("showLeaderboards", 0) == 0 || l.rfind("login", 0) == 0) calls.push_back(l);
    }
    EXPECT_EQ(calls, c.log);
    EXPECT_EQ(popup() ? popupTitle() : "", c.popup);
  }
  adjustServices = nullptr;
}

// On this Android model a signed-out player gets the sign-in request and nothing more: even after
// 2.5 s the achievements do not follow, unlike the iPhone's leaderboard above. The synchronised
// clock rules out a refusal for want of the time.
TEST_F(MainMenu, TheAchievementsShowOnceSignedIn) {
  struct Case {
    bool signedIn;
    std::vector<std::string> log;  // the game service's calls after the tap and 2.5 s
  };
  const Case cases[] = {
      {true, {"showAchievements"}},
      {false, {"login by player"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signedIn ? "signed in" : "signed out");
    model = "Pixel 7";
    signedIn = c.signedIn;
    adjustServices = [](game::ServiceTable& f) {
      f.replace(&app::Context::clock, [](app::Context&) {
        return std::make_unique<velkoro::testing::SettableNetworkClock>(
            velkoro::testing::SettableNetworkClock::kDefaultTime, true);
      });
    };
    open();
    auto& gs = static_cast<TestGameService&>(*ctx().gameService);
    const size_t before = gs.log.lines().size();
    scene<SceneMainMenu>().achievementsTapped();
    eng().advance(2500);
    std::vector<std::string> calls;
    for (size_t i = before; i < gs.log.lines().size(); ++i) {
      const std::string& l = gs.log.lines()[i];
      if (l.rfind("show", 0) == 0 || l.rfind("login", 0) == 0) calls.push_back(l);
    }
    EXPECT_EQ(calls, c.log);
  }
  adjustServices = nullptr;
}

TEST_F(MainMenu, TheSettingsPanelsFollowButtonOpensTheLinkAndCountsTheTap) {
  // A plain pointer to the object that the context will own. The factory fills it in during
  // open(), so it is null before and may be used only while that run lasts.
  achievements::LoggedAchievements* aches = nullptr;
  adjustServices = [&aches](game::ServiceTable& f) {
    f.replace(&app::Context::aches, [&aches](app::Context&) {
      auto a = std::make_unique<achievements::LoggedAchievements>();
      aches = a.get();
      return a;
    });
  };
  open();
  ASSERT_NE(aches, nullptr);
  // A network to follow the maker on.
  ctx().share->setInstalledApps("twitter");
  scene<SceneMainMenu>().showSettings();
  eng().advance(600);
  // Links opened earlier in the run are counted first, so that the tap must add exactly one.
  const std::size_t urls = native_.openedUrls.size();
  const engine::DisplayObject* follow = find(popup()->params().contentGroup.get(), "تابعنا");
  ASSERT_TRUE(follow);
  tap(*follow);
  eng().advance(300);
  ASSERT_EQ(native_.openedUrls.size(), urls + 1);
  EXPECT_EQ(native_.openedUrls.back(), ctx().shareDialog->getMyNetworkLink());
  EXPECT_TRUE(aches->log.has("followTapped"));
  // The hook captured the local aches by reference, so it is removed before that variable goes out
  // of scope.
  adjustServices = nullptr;
}

TEST_F(MainMenu, AndroidRecommendsTheGameFromItsLevelAndTakesItAwayOnLeaving) {
  // The built-in showPlusOneLevel is 6: shown once five levels are solved, on Android only.
  struct Case {
    const char* model;
    int maxSolved;
    bool shown;
  };
  // Four solved levels put the player on level 5, below 6; five put them on level 6, where the
  // view starts. The iPhone case has far more progress and still shows nothing, so the platform
  // decides there.
  const Case cases[] = {
      {"Pixel 7", 4, false},
      {"Pixel 7", 5, true},
      {"Pixel 7", 40, true},
      {"iPhone14,2", 40, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.maxSolved));
    model = c.model;
    setSetting(settings::maxSolvedLevelKey, c.maxSolved);
    open();
    auto& gs = static_cast<TestGameService&>(*ctx().gameService);
    EXPECT_EQ(gs.log.has("show plusOne"), c.shown);
    scene<SceneMainMenu>().playTapped();
    eng().advance(1500);
    EXPECT_NE(current(), "scene_main_menu");
    // Taking the view away is expected exactly when it was shown, so a run that never showed it
    // must not ask to hide it either.
    EXPECT_EQ(gs.log.has("hide plusOne"), c.shown);
  }
}

TEST_F(MainMenu, OnlyTheFirstRefusedSignInSaysSigningInIsNotRequired) {
  signedIn = false;
  open();
  auto& gs = static_cast<TestGameService&>(*ctx().gameService);
  ASSERT_TRUE(gs.onRefused);
  // The count of 2 goes first on purpose: it must show nothing, and a dialog left over from the
  // count of 1 would spoil that check.
  for (int refusals : {2, 1}) {
    SCOPED_TRACE(refusals);
    gs.onRefused(refusals);
    eng().advance(600);
    EXPECT_EQ(popupTitle(), refusals == 1 ? "تسجيل الدخول غير إلزامي!" : "");
  }
}

TEST_F(MainMenu, TheSoundSwitchsOwnTap) {
  open();
  SceneMainMenu& m = scene<SceneMainMenu>();
  ASSERT_TRUE(m.soundSwitch());
  ASSERT_TRUE(m.soundSwitch()->state());
  // The tap sound is compared with this count because other taps or start-up may already have
  // played it. Turning the sound off adds nothing, turning it on again adds one.
  const int before = played(app::sounds::tap);
  tap(*m.soundSwitch()->image());
  EXPECT_FALSE(m.soundSwitch()->state());
  EXPECT_FALSE(ctx().settings->getBool(settings::soundOn));
  EXPECT_EQ(played(app::sounds::tap), before) << "turning the sound off is silent";
  tap(*m.soundSwitch()->image());
  EXPECT_TRUE(ctx().settings->getBool(settings::soundOn));
  EXPECT_EQ(played(app::sounds::tap), before + 1);
  EXPECT_EQ(m.soundSwitch()->image()->path().find("bttn_sound_on") != std::string::npos, true);
}

// The two buttons rest hidden at y 0 behind the main one. Smaller y is higher on the screen, so
// fanned out the achievements stand above -50 and the leaderboards higher still; a second tap
// brings them back.
TEST_F(MainMenu, TheGameServiceButtonFansOutAndBack) {
  open();
  SceneMainMenu& m = scene<SceneMainMenu>();
  EXPECT_EQ(m.achievementsButton()->alpha, 0);
  tap(*m.gameServiceButton());
  eng().advance(700);
  EXPECT_TRUE(m.fannedOut());
  EXPECT_EQ(m.achievementsButton()->alpha, 1);
  EXPECT_LT(m.achievementsButton()->y, -50);
  EXPECT_LT(m.leaderboardsButton()->y, m.achievementsButton()->y);
  tap(*m.gameServiceButton());
  eng().advance(900);
  EXPECT_FALSE(m.fannedOut());
  EXPECT_EQ(m.achievementsButton()->alpha, 0);
  EXPECT_NEAR(m.achievementsButton()->y, 0, 1e-9);
}

// The model is left at Desktop, which here gets the Android extras: the recommend view and the
// services check. The check is allowed twice by the configuration, and this first showing stores a
// count of 1.
TEST_F(MainMenu, ShowingIt) {
  config.set(conf::googleServiceChecks, 2);
  setSetting(settings::maxSolvedLevelKey, 5);
  open();
  auto& gs = dynamic_cast<TestGameService&>(*ctx().gameService);
  EXPECT_TRUE(gs.log.has("show plusOne"))
      << "Android shows the recommend view from level 5 on with the default 6";
  EXPECT_TRUE(gs.log.has("show servicesCheck"));
  EXPECT_EQ(ctx().settings->getInt(settings::googleServiceCheckCount), 1);
  EXPECT_TRUE(scene<SceneMainMenu>().emitter());
  EXPECT_TRUE(catalogue_->built()) << "loaded once the menu is up";
  EXPECT_TRUE(gs.onRefused) << "signed out: the refusal is listened for";
  gs.onRefused(1);
  eng().advance(400);
  EXPECT_EQ(popupTitle(), "تسجيل الدخول غير إلزامي!");
}

TEST_F(MainMenu, TheSettingsPanelIsOneRowShorterInTheReviewWindow) {
  struct Case {
    const char* what;
    std::string model;
    bool review;
    int rows;
  };
  // The simulator keeps three rows even with a review date set; an iPhone loses one. The value
  // "xxx" is no date, so it stands for no review window at all.
  for (const Case& c : {Case{"simulator", "Desktop", true, 3}, Case{"iOS", "iPhone14,2", false, 3},
                        Case{"iOS in review", "iPhone14,2", true, 2}}) {
    SCOPED_TRACE(c.what);
    model = c.model;
    config.set(conf::adsFsReviewDate4, c.review ? "3 Feb 2027 14:59:00" : "xxx");
    open();
    scene<SceneMainMenu>().showSettings();
    eng().advance(600);
    ASSERT_EQ(popupTitle(), kSettingsTitle);
    EXPECT_EQ(popup()->frameHeight(), settingsPanelHeight(c.rows));
    const engine::DisplayObject* content = popup()->params().contentGroup.get();
    // The help and coupon entries go together with the missing row, while the restore of progress
    // stays in both layouts.
    EXPECT_EQ(find(content, "مساعدات") != nullptr, c.rows == 3);
    EXPECT_EQ(find(content, "كوبونات") != nullptr, c.rows == 3);
    EXPECT_TRUE(find(content, "استعد تقدمك"));
  }
  EXPECT_EQ(settingsPanelHeight(3) - settingsPanelHeight(2), 260);
}

TEST_F(MainMenu, TheNotificationsSwitchStoresItsState) {
  open();
  scene<SceneMainMenu>().showSettings();
  eng().advance(600);
  // The state is read first and the opposite expected, so the test holds whichever way the switch
  // starts. No time is advanced after the tap: the setting must change with it.
  const bool before = ctx().settings->getBool(settings::dailyNotiOn);
  auto* noti = find(popup()->params().contentGroup.get(), "notifications");
  ASSERT_TRUE(noti);
  tap(*noti);
  EXPECT_EQ(ctx().settings->getBool(settings::dailyNotiOn), !before);
}

class Restore : public MenusTest {};

TEST_F(Restore, RaisesTheLevelAndNeverLowersIt) {
  // The board whose score counts as progress in these runs. The reply must name it: 99 on the
  // board "coins" is far above 12 and still changes nothing.
  const std::string android = "CgkIvelkoro01EAIQAQ";
  using achievements::PlayerScore;
  struct Case {
    const char* what;
    PlayerScore reply;
    long before, after;
    std::string title;
  };
  // Only a score above the stored level raises it: 50 replaces 12, while 12 and 3 leave it and say
  // so. A reply with an error gets a title of its own, so the player can tell a failure from
  // having nothing to restore.
  const Case cases[] = {
      {"higher", {.boardId = android, .score = 50}, 12, 50, "مبروك!"},
      {"the same", {.boardId = android, .score = 12}, 12, 12, "للاسف!"},
      {"lower", {.boardId = android, .score = 3}, 12, 12, "للاسف!"},
      {"another board", {.boardId = "coins", .score = 99}, 12, 12, "للاسف!"},
      {"no score", {.boardId = android}, 12, 12, "للاسف!"},
      {"an error", {.boardId = android, .errorType = "no network"}, 12, 12, "حدث خطأ !"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    signedIn = true;
    // open() copies the reply and the sign-in state into the new game service, so both have to be
    // set before it.
    scoreReply = c.reply;
    setSetting(settings::maxSolvedLevelKey, c.before);
    open();
    // An ASSERT that fails inside this helper ends the helper alone, not the test, so the checks
    // below still run and report for the same case.
    confirmRestore();
    EXPECT_EQ(popupTitle(), c.title);
    EXPECT_EQ(ctx().settings->getInt(settings::maxSolvedLevelKey), c.after);
  }
  // The last case's run is still on screen after the loop, and its dialog must show the error text
  // of the reply. Moving that case from the end of the table would break this check.
  EXPECT_EQ(popupText(), "no network");
}

}  // namespace
}  // namespace velkoro::screens::testing
