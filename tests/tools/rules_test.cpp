// The tool's copy of the game's block, board and word-finding rules.
#include <gtest/gtest.h>

#include "tests/tools/fixtures.h"
#include "tools/rules/level_sim.h"

namespace velkoro::tool::rules {
namespace {

using testing::block;
using testing::L;

const std::vector<std::string> kWords = {"قمر", "شمس", "نجم"};

TEST(SimBlockTest, BorderAndReadingOrder) {
  // A 2 x 2 block at row 0, col -1; word 1 along row 2 over columns 2 and 1, word 2 down
  // column 2; the corner cell (2, 2) carries both.
  SimBlock b(1, block(0, -1, {{std::nullopt, L("ش", {2})}, {L("م", {1}), L("ق", {1, 2})}}), kWords);
  const Border border = b.getBorder();
  EXPECT_EQ(border.left, -1);
  EXPECT_EQ(border.top, 0);
  EXPECT_EQ(border.right, 0);
  EXPECT_EQ(border.bottom, 1);
  EXPECT_EQ(b.getWordPositions("قمر"), (std::vector<Pos>{{2, 2}, {2, 1}}));
  EXPECT_EQ(b.getWordPositions("شمس"), (std::vector<Pos>{{1, 2}, {2, 2}}));
  EXPECT_EQ(b.getWordLetters("قمر"), "قم");
  EXPECT_EQ(b.blockWords(), (std::vector<std::string>{"شمس", "قمر"}));
}

TEST(SimBlockTest, WordLettersSplitIntoTouchingRuns) {
  // Columns 5, 4 and 2 of one row: two runs.
  SimBlock b(1, block(1, 1, {{std::nullopt, L("ر", {1}), std::nullopt, L("م", {1}), L("ق", {1})}}),
             kWords);
  EXPECT_EQ(b.getWordLetters2("قمر"), (std::vector<std::string>{"قم", "ر"}));
  EXPECT_TRUE(b.getWordLetters2("نجم").empty());
}

TEST(SimBlockTest, JoinKeepsEveryCellOnItsBoardCell) {
  SimBlock right(3, block(2, 4, {{L("ق", {1})}}), kWords);
  SimBlock left(5, block(1, 2, {{L("ش", {2}), std::nullopt}, {L("ر", {1}), L("م", {1})}}), kWords);
  SimBlock joined = unifyBlocks({&right, &left});
  EXPECT_EQ(joined.id(), 3);
  EXPECT_EQ(joined.row(), 1);
  EXPECT_EQ(joined.col(), 2);
  auto expected = right.getPositions();
  for (const Pos& p : left.getPositions()) expected.push_back(p);
  std::sort(expected.begin(), expected.end());
  auto got = joined.getPositions();
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, expected);
  EXPECT_EQ(joined.getWordLetters("قمر"), "قمر");
}

struct BoardFixture : ::testing::Test {
  std::vector<SimBlock> blocks;
  SimBoard board{40, 40, 0};
  void add(int id, BlockRecord rec) {
    blocks.emplace_back(id, rec, kWords);
    board.place(blocks.back());
  }
};

TEST_F(BoardFixture, SpanningTextMarksTheRightPieces) {
  // Right block: ق م carrying word 1; left block: ر carrying word 1, then carrying word 2.
  add(1, block(1, 2, {{L("م", {1}), L("ق", {1})}}));
  add(2, block(1, 1, {{L("ر", {1})}}));
  EXPECT_EQ(board.getWords(), (std::vector<std::string>{"قمرv"}));

  SimBoard other(40, 40, 0);
  SimBlock a(1, block(1, 2, {{L("م", {1}), L("ق", {1})}}), kWords);
  SimBlock b(2, block(1, 1, {{L("ر", {2})}}), kWords);
  other.place(a);
  other.place(b);
  EXPECT_EQ(other.getWords(), (std::vector<std::string>{"قمرx"}));
}

TEST_F(BoardFixture, TwoLettersAcrossABoundaryAreNotReported) {
  add(1, block(1, 2, {{L("ق", {1})}}));
  add(2, block(1, 1, {{L("م", {1})}}));
  EXPECT_TRUE(board.getWords().empty());
  board.unplace(blocks[0]);
  board.unplace(blocks[1]);
  EXPECT_FALSE(board.inRect().has_value());
}

TEST_F(BoardFixture, ThreeSegmentsGiveTheirSpansInOrder) {
  add(1, block(1, 5, {{L("ب", {1}), L("أ", {1})}}));  // read: أ ب
  add(2, block(1, 3, {{L("د", {1}), L("ج", {1})}}));  // ج د
  add(3, block(1, 2, {{L("ه", {1})}}));               // ه
  EXPECT_EQ(board.getWords(), (std::vector<std::string>{"أبجدv", "أبجدهv", "جدهv"}));
}

TEST_F(BoardFixture, AdjacentPairsCarryTheLettersUpToTheBoundary) {
  add(1, block(1, 3, {{L("م", {1}), L("ق", {1})}}));
  add(2, block(1, 1, {{L("س", {2}), L("ر", {1})}}));
  const auto pairs = board.getAdjacentGroups2(blocks[0].getBorder());
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].index, 1);
  EXPECT_EQ(pairs[0].orientation, 1);
  EXPECT_EQ(pairs[0].first, 1);
  EXPECT_EQ(pairs[0].second, 2);
  EXPECT_EQ(pairs[0].firstText, "قم");
  EXPECT_EQ(pairs[0].secondText, "رس");
}

TEST(PictureBoardTest, FramesFitOnlyAsInThePicture) {
  const std::vector<std::string> none;
  auto F = [](int f) { return std::optional<Cell>(Cell{.frame = f}); };
  struct Case {
    int left, right;  // frames side by side, or upper and lower when vertical
    bool vertical;
    bool fits;
  };
  // Six columns: 6 and 7 are in different rows; 8 sits above 14.
  for (const Case c : {Case{6, 7, false, false}, Case{7, 8, false, true}, Case{8, 14, true, true},
                       Case{8, 9, true, false}}) {
    SimBoard board(40, 40, 6);
    SimBlock a(1, block(1, 1, {{F(c.left)}}), none);
    SimBlock b(2, c.vertical ? block(2, 1, {{F(c.right)}}) : block(1, 2, {{F(c.right)}}), none);
    board.place(a);
    board.place(b);
    EXPECT_EQ(board.getAdjacentGroups(b.getBorder(), 2).size(), c.fits ? 2u : 0u)
        << c.left << " / " << c.right;
  }
  // A block whose own frames fit, touching nothing, joins nothing.
  SimBoard board(40, 40, 6);
  SimBlock lone(1, block(1, 1, {{F(1), F(2)}, {F(7), F(8)}}), none);
  board.place(lone);
  EXPECT_TRUE(board.getAdjacentGroups(lone.getBorder(), 1).empty());
}

TEST(LevelSimTest, CorrectNeighboursJoinBeforeTheWordIsComplete) {
  PuzzleRecord p = testing::fruitPuzzle();
  LevelSim sim(p);
  EXPECT_EQ(sim.remainWords().size(), 3u);
  EXPECT_EQ(sim.wordBlocks("مشمش"), (std::vector<int>{2, 3}));
  EXPECT_EQ(sim.wordOrientation("موز"), 1);
  EXPECT_EQ(sim.wordOrientation("مشمش"), 2);
  // B (م/ش) straight above C (مر/ش): the two halves of مشمش meet and join at once.
  MoveResult r = sim.move(2, 3, 1);
  ASSERT_TRUE(r.placed);
  EXPECT_EQ(r.found, (std::vector<std::string>{"مشمش"}));
  EXPECT_EQ(r.joined, (std::vector<int>{2, 3}));
  EXPECT_EQ(sim.blocks().size(), 3u);
  EXPECT_EQ(sim.remainWords().count("مشمش"), 0u);
  // A dropped onto a covered cell changes nothing.
  EXPECT_FALSE(sim.move(1, 3, 1).placed);
}

TEST(LevelSimTest, PiecesSpelledByTheWrongBlocksAreOnlyAlmostFormed) {
  // Block 2 carries ر for word 2, so قم + ر spells قمر without being its pieces.
  PuzzleRecord p{.id = 1, .clue = "x", .words = kWords};
  p.blocks.push_back(block(1, 4, {{L("م", {1}), L("ق", {1})}}));
  p.blocks.push_back(block(1, 1, {{L("ر", {2})}}));
  p.blocks.push_back(block(3, 1, {{L("ر", {1})}}));
  LevelSim sim(p);
  MoveResult r = sim.move(2, 1, 3);
  EXPECT_TRUE(r.found.empty());
  EXPECT_EQ(r.almost, (std::vector<std::string>{"قمر"}));
  EXPECT_TRUE(r.joined.empty());
}

}  // namespace
}  // namespace velkoro::tool::rules
