/*
 * Holds one block of letter cells with its place on the board, and knows which cells belong to
 * which word. The word positions are gathered once, at construction, in reading order, and the
 * letter queries depend on that order. Cells are numbered from 1 inside the block and shifted to
 * board cells on request. Uniting blocks builds a new one through the same constructor, so its
 * word positions are gathered afresh.
 */
#include "tools/rules/sim_block.h"

#include <algorithm>
#include <climits>

namespace velkoro::tool::rules {

SimBlock::SimBlock(int id, const BlockRecord& record, const std::vector<std::string>& words)
    : SimBlock(id, record.row, record.col, record.letters, words) {}

// Keeps only a pointer to the word list, so the list must outlive the block and its copies.
SimBlock::SimBlock(int id, int row, int col, Grid letters, const std::vector<std::string>& words)
    : id_(id), row_(row), col_(col), letters_(std::move(letters)), words_(&words) {
  collectWords();
}

void SimBlock::collectWords() {
  // Rows from the top, each from its rightmost column: the order in which words are read.
  for (int r = 1; r <= rows(); ++r) {
    for (int c = cols(); c >= 1; --c) {
      const auto& cell = letters_[r - 1][c - 1];
      if (!cell) continue;
      for (int index : cell->words) {
        // Word numbers count from 1, and those outside the list are skipped. A cell where words
        // cross adds its position to each of them.
        if (index < 1 || index > static_cast<int>(words_->size())) continue;
        const std::string& word = (*words_)[index - 1];
        auto [it, fresh] = wordsPositions_.try_emplace(word);
        if (fresh) blockWords_.push_back(word);
        it->second.push_back({r, c});
      }
    }
  }
}

std::vector<Placement> SimBlock::getPlacements(int row, int col) const {
  std::vector<Placement> out;
  for (int r = 1; r <= rows(); ++r) {
    for (int c = 1; c <= cols(); ++c) {
      const auto& cell = letters_[r - 1][c - 1];
      // Both sides count from 1, hence the - 1: with the block at (5, 3), its cell (2, 1) lies on
      // (6, 3).
      if (cell) out.push_back({{row + r - 1, col + c - 1}, *cell});
    }
  }
  return out;
}

std::vector<Pos> SimBlock::getPositions(int row, int col) const {
  std::vector<Pos> out;
  for (const auto& p : getPlacements(row, col)) out.push_back(p.pos);
  return out;
}

bool SimBlock::hasValue(int frame) const {
  for (const auto& row : letters_) {
    for (const auto& cell : row) {
      if (cell && cell->frame == frame) return true;
    }
  }
  return false;
}

const std::vector<Pos>& SimBlock::getWordPositions(const std::string& word) const {
  // Lets a word that is not in the block be answered with a reference to an empty list that stays
  // valid.
  static const std::vector<Pos> none;
  auto it = wordsPositions_.find(word);
  return it == wordsPositions_.end() ? none : it->second;
}

std::string SimBlock::getWordLetters(const std::string& word) const {
  std::string out;
  for (const Pos& p : getWordPositions(word)) out += cellAt(p)->letter;
  return out;
}

std::vector<std::string> SimBlock::getWordLetters2(const std::string& word) const {
  const auto& ps = getWordPositions(word);
  std::vector<std::string> runs;
  if (ps.empty()) return runs;
  runs.push_back(cellAt(ps[0])->letter);
  if (ps.size() == 1) return runs;
  const bool horizontal = ps[0].r == ps[1].r;
  for (size_t i = 1; i < ps.size(); ++i) {
    // Splits the word's letters into unbroken runs. Words in a row read from right to left, so the
    // next letter's column is one lower: columns 5, 4, 2 give a run of two letters and a run of
    // one. Down a column the row grows by one.
    const bool touching = horizontal ? ps[i].c == ps[i - 1].c - 1 : ps[i].r == ps[i - 1].r + 1;
    if (!touching) runs.emplace_back();
    runs.back() += cellAt(ps[i])->letter;
  }
  return runs;
}

SimBlock unifyBlocks(const std::vector<const SimBlock*>& blocks) {
  int top = INT_MAX, left = INT_MAX;
  for (const SimBlock* b : blocks) {
    top = std::min(top, b->row());
    left = std::min(left, b->col());
  }
  std::vector<Placement> cells;
  int rows = 0, cols = 0;
  for (const SimBlock* b : blocks) {
    // Positions are taken relative to the common top left corner. Blocks at (3, 4) and (5, 2) give
    // the corner (3, 2), so the first starts at (1, 3) and the second at (3, 1) in the new grid.
    for (auto& p : b->getPlacements(b->row() - top + 1, b->col() - left + 1)) {
      rows = std::max(rows, p.pos.r);
      cols = std::max(cols, p.pos.c);
      cells.push_back(std::move(p));
    }
  }
  Grid grid = emptyGrid(rows, cols);
  for (auto& p : cells) grid[p.pos.r - 1][p.pos.c - 1] = std::move(p.cell);
  // The list must hold at least one block. The first gives the new block its id and word list, so
  // the order of the list decides which id survives.
  const SimBlock& first = *blocks.front();
  return SimBlock(first.id(), top, left, std::move(grid), first.puzzWords());
}

}  // namespace velkoro::tool::rules
