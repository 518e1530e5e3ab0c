#include "puzzle/board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/puzzle/model_fixture.h"

namespace velkoro::puzzle {
namespace {

using testing::Json;
using testing::letterBlock;
using testing::pictureBlock;
using testing::wordList;

// A board with the given blocks placed.
struct Level {
  explicit Level(std::vector<BlockPtr> bs, int actCols = 0) : board(40, 40, actCols), blocks(bs) {
    for (auto& b : blocks) board.place(*b);
  }
  Board board;
  std::vector<BlockPtr> blocks;
};

TEST(Board, PlaceUnplaceAndFreeCells) {
  auto words = wordList({"اب"});
  auto a =
      letterBlock(Json::parse(R"([[["ب", [1]], null], [null, ["ا", [1]]]])"), -1, -2, words, 1);
  Board board;
  EXPECT_FALSE(board.inRect);
  EXPECT_EQ(board.getWrapperRect(), WrapperRect{});
  EXPECT_TRUE(board.getWords().empty());

  board.place(*a);
  EXPECT_EQ(board.blocks.size(), 1u);
  EXPECT_EQ(board.blocks.at(1), a.get());
  EXPECT_FALSE(board.checkEmpty({{-1, -2}}));
  EXPECT_FALSE(board.checkEmpty({{5, 5}, {0, -1}}));
  // The empty cells of the grid stay free.
  EXPECT_TRUE(board.checkEmpty({{-1, -1}, {0, -2}}));
  ASSERT_NE(board.at(0, -1), nullptr);
  EXPECT_EQ(board.at(0, -1)->block, a.get());
  EXPECT_EQ(board.at(0, -1)->local, (Pos{2, 2}));
  EXPECT_EQ(board.at(0, -1)->cell().letter, "ا");
  EXPECT_EQ(board.inRect, (Border{-2, -1, -1, 0}));

  board.unplace(*a);
  EXPECT_TRUE(board.blocks.empty());
  EXPECT_TRUE(board.checkEmpty({{-1, -2}, {0, -1}}));
  EXPECT_FALSE(board.inRect);

  a->setPlace(3, 3, false);
  board.place(*a);
  EXPECT_TRUE(board.checkEmpty({{-1, -2}}));
  EXPECT_FALSE(board.checkEmpty({{4, 4}}));
}

TEST(Board, UnplaceLeavesAnotherBlocksCover) {
  auto words = wordList({"اب"});
  auto a = letterBlock(Json::parse(R"([[["ب", [1]]]])"), 1, 1, words, 1);
  auto b = letterBlock(Json::parse(R"([[["ا", [1]]]])"), 1, 1, words, 2);
  Board board;
  board.place(*a);
  board.place(*b);  // put on top of a: b's cover wins
  board.unplace(*a);
  ASSERT_NE(board.at(1, 1), nullptr);
  EXPECT_EQ(board.at(1, 1)->block, b.get());
  EXPECT_EQ(board.blocks.count(2), 1u);
}

TEST(Board, UnplacingABlockThatIsNotOnTheBoardChangesNothing) {
  // A block never placed, and one whose number another block placed since has taken.
  auto words = wordList({"اب"});
  auto placed = letterBlock(Json::parse(R"([[["ب", [1]]]])"), 1, 1, words, 1);
  auto stranger = letterBlock(Json::parse(R"([[["ا", [1]]]])"), 5, 5, words, 1);
  auto absent = letterBlock(Json::parse(R"([[["ا", [1]]]])"), 1, 1, words, 7);
  Board board;
  board.place(*placed);
  board.unplace(*stranger);
  board.unplace(*absent);
  EXPECT_EQ(board.blocks.size(), 1u);
  EXPECT_EQ(board.blocks.at(1), placed.get());
  ASSERT_NE(board.at(1, 1), nullptr);
  EXPECT_EQ(board.at(1, 1)->block, placed.get());
}

TEST(Board, EnclosingRectangleInPixels) {
  auto words = wordList({"ابجد"});
  Level level({letterBlock(Json::parse(R"([[["ب", [1]], ["ا", [1]]]])"), -1, -2, words, 1),
               letterBlock(Json::parse(R"([[["د", [1]]], [["ج", [1]]]])"), -1, 1, words, 2)});
  EXPECT_EQ(level.board.inRect, (Border{-2, -1, 1, 0}));
  // Columns -2..1 cover x from -216 to 72, rows -1..0 cover y from -144 to 0.
  EXPECT_EQ(level.board.getWrapperRect(), (WrapperRect{-72, -72, 288, 144}));
}

TEST(BoardWords, TextAcrossTwoBlocksCarriesTheWordOrNot) {
  auto words = wordList({"قلم", "مر"});
  struct Case {
    const char* left;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {R"([[["م", [1]]]])", {"قلمv"}},
      {R"([[["م", [2]]]])", {"قلمx"}},
  };
  for (const Case& c : cases) {
    Level level({letterBlock(Json::parse(R"([[["ل", [1]], ["ق", [1]]]])"), 1, 2, words, 1),
                 letterBlock(Json::parse(c.left), 1, 1, words, 2)});
    EXPECT_EQ(level.board.getWords(), c.expected) << c.left;
  }
}

TEST(BoardWords, TwoLettersAreNeverReported) {
  auto words = wordList({"اب"});
  Level level({letterBlock(Json::parse(R"([[["ا", [1]]]])"), 1, 2, words, 1),
               letterBlock(Json::parse(R"([[["ب", [1]]]])"), 1, 1, words, 2)});
  EXPECT_TRUE(level.board.getWords().empty());
  // Nor are letters that lie inside one block.
  Level one(
      {letterBlock(Json::parse(R"([[["ج", [1]], ["ب", [1]], ["ا", [1]]]])"), 1, 1, words, 1)});
  EXPECT_TRUE(one.board.getWords().empty());
}

TEST(BoardWords, ThreeSegmentsGiveTheirSpansInOrder) {
  // Segments in reading order: "اب" (word 1), "جد" (word 1), "هو" (word 2).
  auto words = wordList({"ابجد", "هو"});
  Level level({letterBlock(Json::parse(R"([[["ب", [1]], ["ا", [1]]]])"), 2, 5, words, 1),
               letterBlock(Json::parse(R"([[["د", [1]], ["ج", [1]]]])"), 2, 3, words, 2),
               letterBlock(Json::parse(R"([[["و", [2]], ["ه", [2]]]])"), 2, 1, words, 3)});
  EXPECT_EQ(level.board.getWords(), (std::vector<std::string>{"ابجدv", "ابجدهوx", "جدهوx"}));
}

TEST(BoardWords, OnlyTheFirstCellOfASegmentNamesItsWords) {
  // The right block's first cell in reading order carries word 2 only, so the run does not
  // carry word 1 although the next cell does.
  auto words = wordList({"بجد", "ا"});
  Level level({letterBlock(Json::parse(R"([[["ب", [1]], ["ا", [2]]]])"), 1, 3, words, 1),
               letterBlock(Json::parse(R"([[["د", [1]], ["ج", [1]]]])"), 1, 1, words, 2)});
  EXPECT_EQ(level.board.getWords(), (std::vector<std::string>{"ابجدx"}));
}

TEST(BoardWords, RowsFirstThenColumnsOnNegativeCells) {
  // Row -3: "قلم" right to left over two blocks. Column -5: "نور" top down over two blocks,
  // the upper one being the row's left block.
  auto words = wordList({"قلم", "نور", "مدن"});
  Level level({letterBlock(Json::parse(R"([[["ل", [1]], ["ق", [1]]]])"), -3, -4, words, 1),
               letterBlock(Json::parse(R"([[["م", [1, 3]]], [["و", [2]]]])"), -3, -5, words, 2),
               letterBlock(Json::parse(R"([[["ر", [2]]]])"), -1, -5, words, 3)});
  EXPECT_EQ(level.board.getWords(), (std::vector<std::string>{"قلمv", "مورx"}));

  // A free cell cuts a line: with a gap, nothing spans it.
  level.board.unplace(*level.blocks[2]);
  level.blocks[2]->setPlace(0, -5, false);
  level.board.place(*level.blocks[2]);
  EXPECT_EQ(level.board.getWords(), (std::vector<std::string>{"قلمv"}));
}

TEST(BoardWords, LettersAreCountedAsCharactersNotBytes) {
  // "أ" written as alef and a combining hamza is one letter in four bytes: two cells are still
  // two letters, three are three.
  const std::string hamzaAlef = "\u0627\u0654";
  auto words = wordList({hamzaAlef + "سد"});
  Level three(
      {letterBlock(Json::parse(R"([[["س", [1]], [")" + hamzaAlef + R"(", [1]]]])"), 1, 2, words, 1),
       letterBlock(Json::parse(R"([[["د", [1]]]])"), 1, 1, words, 2)});
  EXPECT_EQ(three.board.getWords(), (std::vector<std::string>{hamzaAlef + "سدv"}));
  Level pair({letterBlock(Json::parse(R"([[[")" + hamzaAlef + R"(", [1]]]])"), 1, 2, words, 1),
              letterBlock(Json::parse(R"([[["س", [1]]]])"), 1, 1, words, 2)});
  EXPECT_TRUE(pair.board.getWords().empty());
}

TEST(BoardJoins, SideBySideAndStackedPairsWithTheirTexts) {
  // "كتاب" along row 1 over two blocks; "نور" down column 1 over two blocks.
  auto words = wordList({"كتاب", "نور"});
  Level level({letterBlock(Json::parse(R"([[["ت", [1]], ["ك", [1]]]])"), 1, 3, words, 1),
               letterBlock(Json::parse(R"([[["ب", [1]], ["ا", [1]]]])"), 1, 1, words, 2),
               letterBlock(Json::parse(R"([[["ن", [2]]], [["و", [2]]]])"), 3, 1, words, 3),
               letterBlock(Json::parse(R"([[["ر", [2]]]])"), 5, 1, words, 4)});
  const auto& b = level.blocks;
  const auto found = level.board.getJoinCandidates(b[1]->getBorder(), b[1]->id);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].index, 1);
  EXPECT_EQ(found[0].orientation, 1);
  EXPECT_EQ(found[0].first, b[0].get());
  EXPECT_EQ(found[0].second, b[1].get());
  EXPECT_EQ(found[0].firstText, "كت");
  EXPECT_EQ(found[0].secondText, "اب");

  const auto down = level.board.getJoinCandidates(b[3]->getBorder(), b[3]->id);
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].index, 2);
  EXPECT_EQ(down[0].orientation, 2);
  EXPECT_EQ(down[0].first, b[2].get());
  EXPECT_EQ(down[0].second, b[3].get());
  EXPECT_EQ(down[0].firstText, "نو");
  EXPECT_EQ(down[0].secondText, "ر");
  // A border around everything finds both pairs, rows first.
  const auto all = level.board.getJoinCandidates(Border{1, 1, 4, 5});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].orientation, 1);
  EXPECT_EQ(all[1].orientation, 2);
}

TEST(BoardJoins, SharedIndexAndTextsStopAtOtherBlocks) {
  // Three blocks in a row around the moved middle one, whose texts stop at its own cells. Its
  // left cell shares words 3 and 1 with the left block's cell; the first of its own list wins.
  // The block below shares nothing.
  auto words = wordList({"a", "b", "c"});
  Level level({letterBlock(Json::parse(R"([[["ز", [2]]]])"), 1, 4, words, 1),
               letterBlock(Json::parse(R"([[["ص", [3, 1]], ["س", [2]]]])"), 1, 2, words, 2),
               letterBlock(Json::parse(R"([[["ض", [1, 3]]]])"), 1, 1, words, 3),
               letterBlock(Json::parse(R"([[["ط", [9]]]])"), 2, 1, words, 4)});
  const auto found = level.board.getJoinCandidates(level.blocks[1]->getBorder());
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].index, 2);
  EXPECT_EQ(found[0].firstText, "ز");
  EXPECT_EQ(found[0].secondText, "سص");
  EXPECT_EQ(found[1].index, 3);
  EXPECT_EQ(found[1].first, level.blocks[1].get());
  EXPECT_EQ(found[1].firstText, "سص");
  EXPECT_EQ(found[1].secondText, "ض");
}

TEST(BoardPictures, FramesMeetAsInThePicture) {
  // A 6-column picture.
  struct Case {
    const char* what;
    std::vector<std::vector<int>> moved, other;
    int otherRow, otherCol;
    bool fits;
  };
  const std::vector<Case> cases = {
      {"6 left of 7: different picture rows", {{7}}, {{6}}, 1, 1, false},
      {"7 left of 8", {{8}}, {{7}}, 1, 1, true},
      {"8 left of 7", {{7}}, {{8}}, 1, 1, false},
      {"8 above 14", {{14}}, {{8}}, 0, 2, true},
      {"8 above 15", {{15}}, {{8}}, 0, 2, false},
  };
  for (const Case& c : cases) {
    auto moved = pictureBlock(c.moved, 1, 2, 1);
    auto other = pictureBlock(c.other, c.otherRow, c.otherCol, 2);
    Level level({moved, other}, 6);
    const auto group = level.board.getAdjacentGroups(moved->getBorder(), *moved);
    if (c.fits) {
      ASSERT_EQ(group.size(), 2u) << c.what;
      EXPECT_NE(std::find(group.begin(), group.end(), moved.get()), group.end()) << c.what;
      EXPECT_NE(std::find(group.begin(), group.end(), other.get()), group.end()) << c.what;
    } else {
      EXPECT_TRUE(group.empty()) << c.what;
    }
  }
}

TEST(BoardPictures, OnlyPairsWithTheMovedBlockCount) {
  // The moved block is whole inside (1 2 / 7 8) and touches nothing: empty. Two other blocks
  // that fit each other elsewhere do not make a group for it.
  auto moved = pictureBlock({{1, 2}, {7, 8}}, 1, 1, 1);
  auto a = pictureBlock({{4}}, 5, 5, 2);
  auto b = pictureBlock({{5}}, 5, 6, 3);
  Level level({moved, a, b}, 6);
  EXPECT_TRUE(level.board.getAdjacentGroups(moved->getBorder(), *moved).empty());
  // Putting frame 3 right of 2 joins it.
  auto three = pictureBlock({{3}, {9}}, 1, 3, 4);
  level.board.place(*three);
  const auto group = level.board.getAdjacentGroups(three->getBorder(), *three);
  EXPECT_EQ(group.size(), 2u);
  Board noColumns;
  EXPECT_TRUE(noColumns.getAdjacentGroups(moved->getBorder(), *moved).empty());
}

TEST(BoardLocate, WordsAlongRowsAndColumnsInReadingOrder) {
  auto words = wordList({"قلم", "نور"});
  auto right = letterBlock(Json::parse(R"([[["ل", [1]], ["ق", [1]]]])"), 1, 2, words, 1);
  auto left = letterBlock(Json::parse(R"([[["م", [1]]], [["ن", [2]]]])"), 1, 1, words, 2);
  auto below = letterBlock(Json::parse(R"([[["و", [2]]], [["ر", [2]]]])"), 3, 1, words, 3);
  Level level({right, left, below});
  EXPECT_EQ(level.board.getBlocks("قلم"),
            (std::vector<WordTile>{{right.get(), 1, 2}, {right.get(), 1, 1}, {left.get(), 1, 1}}));
  EXPECT_EQ(level.board.getBlocks("نور"),
            (std::vector<WordTile>{{left.get(), 2, 1}, {below.get(), 1, 1}, {below.get(), 2, 1}}));
  EXPECT_EQ(level.board.getBlocks("ملق"), std::nullopt);  // not read left to right
  EXPECT_EQ(level.board.getBlocks(""), std::nullopt);
}

TEST(BoardLocate, AWordOnTheBoardTwiceIsFoundAtItsFirstPlace) {
  // "قلم" along row 1 and again along row 3, and down column 5 below them.
  auto words = wordList({"قلم"});
  const Json row = Json::parse(R"([[["م", [1]], ["ل", [1]], ["ق", [1]]]])");
  auto first = letterBlock(row, 1, 1, words, 1);
  auto second = letterBlock(row, 3, 1, words, 2);
  auto down =
      letterBlock(Json::parse(R"([[["ق", [1]]], [["ل", [1]]], [["م", [1]]]])"), 5, 5, words, 3);
  for (auto order :
       {std::vector<BlockPtr>{first, second, down}, std::vector<BlockPtr>{down, second, first}}) {
    Level level(order);
    EXPECT_EQ(
        level.board.getBlocks("قلم"),
        (std::vector<WordTile>{{first.get(), 1, 3}, {first.get(), 1, 2}, {first.get(), 1, 1}}));
  }
}

TEST(BoardLocate, NoWrapFromOneRowIntoTheNext) {
  // "قل" at the left end of row 1 and "م" at the right end of row 2.
  auto words = wordList({"قلم"});
  Level level(
      {letterBlock(Json::parse(R"([[["ل", [1]], ["ق", [1]], null, null]])"), 1, 1, words, 1),
       letterBlock(Json::parse(R"([[["م", [1]]]])"), 2, 4, words, 2)});
  EXPECT_EQ(level.board.getBlocks("قلم"), std::nullopt);
}

TEST(BoardLocate, RepeatedLettersAreFoundAfterAFalseStart) {
  // Reading "ا ا ا ب": the word "ااب" starts at the second cell.
  auto words = wordList({"ااب"});
  auto a = letterBlock(Json::parse(R"([[["ا", [1]], ["ا", [1]]]])"), 1, 3, words, 1);
  auto b = letterBlock(Json::parse(R"([[["ب", [1]], ["ا", [1]]]])"), 1, 1, words, 2);
  Level level({a, b});
  EXPECT_EQ(level.board.getBlocks("ااب"),
            (std::vector<WordTile>{{a.get(), 1, 1}, {b.get(), 1, 2}, {b.get(), 1, 1}}));
}

TEST(BoardLocate, LetterWithACombiningMarkIsOneCharacter) {
  const std::string hamzaAlef = "\u0627\u0654";
  const std::string word = hamzaAlef + "سد";
  auto words = wordList({word});
  auto right =
      letterBlock(Json::parse(R"([[["س", [1]], [")" + hamzaAlef + R"(", [1]]]])"), 1, 2, words, 1);
  auto left = letterBlock(Json::parse(R"([[["د", [1]]]])"), 1, 1, words, 2);
  // A bare alef on another row must not match the first character.
  auto bare = letterBlock(Json::parse(R"([[["د", [1]], ["س", [1]], ["ا", [1]]]])"), 3, 1, words, 3);
  Level level({right, left, bare});
  EXPECT_EQ(level.board.getBlocks(word),
            (std::vector<WordTile>{{right.get(), 1, 2}, {right.get(), 1, 1}, {left.get(), 1, 1}}));
  EXPECT_EQ(level.board.getBlocks("اسد"),
            (std::vector<WordTile>{{bare.get(), 1, 3}, {bare.get(), 1, 2}, {bare.get(), 1, 1}}));
}

}  // namespace
}  // namespace velkoro::puzzle
