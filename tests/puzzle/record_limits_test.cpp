// What a downloaded record may ask for: every shipped record lies well within the limits, a
// record at every limit still passes, and one step past any of them is refused with its name.
#include "puzzle/record_limits.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace velkoro::puzzle::record {
namespace {

using platform::Json;
using L = Limits;

// Runs beyondLimits over records built in memory and over those of content/puzzles.json, and reads
// its answer: nullopt for a record that passes, otherwise a text naming what went too far. The
// builders nest: letterCell pairs a letter with word indices, oneCell wraps that pair as a row
// inside a list of rows, block adds a size, and smallRecord holds one such block. The first test
// lets each case's grow function enlarge a fresh smallRecord; the other two check hand-written
// values and the catalogue. The tests share no state.
Json letterCell(std::string letter = "م", int words = 1) {
  Json indices = Json::array();
  for (int i = 1; i <= words; ++i) indices.push_back(i);
  return Json::array({std::move(letter), std::move(indices)});
}

// Letters of one row of one cell (an initializer list of one element would be the element).
Json oneCell(Json cell) {
  return Json::array({Json::array({std::move(cell)})});
}

// The position is fixed, so cases with many blocks stack them on one spot and still expect a pass
// at the limit.
Json block(std::int64_t rows, std::int64_t cols, Json letters) {
  return {{"row", 1}, {"col", 1}, {"rows", rows}, {"cols", cols}, {"letters", std::move(letters)}};
}

// Needs at least one word and one block, because some grow functions write to words[0] and
// blocks[0].
Json smallRecord() {
  return {{"id", 9001},
          {"clue", "فواكه"},
          {"words", {"موز"}},
          {"blocks", {block(1, 1, oneCell(letterCell()))}}};
}

// A record grown to one limit: `over` picks the limit itself or one past it.
struct Case {
  const char* name;
  // Changes the record in place so that the quantity under test is exactly the number given.
  std::function<void(Json&, std::int64_t)> grow;
  std::int64_t limit;
  const char* fault;  // in the refusal
};

TEST(RecordLimitsTest, RecordsAtTheLimitsPassAndOnePastIsRefused) {
  const std::vector<Case> cases = {
      {"clue", [](Json& r, std::int64_t n) { r["clue"] = std::string(n, 'x'); }, L::maxClueBytes,
       "bytes of the clue"},
      {"words", [](Json& r, std::int64_t n) { r["words"] = std::vector<std::string>(n, "موز"); },
       L::maxWords, "words"},
      {"word", [](Json& r, std::int64_t n) { r["words"][0] = std::string(n, 'x'); },
       L::maxWordBytes, "bytes of a word"},
      {"imgW", [](Json& r, std::int64_t n) { r["imgW"] = n; }, L::maxPictureSide, "imgW"},
      {"imgH", [](Json& r, std::int64_t n) { r["imgH"] = n; }, L::maxPictureSide, "imgH"},
      {"imgRows", [](Json& r, std::int64_t n) { r["imgRows"] = n; }, L::maxPictureGrid, "imgRows"},
      {"imgCols", [](Json& r, std::int64_t n) { r["imgCols"] = n; }, L::maxPictureGrid, "imgCols"},
      {"blocks",
       [](Json& r, std::int64_t n) {
         // Starts from an empty array; appending to the block already there would give n + 1.
         r["blocks"] = Json::array();
         for (std::int64_t i = 0; i < n; ++i)
           r["blocks"].push_back(block(1, 1, oneCell(letterCell())));
       },
       L::maxBlocks, "blocks"},
      {"block rows", [](Json& r, std::int64_t n) { r["blocks"][0]["rows"] = n; }, L::maxBlockSide,
       "block 1: rows"},
      {"block cols", [](Json& r, std::int64_t n) { r["blocks"][0]["cols"] = n; }, L::maxBlockSide,
       "block 1: cols"},
      {"cells over all blocks",
       [](Json& r, std::int64_t n) {
         // Blocks of 8 × 8 and single cells for the rest.
         r["blocks"] = Json::array();
         // These blocks carry no letters, so the expected total holds only if cells are counted as
         // rows times cols. With n = 130 this makes two blocks of 64 and the next loop two single
         // cells; big blocks keep the number of blocks low.
         for (std::int64_t i = 0; i < n / 64; ++i) r["blocks"].push_back(block(8, 8, {}));
         for (std::int64_t i = 0; i < n % 64; ++i) {
           r["blocks"].push_back(block(1, 1, oneCell(letterCell())));
         }
       },
       L::maxCells, "cells of the blocks"},
      {"letter bytes",
       [](Json& r, std::int64_t n) {
         // 'x' is one byte, so n is the length in bytes.
         r["blocks"][0]["letters"] = oneCell(letterCell(std::string(n, 'x')));
       },
       L::maxCellLetterBytes, "bytes of a cell's letter"},
      {"word indices of a cell",
       [](Json& r, std::int64_t n) {
         // The record has one word, so indices above 1 match none; only their number matters here.
         r["blocks"][0]["letters"] = oneCell(letterCell("م", static_cast<int>(n)));
       },
       L::maxCellWords, "word indices of a cell"},
      {"rows of a block's letters",
       [](Json& r, std::int64_t n) {
         Json rows = Json::array();
         for (std::int64_t i = 0; i < n; ++i) rows.push_back(Json::array({letterCell()}));
         // The declared rows stay at the limit even when the letters have one row more, so the
         // refusal has to come from the letters and not from the block's size.
         r["blocks"][0] = block(L::maxBlockSide, 1, std::move(rows));
       },
       L::maxBlockSide, "rows of letters"},
      {"cells in a row of a block's letters",
       [](Json& r, std::int64_t n) {
         Json row = Json::array();
         for (std::int64_t i = 0; i < n; ++i) row.push_back(letterCell());
         // The same with the sides swapped: cols stays at the limit while the single row grows
         // past it.
         r["blocks"][0] = block(1, L::maxBlockSide, Json::array({std::move(row)}));
       },
       L::maxBlockSide, "cells in a row of letters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Json at = smallRecord();
    c.grow(at, c.limit);
    EXPECT_EQ(beyondLimits(at), std::nullopt);
    // A fresh record, so nothing from the run at the limit carries over.
    Json past = smallRecord();
    c.grow(past, c.limit + 1);
    const std::optional<std::string> fault = beyondLimits(past);
    // Stops the whole test, later cases included, since the next lines dereference the refusal.
    ASSERT_TRUE(fault.has_value());
    EXPECT_NE(fault->find(c.fault), std::string::npos) << *fault;
    // The refusal must also state the size found, which is the limit plus one.
    EXPECT_NE(fault->find(std::to_string(c.limit + 1)), std::string::npos) << *fault;
  }
}
// Sizes of another type are the reader's to ignore; a negative one would be read as a size.
TEST(RecordLimitsTest, OnlyWholeNumbersAreSizes) {
  // The flag is true where the record should pass. 1e300 is a number but a floating-point one, so
  // it counts as no size, like the strings.
  const std::vector<std::pair<Json, bool>> cases = {
      {{{"imgRows", "10000"}}, true},
      {{{"imgRows", 1e300}}, true},
      {{{"imgRows", -1}}, false},
      {{{"blocks", {{{"rows", -5}, {"cols", 2}}}}}, false},
      {{{"blocks", {{{"rows", "9999"}, {"cols", 2}}}}}, true},
      {{{"clue", 370000}}, true},
      {Json::array(), true},
  };
  for (const auto& [record, within] : cases) {
    SCOPED_TRACE(record.dump());
    EXPECT_EQ(!beyondLimits(record).has_value(), within);
  }
}

TEST(RecordLimitsTest, TheShippedCatalogueIsWellWithin) {
  std::ifstream in(std::string(VELKORO_SOURCE_DIR) + "/content/puzzles.json", std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::optional<Json> catalogue = platform::parse(text);
  ASSERT_TRUE(catalogue.has_value());
  int records = 0;
  for (const char* list : {"words", "imageClues", "images"}) {
    for (const Json& record : (*catalogue)[list]) {
      EXPECT_EQ(beyondLimits(record), std::nullopt) << record.dump();
      ++records;
    }
  }
  // Without this, empty lists would pass with no record checked.
  EXPECT_GT(records, 300);
}

}  // namespace
}  // namespace velkoro::puzzle::record
