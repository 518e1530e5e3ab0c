/*
 * Converts puzzle records between JSON and typed structs, in both directions. Reading runs top
 * down: readCatalogue passes each list entry to readPuzzle, which hands its blocks to readBlock,
 * and that fills a grid cell by cell through readCell. One faults vector travels down the whole
 * way; each level appends a text saying where the problem lies and goes on with what it could
 * read, so a returned record counts as good only if faults gained nothing. The toJson overloads
 * nest in the same way and write the field names and list forms that the readers look for.
 */
#include "puzzle/record.h"

#include <algorithm>
#include <string_view>

namespace velkoro::puzzle::record {

using platform::asInt;
using platform::asString;
using platform::getArray;
using platform::getInt;
using platform::getString;

// Counts filled cells, not rows times cols: has_value() adds 1 or 0. readBlock relies on a result
// of 0 to report a block without cells.
int BlockRecord::cellCount() const {
  int n = 0;
  for (const auto& row : letters) {
    for (const auto& cell : row) n += cell.has_value();
  }
  return n;
}

// The match is case-sensitive and may lie anywhere in the clue, so "cat.png" counts and "cat.PNG"
// does not.
bool PuzzleRecord::isPictureClue() const {
  return clue.find(".png") != std::string::npos || clue.find(".jpg") != std::string::npos;
}

// Sizes must not be negative, since they turn into unsigned vector lengths. readBlock checks its
// ranges before it calls this.
Grid emptyGrid(int rows, int cols) {
  return Grid(rows, std::vector<std::optional<Cell>>(cols));
}

namespace {

// The built-in catalogue's id ranges: word puzzles from 1, picture-clue puzzles from 1001,
// picture puzzles from 2001, a thousand ids each with the thousands themselves left out. A day's
// puzzle is known by its day, so any positive id will do for it.
bool inIdRanges(std::int64_t id) {
  // Both ends are included, so 999 and 1001 pass while 1000, 2000 and 3000 fail.
  return (id >= 1 && id <= 999) || (id >= 1001 && id <= 1999) || (id >= 2001 && id <= 2999);
}

// A sparse list by position from 1: a JSON array (index 0 is position 1) or, as a store writes
// it back, an object keyed by the position as text. Calls f(position, value) for each entry
// that is not null; false when the value is neither form.
template <class F>
bool forEachSparse(const Json& list, F&& f) {
  if (list.is_array()) {
    for (size_t i = 0; i < list.size(); ++i) {
      if (!list[i].is_null()) f(static_cast<int>(i) + 1, list[i]);
    }
    return true;
  }
  if (list.is_object()) {
    for (auto it = list.begin(); it != list.end(); ++it) {
      int pos = 0;
      const std::string& key = it.key();
      // At most five digits, so std::stoi can neither overflow nor throw. Any other key, such as
      // "x", "-1" or "100000", is passed on as position 0; positions start at 1, so the callbacks
      // in readBlock report it as lying outside instead of losing it silently.
      bool digits = !key.empty() && key.size() < 6;
      for (char ch : key) digits = digits && ch >= '0' && ch <= '9';
      if (digits) pos = std::stoi(key);
      if (!it.value().is_null()) f(digits ? pos : 0, it.value());
    }
    return true;
  }
  return false;
}

// `picture` selects the expected form: a bare frame number, or a pair of letter and word indices.
// On nullopt a fault has been added and the grid cell stays empty.
std::optional<Cell> readCell(const Json& v, bool picture, const std::string& where,
                             std::vector<std::string>& faults) {
  if (picture) {
    auto frame = asInt(v);
    if (!frame || *frame < 1 || *frame > 10000) {
      faults.push_back(where + ": a picture cell must be a frame number from 1");
      return std::nullopt;
    }
    return Cell{.frame = static_cast<int>(*frame)};
  }
  if (!v.is_array() || v.size() != 2) {
    faults.push_back(where + ": a letter cell must be [letter, [word indices]]");
    return std::nullopt;
  }
  auto letter = asString(v[0]);
  if (!letter || !v[1].is_array()) {
    faults.push_back(where + ": a letter cell must be [letter, [word indices]]");
    return std::nullopt;
  }
  Cell cell{.letter = *letter};
  for (const auto& w : v[1]) {
    auto index = asInt(w);
    // A bad index costs only itself, not the cell: ["A", [2, 0, 5]] gives the letter A with words
    // 2 and 5, and one fault.
    if (!index || *index < 1 || *index > 1000) {
      faults.push_back(where + ": word indices must be whole numbers from 1");
      continue;
    }
    cell.words.push_back(static_cast<int>(*index));
  }
  return cell;
}

// Gives nullopt when there is no usable place and size, because no grid can be made then. Faults
// in the letters still return the block, with the affected cells empty.
std::optional<BlockRecord> readBlock(const Json& v, bool picture, const std::string& where,
                                     std::vector<std::string>& faults) {
  if (!v.is_object()) {
    faults.push_back(where + ": not an object");
    return std::nullopt;
  }
  BlockRecord b;
  auto row = getInt(v, "row"), col = getInt(v, "col");
  auto rows = getInt(v, "rows"), cols = getInt(v, "cols");
  if (!row || !col || !rows || !cols) {
    faults.push_back(where + ": row, col, rows and cols must be whole numbers");
    return std::nullopt;
  }
  // The test runs on the 64-bit values, before the casts to int could cut them and before the grid
  // is allocated, which holds it to 64 x 64 cells.
  if (*rows < 1 || *cols < 1 || *rows > 64 || *cols > 64 || *row < -1000 || *row > 1000 ||
      *col < -1000 || *col > 1000) {
    faults.push_back(where + ": size or place out of range");
    return std::nullopt;
  }
  b.row = static_cast<int>(*row);
  b.col = static_cast<int>(*col);
  b.rows = static_cast<int>(*rows);
  b.cols = static_cast<int>(*cols);
  b.letters = emptyGrid(b.rows, b.cols);
  const Json* letters = platform::member(v, "letters");
  if (!letters) {
    faults.push_back(where + ": no letters");
    return b;
  }
  bool shapeOk = forEachSparse(*letters, [&](int r, const Json& rowValue) {
    if (r < 1 || r > b.rows) {
      faults.push_back(where + ": a row entry lies outside rows");
      return;
    }
    bool rowOk = forEachSparse(rowValue, [&](int c, const Json& cellValue) {
      const std::string at = where + " cell (" + std::to_string(r) + "," + std::to_string(c) + ")";
      if (c < 1 || c > b.cols) {
        faults.push_back(at + ": lies outside cols");
        return;
      }
      // Positions count from 1 and the grid from 0, so row 2, column 3 lands in letters[1][2]. The
      // range checks on r and c must come first, as operator[] checks nothing.
      b.letters[r - 1][c - 1] = readCell(cellValue, picture, at, faults);
    });
    if (!rowOk) faults.push_back(where + ": a row entry is not a list");
  });
  if (!shapeOk) faults.push_back(where + ": letters is not a list of rows");
  // Cells that readCell refused count as empty here, so a block whose cells are all malformed gets
  // this fault on top of theirs.
  if (b.cellCount() == 0) faults.push_back(where + ": the block has no cells");
  return b;
}

}  // namespace

// Only a value that is not an object gives nullopt. Any other problem leaves the field at its
// default and reading continues.
std::optional<PuzzleRecord> readPuzzle(const Json& value, std::vector<std::string>& faults) {
  if (!value.is_object()) {
    faults.push_back("the record is not an object");
    return std::nullopt;
  }
  PuzzleRecord p;
  auto id = getInt(value, "id");
  if (!id) {
    faults.push_back(platform::member(value, "id") ? "the id is not a whole number"
                                                   : "no \"id\" field");
  } else if (*id < 1 || *id > INT32_MAX) {
    // Not cut to an int: 2^32 + 5 is no alias of puzzle 5.
    faults.push_back("the id " + std::to_string(*id) +
                     " is not a positive whole number of 32 bits");
  } else {
    p.id = static_cast<int>(*id);
  }
  // After an id fault p.id is still 0, so the later messages of that record start with "puzzle 0".
  const std::string where = "puzzle " + std::to_string(p.id);
  if (auto clue = getString(value, "clue")) {
    p.clue = *clue;
  } else {
    faults.push_back(where + (platform::member(value, "clue") ? ": the clue is not a text"
                                                              : ": no \"clue\" field"));
  }
  // A text in imgRes decides for a picture puzzle, and `words` is then not read. This has to come
  // before the blocks, because p.isPicture() tells readBlock which cell form to expect. An empty
  // text enters this branch too, but isPicture() stays false and the cells are read as letters.
  if (auto img = getString(value, "imgRes")) {
    p.imgRes = *img;
    auto w = getInt(value, "imgW"), h = getInt(value, "imgH");
    auto rows = getInt(value, "imgRows"), cols = getInt(value, "imgCols");
    // The four sizes are stored together or not at all: one bad value leaves all of them at 0.
    if (!w || !h || !rows || !cols || *rows < 1 || *cols < 1 || *rows > 64 || *cols > 64 ||
        *w < 1 || *h < 1 || *w > 8192 || *h > 8192) {
      faults.push_back(where + ": imgW, imgH, imgRows and imgCols must be positive whole numbers");
    } else {
      p.imgW = static_cast<int>(*w);
      p.imgH = static_cast<int>(*h);
      p.imgRows = static_cast<int>(*rows);
      p.imgCols = static_cast<int>(*cols);
    }
    if (p.imgRes.empty()) faults.push_back(where + ": empty imgRes");
  } else if (const Json* words = getArray(value, "words")) {
    for (const auto& w : *words) {
      auto text = asString(w);
      if (!text) {
        faults.push_back(where + ": a word is not a text");
        continue;
      }
      p.words.push_back(*text);
    }
  } else {
    faults.push_back(where + ": no \"words\" list and no \"imgRes\" field");
  }
  const Json* blocks = getArray(value, "blocks");
  if (!blocks) {
    faults.push_back(where + ": no \"blocks\" list");
    return p;
  }
  for (size_t i = 0; i < blocks->size(); ++i) {
    // The number in the message is the place in the JSON list, from 1. It can differ from the
    // index in p.blocks once an earlier block was dropped.
    auto b =
        readBlock((*blocks)[i], p.isPicture(), where + " block " + std::to_string(i + 1), faults);
    if (b) p.blocks.push_back(std::move(*b));
  }
  return p;
}

std::optional<Catalogue> readCatalogue(const Json& value, std::vector<std::string>& faults) {
  if (!value.is_object()) {
    faults.push_back("the catalogue is not an object");
    return std::nullopt;
  }
  Catalogue cat;
  const std::pair<const char*, std::vector<PuzzleRecord>*> lists[] = {
      {"words", &cat.words}, {"imageClues", &cat.imageClues}, {"images", &cat.images}};
  for (const auto& [key, list] : lists) {
    const Json* array = getArray(value, key);
    if (!array) {
      faults.push_back(std::string("the catalogue has no list \"") + key + "\"");
      continue;
    }
    for (const auto& entry : *array) {
      auto p = readPuzzle(entry, faults);
      if (!p) continue;
      // Id 0 means readPuzzle has already reported the id, so it is not reported a second time.
      // The ranges are tested here and not in readPuzzle because they bind catalogue entries
      // alone.
      if (p->id != 0 && !inIdRanges(p->id)) {
        faults.push_back("the id " + std::to_string(p->id) +
                         " lies outside the id ranges 1 to 999, 1001 to 1999 and 2001 to 2999");
        // The record stays in its list with the id cleared, so its other contents are still
        // available to the caller.
        p->id = 0;
      }
      list->push_back(std::move(*p));
    }
  }
  return cat;
}

Json toJson(const BlockRecord& block, bool picture) {
  Json rows = Json::array();
  for (const auto& row : block.letters) {
    Json cells = Json::array();
    for (const auto& cell : row) {
      if (!cell) {
        // Null keeps the place of an absent cell, since a cell's column is its index in the array.
        // A row with just its third cell filled becomes [null, null, cell], and forEachSparse
        // skips the nulls on reading.
        cells.push_back(nullptr);
      } else if (picture) {
        cells.push_back(cell->frame);
      } else {
        cells.push_back(Json::array({cell->letter, cell->words}));
      }
    }
    rows.push_back(std::move(cells));
  }
  return Json{{"row", block.row},
              {"col", block.col},
              {"rows", block.rows},
              {"cols", block.cols},
              {"letters", std::move(rows)}};
}

// Writes either the image fields or `words`, matching the choice readPuzzle makes. An empty word
// list is still written, as the reader reports a fault when both are absent.
Json toJson(const PuzzleRecord& p) {
  Json out{{"id", p.id}, {"clue", p.clue}};
  if (p.isPicture()) {
    out["imgRes"] = p.imgRes;
    out["imgW"] = p.imgW;
    out["imgH"] = p.imgH;
    out["imgRows"] = p.imgRows;
    out["imgCols"] = p.imgCols;
  } else {
    out["words"] = p.words;
  }
  Json blocks = Json::array();
  // A block does not know its own cell form, so the puzzle passes it along.
  for (const auto& b : p.blocks) blocks.push_back(toJson(b, p.isPicture()));
  out["blocks"] = std::move(blocks);
  return out;
}

Json toJson(const Catalogue& cat) {
  auto list = [](const std::vector<PuzzleRecord>& ps) {
    Json a = Json::array();
    for (const auto& p : ps) a.push_back(toJson(p));
    return a;
  };
  return Json{{"words", list(cat.words)},
              {"imageClues", list(cat.imageClues)},
              {"images", list(cat.images)}};
}

// The outer object is put together by hand because dump() without an indent would set the whole
// catalogue on one line.
std::string catalogueText(const Catalogue& cat) {
  const std::pair<const char*, const std::vector<PuzzleRecord>*> lists[] = {
      {"words", &cat.words}, {"imageClues", &cat.imageClues}, {"images", &cat.images}};
  std::string out = "{";
  for (size_t l = 0; l < std::size(lists); ++l) {
    out += std::string(l ? ",\n" : "") + "\"" + lists[l].first + "\": [\n";
    const auto& records = *lists[l].second;
    for (size_t i = 0; i < records.size(); ++i) {
      // dump() escapes line breaks inside texts, so a record cannot spill onto a second line. The
      // comma is left out after the last record, and an empty list gives just the brackets.
      out += toJson(records[i]).dump() + (i + 1 < records.size() ? ",\n" : "\n");
    }
    out += "]";
  }
  return out + "}\n";
}

}  // namespace velkoro::puzzle::record
