// The checker: what it accepts and each fault it must find.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/tools/fixtures.h"
#include "tools/checker.h"

namespace velkoro::tool {
namespace {

using testing::block;
using testing::fruitPuzzle;
using testing::L;

// Searches by substring: a test pins the telling part of a message and leaves the wording around
// it, and any further faults in the list, open.
bool mentions(const std::vector<std::string>& faults, const std::string& part) {
  return std::any_of(faults.begin(), faults.end(),
                     [&](const std::string& f) { return f.find(part) != std::string::npos; });
}

TEST(CheckerTest, AcceptsAHandMadeRecord) {
  EXPECT_TRUE(checkRecord(fruitPuzzle(), {}).empty());
  EXPECT_TRUE(checkRecord(testing::picturePuzzle(), {}).empty());
}

TEST(CheckerTest, RejectsAMisspeltCell) {
  PuzzleRecord p = fruitPuzzle();
  // Blocks count from 0 here and word indexes from 1: blocks[2] is C, and its top right cell
  // belongs to word 3 alone. The cells marked 3 then hold د, م, ا and ن, which cannot make رمان in
  // any order.
  p.blocks[2].letters[0][1]->letter = "د";  // رمان's ر becomes د
  const auto faults = checkRecord(p, {});
  EXPECT_TRUE(mentions(faults, "cannot spell")) << ::testing::PrintToString(faults);
}

TEST(CheckerTest, RejectsAnOverlappingStart) {
  PuzzleRecord p = fruitPuzzle();
  // D is one row of two cells, like A, so from (1,1) it covers (1,1) and (1,2), both taken.
  p.blocks[3].row = 1;  // D now lies on A's cells
  p.blocks[3].col = 1;
  const auto faults = checkRecord(p, {});
  EXPECT_TRUE(mentions(faults, "both cover board cell (1,1)")) << ::testing::PrintToString(faults);
}

TEST(CheckerTest, RejectsAWordWhoseCellsAreNotInOneLine) {
  PuzzleRecord p = fruitPuzzle();
  // Block C's ش, below its م, now claims رمان as well: رمان would turn a corner inside C.
  p.blocks[2].letters[1][0]->words = {2, 3};
  const auto faults = checkRecord(p, {});
  EXPECT_TRUE(mentions(faults, "are not in one line")) << ::testing::PrintToString(faults);
}

TEST(CheckerTest, RejectsAStartThatAlreadyJoins) {
  PuzzleRecord p = fruitPuzzle();
  // B covers rows 3 and 4 of column 1 and C rows 5 and 6, so the column reads م ش م ش from row 3
  // down. The move breaks two rules at once, a word formed and blocks joined, and each has its own
  // message.
  p.blocks[1].row = 3;  // B straight above C: مشمش stands formed
  p.blocks[1].col = 1;
  const auto faults = checkRecord(p, {});
  EXPECT_TRUE(mentions(faults, "already forms \"مشمش\"")) << ::testing::PrintToString(faults);
  EXPECT_TRUE(mentions(faults, "already stand joined")) << ::testing::PrintToString(faults);
}

TEST(CheckerTest, RejectsBadCellsAndWords) {
  struct Case {
    const char* what;
    void (*spoil)(PuzzleRecord&);
    const char* fault;
  };
  // Word indexes count from 1, so with three words 4 is the first out of range. Dropping رمان
  // leaves cells still marked 3, so other faults may stand beside the expected one, which the
  // substring search allows.
  const Case cases[] = {
      {"unknown word index", [](PuzzleRecord& p) { p.blocks[0].letters[0][0]->words = {4}; },
       "word index 4"},
      {"latin letter", [](PuzzleRecord& p) { p.blocks[0].letters[0][0]->letter = "z"; },
       "not one Arabic letter"},
      {"diacritic in a word", [](PuzzleRecord& p) { p.words[0] = "مَوز"; }, "not an Arabic letter"},
      {"repeated word", [](PuzzleRecord& p) { p.words[2] = "موز"; }, "is repeated"},
      {"too few words", [](PuzzleRecord& p) { p.words.pop_back(); }, "3 to 8 answer words"},
      {"block in two pieces",
       [](PuzzleRecord& p) {
         // C keeps م at its top left and ر at its bottom right. The two touch at a corner alone,
         // and that does not hold a block together.
         p.blocks[2].letters[0][1].reset();
         p.blocks[2].letters[1][1] = L("ر", {3});
         p.blocks[2].letters[1][0].reset();
       },
       "not in one piece"},
      {"every word inside one block",
       [](PuzzleRecord& p) {
         p.words = {"موز", "مشمش", "رمان"};
         // The whole solved layout from the fixture as one 4 x 4 block: all three words are spelt
         // correctly, but the player has nothing left to join.
         p.blocks = {block(1, 1,
                           {{L("ز", {1}), L("و", {1}), L("م", {1, 2}), std::nullopt},
                            {std::nullopt, std::nullopt, L("ش", {2}), std::nullopt},
                            {L("ن", {3}), L("ا", {3}), L("م", {2, 3}), L("ر", {3})},
                            {std::nullopt, std::nullopt, L("ش", {2}), std::nullopt}})};
       },
       "no word needs forming"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so one case's damage cannot supply the fault the next one looks
    // for.
    PuzzleRecord p = fruitPuzzle();
    c.spoil(p);
    const auto faults = checkRecord(p, {});
    EXPECT_TRUE(mentions(faults, c.fault)) << c.what << ": " << ::testing::PrintToString(faults);
  }
}

TEST(CheckerTest, RejectsBrokenPictures) {
  struct Case {
    const char* what;
    void (*spoil)(PuzzleRecord&);
    const char* fault;
  };
  // The fixture's 510 is three frames of 170; 512 leaves 2 over, hence the partial frames. The
  // last block holds frame 7 alone: dropping it leaves 8 of 9, and renumbering it to 1 repeats a
  // frame of the first block. The swap puts 6 above 3, the reverse of their order in the picture.
  const Case cases[] = {
      {"missing frame", [](PuzzleRecord& p) { p.blocks.pop_back(); }, "8 of the picture's 9"},
      {"frame twice", [](PuzzleRecord& p) { p.blocks[3].letters[0][0]->frame = 1; }, "twice"},
      {"frames out of place",
       [](PuzzleRecord& p) { std::swap(p.blocks[1].letters[0][0], p.blocks[1].letters[1][0]); },
       "do not keep their places"},
      {"grid too fine", [](PuzzleRecord& p) { p.imgRows = 7; }, "3 to 6 rows"},
      {"partial frames", [](PuzzleRecord& p) { p.imgW = 512; }, "whole frames"},
      {"path in the name", [](PuzzleRecord& p) { p.imgRes = "../x01.png"; },
       "not a picture file name"},
      {"fits at the start",
       [](PuzzleRecord& p) {
         // Frame 2 lies at (1,2), so the move puts 3 at (1,3), its place in the picture. Frame 6
         // lands at (2,3), next to the first block's empty corner.
         p.blocks[1].row = 1;  // frames 3/6 right beside 2
         p.blocks[1].col = 3;
       },
       "already fits"},
  };
  for (const Case& c : cases) {
    PuzzleRecord p = testing::picturePuzzle();
    c.spoil(p);
    const auto faults = checkRecord(p, {});
    EXPECT_TRUE(mentions(faults, c.fault)) << c.what << ": " << ::testing::PrintToString(faults);
  }
}

TEST(CheckerTest, DailyPuzzlesMayNamePicturesByAddress) {
  PuzzleRecord p = testing::picturePuzzle();
  p.imgRes = "https://example.org/daily/2016-01-29.png";
  // The same record passes with the daily option and fails without it, so it is the option that
  // admits the address.
  EXPECT_TRUE(checkRecord(p, {.daily = true}).empty());
  EXPECT_FALSE(checkRecord(p, {}).empty());
}

TEST(CheckerTest, CatalogueRulesAndSummary) {
  Catalogue cat;
  PuzzleRecord first = fruitPuzzle();
  first.id = 1;
  cat.words.push_back(first);
  PuzzleRecord clash = fruitPuzzle();
  clash.id = 1;  // the same id twice, and the first puzzle lacks الأربعاء
  cat.words.push_back(clash);
  PuzzleRecord picture = testing::picturePuzzle();
  picture.id = 5;  // outside the picture puzzles' ids
  cat.images.push_back(picture);
  CatalogueSummary s;
  const auto faults = checkCatalogue(cat, {}, &s);
  EXPECT_TRUE(mentions(faults, "the id is used twice"));
  EXPECT_TRUE(mentions(faults, "lies outside 2001"));
  EXPECT_TRUE(mentions(faults, "third word must be"));
  EXPECT_TRUE(mentions(faults, "too few puzzles"));
  // The summary is filled in although the check found faults. Both word puzzles count despite
  // sharing id 1, so the numbers describe the lists as they stand, not the entries that passed.
  EXPECT_EQ(s.words, 2);
  EXPECT_EQ(s.images, 1);
  EXPECT_EQ(s.levels, 2);  // the word puzzles run out at level 3
  EXPECT_EQ(s.packs, 1);
  EXPECT_EQ(s.fullPacks, 0);
}

// Block A alone is written with objects and the others with lists, so one record runs through both
// forms. The keys count from 1: row "1" holds columns "1" and "2", A's two cells. In C a null
// stands for the empty corner.
TEST(CheckerTest, ReadsRowsWrittenAsObjects) {
  // The progress store writes sparse rows back as objects keyed by column number.
  const Json j = Json::parse(R"({"id": 7, "clue": "فواكه", "words": ["موز", "مشمش", "رمان"],
    "blocks": [
      {"row": 1, "col": 1, "rows": 1, "cols": 2, "letters": {"1": {"1": ["ز", [1]], "2": ["و", [1]]}}},
      {"row": 1, "col": 5, "rows": 2, "cols": 1, "letters": [[["م", [1, 2]]], [["ش", [2]]]]},
      {"row": 5, "col": 1, "rows": 2, "cols": 2, "letters": [[["م", [2, 3]], ["ر", [3]]], [["ش", [2]], null]]},
      {"row": 5, "col": 5, "rows": 1, "cols": 2, "letters": [[["ن", [3]], ["ا", [3]]]]}]})");
  std::vector<std::string> faults;
  auto p = readPuzzle(j, faults);
  ASSERT_TRUE(p.has_value());
  EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
  EXPECT_EQ(toJson(*p), toJson(fruitPuzzle()));
}

TEST(CheckerTest, ReportsMalformedJsonInsteadOfThrowing) {
  // Each text is valid JSON of the wrong shape, so parsing succeeds and readPuzzle has to cope: a
  // list instead of a record, fields of other types, word indexes given as text, and 99999 rows
  // with no letters.
  const char* bad[] = {
      R"([1, 2])",
      R"({"id": "7", "clue": 3, "blocks": 5})",
      R"({"id": 7, "clue": "x", "words": ["أب"], "blocks": [{"row": 1, "col": 1, "rows": 1, "cols": 1, "letters": [[["ب", "1"]]]}]})",
      R"({"id": 7, "clue": "x", "words": [], "blocks": [{"row": 1, "col": 1, "rows": 99999, "cols": 1}]})",
  };
  for (const char* text : bad) {
    std::vector<std::string> faults;
    // The returned record is ignored, since the reader may report a fault and still hand back a
    // record. An exception would fail the test.
    readPuzzle(Json::parse(text), faults);
    EXPECT_FALSE(faults.empty()) << text;
  }
}

TEST(CheckerTest, BadIdsAndMissingFieldsAreNamed) {
  struct Case {
    const char* record;
    const char* fault;
  };
  // 2147483648 is one more than a signed 32 bit integer holds. 4294967301 is 2^32 + 5: cut to 32
  // bits it would become the valid id 5, so the range has to be tested before narrowing. Faults
  // found once the id is known start with "puzzle 7:".
  const Case cases[] = {
      {R"({"id": 2147483648, "clue": "x", "words": [], "blocks": []})",
       "the id 2147483648 is not a positive whole number of 32 bits"},
      {R"({"id": 4294967301, "clue": "x", "words": [], "blocks": []})",
       "the id 4294967301 is not a positive whole number of 32 bits"},
      {R"({"id": 0, "clue": "x", "words": [], "blocks": []})",
       "the id 0 is not a positive whole number of 32 bits"},
      {R"({"id": -3, "clue": "x", "words": [], "blocks": []})",
       "the id -3 is not a positive whole number of 32 bits"},
      {R"({"clue": "x", "words": [], "blocks": []})", "no \"id\" field"},
      {R"({"id": 1.5, "clue": "x", "words": [], "blocks": []})", "the id is not a whole number"},
      {R"({"id": 7, "clue": "x", "words": ["أب"]})", "puzzle 7: no \"blocks\" list"},
      {R"({"id": 7, "words": [], "blocks": []})", "puzzle 7: no \"clue\" field"},
      {R"({"id": 7, "clue": "x", "blocks": []})",
       "puzzle 7: no \"words\" list and no \"imgRes\" field"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> faults;
    readPuzzle(Json::parse(c.record), faults);
    // Matches the whole message, unlike mentions(), so the wording and the prefix count too.
    EXPECT_NE(std::find(faults.begin(), faults.end(), c.fault), faults.end())
        << c.record << "\n"
        << ::testing::PrintToString(faults);
  }
}

// A block's size and place and a picture's size at their limits, and the faults each names:
// within the limits a record reads clean.
TEST(CheckerTest, BlockAndPictureLimitsAreWhereTheReaderSaysSo) {
  // Hides the fixture's block() inside this test and builds raw JSON instead of a BlockRecord. The
  // default letters are one cell of word 1.
  auto block = [](int row, int col, int rows, int cols,
                  Json letters = Json::parse(R"([[["ب", [1]]]])")) {
    return Json{{"row", row}, {"col", col}, {"rows", rows}, {"cols", cols}, {"letters", letters}};
  };
  struct Case {
    Json block;
    const char* fault;  // nullptr: none
  };
  // Rows and columns may reach 64, and a place may lie as far out as 1000 either way. Listing a
  // single letter in a 64 x 64 block is no fault, but two rows of letters in a block of one row
  // are.
  const Case cases[] = {
      {block(1, 1, 64, 64), nullptr},
      {block(1, 1, 65, 1), "puzzle 7 block 1: size or place out of range"},
      {block(1, 1, 1, 65), "puzzle 7 block 1: size or place out of range"},
      {block(-1000, 1000, 1, 1), nullptr},
      {block(1000, -1000, 1, 1), nullptr},
      {block(-1001, 1, 1, 1), "puzzle 7 block 1: size or place out of range"},
      {block(1, -1001, 1, 1), "puzzle 7 block 1: size or place out of range"},
      {block(1, 1001, 1, 1), "puzzle 7 block 1: size or place out of range"},
      {block(1, 1, 1, 1, Json::parse(R"([[["ب", [1]]], [["ا", [1]]]])")),
       "puzzle 7 block 1: a row entry lies outside rows"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block.dump());
    std::vector<std::string> faults;
    auto p = readPuzzle(Json{{"id", 7}, {"clue", "x"}, {"words", {"بب"}}, {"blocks", {c.block}}},
                        faults);
    // A record comes back even when a block is refused: the fault list, not the optional, tells
    // whether the input was good.
    ASSERT_TRUE(p.has_value());
    if (!c.fault) {
      EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
      EXPECT_EQ(p->blocks.size(), 1u);
    } else {
      EXPECT_NE(std::find(faults.begin(), faults.end(), c.fault), faults.end())
          << ::testing::PrintToString(faults);
    }
  }
  struct Picture {
    int w, h;
    bool ok;
  };
  // Each side goes one step outside 1 to 8192 while the other stays valid, so the limit on width
  // cannot stand in for the one on height. The reader accepts a 1 x 1 grid; it is checkRecord that
  // asks for 3 to 6 rows.
  for (const Picture& pc :
       {Picture{1, 1, true}, Picture{8192, 8192, true}, Picture{0, 512, false},
        Picture{512, 0, false}, Picture{8193, 512, false}, Picture{512, 8193, false}}) {
    SCOPED_TRACE(std::to_string(pc.w) + " x " + std::to_string(pc.h));
    std::vector<std::string> faults;
    readPuzzle(
        Json{{"id", 2001},
             {"clue", "x"},
             {"imgRes", "a.png"},
             {"imgW", pc.w},
             {"imgH", pc.h},
             {"imgRows", 1},
             {"imgCols", 1},
             {"blocks", {{{"row", 1}, {"col", 1}, {"rows", 1}, {"cols", 1}, {"letters", {{1}}}}}}},
        faults);
    EXPECT_EQ(faults.empty(), pc.ok) << ::testing::PrintToString(faults);
  }
  // A catalogue names each list it lacks, and only those.
  std::vector<std::string> faults;
  readCatalogue(Json{{"words", Json::array()}, {"images", Json::array()}}, faults);
  EXPECT_EQ(faults, std::vector<std::string>{"the catalogue has no list \"imageClues\""});
}

// A day's puzzle is known by its day: any positive id is its own. The built-in catalogue keeps
// its three ranges, with the thousands left out.
TEST(CheckerTest, AnyPositiveIdReadsAsARecordAndOnlyTheRangesAsACatalogueEntry) {
  struct Case {
    std::int64_t id;
    bool inCatalogue;
  };
  // The values straddle the edges of the ranges. The entry goes into the word list whatever its
  // id, and 2001 draws no range fault there: readCatalogue tests the three ranges together, while
  // checkCatalogue holds a list to its own.
  const Case cases[] = {{1, true},     {999, true},   {1000, false},     {1001, true},
                        {1999, true},  {2000, false}, {2001, true},      {2999, true},
                        {3000, false}, {9001, false}, {INT32_MAX, false}};
  for (const Case& c : cases) {
    const Json record{
        {"id", c.id}, {"clue", "x"}, {"words", Json::array()}, {"blocks", Json::array()}};
    std::vector<std::string> faults;
    auto p = readPuzzle(record, faults);
    ASSERT_TRUE(p.has_value());
    EXPECT_TRUE(faults.empty()) << c.id << ::testing::PrintToString(faults);
    EXPECT_EQ(p->id, c.id);

    std::vector<std::string> catFaults;
    auto cat = readCatalogue(Json{{"words", Json::array({record})},
                                  {"imageClues", Json::array()},
                                  {"images", Json::array()}},
                             catFaults);
    ASSERT_TRUE(cat.has_value());
    const std::string fault = "the id " + std::to_string(c.id) +
                              " lies outside the id ranges 1 to 999, 1001 to 1999 and 2001 to 2999";
    EXPECT_EQ(std::find(catFaults.begin(), catFaults.end(), fault) == catFaults.end(),
              c.inCatalogue)
        << c.id << ::testing::PrintToString(catFaults);
    // An entry outside the ranges stays in its list without an id of its own.
    ASSERT_EQ(cat->words.size(), 1u);
    // 0 marks the missing id and cannot be taken for a real one, as readPuzzle refuses it.
    EXPECT_EQ(cat->words[0].id, c.inCatalogue ? c.id : 0);
  }
}

// The kept catalogue file: valid JSON with one record a line, which reads back as written.
TEST(CheckerTest, CatalogueTextHasOneRecordALineAndReadsBack) {
  // No record, one and several cover the separators: an empty list, a last record without a comma,
  // and records followed by one.
  for (std::size_t words : {0u, 1u, 3u}) {
    SCOPED_TRACE(words);
    Catalogue cat;
    for (std::size_t i = 0; i < words; ++i) {
      cat.words.push_back(fruitPuzzle());
      cat.words.back().id = static_cast<int>(i + 1);
    }
    cat.images.push_back(testing::picturePuzzle());
    const std::string text = catalogueText(cat);
    const std::optional<Json> parsed = platform::parse(text);
    ASSERT_TRUE(parsed.has_value()) << text;
    EXPECT_EQ(*parsed, toJson(cat));
    // Every record on a line of its own, each list's opening and closing on theirs.
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    // Three lists with an opening and a closing line make 6, the one picture makes 7, and the word
    // puzzles add one each: 7, 8 and 10 line ends for 0, 1 and 3 words.
    EXPECT_EQ(lines, words + 7);
  }
}

}  // namespace
}  // namespace velkoro::tool
