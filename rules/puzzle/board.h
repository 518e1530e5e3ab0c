#pragma once
// Which block covers which board cell during a level, and what an arrangement has formed: the
// letter strings that run across block boundaries, the touching pairs of blocks that share a
// word, and for pictures the blocks that touch in their true picture positions. The board
// refuses nothing; the controller asks checkEmpty() before it puts a block down.
//
// Board cells have any whole-number coordinates, zero and negative included; the nominal size
// is only the scan area of an empty board. A board cell (r, c) covers x from (c - 1) * 72 to
// c * 72 and y from (r - 1) * 72 to r * 72.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "puzzle/block.h"

namespace velkoro::puzzle {

// {centre x, centre y, width, height} in pixels of the board's coordinates.
struct WrapperRect {
  double x = 0, y = 0, width = 0, height = 0;
  bool operator==(const WrapperRect&) const = default;
};

// Two touching blocks whose facing cells share an answer word.
struct JoinCandidate {
  int index = 0;            // the first shared word index of the right (or upper) cell
  int orientation = 0;      // 1 side by side in a row, 2 one above the other
  Block* first = nullptr;   // the right or upper block (first in reading order)
  Block* second = nullptr;  // the left or lower block
  // first's letters in that line up to the boundary and second's from it on, in reading order.
  std::string firstText, secondText;
};

// One tile of a word found on the board: the block and the cell in its grid.
struct WordTile {
  Block* block = nullptr;
  int row = 0, col = 0;
  bool operator==(const WordTile&) const = default;
};

class Board {
 public:
  // What covers a board cell: the block and the cell of its grid.
  struct Entry {
    Block* block = nullptr;
    Pos local;  // 1-based cell of the block's grid
    const Cell& cell() const { return block->letters.at(local.r, local.c); }
  };

  // actCols: the picture's column count for picture puzzles (0 for word puzzles).
  explicit Board(int rows = 40, int cols = 40, int actCols = 0);

  int rows, cols;
  int actCols;
  // Placed blocks by id (not owned).
  std::unordered_map<int, Block*> blocks;
  // The smallest rectangle holding the borders of all placed blocks; nullopt when none.
  std::optional<Border> inRect;

  // Covers every board cell of the block's non-empty cells at its current row and col,
  // replacing what was there, and enters it under its id.
  void place(Block& block);
  // Frees the block's cells at its current row and col and drops it from the table. Call it
  // before the block's row or col changes.
  void unplace(Block& block);
  // True when every given board cell is free.
  bool checkEmpty(const std::vector<Pos>& positions) const;
  void updateInRect();
  // inRect in pixels; all zero while no block is placed.
  WrapperRect getWrapperRect() const;

  // What covers board cell (r, c), or nullptr when it is free.
  const Entry* at(int r, int c) const;

  // Word puzzles: every text of three or more letters that runs, in reading order, across two
  // or more consecutive block segments of a row (then of a column) of the enclosing rectangle,
  // followed by "v" when a word index of the first segment is carried by every other segment,
  // else by "x". Rows first (from the top, each right to left), then columns (from the right,
  // each top down). The block is not used; the whole rectangle is scanned.
  std::vector<std::string> getWords(const Block* block = nullptr) const;
  // Word puzzles: every pair of touching cells of different blocks sharing a word index, in the
  // border widened by one cell (pairs need not involve the moved block). id is not used.
  std::vector<JoinCandidate> getJoinCandidates(const Border& border, int id = 0) const;
  // Picture puzzles: the moved block and every block whose frames meet it as in the picture, or
  // nothing when no other block fits.
  std::vector<Block*> getAdjacentGroups(const Border& border, const Block& moved) const;
  // Where the word lies on the board, along a row (right to left) or down a column; its tiles
  // in reading order, or nullopt when it is nowhere.
  std::optional<std::vector<WordTile>> getBlocks(std::string_view word) const;

 private:
  static std::uint64_t key(int r, int c) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(r)) << 32) |
           static_cast<std::uint32_t>(c);
  }
  Border scanArea() const;

  std::unordered_map<std::uint64_t, Entry> letters_;
};

}  // namespace velkoro::puzzle
