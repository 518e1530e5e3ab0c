// The input script that plays a level through the touch path.
#include <gtest/gtest.h>

#include "play/script_writer.h"
#include "play/solver.h"
#include "tests/tools/fixtures.h"

namespace velkoro::tool {
namespace {

TEST(ScriptTest, TheSnapTakesTheCellUnderTheLiftedBlock) {
  // A block at (1, 1) dragged by 20 + 35 units right and 20 + 43 down at zoom 1 lies 35 and 43
  // units into cell (1, 1) after the lift: that cell. One unit further tries the next ones.
  EXPECT_EQ(dropCell(1, 1, 0, 0, 55, 63, 1), (puzzle::Pos{1, 1}));
  EXPECT_EQ(dropCell(1, 1, 0, 0, 56, 63, 1), (puzzle::Pos{1, 2}));
  EXPECT_EQ(dropCell(1, 1, 0, 0, 55, 64, 1), (puzzle::Pos{2, 1}));
  // Zoomed out to 0.5, half the finger travel moves the block as far.
  EXPECT_EQ(dropCell(3, -2, 100, 100, 100 + 0.5 * (72 * 4 + 30), 100 + 0.5 * (-72 + 40), 0.5),
            (puzzle::Pos{2, 2}));
}

TEST(ScriptTest, EveryDragLandsItsBlockOnThePlannedCell) {
  for (const PuzzleRecord& p : {testing::fruitPuzzle(), testing::picturePuzzle()}) {
    const auto solution = solveLayout(p);
    ASSERT_TRUE(solution.has_value());
    const Playthrough play = playToSolution(p, *solution);
    ASSERT_TRUE(play.solved);
    const Script script = writeSolveScript(p, play);
    ASSERT_EQ(script.drags.size(), play.moves.size());
    for (size_t i = 0; i < script.drags.size(); ++i) {
      const ScriptDrag& d = script.drags[i];
      EXPECT_EQ(dropCell(d.from.r, d.from.c, d.x1, d.y1, d.x2, d.y2, d.scale), d.to) << i;
      EXPECT_EQ(d.to, (puzzle::Pos{play.moves[i].row, play.moves[i].col}));
    }
    EXPECT_TRUE(script.warnings.empty()) << ::testing::PrintToString(script.warnings);
    // One tap for the intro (and on a picture puzzle one for the skip explanation's button),
    // then one drag line per move.
    size_t lines = 0, drags = 0;
    for (size_t at = 0; (at = script.text.find('\n', at)) != std::string::npos; ++at) ++lines;
    for (size_t at = 0; (at = script.text.find(" drag 1 ", at)) != std::string::npos; ++at) {
      ++drags;
    }
    EXPECT_EQ(drags, play.moves.size());
    EXPECT_EQ(lines, play.moves.size() + (p.isPicture() ? 3 : 2));
    EXPECT_NE(script.text.find(" tap "), std::string::npos);
  }
}

}  // namespace
}  // namespace velkoro::tool
