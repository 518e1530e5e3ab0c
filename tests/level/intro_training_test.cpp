// The frame of a level on the running level screen: the intro and when it lets the player in,
// the mystery clue, the tutorial bubbles, and the level-1 training with its ghost block.
#include <gtest/gtest.h>

#include "level/training.h"
#include "puzzle/block_view.h"
#include "tests/level/framing_fixture.h"

namespace velkoro::level::testing {
namespace {

namespace settings = app::settings;

TEST(MysteryClue, MaskedToItsFirstLetterOnce) {
  EXPECT_EQ(intro::maskedClue("أجزاء الوجه"), "الرمز الغامض: أ...");
  // A letter with its mark stays whole.
  EXPECT_EQ(intro::maskedClue("سُكّر"), "الرمز الغامض: سُ...");
  Json rec = {{"clue", "طيور"}, {"mys", true}};
  EXPECT_TRUE(intro::maskMystery(rec));
  EXPECT_EQ(rec["clue"], "الرمز الغامض: ط...");
  EXPECT_EQ(rec["orgClue"], "طيور");
  // Already disguised (by the levels screen, or an earlier intro): left as it is.
  EXPECT_FALSE(intro::maskMystery(rec));
  EXPECT_EQ(rec["orgClue"], "طيور");
  Json plain = {{"clue", "طيور"}};
  EXPECT_FALSE(intro::maskMystery(plain));
  EXPECT_FALSE(plain.contains("orgClue"));
}

class IntroTest : public FramingTest {
 protected:
  // How long after the level screen opened its intro first lets a touch through.
  int64_t dismissableAfter(int level) {
    start({{"levelIndex", level}});
    const int64_t opened = eng().now();
    while (!intro_->intro().dismissable() && eng().now() - opened < 10000) eng().advance(10);
    return eng().now() - opened;
  }
  int firstMysteryLevel() {
    catalogue_->get();
    const auto& levels = catalogue_->get().levels();
    for (size_t i = 0; i < levels.size(); ++i) {
      if (platform::getBool(*levels[i], "mys").value_or(false)) return static_cast<int>(i) + 1;
    }
    return 0;
  }
};

TEST_F(IntroTest, UntimedIntroWaitsForItsClueAndTimedOneForItsNotice) {
  // B + 400 + 300 ms for the clue; B + 600 + 1200 ms for the timed notice.
  const int64_t untimed = dismissableAfter(2);
  EXPECT_GE(untimed, 1800);
  EXPECT_LE(untimed, 1850);
  const int64_t timed = dismissableAfter(18);
  EXPECT_GE(timed, 2900);
  EXPECT_LE(timed, 2950);
}

TEST_F(IntroTest, TouchesBeforeThatAreIgnoredAndTheOneAfterBuildsTheLevel) {
  start({{"levelIndex", 2}});
  eng().advance(1500);
  tap(400, 700);
  eng().advance(1000);
  EXPECT_TRUE(intro_->intro().showing());
  EXPECT_TRUE(scene().state().blocks.empty());
  eng().advance(500);
  tap(400, 700);
  EXPECT_FALSE(intro_->intro().dismissable());
  eng().advance(700);
  EXPECT_FALSE(intro_->intro().showing());
  EXPECT_FALSE(scene().state().blocks.empty());
  EXPECT_EQ(ctx().settings->getInt(settings::lastPlayedLevel), 2);
  // Level 2's tutorial bubble comes two seconds after the touch.
  ASSERT_NE(scene().bubbles().bubble(), nullptr);
  EXPECT_DOUBLE_EQ(scene().bubbles().bubble()->alpha, 0);
  eng().advance(2000);
  EXPECT_NEAR(scene().bubbles().bubble()->alpha, 1, 0.01);
}

TEST_F(IntroTest, MysteryClueIsMaskedInTheIntroAndTheHeaderAndExplainedOnce) {
  start();
  const int level = firstMysteryLevel();
  ASSERT_GT(level, 0);
  presetSettings({{"lastPlayedLevel", level}});  // no timer in the way
  start({{"levelIndex", level}});
  const Json& rec = *scene().record();
  const std::string real = platform::getString(rec, "orgClue").value_or("");
  ASSERT_FALSE(real.empty());
  EXPECT_EQ(intro_->intro().clueText()->text(), intro::maskedClue(real));
  EXPECT_TRUE(intro_->intro().noteText()->isVisible);
  eng().advance(2500);
  EXPECT_TRUE(ctx().settings->getBool(settings::mysExp));
  EXPECT_EQ(scene().bubbles().subject(), intro::bubbleSubject);
  passIntro();
  EXPECT_EQ(scene().bubbles().subject(), "");  // the touch took the explanation away
  EXPECT_EQ(scene().header().levelTitle->text(), intro::maskedClue(real));
  // The real clue comes back when the level is completed.
  EXPECT_EQ(scene().state().orgClue.value_or(""), real);
}

class TrainingTest : public FramingTest {
 protected:
  void SetUp() override {
    FramingTest::SetUp();
    start({{"levelIndex", 1}});
    passIntro();
  }
  Training& training() { return intro_->training(); }
  // Until the first pass has begun (2 s after the blocks were built).
  void untilTraining() {
    for (int i = 0; i < 400 && !training().travelling(); ++i) eng().advance(10);
    ASSERT_TRUE(training().travelling());
  }
};

TEST_F(TrainingTest, GhostTravelsFromTheGrabCellToTheDropCell) {
  untilTraining();
  ASSERT_TRUE(training().started());
  const TrainingMove m = *training().move();
  puzzle::LetterBlockView* ghost = puzzle::drawingOf(*training().ghost());
  ASSERT_NE(ghost, nullptr);
  const double startX = ghost->group()->x, startY = ghost->group()->y;
  EXPECT_DOUBLE_EQ(ghost->group()->alpha, 0);
  eng().advance(1200);
  EXPECT_NEAR(ghost->group()->x - startX, (m.dropCell.c - m.grabCell.c) * 72.0, 0.01);
  EXPECT_NEAR(ghost->group()->y - startY, (m.dropCell.r - m.grabCell.r) * 72.0, 0.01);
  EXPECT_DOUBLE_EQ(ghost->group()->alpha, training::ghostAlpha);
  // The pointer went the same way, its tip on the dragged cell.
  EXPECT_NEAR(training().pointer()->x, (m.dropCell.c - 1) * 72.0 + 36, 0.01);
  EXPECT_NEAR(training().pointer()->y, (m.dropCell.r - 1) * 72.0 + 36, 0.01);
}

TEST_F(TrainingTest, EveryWordsDropPointContinuesItsOtherPart) {
  // Moved so that its grab cell lands on the drop cell, the moving part reads on from (or
  // into) the target part along the word's line, with no gap.
  const LevelState& state = scene().state();
  ASSERT_EQ(state.remainWords.size(), 3u);
  for (const std::string& word : state.remainWords) {
    SCOPED_TRACE(word);
    std::optional<TrainingMove> m = trainingMove(scene(), word);
    ASSERT_TRUE(m);
    const auto& order = state.words2Blocks.at(word);
    const bool movingSecond = word == training::wednesday;
    EXPECT_EQ(m->moving, movingSecond ? order[1] : order[0]);
    const puzzle::Block& target = movingSecond ? *order[0] : *order[1];
    const int dr = m->dropCell.r - m->grabCell.r, dc = m->dropCell.c - m->grabCell.c;
    std::vector<puzzle::Pos> cells;
    auto add = [&cells, &word](const puzzle::Block& b, int ddr, int ddc) {
      for (puzzle::Pos p : *b.getWordPositions(word)) {
        cells.push_back({b.row + p.r - 1 + ddr, b.col + p.c - 1 + ddc});
      }
    };
    if (movingSecond) {
      add(target, 0, 0);
      add(*m->moving, dr, dc);
    } else {
      add(*m->moving, dr, dc);
      add(target, 0, 0);
    }
    const int orientation = *scene().wordFinding()->wordOrientation(word);
    for (size_t i = 1; i < cells.size(); ++i) {
      if (orientation == 1) {
        EXPECT_EQ(cells[i].r, cells[0].r);
        EXPECT_EQ(cells[i].c, cells[i - 1].c - 1);  // right to left
      } else {
        EXPECT_EQ(cells[i].c, cells[0].c);
        EXPECT_EQ(cells[i].r, cells[i - 1].r + 1);  // top to bottom
      }
    }
  }
}

TEST_F(TrainingTest, AMoveStopsTheGhostAndTheDemonstrationResumesAfterOneAndAHalfSeconds) {
  untilTraining();
  eng().advance(300);
  const std::string before = training().move()->word;
  scene().hooks().intro->restartTraining(scene(), false);
  EXPECT_FALSE(training().travelling());
  EXPECT_FALSE(training().pointer()->isVisible);
  EXPECT_TRUE(training().restartPending());
  eng().advance(1400);
  EXPECT_FALSE(training().travelling());
  eng().advance(200);
  ASSERT_TRUE(training().travelling());
  EXPECT_TRUE(training().pointer()->isVisible);
  EXPECT_EQ(training().move()->word, before);  // the same word is still to be found

  // Leaving the level ends it for good.
  scene().hooks().intro->restartTraining(scene(), true);
  EXPECT_FALSE(training().travelling());
  EXPECT_FALSE(training().started());
  eng().advance(3000);
  EXPECT_FALSE(training().travelling());
  // And a move after that does not start it again.
  scene().hooks().intro->restartTraining(scene(), false);
  eng().advance(2000);
  EXPECT_FALSE(training().travelling());
}

TEST_F(TrainingTest, PassesFollowEachOtherUntilTheWordsAreFound) {
  untilTraining();
  const int first = training().passes();
  // The travel, the ghost's fade, then at once the next pass.
  eng().advance(100 + 1000 + 600 + 300 + 50);
  ASSERT_TRUE(training().travelling());
  EXPECT_EQ(training().passes(), first + 1);
  // With no word left, the pointer goes.
  scene().state().remainWords.clear();
  scene().hooks().intro->restartTraining(scene(), false);
  eng().advance(1600);
  EXPECT_FALSE(training().travelling());
  EXPECT_EQ(training().pointer(), nullptr);
}

}  // namespace
}  // namespace velkoro::level::testing
