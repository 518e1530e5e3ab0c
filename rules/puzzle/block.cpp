/*
 * Turns JSON block records into blocks, answers geometry and word questions about them, and merges
 * several blocks into one. A record passes through blockParamsFromRecord and parseLetters into a
 * Grid, which the Block constructor takes over, indexing the answer words before it asks the
 * factory for a view. Later word queries combine that index with the cells in letters. The index
 * is filled only at construction, so unifyBlocks and copyModel build a new Block instead of
 * patching an old one.
 */
#include "puzzle/block.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <utility>

namespace velkoro::puzzle {

namespace {

using platform::Json;

// No real block comes near this; it keeps a damaged record from asking for a huge grid.
constexpr int kMaxGridSide = 256;
// Board coordinates are kept well inside int so that sums of them never overflow.
constexpr std::int64_t kMaxCoordinate = 1'000'000;

// Clamping happens in 64 bits, before the narrowing, so a huge recorded value ends at the limit
// instead of wrapping.
int clampCoordinate(std::int64_t v) {
  return static_cast<int>(std::clamp(v, -kMaxCoordinate, kMaxCoordinate));
}

// A 1-based index written as decimal digits; 0 when the text is not one.
int indexFromKey(std::string_view key) {
  // Nine digits always fit in an int, so the parse below cannot overflow.
  if (key.empty() || key.size() > 9) return 0;
  int value = 0;
  auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), value);
  // The whole key must be consumed: "12" gives 12, while "2x" and "-3" give 0, which callers treat
  // as no index.
  if (ec != std::errc() || end != key.data() + key.size() || value < 1) return 0;
  return value;
}

// Calls fn(index, value) for every present entry of a sparse list in either JSON form.
template <typename Fn>
void forEachSparse(const Json& list, Fn&& fn) {
  if (list.is_array()) {
    int index = 0;
    for (const Json& v : list) {
      // The index advances over nulls too, so in [null, x] the entry x is reported at index 2.
      ++index;
      if (!v.is_null()) fn(index, v);
    }
  } else if (list.is_object()) {
    // Entries come in the object's own iteration order, which need not be numeric; a caller that
    // needs the position must use the index passed to fn.
    for (auto it = list.begin(); it != list.end(); ++it) {
      const int index = indexFromKey(it.key());
      if (index > 0 && !it.value().is_null()) fn(index, it.value());
    }
  }
}

// A letter pair ["ب", [1, 2]] (either sparse form), or a frame number; EMPTY for anything else.
Cell parseCell(const Json& v) {
  Cell cell;
  if (v.is_number()) {
    const auto frame = platform::asInt(v);
    if (frame && *frame >= 1 && *frame <= INT32_MAX) cell.frame = static_cast<int>(*frame);
    return cell;
  }
  const Json* letter = nullptr;
  const Json* words = nullptr;
  // These pointers refer into v, so nothing is copied until the letter has been accepted.
  forEachSparse(v, [&](int index, const Json& part) {
    if (index == 1) letter = &part;
    if (index == 2) words = &part;
  });
  // Without a letter the cell stays empty even if word indices were given, so stray word lists
  // never occupy a cell.
  if (!letter || !letter->is_string() || letter->get_ref<const std::string&>().empty()) return cell;
  cell.letter = letter->get<std::string>();
  if (words) {
    forEachSparse(*words, [&](int, const Json& w) {
      // Only the lower bound and the int range are checked here; the number of answer words is
      // unknown until collectWords.
      const auto index = platform::asInt(w);
      if (index && *index >= 1 && *index <= INT32_MAX)
        cell.words.push_back(static_cast<int>(*index));
    });
  }
  return cell;
}

}  // namespace

bool Cell::hasWord(int index) const {
  return std::find(words.begin(), words.end(), index) != words.end();
}

// rows_ and cols_ are declared before cells_, so the storage is sized from the already clamped
// sides.
Grid::Grid(int rows, int cols)
    : rows_(std::max(rows, 0)),
      cols_(std::max(cols, 0)),
      cells_(static_cast<std::size_t>(rows_) * cols_) {}

const Cell& Grid::at(int r, int c) const {
  if (r < 1 || c < 1 || r > rows_ || c > cols_) return EMPTY;
  // Row-major offset from 1-based coordinates: with 3 columns, (2, 3) is at 1 * 3 + 2 = 5. The
  // reference lasts only until the grid grows or is cleared.
  return cells_[static_cast<std::size_t>(r - 1) * cols_ + (c - 1)];
}

void Grid::set(int r, int c, Cell cell) {
  if (r < 1 || c < 1) return;
  if (r > rows_ || c > cols_) {
    // Each side takes the larger of old and needed, so growth never cuts cells off: set(4, 1) on a
    // 2x3 grid gives 4x3.
    Grid bigger(std::max(r, rows_), std::max(c, cols_));
    for (int i = 1; i <= rows_; ++i) {
      for (int j = 1; j <= cols_; ++j) {
        // Cells must be placed anew because the row stride changes: widening 3 columns to 5 moves
        // (2, 1) from offset 3 to 5.
        bigger.cells_[static_cast<std::size_t>(i - 1) * bigger.cols_ + (j - 1)] =
            std::move(cells_[static_cast<std::size_t>(i - 1) * cols_ + (j - 1)]);
      }
    }
    *this = std::move(bigger);
  }
  cells_[static_cast<std::size_t>(r - 1) * cols_ + (c - 1)] = std::move(cell);
}

void Grid::clear() {
  // The sides must drop to zero with the storage, since at() checks bounds against them alone.
  rows_ = cols_ = 0;
  cells_.clear();
}

Grid parseLetters(const Json& letters, int rows, int cols) {
  // Two passes: the extent first, so that the grid is allocated once.
  struct Found {
    int r, c;
    Cell cell;
  };
  std::vector<Found> found;
  int maxR = std::clamp(rows, 0, kMaxGridSide), maxC = std::clamp(cols, 0, kMaxGridSide);
  forEachSparse(letters, [&](int r, const Json& rowEntry) {
    if (r > kMaxGridSide) return;
    forEachSparse(rowEntry, [&](int c, const Json& v) {
      if (c > kMaxGridSide) return;
      Cell cell = parseCell(v);
      // Empty cells do not extend the grid; only the requested size or a real cell does.
      if (cell.empty()) return;
      maxR = std::max(maxR, r);
      maxC = std::max(maxC, c);
      found.push_back({r, c, std::move(cell)});
    });
  });
  Grid grid(maxR, maxC);
  for (Found& f : found) grid.set(f.r, f.c, std::move(f.cell));
  return grid;
}

Json lettersToJson(const Grid& grid) {
  Json rows = Json::array();
  int lastRow = 0;
  for (int r = 1; r <= grid.rows(); ++r) {
    Json row = Json::array();
    int lastCol = 0;
    for (int c = 1; c <= grid.cols(); ++c) {
      // The last filled column is found first, so the loop below writes null only for gaps before
      // it.
      if (!grid.at(r, c).empty()) lastCol = c;
    }
    for (int c = 1; c <= lastCol; ++c) {
      const Cell& cell = grid.at(r, c);
      if (cell.isLetter()) {
        row.push_back(Json::array({cell.letter, cell.words}));
      } else if (cell.isFrame()) {
        row.push_back(cell.frame);
      } else {
        row.push_back(nullptr);
      }
    }
    // Blank rows between filled ones are kept as [] to preserve row indices; only those after
    // lastRow are dropped.
    if (lastCol > 0) lastRow = r;
    rows.push_back(std::move(row));
  }
  Json out = Json::array();
  for (int r = 0; r < lastRow; ++r) out.push_back(std::move(rows[r]));
  return out;
}

BlockParams blockParamsFromRecord(const Json& record) {
  BlockParams p;
  if (auto v = platform::getInt(record, "row")) p.row = clampCoordinate(*v);
  if (auto v = platform::getInt(record, "col")) p.col = clampCoordinate(*v);
  if (auto v = platform::getInt(record, "rows")) {
    p.rows = static_cast<int>(std::clamp<std::int64_t>(*v, 0, kMaxGridSide));
  }
  if (auto v = platform::getInt(record, "cols")) {
    p.cols = static_cast<int>(std::clamp<std::int64_t>(*v, 0, kMaxGridSide));
  }
  if (const Json* letters = platform::member(record, "letters")) {
    // rows and cols must be read before this, as they set the grid's minimum size.
    p.letters = parseLetters(*letters, p.rows, p.cols);
  }
  return p;
}

// letters is declared before rows and cols, so both can be raised to the size of the grid just
// moved in. Words are collected before the factory runs because it receives the finished model,
// and the closing setPlace puts the new view in position without a tween.
Block::Block(BlockParams params)
    : letters(std::move(params.letters)),
      rows(std::max(params.rows, letters.rows())),
      cols(std::max(params.cols, letters.cols())),
      row(params.row),
      col(params.col),
      puzzWords(std::move(params.puzzWords)),
      isPicture(params.isPicture),
      viewFactory_(std::move(params.viewFactory)) {
  if (!isPicture) collectWords();
  if (viewFactory_) view_ = viewFactory_(*this);
  setPlace(row, col, false);
}

Block::~Block() = default;

void Block::collectWords() {
  if (!puzzWords) return;
  const auto& words = *puzzWords;
  for (int r = 1; r <= letters.rows(); ++r) {
    // Columns run from right to left so that each word's positions come out in reading order,
    // which getWordLetters and getWordLetterRuns rely on.
    for (int c = letters.cols(); c >= 1; --c) {
      const Cell& cell = letters.at(r, c);
      for (int index : cell.words) {
        if (index < 1 || static_cast<std::size_t>(index) > words.size()) continue;
        const std::string& word = words[index - 1];
        blockWords.insert(word);
        // Comparing with the last entry is enough: each cell is visited once, so a repeat can only
        // be the newest one.
        auto& list = wordPositions[word];
        // A cell lists a word once, even when two indices name the same text.
        if (list.empty() || list.back() != Pos{r, c}) list.push_back({r, c});
      }
    }
  }
}

void Block::setPlace(int newRow, int newCol, bool animate) {
  row = newRow;
  col = newCol;
  if (view_) view_->setPlace(row, col, animate);
}

std::vector<Placement> Block::getPlacements(int atRow, int atCol) const {
  std::vector<Placement> out;
  for (int r = 1; r <= letters.rows(); ++r) {
    for (int c = 1; c <= letters.cols(); ++c) {
      const Cell& cell = letters.at(r, c);
      // The grid's first cell lands on (atRow, atCol) itself, hence the - 1: with the corner at
      // (5, 3), cell (2, 1) lies on (6, 3).
      if (!cell.empty()) out.push_back({{atRow + r - 1, atCol + c - 1}, &cell});
    }
  }
  return out;
}

std::vector<Pos> Block::getPositions(int atRow, int atCol) const {
  std::vector<Pos> out;
  for (int r = 1; r <= letters.rows(); ++r) {
    for (int c = 1; c <= letters.cols(); ++c) {
      if (!letters.at(r, c).empty()) out.push_back({atRow + r - 1, atCol + c - 1});
    }
  }
  return out;
}

bool Block::hasValue(int frame) const {
  for (int r = 1; r <= letters.rows(); ++r) {
    for (int c = 1; c <= letters.cols(); ++c) {
      const Cell& cell = letters.at(r, c);
      if (cell.isFrame() && cell.frame == frame) return true;
    }
  }
  return false;
}

const std::vector<Pos>* Block::getWordPositions(std::string_view word) const {
  auto it = wordPositions.find(std::string(word));
  return it == wordPositions.end() ? nullptr : &it->second;
}

std::string Block::getWordLetters(std::string_view word) const {
  std::string out;
  if (const auto* positions = getWordPositions(word)) {
    // Positions outlive destroy() but the cells do not, so a destroyed block yields "" here.
    for (const Pos& p : *positions) out += letters.at(p.r, p.c).letter;
  }
  return out;
}

std::vector<std::string> Block::getWordLetterRuns(std::string_view word) const {
  std::vector<std::string> runs;
  const auto* positions = getWordPositions(word);
  if (!positions || positions->empty()) return runs;
  const auto& ps = *positions;
  runs.push_back(letters.at(ps[0].r, ps[0].c).letter);
  if (ps.size() == 1) return runs;
  // The first two cells decide the direction: sharing a row means the word runs leftwards,
  // otherwise downwards.
  const bool horizontal = ps[0].r == ps[1].r;
  for (std::size_t i = 1; i < ps.size(); ++i) {
    const Pos& prev = ps[i - 1];
    const Pos& p = ps[i];
    // Cells in one row at columns 5, 4 and 2 give two runs: 4 follows 5, but 2 is not 4 - 1, so a
    // new run starts.
    const bool touches = horizontal ? p.c == prev.c - 1 : p.r == prev.r + 1;
    if (!touches) runs.emplace_back();
    runs.back() += letters.at(p.r, p.c).letter;
  }
  return runs;
}

void Block::forEach(const std::function<void(Pos, engine::DisplayObject*)>& fn,
                    const std::vector<Pos>* positions) const {
  if (positions) {
    // Given positions are passed on unchecked and in their own order; only the full walk below
    // skips empty cells.
    for (const Pos& p : *positions) fn(p, view_ ? view_->tileAt(p) : nullptr);
    return;
  }
  // The tiles' own order: rows from the top, each from right to left.
  for (int r = 1; r <= letters.rows(); ++r) {
    for (int c = letters.cols(); c >= 1; --c) {
      if (letters.at(r, c).empty()) continue;
      fn({r, c}, view_ ? view_->tileAt({r, c}) : nullptr);
    }
  }
}

void Block::destroy() {
  if (destroyed) return;
  if (view_) {
    view_->destroy();
    view_.reset();
  }
  // Only the cells go; the place, size and word index stay readable.
  letters.clear();
  destroyed = true;
}

// Leaving viewFactory unset is what keeps the copy undrawn. The constructor collects the words
// again, while id and destroyed are not parameters and must be set afterwards.
BlockPtr Block::copyModel() const {
  BlockParams params;
  params.letters = letters;
  params.rows = rows;
  params.cols = cols;
  params.row = row;
  params.col = col;
  params.puzzWords = puzzWords;
  params.isPicture = isPicture;
  auto copy = std::make_shared<Block>(std::move(params));
  copy->id = id;
  copy->destroyed = destroyed;
  return copy;
}

BlockPtr unifyBlocks(const std::vector<BlockPtr>& blocks) {
  std::vector<const Block*> live;
  for (const BlockPtr& b : blocks) {
    if (b && !b->destroyed) live.push_back(b.get());
  }
  if (live.empty()) return nullptr;
  // The smallest row and column become the new corner. Blocks at (3, 5) and (4, 2) give (3, 2), so
  // their grids start at (1, 4) and (2, 1); no cell falls below index 1, as Grid::set requires.
  int top = live[0]->row, left = live[0]->col;
  for (const Block* b : live) {
    top = std::min(top, b->row);
    left = std::min(left, b->col);
  }
  // Every cell keeps its board cell: in a grid whose top-left is (top, left), block b's cells
  // lie where its placements at (b.row - top + 1, b.col - left + 1) say.
  int maxR = 0, maxC = 0;
  std::vector<std::vector<Placement>> placed;
  placed.reserve(live.size());
  for (const Block* b : live) {
    placed.push_back(b->getPlacements(b->row - top + 1, b->col - left + 1));
    for (const Placement& p : placed.back()) {
      maxR = std::max(maxR, p.pos.r);
      maxC = std::max(maxC, p.pos.c);
    }
  }
  Grid grid(maxR, maxC);
  for (const auto& list : placed) {
    // Cells are copied because the source blocks must stay intact; where two blocks cover the same
    // board cell, the later one in the list wins.
    for (const Placement& p : list) grid.set(p.pos.r, p.pos.c, *p.letter);
  }
  // This is the first live block, which differs from blocks[0] when leading entries were null or
  // destroyed.
  const Block& first = *live[0];
  BlockParams params;
  params.letters = std::move(grid);
  params.rows = maxR;
  params.cols = maxC;
  params.row = top;
  params.col = left;
  params.puzzWords = first.puzzWords;
  params.isPicture = first.isPicture;
  params.viewFactory = first.viewFactory();
  return std::make_shared<Block>(std::move(params));
}

}  // namespace velkoro::puzzle
