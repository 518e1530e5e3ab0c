// Solving records from their cells alone, and playing them to one block under the game's rules.
#include <gtest/gtest.h>

#include <algorithm>

#include "play/solver.h"
#include "tests/tools/fixtures.h"
#include "tools/checker.h"

namespace velkoro::tool {
namespace {

TEST(SolverTest, FindsTheSolvedLayoutOfAHandMadeRecord) {
  const PuzzleRecord p = testing::fruitPuzzle();
  std::string why;
  const auto s = solveLayout(p, &why);
  ASSERT_TRUE(s.has_value()) << why;
  EXPECT_EQ(s->rows, 4);
  EXPECT_EQ(s->cols, 4);
  EXPECT_EQ(s->places, (std::vector<puzzle::Pos>{{1, 1}, {1, 3}, {3, 3}, {3, 1}}));
  EXPECT_EQ(drawSolution(p, *s),
            (std::vector<std::string>{"ز و م .", ". . ش .", "ن ا م ر", ". . ش ."}));
}

TEST(SolverTest, PlaysTheRecordDownToOneBlock) {
  const PuzzleRecord p = testing::fruitPuzzle();
  const auto s = solveLayout(p);
  ASSERT_TRUE(s.has_value());
  const Playthrough play = playToSolution(p, *s);
  EXPECT_TRUE(play.solved) << play.failure;
  // Four blocks need three joins, each made by a drop.
  int joins = 0;
  for (const auto& m : play.moves) joins += !m.joined.empty();
  EXPECT_EQ(joins, 3);
  EXPECT_GE(play.moves.size(), 3u);
}

TEST(SolverTest, MovesABlockOutOfTheWayWhenItCoversATargetCell) {
  // All four blocks packed into a 4 x 4 square, the size of the solved layout, so that the
  // layout can only grow there: D stands where C belongs and must move away first.
  PuzzleRecord p = testing::fruitPuzzle();
  p.blocks[0].row = 1, p.blocks[0].col = 1;  // A, already at its place
  p.blocks[1].row = 1, p.blocks[1].col = 4;  // B
  p.blocks[2].row = 3, p.blocks[2].col = 1;  // C
  p.blocks[3].row = 4, p.blocks[3].col = 3;  // D
  ASSERT_TRUE(checkRecord(p, {}).empty());
  const auto s = solveLayout(p);
  ASSERT_TRUE(s.has_value());
  const Playthrough play = playToSolution(p, *s);
  EXPECT_TRUE(play.solved) << play.failure;
  const auto parked = std::find_if(play.moves.begin(), play.moves.end(),
                                   [](const PlannedMove& m) { return m.parking; });
  ASSERT_NE(parked, play.moves.end());
  EXPECT_EQ(parked->block, 4);
  EXPECT_TRUE(parked->joined.empty());
}

TEST(GameLevelTest, ACopyIsALevelOfItsOwn) {
  // The solver tries moves on copies: a move on one must leave the other as it was.
  const GameLevel start(testing::fruitPuzzle());
  GameLevel trial = start;
  // B (م/ش) straight above C (مر/ش): the two halves of مشمش meet and join at once.
  const MoveResult r = trial.move(2, 3, 1);
  ASSERT_TRUE(r.placed);
  EXPECT_EQ(r.joinedInto, 2);
  EXPECT_EQ(trial.ids(), (std::vector<int>{1, 4, 2}));
  EXPECT_EQ(trial.state().remainWords.count("مشمش"), 0u);
  // A dropped onto a covered cell changes nothing.
  EXPECT_FALSE(trial.move(1, 3, 1).placed);

  EXPECT_EQ(start.ids(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(start.state().remainWords.count("مشمش"), 1u);
  ASSERT_NE(start.board().at(1, 5), nullptr);
  EXPECT_EQ(start.board().at(1, 5)->block, start.block(2));
  EXPECT_EQ(start.board().at(3, 1), nullptr);
  // The copy's blocks are its own, and the original still plays the same move the same way.
  EXPECT_NE(trial.block(1), start.block(1));
  GameLevel again = start;
  EXPECT_EQ(again.move(2, 3, 1).joined, r.joined);
}

TEST(SolverTest, PlaysPicturePuzzles) {
  const PuzzleRecord p = testing::picturePuzzle();
  const auto s = solveLayout(p);
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->places, (std::vector<puzzle::Pos>{{1, 1}, {1, 3}, {2, 2}, {3, 1}}));
  EXPECT_TRUE(playToSolution(p, *s).solved);
}

TEST(SolverTest, ExplainsWhyThereIsNoSolvedLayout) {
  PuzzleRecord p = testing::fruitPuzzle();
  p.blocks[3].letters[0][0]->letter = "ل";  // رمان now ends in ل
  std::string why;
  EXPECT_FALSE(solveLayout(p, &why).has_value());
  EXPECT_NE(why.find("رمان"), std::string::npos) << why;

  PuzzleRecord apart = testing::fruitPuzzle();
  apart.blocks[0].letters[0][0]->words = {3};  // A's ز no longer belongs to موز
  EXPECT_FALSE(solveLayout(apart, &why).has_value());
}

}  // namespace
}  // namespace velkoro::tool
