/*
 * Checks the block model from its stored record up to joined blocks. Sparse JSON of letters or
 * picture frames is parsed into a grid, a block is built from that grid at a board position, and
 * its words, positions and view calls are compared with hand-worked values. Word positions and
 * tile visits use cells local to the block, counted from 1, while placements and borders use board
 * cells, which may be zero or negative. Joining blocks has to turn one kind into the other without
 * moving a letter, so the last tests compare board cells before and after a join.
 */
#include "puzzle/block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/puzzle/model_fixture.h"

namespace velkoro::puzzle {
namespace {

using testing::Json;
using testing::letterBlock;
using testing::wordList;

// A 3 x 3 block: "قلم" along row 2 (read from column 3 to column 1) crossing "رقص" down
// column 3 at the shared "ق".
const char* kCross = R"([
  [null, null, ["ر", [2]]],
  [["م", [1]], ["ل", [1]], ["ق", [1, 2]]],
  [null, null, ["ص", [2]]]
])";
// The same cross with every level keyed by numbers counted from 1. Keys left out stand for the
// nulls of the array form. The word list of "ق" and the whole cell of "ص" are objects too, so the
// parser has to accept either form at each depth.
const char* kCrossAsObjects = R"({
  "1": {"3": ["ر", [2]]},
  "2": {"1": ["م", [1]], "2": ["ل", [1]], "3": ["ق", {"1": 1, "2": 2}]},
  "3": {"3": {"1": "ص", "2": [2]}}
})";

TEST(LetterGrid, BothSparseFormsGiveTheSameGrid) {
  const Grid a = parseLetters(Json::parse(kCross), 3, 3);
  const Grid b = parseLetters(Json::parse(kCrossAsObjects), 3, 3);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.rows(), 3);
  EXPECT_EQ(a.cols(), 3);
  EXPECT_EQ(a.at(2, 3).letter, "ق");
  EXPECT_EQ(a.at(2, 3).words, (std::vector<int>{1, 2}));
  // A cell inside the grid with no letter, one at row 0 and one past the last row all read as
  // empty, so callers may look at neighbours without checking the range first.
  EXPECT_TRUE(a.at(1, 1).empty());
  EXPECT_TRUE(a.at(0, 1).empty());
  EXPECT_TRUE(a.at(4, 4).empty());
}

TEST(LetterGrid, DamagedEntriesCountAsEmptyAndNothingThrows) {
  // Row 1: a short array; row 2 missing; row 3 keyed by junk keys and bad cells; a frame; an
  // index list of the wrong type keeps its letter.
  const Json letters = Json::parse(R"({
    "1": [["ب", [1]]],
    "3": {"0": ["x", [1]], "a": ["y", [1]], "-1": ["z", [1]], "2": 5, "3": "ب", "4": [7, [1]],
          "5": ["", [1]], "6": ["ت", "oops"], "7": 0, "8": 2.5},
    "zz": [["ث", [1]]]
  })");
  Grid g;
  // A bare whole number is a frame, so column 2 of row 3 holds frame 5. Frame 0, the fraction 2.5,
  // a letter that is a number and an empty string all leave their cells empty.
  ASSERT_NO_THROW(g = parseLetters(letters, 2, 2));
  EXPECT_EQ(g.at(1, 1).letter, "ب");
  EXPECT_EQ(g.at(3, 2).frame, 5);
  EXPECT_TRUE(g.at(3, 3).empty());
  EXPECT_TRUE(g.at(3, 4).empty());
  EXPECT_TRUE(g.at(3, 5).empty());
  EXPECT_EQ(g.at(3, 6).letter, "ت");
  EXPECT_TRUE(g.at(3, 6).words.empty());
  EXPECT_TRUE(g.at(3, 7).empty());
  EXPECT_TRUE(g.at(3, 8).empty());
  // The grid grew to hold the cells beyond the declared 2 x 2.
  EXPECT_EQ(g.rows(), 3);
  // Column 6 is the last one with a usable entry. The 0 and 2.5 in columns 7 and 8 are dropped and
  // must not widen the grid.
  EXPECT_EQ(g.cols(), 6);
  // None of these holds a row with cells: the array's entries are plain numbers, not rows. With a
  // declared size of 0 x 0 the grid therefore stays without rows.
  for (const Json& junk : {Json(nullptr), Json(3), Json("x"), Json::array({1, 2})}) {
    EXPECT_EQ(parseLetters(junk, 0, 0).rows(), 0) << junk.dump();
  }
}

TEST(LetterGrid, SavedFormReadsBack) {
  const Grid a = parseLetters(Json::parse(kCrossAsObjects), 3, 3);
  const Json saved = lettersToJson(a);
  EXPECT_EQ(saved[0][0], nullptr);
  // The saved arrays count from 0 and the grid from 1, so saved[1][2] is cell (2, 3).
  EXPECT_EQ(saved[1][2], Json::parse(R"(["ق", [1, 2]])"));
  EXPECT_EQ(parseLetters(saved, 3, 3), a);
}

// Only trailing blanks are cut. Blanks before a filled cell must stay, since an entry's place in
// the array is its row or column: a lone cell at (2, 2) needs an empty first row and a null before
// it. The declared size is not saved, so a reader has to supply it again.
TEST(LetterGrid, SavedFormEndsAtTheLastFilledRowAndColumn) {
  struct Case {
    const char* what;
    const char* letters;
    int rows, cols;
    const char* saved;
  };
  const Case cases[] = {
      {"one letter in a larger grid", R"([[["ب", [1]]]])", 3, 3, R"([[["ب", [1]]]])"},
      {"nothing filled", "[]", 2, 2, "[]"},
      {"an empty row before a filled one", R"({"2": {"2": ["ب", [1]]}})", 2, 2,
       R"([[], [null, ["ب", [1]]]])"},
      {"a frame in the last row", R"({"3": [4]})", 1, 1, "[[], [], [4]]"},
      {"empty rows after the last filled one", R"([[7], [], []])", 3, 1, "[[7]]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(lettersToJson(parseLetters(Json::parse(c.letters), c.rows, c.cols)),
              Json::parse(c.saved));
  }
}

TEST(LetterGrid, NoGridGrowsPastItsLargestSide) {
  // 256 cells a side at most, whatever the record declares or where its cells lie.
  const Json letters = Json::parse(R"({
    "1": {"256": ["ب", [1]], "257": ["ت", [1]]},
    "256": {"1": ["ث", [1]]},
    "257": {"1": ["ج", [1]]}
  })");
  // The cells at 256 stretch the declared 2 x 2 grid to the limit, and those at 257 are dropped
  // rather than moved to the edge. Declared sizes are held to 0..256 in the same way, so 1000
  // becomes 256 and -4 becomes 0.
  const Grid g = parseLetters(letters, 2, 2);
  EXPECT_EQ(g.rows(), 256);
  EXPECT_EQ(g.cols(), 256);
  EXPECT_EQ(g.at(1, 256).letter, "ب");
  EXPECT_EQ(g.at(256, 1).letter, "ث");
  const Grid declared = parseLetters(Json::array(), 1000, 300);
  EXPECT_EQ(declared.rows(), 256);
  EXPECT_EQ(declared.cols(), 256);
  const Grid negative = parseLetters(Json::array(), -4, -1);
  EXPECT_EQ(negative.rows(), 0);
  EXPECT_EQ(negative.cols(), 0);
}

TEST(BlockRecord, FieldsOfTheWrongTypeTakeDefaults) {
  BlockParams p = blockParamsFromRecord(
      Json::parse(R"({"row": "2", "col": 0, "rows": 2, "cols": null, "letters": [[3, 4]]})"));
  // The text "2" is not converted to a number, so the row falls back to 1, while a column of 0 is
  // a valid position and is kept. These checks come before the parameters are moved into the
  // block.
  EXPECT_EQ(p.row, 1);
  EXPECT_EQ(p.col, 0);
  p.isPicture = true;
  Block b(std::move(p));
  EXPECT_EQ(b.rows, 2);
  // The record gives no usable column count; the 2 comes from frame 4 standing in the second
  // column.
  EXPECT_EQ(b.cols, 2);
  EXPECT_TRUE(b.hasValue(4));
  EXPECT_FALSE(b.hasValue(5));
  EXPECT_NO_THROW(blockParamsFromRecord(Json("not a record")));
}

TEST(Block, BorderAndBottomOnZeroAndNegativeCells) {
  auto b = letterBlock(Json::parse(R"([[["ا",[1]],["ب",[1]]],[["ت",[1]],["ث",[1]]]])"), 0, -1,
                       wordList({"ابتث"}));
  // The border lists first column, first row, last column and last row, with both ends included.
  // Two columns from -1 end at 0, and two rows from 0 end at 1.
  EXPECT_EQ(b->getBorder(), (Border{-1, 0, 0, 1}));
  EXPECT_EQ(b->getBottom(), 1);
  EXPECT_EQ(b->getPositions(), (std::vector<Pos>{{0, -1}, {0, 0}, {1, -1}, {1, 0}}));
}

TEST(Block, WordPositionsFollowTheReadingOrder) {
  auto b = letterBlock(Json::parse(kCross), 1, 1, wordList({"قلم", "رقص"}));
  EXPECT_EQ(b->blockWords, (std::set<std::string>{"قلم", "رقص"}));
  ASSERT_NE(b->getWordPositions("قلم"), nullptr);
  // Rows are read right to left and columns top down, so the word starts at column 3. The shared
  // cell (2, 3) appears in both words, first in one and second in the other.
  EXPECT_EQ(*b->getWordPositions("قلم"), (std::vector<Pos>{{2, 3}, {2, 2}, {2, 1}}));
  EXPECT_EQ(*b->getWordPositions("رقص"), (std::vector<Pos>{{1, 3}, {2, 3}, {3, 3}}));
  EXPECT_EQ(b->getWordLetters("قلم"), "قلم");
  EXPECT_EQ(b->getWordLetters("رقص"), "رقص");
  EXPECT_EQ(b->getWordPositions("باب"), nullptr);
  EXPECT_EQ(b->getWordLetters("باب"), "");
}

TEST(Block, IndicesOutsideTheWordListAndRepeatsAreIgnored) {
  auto b =
      letterBlock(Json::parse(R"([[["ب", [1, 1, 0, 9]], ["ا", [1]]]])"), 1, 1, wordList({"اب"}));
  // Indices count from 1, so 0 and 9 name nothing in a list of one word, and the repeated 1 must
  // not add the cell twice.
  EXPECT_EQ(b->blockWords.size(), 1u);
  EXPECT_EQ(*b->getWordPositions("اب"), (std::vector<Pos>{{1, 2}, {1, 1}}));
  // Without the word list there are no words at all.
  auto none = letterBlock(Json::parse(kCross), 1, 1, nullptr);
  EXPECT_TRUE(none->blockWords.empty());
  EXPECT_TRUE(none->wordPositions.empty());
}

TEST(Block, WordLettersSplitIntoRunsOfTouchingCells) {
  struct Case {
    const char* letters;
    std::vector<std::string> runs;
  };
  const std::vector<Case> cases = {
      // Columns 5, 4 and 2 of one row: two runs.
      {R"([[null, ["د", [1]], null, ["ج", [1]], ["ب", [1]]]])", {"بج", "د"}},
      // A whole row: one run.
      {R"([[["ج", [1]], ["ب", [1]], ["ا", [1]]]])", {"ابج"}},
      // Down a column with a gap after the first cell.
      {R"([[["ا", [1]]], [null], [["ب", [1]]], [["ج", [1]]]])", {"ا", "بج"}},
      // One cell.
      {R"([[["ا", [1]]]])", {"ا"}},
      // No cell of the word.
      {R"([[["ا", [2]]]])", {}},
  };
  for (const Case& c : cases) {
    // Cells belong to a word by index alone: "w" is word 1, whatever letters its cells carry. In
    // the first case reading runs from column 5 to 4, breaks at the empty column 3 and starts a
    // new run at column 2.
    auto b = letterBlock(Json::parse(c.letters), 1, 1, wordList({"w", "other"}));
    EXPECT_EQ(b->getWordLetterRuns("w"), c.runs) << c.letters;
  }
}

TEST(Block, PlacementsListCellsTopDownLeftToRight) {
  auto b = letterBlock(Json::parse(kCross), 4, 7, wordList({"قلم", "رقص"}));
  const auto here = b->getPlacements();
  ASSERT_EQ(here.size(), 5u);
  // A board cell is the block's place plus the local cell minus 1, so local (1, 3) in a block at
  // (4, 7) stands on (4, 9). Within a row the order is left to right, unlike the reading order of
  // words, so "م" comes before "ق".
  EXPECT_EQ(here[0].pos, (Pos{4, 9}));
  EXPECT_EQ(here[0].letter->letter, "ر");
  EXPECT_EQ(here[1].pos, (Pos{5, 7}));
  EXPECT_EQ(here[1].letter->letter, "م");
  EXPECT_EQ(here[4].pos, (Pos{6, 9}));
  // Elsewhere: the same cells shifted, the block itself unmoved.
  const auto there = b->getPositions(-1, 0);
  EXPECT_EQ(there, (std::vector<Pos>{{-1, 2}, {0, 0}, {0, 1}, {0, 2}, {1, 2}}));
  EXPECT_EQ(b->row, 4);
  EXPECT_EQ(b->col, 7);
}

TEST(Block, DrivesItsViewAndReachesTilesThroughIt) {
  testing::ViewLog log;
  auto b = letterBlock(Json::parse(kCross), 2, 3, wordList({"قلم", "رقص"}), 1,
                       testing::recordingFactory(log));
  ASSERT_NE(b->view(), nullptr);
  b->setPlace(5, -2, true);
  EXPECT_EQ(b->row, 5);
  EXPECT_EQ(b->col, -2);
  // The first entry comes from the placing done while the block was set up; only the later move is
  // animated.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"place 2 3", "place 5 -2 animated"}));

  std::vector<Pos> visited;
  b->forEach([&](Pos p, engine::DisplayObject* tile) {
    EXPECT_NE(tile, nullptr);
    visited.push_back(p);
  });
  // The tiles' order: rows from the top, each right to left.
  EXPECT_EQ(visited, (std::vector<Pos>{{1, 3}, {2, 3}, {2, 2}, {2, 1}, {3, 3}}));
  const std::vector<Pos> some{{2, 1}, {1, 1}};
  std::vector<engine::DisplayObject*> tiles;
  // A given list is visited in its own order, and cells without a tile are still reported, with a
  // null pointer. Passing no list means every tile, but an empty list means no calls at all.
  b->forEach([&](Pos, engine::DisplayObject* tile) { tiles.push_back(tile); }, &some);
  ASSERT_EQ(tiles.size(), 2u);
  EXPECT_NE(tiles[0], nullptr);
  EXPECT_EQ(tiles[1], nullptr);  // an empty cell has no tile
  const std::vector<Pos> none;
  int calls = 0;
  b->forEach([&](Pos, engine::DisplayObject*) { ++calls; }, &none);
  EXPECT_EQ(calls, 0);

  b->destroy();
  // A second destroy must do nothing, so the view is told only once.
  b->destroy();
  EXPECT_TRUE(b->destroyed);
  EXPECT_EQ(b->view(), nullptr);
  EXPECT_EQ(std::count(log.calls.begin(), log.calls.end(), "destroy"), 1);
  EXPECT_TRUE(b->getPositions().empty());
}

// Every cell of the blocks by the board cell it stands on.
std::map<Pos, Cell> cellsOnBoard(const std::vector<BlockPtr>& blocks) {
  std::map<Pos, Cell> out;
  for (const auto& b : blocks) {
    // The cell is copied, so the map does not depend on the blocks staying alive. If two blocks
    // covered one board cell, the later one in the list would win.
    for (const Placement& p : b->getPlacements()) out[p.pos] = *p.letter;
  }
  return out;
}

TEST(UnifyBlocks, JoinKeepsEveryCellOnItsBoardCell) {
  // "قلم" split: "ق" on the right block at (0, 1), "لم" on the left block at (0, -1)..(0, 0);
  // the left block also carries "لب" downwards from its "ل".
  auto words = wordList({"قلم", "لب"});
  testing::ViewLog log;
  auto right =
      letterBlock(Json::parse(R"([[["ق", [1]]]])"), 0, 1, words, 7, testing::recordingFactory(log));
  auto left = letterBlock(Json::parse(R"([[["م", [1]], ["ل", [1, 2]]], [null, ["ب", [2]]]])"), 0,
                          -1, words, 3);
  const auto before = cellsOnBoard({right, left});
  // The joined block starts at the smallest row and column, (0, -1), and spans columns -1 to 1.
  // "ق" on board cell (0, 1) therefore moves from local (1, 1) to local (1, 3), since 1 - (-1) + 1
  // = 3.
  BlockPtr joined = unifyBlocks({right, left});
  ASSERT_NE(joined, nullptr);
  EXPECT_EQ(joined->id, 0);
  EXPECT_EQ(joined->row, 0);
  EXPECT_EQ(joined->col, -1);
  EXPECT_EQ(joined->rows, 2);
  EXPECT_EQ(joined->cols, 3);
  EXPECT_EQ(cellsOnBoard({joined}), before);
  // The border is the union of the two borders.
  EXPECT_EQ(joined->getBorder(), (Border{-1, 0, 1, 1}));
  // The first block's view factory drew the joined block too.
  EXPECT_EQ(log.made, 2);
  ASSERT_NE(joined->view(), nullptr);
  EXPECT_EQ(*joined->getWordPositions("قلم"), (std::vector<Pos>{{1, 3}, {1, 2}, {1, 1}}));
  EXPECT_EQ(joined->getWordLetters("قلم"), "قلم");
  EXPECT_EQ(*joined->getWordPositions("لب"), (std::vector<Pos>{{1, 2}, {2, 2}}));
  // The old blocks are untouched.
  EXPECT_FALSE(right->destroyed);
  EXPECT_EQ(right->getPositions(), (std::vector<Pos>{{0, 1}}));
}

TEST(UnifyBlocks, PositionsAreTheUnionAndDestroyedBlocksAreSkipped) {
  auto words = wordList({"ابجد"});
  auto a = letterBlock(Json::parse(R"([[["ب", [1]], ["ا", [1]]]])"), 2, 3, words, 1);
  auto b = letterBlock(Json::parse(R"([[["د", [1]], ["ج", [1]]]])"), 2, 1, words, 2);
  auto gone = letterBlock(Json::parse(R"([[["x", [1]]]])"), 9, 9, words, 3);
  gone->destroy();
  // The null entry and the destroyed block are passed over. Had the block at (9, 9) counted, it
  // would have stretched the border and added a cell.
  auto joined = unifyBlocks({a, nullptr, b, gone});
  ASSERT_NE(joined, nullptr);
  std::vector<Pos> expected = a->getPositions();
  for (const Pos& p : b->getPositions()) expected.push_back(p);
  // Block a lies to the right of b, so its cells were added first and need sorting into the
  // top-down, left-to-right order that getPositions gives.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(joined->getPositions(), expected);
  EXPECT_EQ(joined->getWordLetters("ابجد"), "ابجد");
  EXPECT_EQ(joined->getWordLetterRuns("ابجد"), (std::vector<std::string>{"ابجد"}));
  // With no live block to join the result is null, which callers have to check for.
  EXPECT_EQ(unifyBlocks({}), nullptr);
  EXPECT_EQ(unifyBlocks({gone}), nullptr);
}

TEST(UnifyBlocks, PictureBlocksStayPictureBlocks) {
  auto a = testing::pictureBlock({{1, 2}}, 1, 1, 1);
  auto b = testing::pictureBlock({{3}, {6}}, 1, 3, 2);
  auto joined = unifyBlocks({a, b});
  EXPECT_TRUE(joined->isPicture);
  EXPECT_TRUE(joined->wordPositions.empty());
  for (int f : {1, 2, 3, 6}) EXPECT_TRUE(joined->hasValue(f)) << f;
  // The join is a 2 x 3 rectangle, but only the four cells with frames are listed; the two below
  // frames 1 and 2 stay empty.
  EXPECT_EQ(joined->getPositions(), (std::vector<Pos>{{1, 1}, {1, 2}, {1, 3}, {2, 3}}));
}

}  // namespace
}  // namespace velkoro::puzzle
