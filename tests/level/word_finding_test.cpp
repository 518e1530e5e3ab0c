// Word finding and solving, played on small puzzles by dropping blocks on cells: found words and
// their joins in both game modes, almost-formed words, partial joins, idle moves, the move
// achievements, block orders and orientations, picture joins, and the hand-over at the end.
#include <gtest/gtest.h>

#include "app/colors.h"
#include "tests/level/play_fixture.h"

namespace velkoro::level::testing {
namespace {

using app::sounds::almostCorrect;
using app::sounds::blockDown;
using app::sounds::correct;
using app::sounds::partCorrect;

// "سلم" along a row cut after its first letter (blocks 1 and 2), "دار" likewise (3 and 4).
Json twoWords() {
  // In these records a block has its row, its column and its cells from left to right, and the
  // digit after a letter is the word it belongs to, counted from 1. Words read from right to left,
  // so "سلم" has its "م" in the lowest column. Block 2 covers columns 1 and 2 of row 5, which
  // makes column 3 the place for the "س". Ids follow the order of the list, from 1.
  return puzzleRecord(
      31, "كلمات", {"سلم", "دار"},
      {blockRecord(1, 10, grid({{"س1"}})), blockRecord(5, 1, grid({{"م1", "ل1"}})),
       blockRecord(8, 8, grid({{"د2"}})), blockRecord(10, 1, grid({{"ر2", "ا2"}}))});
}

// "سلام" in three pieces: "س" (1), "ل" (2), "ام" (3).
Json threePieces() {
  // Two cuts instead of one, so that two pieces can be correct neighbours while the word is still
  // incomplete. "ل" belongs in column 3 of row 8 and "س" in column 4.
  return puzzleRecord(40, "تحية", {"سلام"},
                      {blockRecord(1, 10, grid({{"س1"}})), blockRecord(4, 6, grid({{"ل1"}})),
                       blockRecord(8, 1, grid({{"م1", "ا1"}}))});
}

// "كتاب" along a row crossed by "تمر" down the column of its "ت"; the record lists the blocks
// out of reading order: "اب" (1), "ر" (2), "ت" over "م" (3), "ك" (4).
Json crossing() {
  // The "ت" carries both word numbers, "1,2", so block 3 is a piece of both words. The mixed order
  // of the list makes sure that an order of pieces found by the tests comes from the letters and
  // not from the ids.
  return puzzleRecord(
      52, "أشياء", {"كتاب", "تمر"},
      {blockRecord(1, 1, grid({{"ب1", "ا1"}})), blockRecord(1, 12, grid({{"ر2"}})),
       blockRecord(5, 8, grid({{"ت1,2"}, {"م2"}})), blockRecord(14, 12, grid({{"ك1"}}))});
}

TEST_F(PlayTest, WordAcrossTwoBlocksJoinsThemPlaysCorrectAndSavesInBothModes) {
  for (bool newMode : {true, false}) {
    SCOPED_TRACE(newMode ? "new mode" : "old mode");
    start(twoWords(), {.newGameMode = newMode, .levelIndex = 9});
    ASSERT_EQ(state_.remainWords, (std::set<std::string>{"سلم", "دار"}));

    // Puts "س" at row 5, column 3, to the right of "ل" in column 2, so the row reads "سلم".
    // Nothing touches the pieces of "دار".
    ASSERT_TRUE(drop(1, 5, 3));
    EXPECT_EQ(fx_.sounds, std::vector<std::string>{std::string(correct)});
    EXPECT_EQ(ids(), (std::vector<int>{1, 3, 4})) << "the joined block keeps the first id";
    EXPECT_EQ(block(1).getWordLetters("سلم"), "سلم");
    EXPECT_EQ(state_.remainWords, std::set<std::string>{"دار"});
    EXPECT_EQ(table_->board().blocks.size(), 3u);
    // The found word lights up on the joined block; the new mode colours it.
    const RecordedMark mark{1, *block(1).getWordPositions("سلم"), newMode};
    EXPECT_EQ(fx_.correct, std::vector<RecordedMark>{mark});
    EXPECT_TRUE(fx_.has("save"));
    EXPECT_TRUE(fx_.has("fit"));
    EXPECT_TRUE(fx_.has("reminder دار"));
    // The completion waits until no word remains, and "دار" is still open.
    EXPECT_FALSE(fx_.has("completion 0"));
    EXPECT_EQ(fx_.moves, 1);
    EXPECT_EQ(state_.foundConseq, 1);

    // The snapshot holds the arrangement the player left.
    auto saved = Progress(io_).loadLevel(9);
    ASSERT_TRUE(saved);
    auto record = restoreRecord(&*saved, twoWords());
    ASSERT_TRUE(record);
    LevelState restored;
    loadPuzzle(restored, *record);
    ASSERT_EQ(restored.blocks.size(), 3u);
    // In the saved list the joined block stands last, behind the two pieces of "دار" that did not
    // move. Its border is row 5, columns 1 to 3.
    EXPECT_EQ(restored.blocks.back()->getWordLetters("سلم"), "سلم");
    EXPECT_EQ(restored.blocks.back()->getBorder(), (puzzle::Border{1, 5, 3, 5}));
    // Saving nothing removes the snapshot, so the pass in the other mode can't succeed on what
    // this one left behind.
    progress_->saveLevel(9, std::nullopt);
  }
}

TEST_F(PlayTest, LastJoinHandsOverToTheCompletionWithoutSaving) {
  const struct {
    bool android;
    const char* completion;
  } cases[] = {{false, "completion 0"}, {true, "completion 300"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.completion);
    Json puzzle = threePieces();
    // The record now has two clues: the one shown during play and the original, which takes its
    // place on completion and is then emptied out of the state.
    puzzle["orgClue"] = "تحية الصباح";
    start(puzzle, {.levelIndex = 7, .isAndroid = c.android});
    ASSERT_TRUE(drop(1, 4, 7));
    // The partial join just made has saved and logged as well. Both traces are wiped here and in
    // the next step, so that the checks below speak of the last move alone.
    fx_.clear();
    progress_->saveLevel(7, std::nullopt);

    // A drop names the cell for the block's upper left corner. The joined block is "ل" then "س"
    // from left to right, so column 3 puts them in columns 3 and 4, right beside "ام" in columns 1
    // and 2.
    ASSERT_TRUE(drop(1, 8, 3));
    EXPECT_EQ(ids(), std::vector<int>{1});
    EXPECT_TRUE(state_.remainWords.empty());
    EXPECT_EQ(fx_.log.back(), c.completion);
    EXPECT_FALSE(fx_.has("save")) << "the completion clears the progress instead";
    EXPECT_FALSE(fx_.has("fit"));
    EXPECT_FALSE(fx_.has("reminder سلام"));
    EXPECT_FALSE(Progress(io_).loadLevel(7));
    EXPECT_TRUE(fx_.has("clue تحية الصباح")) << "the real clue comes back";
    EXPECT_EQ(state_.clue, "تحية الصباح");
    EXPECT_FALSE(state_.orgClue);
  }
}

// "سلم" (blocks 1 and 2) and "سور" (3 and 4): block 3's "س" put before "لم" spells "سلم" from
// pieces that do not carry it together.
Json lookAlike() {
  // Both words begin with "س", and the digit tells the two apart: block 3 carries the one of word
  // 2. Beside block 2 it gives the right text from a letter of the wrong word, which is what makes
  // a word almost formed.
  return puzzleRecord(
      61, "كلمات", {"سلم", "سور"},
      {blockRecord(1, 10, grid({{"س1"}})), blockRecord(5, 1, grid({{"م1", "ل1"}})),
       blockRecord(9, 9, grid({{"س2"}})), blockRecord(12, 1, grid({{"ر2", "و2"}}))});
}

TEST_F(PlayTest, AlmostFormedWordFlashesRedAndThePopupComesThreeTimesOverTheAppsLife) {
  start(lookAlike());
  ASSERT_TRUE(drop(3, 5, 3));
  EXPECT_EQ(fx_.sounds, std::vector<std::string>{std::string(almostCorrect)});
  const std::string red(app::colors::red);
  // Each entry has the block, the row and column inside it, and the delay. The flash runs in
  // reading order, 50 apart: "س" of block 3, then "ل" in column 2 of block 2, then "م" in its
  // column 1.
  EXPECT_EQ(fx_.tiles, (std::vector<RecordedTile>{
                           {3, 1, 1, 50, red}, {2, 1, 2, 100, red}, {2, 1, 1, 150, red}}));
  ASSERT_EQ(fx_.popups.size(), 1u);
  const PopupRequest& p = fx_.popups[0];
  EXPECT_EQ(p.title, "سلم");
  EXPECT_EQ(p.titleSize, 50);
  EXPECT_EQ(p.text, "الكلمة موجودة ولكن عليك تشكيلها بطريقة أخرى");
  EXPECT_EQ(p.button, "حسناً");
  EXPECT_EQ(p.width, 660);
  EXPECT_EQ(p.height, 500);
  EXPECT_EQ(p.delayMs, 750);
  EXPECT_TRUE(p.closeable);
  EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3, 4})) << "nothing joins";
  EXPECT_EQ(state_.remainWords.size(), 2u);
  EXPECT_FALSE(fx_.has("save"));
  EXPECT_EQ(state_.dummyMoves, 1) << "an almost-formed word is still an idle move";

  // Away and back again in this run, then again after two restarts.
  int popups = 1, flashes = 1;
  for (int run = 0; run < 3; ++run) {
    if (run > 0) restart();
    for (int i = 0; i < 2; ++i) {
      // Clearing first makes the sizes below count this round trip alone, and they are then added
      // to the totals.
      fx_.clear();
      ASSERT_TRUE(drop(3, 9, 9));
      EXPECT_EQ(fx_.sounds, std::vector<std::string>{std::string(blockDown)});
      ASSERT_TRUE(drop(3, 5, 3));
      EXPECT_EQ(fx_.tiles.size(), 3u);
      popups += static_cast<int>(fx_.popups.size());
      ++flashes;
    }
  }
  // One flash from the first drop and two in each of three runs make 7, while the popup stops at
  // 3. Its count is kept in the settings, so a restart does not begin it again.
  EXPECT_EQ(flashes, 7);
  EXPECT_EQ(popups, 3);
  EXPECT_EQ(settings_->getInt(app::settings::almostFoundPopup), 3);
}

TEST_F(PlayTest, CorrectNeighboursJoinBeforeTheirWordIsCompleteInTheNewMode) {
  start(threePieces());
  EXPECT_EQ(orderIds("سلام"), (std::vector<int>{1, 2, 3}));
  // Orientation 1 is a word along a row, 2 one down a column.
  EXPECT_EQ(state_.wordToOrientation.at("سلام"), 1);

  ASSERT_TRUE(drop(1, 4, 7));
  EXPECT_EQ(fx_.sounds, std::vector<std::string>{std::string(partCorrect)});
  EXPECT_EQ(ids(), (std::vector<int>{1, 3}));
  EXPECT_EQ(block(1).getWordLetters("سلام"), "سل");
  EXPECT_EQ(fx_.count("shadow 1"), 1) << "one flash for the one word joined in part";
  EXPECT_TRUE(fx_.correct.empty()) << "no word is found yet";
  EXPECT_EQ(state_.remainWords, std::set<std::string>{"سلام"});
  // The order list is rewritten with the join: block 2 has gone into block 1, so the neighbour of
  // "ام" is now block 1. A list left with the old id would keep the last piece from being matched.
  EXPECT_EQ(orderIds("سلام"), (std::vector<int>{1, 3}));
  EXPECT_TRUE(fx_.has("save"));
  EXPECT_TRUE(fx_.has("reminder سلام"));
  // A partial join saves the game but counts as an idle move, and it does not count towards the
  // run of successful moves; a found word is needed for that.
  EXPECT_EQ(state_.dummyMoves, 1);
  EXPECT_EQ(state_.foundConseq, 0);

  // The old mode waits for the whole word.
  start(threePieces(), {.newGameMode = false});
  ASSERT_TRUE(drop(1, 4, 7));
  EXPECT_EQ(fx_.sounds, std::vector<std::string>{std::string(blockDown)});
  EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(fx_.has("save"));
}

TEST_F(PlayTest, WrongNeighboursDoNotJoin) {
  start(threePieces());
  // "ل" to the left of "ام": both carry the word, but "ل" comes before "ام", not after.
  ASSERT_TRUE(drop(2, 8, 0));
  EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3}));
  // "س" above "ل": the right order, but the word runs along a row.
  ASSERT_TRUE(drop(2, 4, 6));
  ASSERT_TRUE(drop(1, 3, 6));
  EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(fx_.count(sound(blockDown)), 3);
  // "ل" to the right of "ام" is its correct neighbour.
  ASSERT_TRUE(drop(2, 8, 3));
  EXPECT_EQ(fx_.sounds.back(), partCorrect);
  EXPECT_EQ(ids(), (std::vector<int>{1, 2}));
}

TEST_F(PlayTest, FifthIdleMoveInARowBringsTheHintBubbleOrTheSkipBubble) {
  for (bool skip : {false, true}) {
    SCOPED_TRACE(skip ? "skip offered" : "no skip");
    start(twoWords());
    fx_.skipVisible = skip;
    const char* bubble = skip ? "skip bubble 300" : "hint bubble 300";
    for (int i = 1; i <= 6; ++i) {
      // The block goes back and forth between rows 8 and 9 of column 8, where nothing else lies,
      // so each drop is a legal move that joins nothing.
      ASSERT_TRUE(drop(3, 8 + i % 2, 8));
      // The bubble comes on the fifth idle move and the sixth does not bring another, so the count
      // stays at 1.
      EXPECT_EQ(fx_.count(bubble), i >= 5 ? 1 : 0) << "move " << i;
    }
    EXPECT_EQ(fx_.bubblesHidden, 6) << "every move hides a bubble first";
    EXPECT_EQ(fx_.count("hint bubble 300") + fx_.count("skip bubble 300"), 1);
  }

  // A move that finds a word starts the count again.
  start(twoWords());
  // Four idle moves, a found word, then four more: eight in all but no five in a row, so no bubble
  // until the one after them.
  for (int i = 0; i < 4; ++i) drop(3, 8 + i % 2, 8);
  drop(1, 5, 3);
  EXPECT_EQ(state_.dummyMoves, 0);
  for (int i = 0; i < 4; ++i) drop(3, 8 + i % 2, 8);
  EXPECT_FALSE(fx_.has("hint bubble 300"));
  drop(3, 8, 8);
  EXPECT_TRUE(fx_.has("hint bubble 300"));
}

TEST_F(PlayTest, ALoneLetterLeavesTheWaysAWordRunsToItsOtherPieces) {
  // A piece of one letter with no other letter beside it says nothing of the way its word
  // runs: the word's next piece does, and with no such piece the way stays unknown.
  struct Case {
    const char* what;
    Json puzzle;
    std::optional<int> orientation;
  };
  const Case cases[] = {
      {"down a column",
       puzzleRecord(
           61, "فاكهة", {"تمر"},
           {blockRecord(1, 10, grid({{"ت1"}})), blockRecord(6, 3, grid({{"م1"}, {"ر1"}}))}),
       2},
      {"along a row",
       puzzleRecord(62, "سلم", {"سلم"},
                    {blockRecord(1, 10, grid({{"س1"}})), blockRecord(6, 3, grid({{"م1", "ل1"}}))}),
       1},
      {"lone letters only",
       puzzleRecord(63, "حرف", {"من"},
                    {blockRecord(1, 10, grid({{"م1"}})), blockRecord(6, 3, grid({{"ن1"}}))}),
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start(c.puzzle);
    const std::string word = (*state_.levelWords)[0];
    auto it = state_.wordToOrientation.find(word);
    // A word whose way is unknown has no entry in the map at all, which is compared here as an
    // empty optional.
    EXPECT_EQ(it == state_.wordToOrientation.end() ? std::nullopt : std::optional<int>(it->second),
              c.orientation);
  }
}

TEST_F(PlayTest, OrdersAndOrientationsOfACrossingPuzzle) {
  start(crossing());
  // Reading order, not record order: "ك" is block 4, "ت" block 3 and "اب" block 1.
  EXPECT_EQ(orderIds("كتاب"), (std::vector<int>{4, 3, 1}));
  EXPECT_EQ(orderIds("تمر"), (std::vector<int>{3, 2}));
  EXPECT_EQ(state_.wordToOrientation.at("كتاب"), 1) << "told by the crossing word's cell below";
  // Block 3 holds "ت" over "م", two letters of this word in one column.
  EXPECT_EQ(state_.wordToOrientation.at("تمر"), 2);
  // Each pair is a word with two pieces that follow each other in it, the earlier first. Partial
  // joins need such a pair, so 4 and 1 of "كتاب", which have the "ت" between them, are not listed.
  EXPECT_EQ(state_.wordsBlocksOrder,
            (std::set<WordPair>{{"كتاب", 4, 3}, {"كتاب", 3, 1}, {"تمر", 3, 2}}));
  EXPECT_EQ(finder_->firstRemainingWord(), "كتاب");

  // Played to the end: a partial join, the horizontal word, then the vertical one.
  ASSERT_TRUE(drop(3, 1, 3));
  EXPECT_EQ(fx_.sounds.back(), partCorrect);
  // The joined block goes by the id of the piece that comes first in the word, here 3 for "ت", not
  // by the lower id 1.
  EXPECT_EQ(ids(), (std::vector<int>{2, 3, 4}));
  ASSERT_TRUE(drop(4, 1, 4));
  EXPECT_EQ(fx_.sounds.back(), correct);
  EXPECT_EQ(ids(), (std::vector<int>{2, 4}));
  EXPECT_EQ(finder_->firstRemainingWord(), "تمر");
  // "ت" and "م" now stand in column 3 of rows 1 and 2 as part of block 4, so "ر" completes the
  // column in row 3.
  ASSERT_TRUE(drop(2, 3, 3));
  EXPECT_EQ(fx_.sounds.back(), correct);
  EXPECT_EQ(state_.blocks.size(), 1u);
  EXPECT_FALSE(finder_->firstRemainingWord());
  EXPECT_EQ(fx_.log.back(), "completion 0");

  // The old mode joins only whole words.
  start(crossing(), {.newGameMode = false});
  EXPECT_TRUE(state_.wordsBlocksOrder.empty());
  ASSERT_TRUE(drop(3, 1, 3));
  EXPECT_EQ(fx_.sounds.back(), blockDown);
  // Nothing was joined by the move before, so this one finds the word spread over three blocks and
  // joins 4, 3 and 1 at once.
  ASSERT_TRUE(drop(4, 1, 4));
  EXPECT_EQ(ids(), (std::vector<int>{2, 4}));
  EXPECT_FALSE(state_.words2Blocks.count("كتاب")) << "a joined word leaves the table";
  ASSERT_TRUE(drop(2, 3, 3));
  EXPECT_EQ(state_.blocks.size(), 1u);
}

TEST_F(PlayTest, BlockHoldingTwoSeparatePiecesStandsTwiceInTheOrder) {
  // "ك" and "ا" in one block, "ت" and "ب" in the other, so that the blocks interleave.
  const Json puzzle = puzzleRecord(
      70, "كتب", {"كتاب"},
      {blockRecord(1, 1, grid({{"ا1", "", "ك1"}})), blockRecord(5, 1, grid({{"ب1", "", "ت1"}}))});
  start(puzzle);
  // Read from right to left the letters come from blocks 1, 2, 1 and 2, so a list with each block
  // once could not describe the word.
  EXPECT_EQ(orderIds("كتاب"), (std::vector<int>{1, 2, 1, 2}));
  // Three steps from piece to piece but two pairs: the step from 1 to 2 occurs twice and the set
  // keeps it once.
  EXPECT_EQ(state_.wordsBlocksOrder, (std::set<WordPair>{{"كتاب", 1, 2}, {"كتاب", 2, 1}}));
  EXPECT_TRUE(finder_->orderWordBlocks("كتاب")) << "ordering again gives the same order";
  EXPECT_EQ(orderIds("كتاب"), (std::vector<int>{1, 2, 1, 2}));

  // Moves "ا" to column 2 and "ك" to column 4. Block 2 then fits "ب" into column 1 and "ت" into
  // the gap at column 3, since the empty middle cell of a block takes up no room.
  ASSERT_TRUE(drop(1, 1, 2));
  ASSERT_TRUE(drop(2, 1, 1));
  EXPECT_EQ(fx_.sounds.back(), correct);
  EXPECT_EQ(state_.blocks.size(), 1u);
  EXPECT_EQ(block(1).getWordLetters("كتاب"), "كتاب");
}

TEST_F(PlayTest, PiecesThatSpellSomethingElseKeepTheirList) {
  const Json puzzle =
      puzzleRecord(71, "x", {"كتاب"},
                   {blockRecord(1, 1, grid({{"ب1", "ا1"}})), blockRecord(5, 1, grid({{"ك1"}})),
                    blockRecord(9, 1, grid({{"د1"}}))});
  start(puzzle);
  // The pieces have no "ت" and a "د" too many, so no order of them spells the word. The call
  // returns false and leaves the list in record order; for a word the puzzle does not have it
  // returns false as well.
  EXPECT_FALSE(finder_->orderWordBlocks("كتاب"));
  EXPECT_EQ(orderIds("كتاب"), (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(finder_->orderWordBlocks("غير"));
}

// Three words read along rows 1 to 3: their first letters in one block of three rows.
Json threeRows() {
  return puzzleRecord(80, "كلمات", {"سلم", "باب", "دار"},
                      {blockRecord(1, 12, grid({{"س1"}, {"ب2"}, {"د3"}})),
                       blockRecord(1, 1, grid({{"م1", "ل1"}, {"ب2", "ا2"}, {"ر3", "ا3"}}))});
}

TEST_F(PlayTest, ThreeWordsInOneMoveUnlockSmart) {
  start(threeRows());
  // The column of first letters lands in column 3 of rows 1 to 3 and completes one word in each
  // row, so a single drop gives three marks and one block.
  ASSERT_TRUE(drop(1, 1, 3));
  EXPECT_EQ(aches_.unlocked, std::vector<std::string>{"smart"});
  EXPECT_EQ(fx_.correct.size(), 3u);
  EXPECT_EQ(state_.blocks.size(), 1u);
}

// Three words, each cut after its first letter.
Json threeSplitWords() {
  // Each word can be completed by a drop of its own first letter, which allows three successful
  // moves one after the other.
  return puzzleRecord(
      90, "كلمات", {"سلم", "دار", "نور"},
      {blockRecord(1, 20, grid({{"س1"}})), blockRecord(5, 1, grid({{"م1", "ل1"}})),
       blockRecord(3, 20, grid({{"د2"}})), blockRecord(10, 1, grid({{"ر2", "ا2"}})),
       blockRecord(7, 20, grid({{"ن3"}})), blockRecord(15, 1, grid({{"ر3", "و3"}}))});
}

TEST_F(PlayTest, ThirdSuccessfulMoveInARowUnlocksThreeWordsOnNewLevelsAboveTwelve) {
  const struct {
    int level;
    int maxSolved;
    bool daily;
    // To unlock, the level must be above 12 and above the highest level solved so far. 13 with 12
    // solved passes; 12 with 11 solved is too low a level; 13 with 13 solved has been played
    // before.
    bool unlocks;
  } cases[] = {
      {13, 12, false, true},  {40, 5, false, true},   {12, 11, false, false},
      {13, 13, false, false}, {30, 31, false, false}, {0, 0, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "level " << c.level << " solved " << c.maxSolved << (c.daily ? " daily" : ""));
    start(threeSplitWords(), {.levelIndex = c.level, .isDaily = c.daily});
    settings_->set(app::settings::maxSolvedLevelKey, c.maxSolved);
    aches_.unlocked.clear();
    ASSERT_TRUE(drop(1, 5, 3));
    ASSERT_TRUE(drop(3, 10, 3));
    // Two words found in two moves are not enough; the unlock comes with the third.
    EXPECT_TRUE(aches_.unlocked.empty());
    ASSERT_TRUE(drop(5, 15, 3));
    EXPECT_EQ(state_.foundConseq, 3);
    EXPECT_EQ(aches_.unlocked,
              c.unlocks ? std::vector<std::string>{"3words"} : std::vector<std::string>{});
  }

  // An idle move in between starts the run again.
  start(threeSplitWords(), {.levelIndex = 50});
  aches_.unlocked.clear();
  drop(1, 5, 3);
  drop(3, 10, 3);
  // Moves "ن" one row down to a place where it joins nothing. The run of 2 is lost, so the next
  // found word counts as 1.
  drop(5, 8, 20);
  drop(5, 15, 3);
  EXPECT_EQ(state_.foundConseq, 1);
  EXPECT_TRUE(aches_.unlocked.empty());
}

TEST_F(PlayTest, FoundWordsClearTheSavedHintOfThisPuzzleOnly) {
  start(twoWords());
  // The saved hint is tied to the puzzle's record number, which is 31 here, and not to the level
  // index. A hint for 99 belongs to another puzzle, so finding a word leaves it alone.
  settings_->set(app::settings::hintLevel, 99);
  drop(1, 5, 3);
  EXPECT_EQ(settings_->get(app::settings::hintLevel), 99);
  EXPECT_FALSE(fx_.has("remove hint header"));

  settings_->set(app::settings::hintLevel, 31);
  settings_->set(app::settings::hintWord, "دار");
  drop(3, 10, 3);
  EXPECT_EQ(settings_->get(app::settings::hintLevel), 0) << "cleared back to its default";
  EXPECT_TRUE(fx_.has("remove hint header"));
}

TEST_F(PlayTest, EarlyLevelsReportFoundWordsAndTheDailyPuzzleRecordsPlay) {
  start(twoWords(), {.levelIndex = 6});
  drop(1, 5, 3);
  // Level 6 still reports its found words and level 7 no longer does.
  EXPECT_TRUE(fx_.has("report FoundWords 6 سلم"));
  EXPECT_FALSE(fx_.has("daily played"));

  start(twoWords(), {.levelIndex = 7});
  drop(1, 5, 3);
  EXPECT_FALSE(fx_.has("report FoundWords 7 سلم"));

  start(twoWords(), {.isDaily = true});
  drop(1, 5, 3);
  EXPECT_TRUE(fx_.has("daily played"));
  // Looks for any entry that begins with "report", so that a report with some other level number
  // would be noticed too.
  EXPECT_TRUE(std::none_of(fx_.log.begin(), fx_.log.end(),
                           [](const std::string& l) { return l.rfind("report", 0) == 0; }));
}

TEST_F(PlayTest, WordsInsideOneBlockAreFoundFromTheStartAndColouredWhenAsked) {
  const Json puzzle =
      puzzleRecord(95, "x", {"سلم", "دار"},
                   {blockRecord(1, 1, grid({{"م1", "ل1", "س1"}})),
                    blockRecord(5, 1, grid({{"ر2", "ا2"}})), blockRecord(9, 1, grid({{"د2"}}))});
  start(puzzle);
  // The first block already holds the whole of "سلم", so loading the puzzle takes it off the
  // remaining words without a move.
  EXPECT_EQ(state_.remainWords, std::set<std::string>{"دار"});
  // Marks words that are complete already, through the colouring effect rather than the one for a
  // word just found. With colorFoundWords off it marks nothing.
  finder_->markAllFoundWords();
  const RecordedMark mark{1, *block(1).getWordPositions("سلم"), true};
  EXPECT_EQ(fx_.coloured, std::vector<RecordedMark>{mark});

  start(puzzle, {.colorFoundWords = false});
  finder_->markAllFoundWords();
  EXPECT_TRUE(fx_.coloured.empty());
}

TEST(ClassifyCandidates, FoundAndAlmostFormedAmongTheRemainingWordsOnly) {
  LevelState state;
  state.levelWords = std::make_shared<const std::vector<std::string>>(
      std::vector<std::string>{"سلم", "باب", "دار", "نور"});
  // "نور" is a word of the level but not among those remaining, which is how the state says that
  // it has been found.
  state.remainWords = {"سلم", "باب", "دار"};
  // Sorting candidates needs the state's word lists and no blocks, so a table that joins nothing
  // is enough.
  struct NoTable : BlockTable {
    BlockPtr unifyBlocks(const std::vector<BlockPtr>&) override { return nullptr; }
    void setBlocks(const std::vector<BlockPtr>&) override {}
    const puzzle::Board& board() const override { return board_; }
    puzzle::Board board_;
  } table;
  RecordingEffects fx;
  platform::Files files("/nonexistent/res", "/nonexistent/docs", "/nonexistent/tmp");
  app::IoUtils io(files);
  app::Settings settings(io);
  RecordingAches aches;
  fx.settings = &settings;
  fx.aches = &aches;
  WordFinding finder(state, table, fx);

  // A candidate is the text read off the board plus one letter: v when its pieces belong together
  // as that word, x when the text is right but the pieces are not. One word can be in both
  // results, as "دار" is when it occurs both ways.
  const struct {
    std::vector<std::string> candidates;
    std::vector<std::string> found, almost;
  } cases[] = {
      {{"سلمv", "بابx"}, {"سلم"}, {"باب"}},
      {{"دارx", "دارv"}, {"دار"}, {"دار"}},
      {{"نورv"}, {}, {}},                  // already found
      {{"اسلمv", "سلمvx", "سل"}, {}, {}},  // a word must be the whole text
      // A letter written with a shadda is not a separator between texts.
      {{"بسّسلمv", "سلمّv"}, {}, {}},
      {{"دارv", "سلمv"}, {"سلم", "دار"}, {}},  // in the puzzle's order
  };
  for (const auto& c : cases) {
    Classified got = finder.classifyCandidates(c.candidates);
    EXPECT_EQ(got.found, c.found) << c.candidates.front();
    EXPECT_EQ(got.almost, c.almost) << c.candidates.front();
  }
}

TEST_F(PlayTest, PartialJoinsNeedOrientationOrderAndTheLettersInTheWord) {
  start(threePieces());
  // Plain pointers into the state's blocks. They stay good for the whole test because
  // findPartialJoins picks the blocks to join and leaves the joining to its caller.
  Block* a = &block(1);
  Block* b = &block(2);
  Block* c = &block(3);
  using JC = puzzle::JoinCandidate;
  // A candidate has the word's number from 1, the orientation, two blocks in reading order and the
  // letters each brings. The two texts together must occur in the word: "س" and "ل" give "سل",
  // part of "سلام", but "س" and "م" give "سم", which is not. Number 0 means no word, and 2 is past
  // the end of this puzzle's one word.
  const struct {
    const char* what;
    JC pair;
    bool valid;
  } cases[] = {
      {"correct neighbours", {1, 1, a, b, "س", "ل"}, true},
      {"next pair of the order", {1, 1, b, c, "ل", "ام"}, true},
      {"down a column", {1, 2, a, b, "س", "ل"}, false},
      {"the wrong way round", {1, 1, b, a, "ل", "س"}, false},
      {"not neighbours in the order", {1, 1, a, c, "س", "ام"}, false},
      {"letters not in the word", {1, 1, a, b, "س", "م"}, false},
      {"no such word", {2, 1, a, b, "س", "ل"}, false},
      {"no word index", {0, 1, a, b, "س", "ل"}, false},
  };
  for (const auto& k : cases) {
    PartialJoins got = finder_->findPartialJoins({k.pair}, {});
    EXPECT_EQ(!got.blocks.empty(), k.valid) << k.what;
    EXPECT_EQ(got.words.size(), k.valid ? 1u : 0u) << k.what;
  }
  // Blocks and words each once; a found word is not a partial one.
  PartialJoins both = finder_->findPartialJoins({cases[0].pair, cases[1].pair, cases[0].pair},
                                                std::vector<std::string>{"سلام"});
  ASSERT_EQ(both.blocks.size(), 3u);
  EXPECT_EQ(both.blocks[0].get(), a);
  EXPECT_EQ(both.blocks[2].get(), c);
  EXPECT_TRUE(both.words.empty());
}

// A picture of 2 by 2 frames in three pieces: frames 1 and 2 (1), 3 (2), 4 (3).
Json picture() {
  // Frames are numbered along the rows from left to right, so with two columns frame 3 starts the
  // second row and belongs under frame 1.
  Json p = puzzleRecord(2001, "قطة", {},
                        {blockRecord(1, 1, frames({{1, 2}})), blockRecord(6, 6, frames({{3}})),
                         blockRecord(9, 9, frames({{4}}))});
  // A picture record has no words; it names its image and how many rows and columns of frames that
  // is cut into.
  p.erase("words");
  p["imgRes"] = "cat.png";
  p["imgRows"] = 2;
  p["imgCols"] = 2;
  return p;
}

TEST_F(PlayTest, PictureBlocksJoinWhenTheirFramesMeetAsInThePicture) {
  start(picture(), {.levelIndex = 12, .isAndroid = true});
  settings_->set(app::settings::hintLevel, 2001);
  // For a picture the saved hint holds a number here where a word puzzle holds a word.
  settings_->set(app::settings::hintWord, 2);

  // Frame 3 after frame 2 continues no row of the picture.
  ASSERT_TRUE(drop(2, 1, 3));
  EXPECT_EQ(fx_.sounds.back(), blockDown);
  EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(state_.dummyMoves, 1);

  // Puts frame 3 under frame 1, which leaves the corner at row 2, column 2 open for frame 4. This
  // counts as a success at once: there is no partial sound, and the idle count goes back to 0.
  ASSERT_TRUE(drop(2, 2, 1));
  EXPECT_EQ(fx_.sounds.back(), correct);
  EXPECT_EQ(ids(), (std::vector<int>{1, 3}));
  EXPECT_EQ(state_.dummyMoves, 0);
  EXPECT_EQ(fx_.correct, (std::vector<RecordedMark>{{1, {{1, 2}, {1, 1}, {2, 1}}, false}}));
  EXPECT_TRUE(fx_.has("edge 1 2 2x2")) << "the saved hint's edges on the new piece";
  EXPECT_TRUE(fx_.has("save"));
  EXPECT_EQ(Progress(io_).loadLevel(12).value()["blocks"].size(), 2u);

  fx_.clear();
  // Frame 4 meets frame 3 on its left and frame 2 above, and the picture is whole.
  ASSERT_TRUE(drop(3, 2, 2));
  EXPECT_EQ(state_.blocks.size(), 1u);
  EXPECT_EQ(fx_.log.back(), "completion 0") << "pictures hand over at once, Android too";
  EXPECT_FALSE(fx_.has("save"));
  EXPECT_EQ(fx_.moves, 0) << "the training hook is for word puzzles";
}

TEST_F(PlayTest, DropOnTakenCellsReportsNothing) {
  start(twoWords());
  // Row 5, column 2 is held by the "ل" of block 2. The drop is refused, the block keeps its old
  // place, and no sound or other effect is logged.
  EXPECT_FALSE(drop(1, 5, 2));
  EXPECT_EQ(block(1).row, 1);
  EXPECT_EQ(block(1).col, 10);
  EXPECT_TRUE(fx_.log.empty());
  EXPECT_TRUE(drop(1, 1, 10)) << "its own cells count as free";
}

}  // namespace
}  // namespace velkoro::level::testing
