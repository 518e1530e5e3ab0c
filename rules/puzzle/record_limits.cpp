/*
 * Measures a raw JSON record against Limits without building any typed record from it.
 * beyondLimits checks the clue, words and picture sizes, then goes through the blocks with
 * blockBeyond, which descends through rows to cellBeyond. Every helper returns an optional text,
 * and the first one that is set ends the search and becomes the result. The cell total is the one
 * value carried from block to block.
 */
#include "puzzle/record_limits.h"

namespace velkoro::puzzle::record {

namespace {

using platform::Json;

std::string over(const std::string& what, std::int64_t value, std::int64_t limit) {
  return what + " " + std::to_string(value) + " (at most " + std::to_string(limit) + ")";
}

// A whole-number field outside 0..limit (a negative one included: the reader would take it for a
// size); a missing one, or one of another type, is no fault here.
std::optional<std::string> sizeField(const Json& object, const char* key, std::int64_t limit,
                                     const std::string& where = {}) {
  // Zero passes here, although readPuzzle and readBlock ask for at least 1; this check is about
  // cost, not about validity.
  const std::optional<std::int64_t> v = platform::getInt(object, key);
  if (!v || (*v >= 0 && *v <= limit)) return std::nullopt;
  if (*v < 0) return where + key + " " + std::to_string(*v) + " is negative";
  return over(where + key, *v, limit);
}

// Picture cells are plain numbers and pass at once. For letter cells the length is in UTF-8 bytes,
// so a two-byte letter such as "é" counts as 2 of the 32. The is_string() test must precede
// get_ref, which throws on another type.
std::optional<std::string> cellBeyond(const Json& cell, const std::string& where) {
  if (!cell.is_array()) return std::nullopt;
  if (cell.size() > 2)
    return over(where + "values of a cell", static_cast<std::int64_t>(cell.size()), 2);
  if (cell.size() >= 1 && cell[0].is_string() &&
      static_cast<std::int64_t>(cell[0].get_ref<const std::string&>().size()) >
          Limits::maxCellLetterBytes) {
    return over(where + "bytes of a cell's letter",
                static_cast<std::int64_t>(cell[0].get_ref<const std::string&>().size()),
                Limits::maxCellLetterBytes);
  }
  if (cell.size() == 2 && cell[1].is_array() &&
      static_cast<std::int64_t>(cell[1].size()) > Limits::maxCellWords) {
    return over(where + "word indices of a cell", static_cast<std::int64_t>(cell[1].size()),
                Limits::maxCellWords);
  }
  return std::nullopt;
}

// The cells of a block's letters, in either of the two list forms (an array of rows or an object
// keyed by row number, and the same for a row's cells).
template <class F>
std::optional<std::string> forEachEntry(const Json& list, F&& f) {
  if (!list.is_array() && !list.is_object()) return std::nullopt;
  // Iterating a JSON object yields its values, so both list forms are handled alike and the keys
  // play no part. Nulls reach the callback too, and the checks let them through.
  for (const Json& entry : list) {
    if (auto fault = f(entry)) return fault;
  }
  return std::nullopt;
}

// `cells` is a running total owned by beyondLimits; this adds the block's area to it and leaves
// the comparison with maxCells to the caller.
std::optional<std::string> blockBeyond(const Json& block, std::int64_t& cells,
                                       const std::string& where) {
  if (!block.is_object()) return std::nullopt;
  for (const char* key : {"rows", "cols"}) {
    if (auto fault = sizeField(block, key, Limits::maxBlockSide, where)) return fault;
  }
  // Both sides are known to be within 0 to 8 by now, so the product is at most 64 and cannot
  // overflow. A missing side counts as 0.
  cells +=
      platform::getInt(block, "rows").value_or(0) * platform::getInt(block, "cols").value_or(0);
  const Json* letters = platform::member(block, "letters");
  if (!letters) return std::nullopt;
  // The letters are measured on their own because their real length need not agree with `rows` and
  // `cols`: a block that states 2 x 2 could still list thousands of rows.
  if ((letters->is_array() || letters->is_object()) &&
      static_cast<std::int64_t>(letters->size()) > Limits::maxBlockSide) {
    return over(where + "rows of letters", static_cast<std::int64_t>(letters->size()),
                Limits::maxBlockSide);
  }
  return forEachEntry(*letters, [&](const Json& row) -> std::optional<std::string> {
    if ((row.is_array() || row.is_object()) &&
        static_cast<std::int64_t>(row.size()) > Limits::maxBlockSide) {
      return over(where + "cells in a row of letters", static_cast<std::int64_t>(row.size()),
                  Limits::maxBlockSide);
    }
    return forEachEntry(row, [&](const Json& cell) { return cellBeyond(cell, where); });
  });
}

}  // namespace

// Reports one problem at most, unlike readPuzzle, which collects them. A value that is not an
// object gives null, which means "not too large" and not "valid"; readPuzzle is what rejects it.
std::optional<std::string> beyondLimits(const Json& record) {
  if (!record.is_object()) return std::nullopt;
  if (const std::optional<std::string> clue = platform::getString(record, "clue");
      clue && static_cast<std::int64_t>(clue->size()) > Limits::maxClueBytes) {
    return over("bytes of the clue", static_cast<std::int64_t>(clue->size()), Limits::maxClueBytes);
  }
  if (const Json* words = platform::getArray(record, "words")) {
    // The count is compared before the loop, so an overlong list is refused without visiting its
    // words.
    if (static_cast<std::int64_t>(words->size()) > Limits::maxWords) {
      return over("words", static_cast<std::int64_t>(words->size()), Limits::maxWords);
    }
    for (const Json& w : *words) {
      if (w.is_string() && static_cast<std::int64_t>(w.get_ref<const std::string&>().size()) >
                               Limits::maxWordBytes) {
        return over("bytes of a word",
                    static_cast<std::int64_t>(w.get_ref<const std::string&>().size()),
                    Limits::maxWordBytes);
      }
    }
  }
  // Checked whether or not the record has an imgRes, so a word puzzle with an oversized imgW is
  // refused as well.
  for (const char* key : {"imgW", "imgH"}) {
    if (auto fault = sizeField(record, key, Limits::maxPictureSide)) return fault;
  }
  for (const char* key : {"imgRows", "imgCols"}) {
    if (auto fault = sizeField(record, key, Limits::maxPictureGrid)) return fault;
  }
  if (const Json* blocks = platform::getArray(record, "blocks")) {
    if (static_cast<std::int64_t>(blocks->size()) > Limits::maxBlocks) {
      return over("blocks", static_cast<std::int64_t>(blocks->size()), Limits::maxBlocks);
    }
    std::int64_t cells = 0;
    for (std::size_t i = 0; i < blocks->size(); ++i) {
      const std::string where = "block " + std::to_string(i + 1) + ": ";
      if (auto fault = blockBeyond((*blocks)[i], cells, where)) return fault;
      // Tested after each block, so the total never grows past 200 + 64. Three blocks of 8 x 8
      // make 192 and pass; a fourth of 3 x 3 brings 201 and is reported.
      if (cells > Limits::maxCells) return over("cells of the blocks", cells, Limits::maxCells);
    }
  }
  return std::nullopt;
}

}  // namespace velkoro::puzzle::record
