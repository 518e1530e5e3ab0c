// Solving records from their cells alone, and playing them to one block under the game's rules.
#include <gtest/gtest.h>

#include "tests/tools/fixtures.h"
#include "tools/solver.h"

namespace velkoro::tool {
namespace {

TEST(SolverTest, FindsTheSolvedLayoutOfAHandMadeRecord) {
  const PuzzleRecord p = testing::fruitPuzzle();
  std::string why;
  const auto s = solveLayout(p, &why);
  ASSERT_TRUE(s.has_value()) << why;
  EXPECT_EQ(s->rows, 4);
  EXPECT_EQ(s->cols, 4);
  EXPECT_EQ(s->places, (std::vector<rules::Pos>{{1, 1}, {1, 3}, {3, 3}, {3, 1}}));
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
  PuzzleRecord p = testing::fruitPuzzle();
  // C (the largest block) stays; D starts on the cell where B must go, above C's م.
  p.blocks[3].row = 3;
  p.blocks[3].col = 0;
  const auto s = solveLayout(p);
  ASSERT_TRUE(s.has_value());
  const Playthrough play = playToSolution(p, *s);
  EXPECT_TRUE(play.solved) << play.failure;
  ASSERT_FALSE(play.moves.empty());
  EXPECT_TRUE(play.moves.front().parking);
  EXPECT_EQ(play.moves.front().block, 4);
  EXPECT_TRUE(play.moves.front().joined.empty());
}

TEST(SolverTest, PlaysPicturePuzzles) {
  const PuzzleRecord p = testing::picturePuzzle();
  const auto s = solveLayout(p);
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->places, (std::vector<rules::Pos>{{1, 1}, {1, 3}, {2, 2}, {3, 1}}));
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
