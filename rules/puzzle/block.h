#pragma once
// The model of a letter block: a small grid of cells (letters with the answer words that pass
// through them, or frames of a picture) standing on board cells. It answers geometric and word
// questions and joins blocks into one. It draws nothing itself: a BlockView made by the factory
// given at creation follows it on screen.
//
// Coordinates: grid cells (r, c) count from 1 at the top-left of the block's grid; the block's
// cell (r, c) lies on board cell (row + r - 1, col + c - 1). Board cells may be zero or negative.
// Words read right to left along a row and top to bottom down a column.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/json.h"

namespace velkoro::engine {
class DisplayObject;
}

namespace velkoro::puzzle {

// Side of one cell in pixels of the board's own coordinates.
inline constexpr int TILE_WIDTH = 72;

struct Pos {
  int r = 0;
  int c = 0;
  bool operator==(const Pos&) const = default;
  auto operator<=>(const Pos&) const = default;
};

// {left, top, right, bottom} in board cells, all inclusive.
struct Border {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Border&) const = default;
};

// One cell of a grid. A letter cell holds one character (a UTF-8 text; a letter written with a
// combining mark is still one character) and the 1-based indices of the answer words through it;
// a picture cell holds its frame number (from 1). The default value is the empty cell.
struct Cell {
  std::string letter;
  std::vector<int> words;
  int frame = 0;

  bool empty() const { return letter.empty() && frame <= 0; }
  bool isLetter() const { return !letter.empty(); }
  bool isFrame() const { return letter.empty() && frame > 0; }
  bool hasWord(int index) const;
  bool operator==(const Cell&) const = default;
};

// The empty-cell value.
inline const Cell EMPTY{};

// A rows x cols grid of cells, addressed 1-based; reads outside the grid give EMPTY.
class Grid {
 public:
  Grid() = default;
  Grid(int rows, int cols);

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  const Cell& at(int r, int c) const;
  // Grows the grid as needed to hold (r, c); r and c must be at least 1.
  void set(int r, int c, Cell cell);
  void clear();
  bool operator==(const Grid&) const = default;

 private:
  int rows_ = 0, cols_ = 0;
  std::vector<Cell> cells_;  // row-major
};

// Reads a block record's `letters`: a list of row entries, each a sparse list by column. Both
// JSON forms of a sparse list are read: an array (element 0 is index 1, null is empty, a short
// array leaves the rest empty) and an object keyed by the decimal text of the 1-based index.
// A letter cell is ["ب", [1, 2]]; a picture cell is a frame number. Entries of another type, or
// keys that are not indices, count as empty. The grid is at least rows x cols and grows to hold
// every cell the record gives.
Grid parseLetters(const platform::Json& letters, int rows, int cols);
// The inverse, for saving: an array of row arrays with null for empty cells (trailing empties
// dropped).
platform::Json lettersToJson(const Grid& grid);

class Block;

// What draws a block. The block calls it when it moves and when it is destroyed; the controller
// and the level screen reach the tiles through it.
class BlockView {
 public:
  virtual ~BlockView() = default;
  // Moves the drawing to x = (col - 1) * TILE_WIDTH, y = (row - 1) * TILE_WIDTH in its parent.
  virtual void setPlace(int row, int col, bool animate) = 0;
  // Stops the effects and removes the drawing.
  virtual void destroy() = 0;
  // The drawn tile of grid cell p, or nullptr when the cell has none.
  virtual engine::DisplayObject* tileAt(Pos p) = 0;
};

// Makes the view of a freshly built block (the model is complete when it is called). An empty
// factory means no drawing (tests and tools).
using BlockViewFactory = std::function<std::unique_ptr<BlockView>(Block&)>;

struct BlockParams {
  Grid letters;
  int rows = 0;  // 0: the grid's own size
  int cols = 0;
  int row = 1;
  int col = 1;
  // The puzzle's answer words; word index i names puzzWords[i - 1].
  std::shared_ptr<const std::vector<std::string>> puzzWords;
  // A picture block (its view has the picture's frames).
  bool isPicture = false;
  BlockViewFactory viewFactory;
};

// Parameters from a block record ({row, col, rows, cols, letters}); missing or wrong-typed
// fields take the defaults (row and col 1, size from the letters).
BlockParams blockParamsFromRecord(const platform::Json& record);

// One non-empty cell with the board cell it lies on.
struct Placement {
  Pos pos;             // board cell
  const Cell* letter;  // the block's cell (valid while the block is not destroyed)
};

class Block {
 public:
  explicit Block(BlockParams params);
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;
  ~Block();

  // The grid of cells (emptied by destroy()).
  Grid letters;
  int rows = 0, cols = 0;
  // Board cell of the grid's top-left corner.
  int row = 1, col = 1;
  std::shared_ptr<const std::vector<std::string>> puzzWords;
  bool isPicture = false;
  // Answer words with at least one cell in this block (word puzzles).
  std::set<std::string> blockWords;
  // Each answer word's cells in this block, in reading order: rows from the top, each row from
  // its rightmost column to its leftmost (word puzzles).
  std::map<std::string, std::vector<Pos>> wordPositions;
  // Given by the owner; the board keys its block table by it.
  int id = 0;
  bool destroyed = false;

  // Sets row and col and moves the drawing, by a short tween when animated.
  void setPlace(int row, int col, bool animate);
  // Every non-empty cell with its board cell were the grid's top-left at (row, col): rows from
  // the top, columns left to right. Without arguments, at the block's own place.
  std::vector<Placement> getPlacements() const { return getPlacements(row, col); }
  std::vector<Placement> getPlacements(int atRow, int atCol) const;
  // The board cells alone, in the same order.
  std::vector<Pos> getPositions() const { return getPositions(row, col); }
  std::vector<Pos> getPositions(int atRow, int atCol) const;
  int getBottom() const { return row + rows - 1; }
  Border getBorder() const { return {col, row, col + cols - 1, row + rows - 1}; }
  // True when some cell holds this frame number.
  bool hasValue(int frame) const;
  // The word's cells in this block in reading order, or nullptr.
  const std::vector<Pos>* getWordPositions(std::string_view word) const;
  // The letters of the word's cells joined in reading order ("" when the block has none).
  std::string getWordLetters(std::string_view word) const;
  // The word's letters split into runs of touching cells, in reading order.
  std::vector<std::string> getWordLetterRuns(std::string_view word) const;
  // Calls fn with each given grid position (every non-empty cell when positions is null) and
  // its drawn tile (nullptr without a view).
  void forEach(const std::function<void(Pos, engine::DisplayObject*)>& fn,
               const std::vector<Pos>* positions = nullptr) const;
  // Removes the drawing, drops the cells and marks the block destroyed.
  void destroy();
  // A block of the same cells, place, words and id, with no drawing: a copy of a level's state
  // that a tool tries moves on.
  std::shared_ptr<Block> copyModel() const;

  BlockView* view() const { return view_.get(); }
  const BlockViewFactory& viewFactory() const { return viewFactory_; }

 private:
  void collectWords();

  BlockViewFactory viewFactory_;
  std::unique_ptr<BlockView> view_;
};

using BlockPtr = std::shared_ptr<Block>;

// Makes a new block of all cells of the given blocks, each on the board cell it stood on, with
// the first block's factory, picture flag and answer words; its word positions are collected
// afresh in reading order. The given blocks are left as they are (the caller destroys them); the
// new block's id is 0 for the caller to set. Null or destroyed entries are skipped; nullptr when
// none is left.
BlockPtr unifyBlocks(const std::vector<BlockPtr>& blocks);

}  // namespace velkoro::puzzle
