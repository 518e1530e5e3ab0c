// The bridge to the game's own board and word finding.
#include <gtest/gtest.h>

#include "tests/tools/fixtures.h"
#include "tools/game_rules.h"
#include "tools/solver.h"

namespace velkoro::tool {
namespace {

TEST(GameRulesTest, TheGamesModulesSolveWhatTheToolPlanned) {
  GameRulesHost host;
  for (const PuzzleRecord& p : {testing::fruitPuzzle(), testing::picturePuzzle()}) {
    const auto s = solveLayout(p);
    ASSERT_TRUE(s.has_value());
    const Playthrough play = playToSolution(p, *s);
    ASSERT_TRUE(play.solved);
    EXPECT_TRUE(gameStartFaults(p, host).empty());
    EXPECT_EQ(replayWithGameRules(p, play, host), "");
    // Stopping one drop short leaves two blocks, and the game says so.
    Playthrough shorter = play;
    shorter.moves.pop_back();
    EXPECT_NE(replayWithGameRules(p, shorter, host).find("ends with 2 blocks"), std::string::npos);
  }
}

TEST(GameRulesTest, TheGameSeesAStartThatAlreadyJoins) {
  GameRulesHost host;
  PuzzleRecord p = testing::fruitPuzzle();
  p.blocks[1].row = 3;  // B straight above C
  p.blocks[1].col = 1;
  const auto faults = gameStartFaults(p, host);
  ASSERT_EQ(faults.size(), 2u);
  EXPECT_EQ(faults[0], "the game finds \"مشمش\" formed at the start");
  EXPECT_EQ(faults[1], "the game would join blocks at the first drop");

  PuzzleRecord picture = testing::picturePuzzle();
  picture.blocks[1].row = 1;  // frames 3/6 right beside 2
  picture.blocks[1].col = 3;
  EXPECT_EQ(gameStartFaults(picture, host).size(), 1u);
}

}  // namespace
}  // namespace velkoro::tool
