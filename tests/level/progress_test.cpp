// The progress store: snapshots saved and read back across a restart, a snapshot used only for
// its own puzzle, rows keyed by text read back as lists, and entries removed.
#include "level/progress.h"

#include <gtest/gtest.h>

#include "tests/app/frame_fixture.h"

namespace velkoro::level {
namespace {

using platform::Json;

// A word puzzle of two blocks: "سلم" along a row, right to left, cut after its first letter.
Json wordPuzzle() {
  // Each cell pairs a letter with the 1-based numbers of the words that use it: م carries [1, 2]
  // because it ends سلم and begins مد. Column 1 is the leftmost, so م and ل at columns 1 and 2 are
  // the tail of سلم, and a س at column 3 of that row completes it. The limits tested further down
  // follow from this record: two blocks, 1 + 2 rows, 1 + 2 columns and four filled cells.
  return Json::parse(R"({
    "id": 17, "clue": "أشياء", "mys": true, "words": ["سلم", "مد"],
    "blocks": [
      {"row": 1, "col": 5, "rows": 1, "cols": 1, "letters": [[["س", [1]]]]},
      {"row": 4, "col": 1, "rows": 2, "cols": 2,
       "letters": [[["م", [1, 2]], ["ل", [1]]], [["د", [2]]]]}
    ]})");
}

// Cells here are bare frame numbers instead of letter and word pairs. They count row by row over
// the 2 x 2 picture, so frame 3 belongs directly under frame 1.
Json picturePuzzle() {
  return Json::parse(R"({
    "id": 2003, "clue": "قطة", "imgRes": "cat.png", "imgW": 512, "imgH": 512,
    "imgRows": 2, "imgCols": 2,
    "blocks": [
      {"row": 1, "col": 1, "rows": 1, "cols": 2, "letters": [[1, 2]]},
      {"row": 6, "col": 3, "rows": 1, "cols": 1, "letters": [[3]]},
      {"row": 2, "col": 7, "rows": 1, "cols": 1, "letters": [[4]]}
    ]})");
}

// Tests usually write through progress_ and read through a second Progress over the same io_, so
// that what comes back has passed through the stored document and not just through the first
// object's memory.
class ProgressTest : public app::testing::DocsTest {
 protected:
  // The key is separate from the puzzle's own id: puzzle 17 is filed under "12", "3" or "daily" in
  // these tests. saveStatus receives nothing but the state, so the key must be set before saving.
  LevelState stateFor(const Json& puzzle, std::string key) {
    LevelState s;
    loadPuzzle(s, puzzle);
    s.progressKey = std::move(key);
    return s;
  }
  // The file as the next run reads it.
  Json file() const { return platform::parse(readDoc("progress")).value_or(Json()); }

  Progress progress_{io_};
};

// The level number is dropped for the daily puzzle: 40 with true still gives "daily". Daily
// puzzles therefore share one slot, and it takes the id check in restoreRecord to tell an older
// day's snapshot from today's.
TEST(ProgressKey, DailySlotOrTheLevelNumber) {
  EXPECT_EQ(progressKey(true, 40), "daily");
  EXPECT_EQ(progressKey(false, 12), "12");
  EXPECT_EQ(progressKey(false, 1), "1");
}

TEST_F(ProgressTest, SnapshotSurvivesARestartAndRestoresTheBlocksWhereTheyWere) {
  LevelState s = stateFor(wordPuzzle(), "12");
  // Both blocks leave the places wordPuzzle gives them, one for a negative row and column 0.
  // Positions taken from the catalogue record instead of the snapshot would fail the comparison
  // below.
  s.blocks[0]->setPlace(1, 3, false);
  s.blocks[1]->setPlace(-2, 0, false);
  progress_.saveStatus(s);
  ASSERT_TRUE(docExists("progress"));

  Progress next(io_);
  // The number 12 finds the entry saved under the text key "12".
  auto saved = next.loadLevel(12);
  ASSERT_TRUE(saved);
  EXPECT_EQ((*saved)["id"], 17);
  EXPECT_EQ((*saved)["words"], Json::parse(R"(["سلم", "مد"])"));

  // The result is a whole puzzle record, so loadPuzzle can take it just as it takes one from the
  // catalogue.
  auto record = restoreRecord(&*saved, wordPuzzle());
  ASSERT_TRUE(record);
  LevelState restored = stateFor(*record, "12");
  ASSERT_EQ(restored.blocks.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(restored.blocks[i]->row, s.blocks[i]->row);
    EXPECT_EQ(restored.blocks[i]->col, s.blocks[i]->col);
    EXPECT_EQ(restored.blocks[i]->letters, s.blocks[i]->letters);
    EXPECT_EQ(restored.blocks[i]->wordPositions, s.blocks[i]->wordPositions);
  }
  EXPECT_EQ(restored.blocks[0]->id, 1);
  EXPECT_EQ(restored.blocks[1]->id, 2);
}

TEST_F(ProgressTest, JoinedBlocksComeBackAsOne) {
  LevelState s = stateFor(wordPuzzle(), "3");
  // Row 4, column 3 puts س just right of ل at column 2, so row 4 now holds all of سلم.
  s.blocks[0]->setPlace(4, 3, false);
  // The joined block replaces both of its parts and gets its id here, so the snapshot has one
  // block while the puzzle still has two. restoreRecord must accept fewer blocks than the puzzle
  // lists.
  BlockPtr joined = puzzle::unifyBlocks(s.blocks);
  joined->id = 1;
  s.blocks = {joined};
  progress_.saveStatus(s);

  const auto saved = Progress(io_).loadLevel(3);
  ASSERT_TRUE(saved);
  auto record = restoreRecord(&*saved, wordPuzzle());
  ASSERT_TRUE(record);
  LevelState restored = stateFor(*record, "3");
  ASSERT_EQ(restored.blocks.size(), 1u);
  EXPECT_EQ(restored.blocks[0]->getWordLetters("سلم"), "سلم");
  EXPECT_EQ(restored.blocks[0]->getBorder(), joined->getBorder());
}

// Three shapes are covered: rows and cells both keyed, a list of rows whose cells are keyed out of
// order, and keys with gaps. Restoring makes plain lists of them, with key n at index n - 1.
TEST_F(ProgressTest, RowsKeyedByColumnTextReadBackAsNumbers) {
  // The form an encoder of sparse lists leaves: rows as objects keyed by "1", "2" ...
  writeDoc("progress", R"({"12": {"id": 17, "words": ["سلم", "مد"], "blocks": [
      {"row": 1, "col": 3, "rows": 1, "cols": 1, "letters": {"1": {"1": ["س", [1]]}}},
      {"row": 1, "col": 1, "rows": 2, "cols": 2,
       "letters": [{"2": ["ل", [1]], "1": ["م", [1, 2]]}, {"1": ["د", [2]]}]},
      {"row": 9, "col": 9, "rows": 2, "cols": 3, "letters": {"2": {"3": ["ب", [2]]}}}
  ]}})");
  const auto saved = Progress(io_).loadLevel("12");
  ASSERT_TRUE(saved);
  Json puzzle = wordPuzzle();
  // The snapshot above has three blocks and five letters. A snapshot with more of either than its
  // puzzle is refused, so the puzzle gets a third block with one more letter.
  puzzle["blocks"].push_back(Json::parse(R"({"row": 1, "col": 1, "letters": [[["ب", [2]]]]})"));
  auto record = restoreRecord(&*saved, puzzle);
  ASSERT_TRUE(record);
  const Json& blocks = (*record)["blocks"];
  EXPECT_EQ(blocks[0]["letters"], Json::parse(R"([[["س", [1]]]])"));
  EXPECT_EQ(blocks[1]["letters"], Json::parse(R"([[["م", [1, 2]], ["ل", [1]]], [["د", [2]]]])"));
  // Row key "2" becomes index 1 and cell key "3" becomes index 2, which leaves one empty row and
  // two nulls in front. Closing the gaps would move ب to the block's first cell.
  EXPECT_EQ(blocks[2]["letters"], Json::parse(R"([[], [null, null, ["ب", [2]]]])"))
      << "an empty first row and leading empty cells stay in their places";
  LevelState restored = stateFor(*record, "12");
  EXPECT_EQ(restored.blocks[1]->getWordLetters("سلم"), "لم");
}

TEST_F(ProgressTest, SnapshotOfAnotherPuzzleOrOfNoUseIsIgnored) {
  LevelState s = stateFor(wordPuzzle(), "daily");
  progress_.saveStatus(s);
  const Json saved = *progress_.loadLevel("daily");
  Json otherDay = wordPuzzle();
  otherDay["id"] = "2024-05-04";
  EXPECT_FALSE(restoreRecord(&saved, otherDay)) << "a new daily puzzle starts fresh";
  Json idAsText = wordPuzzle();
  // Ids must agree in type as well as in value: the text "17" is not the number 17.
  idAsText["id"] = "17";
  EXPECT_FALSE(restoreRecord(&saved, idAsText));
  EXPECT_TRUE(restoreRecord(&saved, wordPuzzle()));
  EXPECT_FALSE(restoreRecord(nullptr, wordPuzzle()));

  // All of these are valid JSON, so parsing succeeds and the refusal has to come from
  // restoreRecord.
  const char* broken[] = {
      R"("not a record")",
      R"({"words": ["سلم"], "blocks": [{"row": 1}]})",
      R"({"id": 17, "words": ["سلم"]})",
      R"({"id": 17, "words": ["سلم"], "blocks": []})",
      R"({"id": 17, "words": ["سلم"], "blocks": {"1": {"row": 1}}})",
      R"({"id": 17, "words": ["سلم"], "blocks": [{"row": 1}, 5]})",
      R"({"id": 17, "words": "سلم", "blocks": [{"row": 1}]})",
  };
  for (const char* text : broken) {
    SCOPED_TRACE(text);
    const Json v = Json::parse(text);
    EXPECT_FALSE(restoreRecord(&v, wordPuzzle()));
  }
}

TEST_F(ProgressTest, ASnapshotThatCannotBeAStateOfThePuzzleIsIgnoredBeforeAnyGridIsMade) {
  const Json oneCell = Json::parse(R"({"row": 1, "col": 1, "letters": [[["س", [1]]]]})");
  // The letters are empty, so it is the claimed size that matters: 256 x 256 is 65,536 cells for a
  // block that holds nothing.
  const Json huge = Json::parse(R"({"row": 1, "col": 1, "rows": 256, "cols": 256, "letters": []})");
  const Json fourCells = Json::parse(
      R"({"row": 1, "col": 1, "letters": [[["س", [1]], ["ل", [1]]], [["م", [1]], ["د", [2]]]]})");
  // Taking these sizes at their word would mean 100,000 x 65,536, about 6.5 billion cells, which
  // is why the refusal has to come before a grid is allocated.
  Json many = Json::array();
  for (int i = 0; i < 100'000; ++i) many.push_back(huge);
  struct Case {
    const char* what;
    Json blocks;
  };
  // The later cases break one limit at a time. Three single cells are one block too many but only
  // three letters; 256 x 1 is too tall only, and 1 x 256 too wide only; fourCells with oneCell is
  // an allowed two blocks, but 4 + 1 = 5 letters against the puzzle's four.
  const Case cases[] = {
      {"100,000 blocks of 256 x 256", many},
      {"more blocks than the puzzle has", Json::array({oneCell, oneCell, oneCell})},
      {"a grid taller than all the puzzle's blocks", Json::array({huge})},
      {"a grid taller than every block, however narrow",
       Json::array(
           {Json::parse(R"({"row": 1, "col": 1, "rows": 256, "cols": 1, "letters": []})")})},
      {"a grid wider than every block, however low",
       Json::array(
           {Json::parse(R"({"row": 1, "col": 1, "rows": 1, "cols": 256, "letters": []})")})},
      {"more filled cells than the puzzle has", Json::array({fourCells, oneCell})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The id and words match wordPuzzle, so the blocks are the only ground for refusal.
    Json saved = Json::parse(R"({"id": 17, "words": ["سلم", "مد"]})");
    saved["blocks"] = c.blocks;
    EXPECT_FALSE(restoreRecord(&saved, wordPuzzle()));
  }
}

TEST_F(ProgressTest, ASnapshotAsLargeAsThePuzzleAllowsIsRestored) {
  // The puzzle's blocks end to end are three rows and three columns with four letters: one
  // block that size can be a state of it, one row or column more cannot.
  struct Case {
    const char* what;
    int rows, cols;
    bool restored;
  };
  const Case cases[] = {
      {"as tall and as wide as all the blocks", 3, 3, true},
      {"a row taller", 4, 3, false},
      {"a column wider", 3, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Json saved = Json::parse(R"({"id": 17, "words": ["سلم", "مد"]})");
    Json block = Json::parse(
        R"({"row": 1, "col": 1, "letters": [[["س", [1]], ["ل", [1]], ["م", [1, 2]]], [["د", [2]]]]})");
    // The letters stay the same in each case, two rows of at most three cells, and only the
    // claimed size varies. At 3 x 3 the third row is simply empty; the other two cases fail on
    // their size alone.
    block["rows"] = c.rows;
    block["cols"] = c.cols;
    saved["blocks"] = Json::array({block});
    const std::optional<Json> restored = restoreRecord(&saved, wordPuzzle());
    ASSERT_EQ(restored.has_value(), c.restored);
    if (restored) {
      EXPECT_EQ((*restored)["blocks"][0]["rows"], c.rows);
      EXPECT_EQ((*restored)["blocks"][0]["cols"], c.cols);
    }
  }
}

TEST_F(ProgressTest, CatalogueFieldsWinOverTheSnapshot) {
  Json saved = Json::parse(R"({"id": 17, "clue": "old", "mys": false, "orgClue": "x",
      "words": ["سلم", "مد"], "blocks": [{"row": 1, "col": 1, "letters": [[["س", [1]]]]}]})");
  Json puzzle = wordPuzzle();
  puzzle["orgClue"] = "أشياء حقيقية";
  auto record = restoreRecord(&saved, puzzle);
  ASSERT_TRUE(record);
  EXPECT_EQ((*record)["clue"], "أشياء");
  EXPECT_EQ((*record)["mys"], true);
  EXPECT_EQ((*record)["orgClue"], "أشياء حقيقية");

  // Absence in the puzzle wins too. The snapshot still has orgClue "x" and mys false, and a merge
  // that merely overwrote the fields the puzzle has would let both through here.
  puzzle.erase("orgClue");
  puzzle.erase("mys");
  record = restoreRecord(&saved, puzzle);
  EXPECT_FALSE(record->contains("orgClue")) << "not disguised now: no real clue to bring back";
  EXPECT_FALSE(record->contains("mys"));
}

TEST_F(ProgressTest, PictureSnapshotKeepsFramesAndTakesThePictureFromThePuzzle) {
  LevelState s = stateFor(picturePuzzle(), "4");
  // Row 2, column 1 is directly below frame 1, so the union is an L of frames 1, 2 and 3. Frame 4
  // stays a block of its own.
  s.blocks[1]->setPlace(2, 1, false);
  BlockPtr joined = puzzle::unifyBlocks({s.blocks[0], s.blocks[1]});
  joined->id = 1;
  s.blocks = {joined, s.blocks[2]};
  progress_.saveStatus(s);
  const Json saved = *Progress(io_).loadLevel(4);
  // The second row ends at its last frame: nothing is stored for the missing cell, although the
  // block spans 2 x 2.
  EXPECT_EQ(saved["blocks"][0]["letters"], Json::parse("[[1, 2], [3]]"));
  EXPECT_FALSE(saved.contains("imgRes"));

  auto record = restoreRecord(&saved, picturePuzzle());
  ASSERT_TRUE(record);
  EXPECT_EQ((*record)["imgRes"], "cat.png");
  EXPECT_EQ((*record)["imgCols"], 2);
  LevelState restored = stateFor(*record, "4");
  ASSERT_EQ(restored.blocks.size(), 2u);
  EXPECT_TRUE(restored.isPicture);
  EXPECT_TRUE(restored.blocks[0]->hasValue(3));
  EXPECT_EQ(restored.blocks[0]->getBorder(), (puzzle::Border{1, 1, 2, 2}));
}

TEST_F(ProgressTest, SavingNothingRemovesTheEntryAndKeepsTheOthers) {
  LevelState a = stateFor(wordPuzzle(), "5");
  LevelState b = stateFor(wordPuzzle(), "daily");
  progress_.saveStatus(a);
  progress_.saveStatus(b);
  progress_.saveLevel(5, std::nullopt);
  EXPECT_FALSE(file().contains("5"));
  EXPECT_TRUE(file().contains("daily"));
  EXPECT_FALSE(Progress(io_).loadLevel(5));

  progress_.saveLevel("daily", std::nullopt);
  // Removing the last entry leaves a document with an empty object in it.
  EXPECT_EQ(file(), Json::object());
}

TEST_F(ProgressTest, ClearingALevelNeverSavedWritesNothing) {
  progress_.saveLevel(8, std::nullopt);
  EXPECT_FALSE(docExists("progress"));
}

TEST_F(ProgressTest, ValueThatIsNoRecordLoadsAsNothing) {
  writeDoc("progress", R"({"3": "gone", "4": [1, 2], "5": {"id": 1}})");
  Progress p(io_);
  EXPECT_FALSE(p.loadLevel(3));
  EXPECT_FALSE(p.loadLevel(4));
  // An object is enough for loadLevel, even one without blocks. Whether it can be used is decided
  // later by restoreRecord.
  EXPECT_TRUE(p.loadLevel(5));
  EXPECT_FALSE(p.loadLevel(6));
}

}  // namespace
}  // namespace velkoro::level
