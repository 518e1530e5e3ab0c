// The level screen as the player meets it: blocks dragged by a finger join into words, progress
// survives a restart of the game, blocks show up in their order and pace, the double tap toggles
// the fit, the restart and the timed levels.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/sounds.h"
#include "comm/crash_report.h"
#include "level/level_view_fit.h"
#include "screens/popup_dialog.h"
#include "tests/level/level_screen_fixture.h"

namespace velkoro::level::testing {
namespace {

using puzzle::BlockPtr;
using puzzle::Pos;

// Where "ام" must stand to finish "سلام" after "سل" (row 2, columns 6-7), and "اب" after "كت"
// (row 7, columns 5-6).
constexpr Pos kSalamEnd{2, 4};
// Words run right to left, so a word's end lies at smaller columns than its start. The target
// names the dragged block's leftmost cell: two letters dropped at column 3 fill 3 and 4 and touch
// "كت" at column 5.
constexpr Pos kKitabEnd{7, 3};

TEST_F(LevelScreenTest, OpensTheLevelWithItsTitleBlocksAndFooter) {
  open({{"level", 1}});
  SceneLevel& s = scene();
  EXPECT_EQ(s.levelIndex(), 1);
  EXPECT_EQ(s.progressKey(), "1");
  EXPECT_EQ(s.puzzleId(), 101);
  EXPECT_EQ(intro->intros, 1);
  EXPECT_EQ(blocks().size(), 4u);
  EXPECT_EQ(s.header().levelTitle->text(), "تحية وكتب");
  EXPECT_FALSE(s.header().levelTitleNum->isVisible);
  // A word remains until one block holds it whole; here both are still split over two blocks.
  EXPECT_EQ(s.state().remainWords, (std::set<std::string>{"سلام", "كتاب"}));
  EXPECT_EQ(ctx().settings->getInt(app::settings::lastPlayedLevel), 1);
  EXPECT_EQ(eng().scenes().returnTo(), "scene_main_menu");
  EXPECT_TRUE(played(app::sounds::start));
  const auto& crumbs = ctx().crash->breadcrumbs();
  EXPECT_NE(std::find(crumbs.begin(), crumbs.end(), "scene_level did show"), crumbs.end());
  // The footer came up to its resting place.
  eng().advance(2500);
  EXPECT_NEAR(s.footer().footerGroup->y, s.footer().restingY(), 0.5);
}

TEST_F(LevelScreenTest, ADragThatSpellsAWordAcrossTwoBlocksJoinsThemAndSavesTheProgress) {
  open({{"level", 1}});
  // The level's sounds are loaded before it starts, so that no move waits for their decoding.
  const std::vector<std::string> loaded = soundsLoaded();
  // The list is taken after opening and before the drag, then compared whole after the join, so a
  // sound first loaded by the move would show up as a difference.
  for (std::string_view s : app::sounds::level)
    EXPECT_NE(std::find(loaded.begin(), loaded.end(), s), loaded.end()) << s;
  BlockPtr end = blockAt(5, 1);
  ASSERT_TRUE(end);
  dragBlockTo(end, kSalamEnd.r, kSalamEnd.c);
  eng().advance(500);
  EXPECT_EQ(soundsLoaded(), loaded) << "the move loaded a sound";

  ASSERT_EQ(blocks().size(), 3u);
  // The joined block is looked up by its rightmost cell, from the standing half, and then by its
  // leftmost, from the dragged half. Getting the same block from both proves a merge, not two
  // neighbours.
  BlockPtr joined = blockAt(2, 7);
  ASSERT_TRUE(joined);
  EXPECT_EQ(joined, blockAt(2, 4)) << "one block from column 4 to 7";
  EXPECT_EQ(joined->getWordLetters("سلام"), "سلام");
  EXPECT_EQ(scene().state().remainWords, std::set<std::string>{"كتاب"});
  EXPECT_TRUE(played(app::sounds::correct));

  // The found word's tiles take the found colour.
  auto* view = puzzle::drawingOf(*joined);
  ASSERT_TRUE(view);
  for (const auto& t : view->tiles()) EXPECT_EQ(t.color, scene().blockStyle().targetColor());

  Json saved = progressFile();
  ASSERT_TRUE(saved.is_object());
  ASSERT_TRUE(saved.contains("1"));
  // The puzzle's id is stored beside the blocks because the key "1" names only the level; on
  // reopening, the id tells whether the snapshot belongs to the puzzle now at that level.
  EXPECT_EQ(saved["1"]["id"], 101);
  EXPECT_EQ(saved["1"]["blocks"].size(), 3u);
}

TEST_F(LevelScreenTest, AnIdleDropPlaysTheDropSoundAndSavesNothing) {
  open({{"level", 1}});
  dragBlockTo(blockAt(9, 2), 11, 2);
  eng().advance(500);
  EXPECT_EQ(blocks().size(), 4u);
  EXPECT_TRUE(blockAt(11, 2));
  EXPECT_TRUE(played(app::sounds::blockDown));
  EXPECT_FALSE(played(app::sounds::correct));
  // Null, not an empty object: a move without a join must not write progress at all.
  EXPECT_TRUE(progressFile().is_null());
}

TEST_F(LevelScreenTest, ReopeningTheLevelRestoresTheSavedArrangement) {
  open({{"level", 1}});
  dragBlockTo(blockAt(5, 1), kSalamEnd.r, kSalamEnd.c);
  eng().advance(500);
  // An idle move after the join is not part of the snapshot.
  dragBlockTo(blockAt(9, 2), 11, 1);
  // This move changes the board but not the stored document, which still has the block at row 9,
  // column 2. That difference lets the checks below tell the saved arrangement from the last one
  // on screen.
  eng().advance(500);

  // Opening the level again takes the place of a restart: the arrangement has to come from the
  // stored document.
  open({{"level", 1}});
  ASSERT_EQ(blocks().size(), 3u);
  BlockPtr joined = blockAt(2, 4);
  ASSERT_TRUE(joined);
  EXPECT_EQ(joined->row, 2);
  EXPECT_EQ(joined->col, 4);
  EXPECT_EQ(joined->getPositions().size(), 4u);
  EXPECT_TRUE(blockAt(9, 2)) << "the block moved without a join stands where it was saved";
  EXPECT_TRUE(blockAt(7, 5));
  EXPECT_EQ(scene().state().remainWords, std::set<std::string>{"كتاب"});
  // Found words are coloured again, without the entrance.
  for (const auto& t : puzzle::drawingOf(*joined)->tiles())
    EXPECT_EQ(t.color, scene().blockStyle().targetColor());
  for (const auto& t : puzzle::drawingOf(*blockAt(7, 5))->tiles()) EXPECT_EQ(t.color, "");
}

TEST_F(LevelScreenTest, SavedProgressOfAnotherPuzzleIsIgnored) {
  Json other = twoWordPuzzle(999);
  // One solved block, so that a wrongly restored snapshot would give 1 block instead of the
  // catalogue puzzle's 4.
  other["blocks"] = Json::array({rowBlock(1, 1, {"س", "ل", "ا", "م"}, 1)});
  writeDoc("progress", {{"1", other}});
  open({{"level", 1}});
  EXPECT_EQ(blocks().size(), 4u);
  EXPECT_TRUE(blockAt(2, 6));
  EXPECT_TRUE(blockAt(5, 1));
  EXPECT_EQ(scene().state().remainWords.size(), 2u);
  // The first join replaces it.
  dragBlockTo(blockAt(5, 1), kSalamEnd.r, kSalamEnd.c);
  eng().advance(500);
  EXPECT_EQ(progressFile()["1"]["id"], 101);
}

TEST_F(LevelScreenTest, SavedRowsKeyedByColumnTextAreRestored) {
  // A store writer may turn a sparse row into an object keyed by the column's text.
  Json saved = twoWordPuzzle();
  Json keyed = Json::object();
  const char* letters[] = {"م", "ا", "ل", "س"};
  // Column keys count from 1 inside the block, and the letters are listed from the left: "م" gets
  // key 1 and "س" key 4, which reads "سلام" from the right.
  for (int c = 1; c <= 4; ++c) keyed[std::to_string(c)] = Json::array({letters[c - 1], {1}});
  saved["blocks"] = Json::array();
  saved["blocks"].push_back(
      {{"row", 3}, {"col", 3}, {"rows", 1}, {"cols", 4}, {"letters", Json::array({keyed})}});
  saved["blocks"].push_back(rowBlock(7, 5, {"ك", "ت"}, 2));
  saved["blocks"].push_back(rowBlock(9, 2, {"ا", "ب"}, 2));
  writeDoc("progress", {{"1", saved}});
  open({{"level", 1}});
  ASSERT_EQ(blocks().size(), 3u);
  // With the block's left edge at column 3, key 4 lands on 3 + 4 - 1 = 6, the cell of "س".
  BlockPtr b = blockAt(3, 6);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->getWordLetters("سلام"), "سلام");
  // Nothing in the test marks "سلام" as found, so this also checks that the remaining words follow
  // from the restored blocks.
  EXPECT_EQ(scene().state().remainWords, std::set<std::string>{"كتاب"});
}

TEST_F(LevelScreenTest, TheLastJoinCompletesTheLevelAndTheNextOneFollowsInPlace) {
  catalogue["words"] = Json::array({crossingPuzzle(), twoWordPuzzle(102)});
  open({{"level", 1}});
  // Kept to tell later whether the next level replaced the screen or was loaded into the same one.
  const std::uint64_t first = scene().serial();
  dragBlockTo(blockAt(5, 1), 2, 4);
  eng().advance(500);
  ASSERT_EQ(blocks().size(), 2u);
  // A join that leaves more to do saves a snapshot. This check gives the later one its meaning,
  // since the last join has to remove an entry that did exist.
  EXPECT_TRUE(progressFile().contains("1"));

  dragBlockTo(blockAt(9, 3), 4, 4);
  // Only a short step, so that the checks and the extra drag below happen before the pause ahead
  // of the next level has run out.
  eng().advance(100);
  ASSERT_EQ(blocks().size(), 1u);
  EXPECT_TRUE(scene().state().remainWords.empty());
  EXPECT_TRUE(played(app::sounds::levelFinished));
  EXPECT_EQ(ctx().settings->getInt(app::settings::maxSolvedLevelKey), 1);
  EXPECT_FALSE(progressFile().contains("1")) << "the completion clears the snapshot";
  // While the solved level stays up, the last block cannot be dropped into a second completion.
  dragBlockTo(blocks().front(), 6, 6);
  eng().advance(100);
  // The drag aimed at row 6, so a block still in row 2 shows that the solved board takes no more
  // moves.
  EXPECT_EQ(blocks().front()->row, 2);

  eng().advance(NextLevelCompletion::kPauseMs + 500);
  EXPECT_EQ(scene().serial(), first) << "the next level plays in the same screen";
  EXPECT_EQ(scene().levelIndex(), 2);
  EXPECT_EQ(scene().puzzleId(), 102);
  EXPECT_EQ(blocks().size(), 4u);
  EXPECT_EQ(ctx().settings->getInt(app::settings::lastPlayedLevel), 2);
}

TEST_F(LevelScreenTest, ALevelWhoseWordsEachLieInOneBlockStartsWithNothingToFind) {
  catalogue["words"] = Json::array(
      {{{"id", 7},
        {"clue", "كلمات"},
        {"words", {"سلام", "كتاب"}},
        {"blocks",
         {rowBlock(2, 2, {"س", "ل", "ا", "م"}, 1), rowBlock(5, 2, {"ك", "ت", "ا", "ب"}, 2)}}}});
  open({{"level", 1}});
  // Both blocks stay on the board: having no words left to find does not by itself finish the
  // level, as joining everything into one block does in the test above.
  EXPECT_EQ(blocks().size(), 2u);
  EXPECT_TRUE(scene().state().remainWords.empty());
}

// Single-letter blocks on distinct cells, n of them.
Json manyBlocks(int id, int n) {
  Json blocks = Json::array();
  // Rows cycle through 1, 3, 5 while the column grows by one, so no two blocks touch and rows hold
  // several blocks once n passes 3. Six blocks stand at (1,1), (3,2), (5,3), (1,4), (3,5), (5,6)
  // and should show up as (1,4), (1,1), (3,5), (3,2), (5,6), (5,3).
  for (int i = 0; i < n; ++i) blocks.push_back(rowBlock(1 + (i % 3) * 2, 1 + i, {"ب"}, 1));
  return {{"id", id}, {"clue", "حروف"}, {"words", {"ببب"}}, {"blocks", blocks}};
}

TEST_F(LevelScreenTest, BlocksShowUpRowByRowFromTheRightAtTheirPace) {
  struct Case {
    int blocks;
    int64_t step;
  };
  // The counts sit on both sides of each change of pace: 250 ms up to 6 blocks, 200 ms for 7 and
  // 8, 100 ms at 9.
  for (const Case c : {Case{6, 250}, Case{7, 200}, Case{8, 200}, Case{9, 100}}) {
    SCOPED_TRACE(c.blocks);
    catalogue["words"] = Json::array({manyBlocks(50 + c.blocks, c.blocks)});
    open({{"level", 1}}, 0);
    eng().advance(50);
    // All the times below count from the moment the blocks were built, so that moment must be
    // known first.
    ASSERT_GE(intro->builtAt, 0);
    const std::vector<BlockPtr> order = fit::showUpOrder(blocks());
    ASSERT_EQ(order.size(), static_cast<size_t>(c.blocks));
    // Rows from the top, within a row from the right.
    for (size_t i = 1; i < order.size(); ++i) {
      EXPECT_TRUE(order[i - 1]->row < order[i]->row ||
                  (order[i - 1]->row == order[i]->row && order[i - 1]->col > order[i]->col));
    }
    for (int k = 1; k <= c.blocks; ++k) {
      // Samples halfway between two blocks' turns, clear of either edge. With 6 blocks and k = 2
      // that is 500 + 125 = 625 ms after the build: block 2 was due at 500, block 3 is due at 750.
      const int64_t at = intro->builtAt + k * c.step + c.step / 2;
      // The clock moves by a difference, so the time already passed is taken off the absolute
      // target; otherwise the error would add up from step to step.
      eng().advance(at - eng().now());
      // Every block is checked at every step, so one that shows up too early fails as well as one
      // that is late. A shown block only needs some alpha, as it may still be fading in.
      for (int j = 1; j <= c.blocks; ++j) {
        const double alpha = puzzle::drawingOf(*order[j - 1])->group()->alpha;
        if (j <= k) {
          EXPECT_GT(alpha, 0) << "block " << j << " at step " << k;
        } else {
          EXPECT_EQ(alpha, 0) << "block " << j << " at step " << k;
        }
      }
    }
  }
}

TEST_F(LevelScreenTest, ADoubleTapTogglesBetweenThePlainAndTheLargeFit) {
  // A tall arrangement, so that the two fits differ clearly.
  catalogue["words"] =
      Json::array({{{"id", 5},
                    {"clue", "عمود"},
                    {"words", {"سلام"}},
                    {"blocks", {rowBlock(1, 1, {"س", "ل"}, 1), rowBlock(9, 3, {"ا", "م"}, 1)}}}});
  open({{"level", 1}});
  puzzle::ZoomTouch& z = *scene().zoom();
  const puzzle::WrapperRect box = scene().controller()->getWrapperRect();
  // The expected scales come from the same fit functions, held to the range 0.7 to 1.5. If both
  // fits ended at the same limit, the toggle could not be seen, hence the check on their
  // difference.
  const double plain = std::clamp(fit::plain(box.width, box.height, 800, 1422), 0.7, 1.5);
  const double large = std::clamp(fit::large(box.width, box.height, 800, 1422), 0.7, 1.5);
  ASSERT_GT(large - plain, 0.1);
  // The zoom keeps its scale as a ratio to the image's original scale, while the board group
  // carries the scale it is drawn with. The two must agree after each toggle.
  EXPECT_NEAR(z.scaleChange / z.orgImageScale, plain, 1e-9);
  EXPECT_NEAR(scene().qAreaGroup()->xScale, plain, 1e-9);

  // A point away from the blocks, so that the taps reach the board and do not pick up a block.
  const engine::Point p = emptyBoardPoint();
  auto doubleTap = [&] {
    tap(p.x, p.y);
    eng().advance(100);
    tap(p.x, p.y);
    // The long wait lets the change of scale finish and keeps the next pair of taps from being
    // counted with this one.
    eng().advance(600);
  };
  doubleTap();
  EXPECT_NEAR(z.scaleChange / z.orgImageScale, large, 1e-9);
  EXPECT_NEAR(scene().qAreaGroup()->xScale, large, 1e-9);
  EXPECT_NEAR(scene().controller()->scale(), large, 1e-9);
  doubleTap();
  EXPECT_NEAR(z.scaleChange / z.orgImageScale, plain, 1e-9);
  EXPECT_NEAR(scene().qAreaGroup()->xScale, plain, 1e-9);
}

TEST_F(LevelScreenTest, RestartWithTwoBlocksLeftUnlocksTheAchievement) {
  struct Case {
    int joins;
    bool unlocked;
  };
  // One join leaves 4 - 1 = 3 blocks and unlocks nothing; two leave 2. The case without the unlock
  // runs first, so an entry found in the second pass can only come from that pass.
  for (const Case c : {Case{1, false}, Case{2, true}}) {
    SCOPED_TRACE(c.joins);
    clearDocs();
    open({{"level", 1}});
    dragBlockTo(blockAt(5, 1), kSalamEnd.r, kSalamEnd.c);
    eng().advance(500);
    if (c.joins == 2) {
      // Both words are now found, yet the level stays open with two separate blocks, which is what
      // makes a restart possible here.
      dragBlockTo(blockAt(9, 2), kKitabEnd.r, kKitabEnd.c);
      eng().advance(500);
    }
    ASSERT_EQ(blocks().size(), 4u - c.joins);
    eng().advance(2500);  // the footer is up

    // The restart button, then "طبعاً" in its popup.
    auto& restart = scene().footer().restartButton;
    // The button's place is read only after the footer has come to rest; read earlier, it would
    // give a point the button then moves away from.
    const engine::Point r = restart->localToContent({0, 0});
    tap(r.x, r.y);
    eng().advance(1000);
    screens::PopupScene* popup = screens::Popup::onScreen(eng().scenes());
    ASSERT_TRUE(popup);
    auto yes = popup->button("positive");
    ASSERT_TRUE(yes);
    const engine::Point y = yes->localToContent({0, 0});
    tap(y.x, y.y);
    eng().advance(1000);

    EXPECT_EQ(aches().log.has("unlock restart"), c.unlocked);
    EXPECT_EQ(blocks().size(), 4u) << "the level starts again";
    EXPECT_TRUE(blockAt(5, 1));
    EXPECT_FALSE(progressFile().contains("1")) << "its saved progress is cleared";
  }
}

TEST_F(LevelScreenTest, ATimedLevelIsTimedOnlyTheFirstTimeItIsPlayed) {
  Json timed = twoWordPuzzle(102);
  timed["timer"] = 30;
  catalogue["words"].push_back(timed);
  open({{"level", 2}});
  // The list holds every start so far, so one entry of 30 means one start with the record's own
  // time.
  EXPECT_EQ(timer->started, std::vector<double>{30});
  EXPECT_EQ(ctx().settings->getInt(app::settings::lastPlayedLevel), 2);

  open({{"level", 2}});
  EXPECT_EQ(timer->started, std::vector<double>{30}) << "replayed: no timer";
  // On a replay the timer is gone from the level's record too, so code that reads the record later
  // finds no time limit.
  EXPECT_FALSE(scene().record()->contains("timer"));
}

TEST_F(LevelScreenTest, WithoutALevelNumberTheLevelAfterTheHighestSolvedOneOpens) {
  catalogue["words"].push_back(twoWordPuzzle(102));
  open({{"level", 1}}, 100);
  ctx().settings->set(app::settings::maxSolvedLevelKey, 1);
  // Empty parameters name no level, so the stored highest solved level decides: 1 + 1 = 2.
  open(Json::object());
  EXPECT_EQ(scene().levelIndex(), 2);
  EXPECT_EQ(scene().puzzleId(), 102);
}

TEST_F(LevelScreenTest, ALevelPastTheCatalogueShowsTheGameCompletedDialog) {
  // The fixture's catalogue holds a single level, so 2 is the first number past its end. The
  // dialog's title carries 1, not the number asked for.
  open({{"level", 2}});
  screens::PopupScene* popup = screens::Popup::onScreen(eng().scenes());
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->params().title.value_or(""), "1 مبــــروك");
  EXPECT_TRUE(blocks().empty());
}

TEST_F(LevelScreenTest, AMissingLevelOrDailyPuzzleLeadsBackToTheMainMenu) {
  // Level 0 lies before the first level, and no daily puzzle is supplied in this test, so neither
  // request finds a record.
  for (Json params : {Json{{"level", 0}}, Json{{"levelIndex", "2026-03-05"}, {"isDaily", true}}}) {
    SCOPED_TRACE(params.dump());
    open(params, 400);
    // The level screen is still current after the first wait and gives way only during the next
    // second, so the way back is delayed, not immediate.
    EXPECT_EQ(eng().scenes().currentName(), SceneLevel::kName);
    eng().advance(1000);
    EXPECT_EQ(eng().scenes().currentName(), "scene_main_menu");
  }
}

}  // namespace
}  // namespace velkoro::level::testing
