/*
 * Keeps a sparse map from board cells to covering blocks and reads words, joins and picture fits
 * out of it. place() and unplace() change the cell map and the block table together, then
 * recompute the enclosing rectangle that bounds later scans. getWords() and getBlocks() gather the
 * covered cells of that rectangle and let forEachRun() cut them into lines, while
 * getJoinCandidates() and getAdjacentGroups() probe neighbouring cells around a given border. Text
 * reads right to left, but picture frames count up from left to right. Blocks are held by raw
 * pointer and must stay alive while placed.
 */
#include "puzzle/board.h"

#include <algorithm>

#include "engine/text/utf8.h"

namespace velkoro::puzzle {

namespace {

// e points into the board's cell map, so a Covered is good only until that cell is unplaced.
struct Covered {
  int r, c;
  const Board::Entry* e;
};

// The covered cells of the area cut into runs along lines in reading order: rows from the top,
// each right to left (byRows), or columns from the right, each top down. A run ends at a free
// cell and at the end of a line. fn receives each run as a vector of cells in reading order.
template <typename Fn>
void forEachRun(std::vector<Covered>& cells, bool byRows, Fn&& fn) {
  // The cells come from a hash map in no useful order. Sorting puts neighbours of a line next to
  // each other, so comparing with the previous cell is enough to find a gap.
  if (byRows) {
    std::sort(cells.begin(), cells.end(), [](const Covered& a, const Covered& b) {
      return a.r != b.r ? a.r < b.r : a.c > b.c;
    });
  } else {
    std::sort(cells.begin(), cells.end(), [](const Covered& a, const Covered& b) {
      return a.c != b.c ? a.c > b.c : a.r < b.r;
    });
  }
  // The pointers refer to elements of cells, which the next call sorts again, so fn must not keep
  // a run.
  std::vector<const Covered*> run;
  const Covered* prev = nullptr;
  for (const Covered& cell : cells) {
    const bool continues = prev && (byRows ? cell.r == prev->r && cell.c == prev->c - 1
                                           : cell.c == prev->c && cell.r == prev->r + 1);
    if (!continues && !run.empty()) {
      fn(run);
      run.clear();
    }
    run.push_back(&cell);
    prev = &cell;
  }
  // The loop hands over a run only when the next one starts, so the last run is still pending
  // here.
  if (!run.empty()) fn(run);
}

bool inside(const Border& b, int r, int c) {
  return r >= b.top && r <= b.bottom && c >= b.left && c <= b.right;
}

// The first index of a's list that b's list also holds, 0 when none.
int sharedWord(const Cell& a, const Cell& b) {
  for (int index : a.words) {
    if (b.hasWord(index)) return index;
  }
  return 0;
}

// Rounds up, for frames numbered from 1: with 4 columns, frame 4 gives (4 + 3) / 4 = 1 and frame 5
// gives 2.
int pictureRow(int frame, int cols) {
  return (frame + cols - 1) / cols;
}

}  // namespace

Board::Board(int rows, int cols, int actCols) : rows(rows), cols(cols), actCols(actCols) {}

const Board::Entry* Board::at(int r, int c) const {
  auto it = letters_.find(key(r, c));
  return it == letters_.end() ? nullptr : &it->second;
}

void Board::place(Block& block) {
  for (const Placement& p : block.getPlacements()) {
    // The block's row and col are the board cell of its grid cell (1, 1): with row 5, board row 6
    // becomes local row 6 - 5 + 1 = 2.
    letters_[key(p.pos.r, p.pos.c)] =
        Entry{&block, {p.pos.r - block.row + 1, p.pos.c - block.col + 1}};
  }
  blocks[block.id] = &block;
  updateInRect();
}

void Board::unplace(Block& block) {
  // Only the block's own cover is lifted: a cell some other block was put on stays covered.
  for (const Pos& p : block.getPositions()) {
    auto it = letters_.find(key(p.r, p.c));
    if (it != letters_.end() && it->second.block == &block) letters_.erase(it);
  }
  auto it = blocks.find(block.id);
  // The pointer check keeps the entry of a different block that was placed later under the same
  // id.
  if (it != blocks.end() && it->second == &block) blocks.erase(it);
  updateInRect();
}

// A block's own cells count as covered too, so a block still on the board blocks a move that
// overlaps its old place. An empty list gives true.
bool Board::checkEmpty(const std::vector<Pos>& positions) const {
  return std::all_of(positions.begin(), positions.end(),
                     [&](const Pos& p) { return at(p.r, p.c) == nullptr; });
}

// Rebuilt from all placed blocks rather than adjusted, since removing a block can shrink the
// rectangle.
void Board::updateInRect() {
  inRect.reset();
  for (const auto& [id, block] : blocks) {
    const Border b = block->getBorder();
    if (!inRect) {
      inRect = b;
      continue;
    }
    inRect->left = std::min(inRect->left, b.left);
    inRect->top = std::min(inRect->top, b.top);
    inRect->right = std::max(inRect->right, b.right);
    inRect->bottom = std::max(inRect->bottom, b.bottom);
  }
}

WrapperRect Board::getWrapperRect() const {
  if (!inRect) return {};
  const Border& r = *inRect;
  const double half = TILE_WIDTH / 2.0;
  // Cell c spans (c - 1) * 72 to c * 72, hence the half tile taken off the centre. Columns 1 to 3
  // give 4 * 36 - 36 = 108 as centre and 216 as width.
  return {(r.right + r.left) * half - half, (r.bottom + r.top) * half - half,
          static_cast<double>(r.right - r.left + 1) * TILE_WIDTH,
          static_cast<double>(r.bottom - r.top + 1) * TILE_WIDTH};
}

Border Board::scanArea() const {
  return inRect ? *inRect : Border{1, 1, cols, rows};
}

std::vector<std::string> Board::getWords(const Block*) const {
  std::vector<std::string> result;
  const Border area = scanArea();
  std::vector<Covered> cells;
  cells.reserve(letters_.size());
  for (const auto& [k, entry] : letters_) {
    // Undoes key(): the row is in the upper 32 bits, the column in the lower. Going through
    // uint32_t and back to int restores negative coordinates.
    const int r = static_cast<int>(static_cast<std::uint32_t>(k >> 32));
    const int c = static_cast<int>(static_cast<std::uint32_t>(k));
    if (inside(area, r, c)) cells.push_back({r, c, &entry});
  }

  struct Segment {
    const Block* block;
    std::string text;
    int letters;
    const std::vector<int>* words;  // of the segment's first cell in reading order
  };
  std::vector<Segment> segments;
  auto report = [&](const std::vector<const Covered*>& run) {
    segments.clear();
    for (const Covered* cell : run) {
      const Cell& value = cell->e->cell();
      // A new segment starts wherever the covering block changes, so a block met twice in one run
      // gives two segments.
      if (segments.empty() || segments.back().block != cell->e->block) {
        segments.push_back({cell->e->block, {}, 0, &value.words});
      }
      Segment& s = segments.back();
      s.text += value.letter;
      if (value.isLetter()) ++s.letters;
    }
    const std::size_t k = segments.size();
    // Takes every stretch of two or more consecutive segments, i to j. Segments of 2, 1 and 2
    // letters give the stretches 0-1, 0-2 and 1-2, with 3, 5 and 3 letters, so all three are
    // reported.
    for (std::size_t j = 1; j < k; ++j) {
      for (std::size_t i = 0; i < j; ++i) {
        int count = 0;
        for (std::size_t m = i; m <= j; ++m) count += segments[m].letters;
        if (count < 3) continue;
        std::string text;
        for (std::size_t m = i; m <= j; ++m) text += segments[m].text;
        bool carried = false;
        // One and the same index must be found in every segment of the stretch; indices that only
        // link neighbouring pairs do not count.
        for (int index : *segments[i].words) {
          bool everywhere = true;
          for (std::size_t m = i + 1; m <= j && everywhere; ++m) {
            everywhere = std::find(segments[m].words->begin(), segments[m].words->end(), index) !=
                         segments[m].words->end();
          }
          if (everywhere) {
            carried = true;
            break;
          }
        }
        text += carried ? "v" : "x";
        result.push_back(std::move(text));
      }
    }
  };
  forEachRun(cells, true, report);
  forEachRun(cells, false, report);
  return result;
}

std::vector<JoinCandidate> Board::getJoinCandidates(const Border& border, int) const {
  std::vector<JoinCandidate> out;
  // Letters of `block` from (r, c) on, stepping by (dr, dc) while the cells stay in that block.
  auto lettersFrom = [&](const Block* block, int r, int c, int dr, int dc) {
    std::vector<const std::string*> parts;
    // Walks away from the boundary and stops at the first free cell or other block, so a gap
    // inside the block ends the text.
    for (const Entry* e = at(r, c); e && e->block == block; e = at(r += dr, c += dc)) {
      parts.push_back(&e->cell().letter);
    }
    return parts;
  };
  auto join = [](const std::vector<const std::string*>& parts, bool reversed) {
    std::string s;
    if (reversed) {
      for (auto it = parts.rbegin(); it != parts.rend(); ++it) s += **it;
    } else {
      for (const std::string* p : parts) s += *p;
    }
    return s;
  };

  // Each touching pair of cells is judged by itself, so two blocks that meet along two rows can
  // give two candidates.
  for (int r = border.top - 1; r <= border.bottom + 1; ++r) {
    for (int c = border.right + 1; c >= border.left - 1; --c) {
      const Entry* right = at(r, c);
      const Entry* left = right ? at(r, c - 1) : nullptr;
      if (!left || left->block == right->block) continue;
      const int index = sharedWord(right->cell(), left->cell());
      if (index == 0) continue;
      // The right block's letters are collected from the boundary outwards, against reading order,
      // and so are reversed: columns 5, 6 become 6, 5. The left block's are already in order.
      out.push_back({index, 1, right->block, left->block,
                     join(lettersFrom(right->block, r, c, 0, 1), true),
                     join(lettersFrom(left->block, r, c - 1, 0, -1), false)});
    }
  }
  for (int c = border.left - 1; c <= border.right + 1; ++c) {
    for (int r = border.top - 1; r <= border.bottom + 1; ++r) {
      const Entry* upper = at(r, c);
      const Entry* lower = upper ? at(r + 1, c) : nullptr;
      if (!lower || lower->block == upper->block) continue;
      const int index = sharedWord(upper->cell(), lower->cell());
      if (index == 0) continue;
      out.push_back({index, 2, upper->block, lower->block,
                     join(lettersFrom(upper->block, r, c, -1, 0), true),
                     join(lettersFrom(lower->block, r + 1, c, 1, 0), false)});
    }
  }
  return out;
}

std::vector<Block*> Board::getAdjacentGroups(const Border& border, const Block& moved) const {
  std::vector<Block*> marked;
  // Word puzzles have no columns, and pictureRow() would divide by zero.
  if (actCols <= 0) return marked;
  auto mark = [&](Block* b) {
    if (std::find(marked.begin(), marked.end(), b) == marked.end()) marked.push_back(b);
  };
  for (int r = border.top - 1; r <= border.bottom + 1; ++r) {
    for (int c = border.left - 1; c <= border.right + 1; ++c) {
      const Entry* a = at(r, c);
      if (!a || !a->cell().isFrame()) continue;
      const int fa = a->cell().frame;
      // With the cell to the right, then with the cell below.
      if (const Entry* b = at(r, c + 1);
          b && b->cell().isFrame() && (a->block == &moved || b->block == &moved)) {
        const int fb = b->cell().frame;
        // Consecutive numbers are not enough: with 4 columns, frames 4 and 5 lie at the end of one
        // picture row and the start of the next.
        if (fb == fa + 1 && pictureRow(fa, actCols) == pictureRow(fb, actCols)) {
          mark(a->block);
          mark(b->block);
        }
      }
      if (const Entry* b = at(r + 1, c);
          b && b->cell().isFrame() && (a->block == &moved || b->block == &moved)) {
        // One picture row down is one column count further: with 4 columns, frame 6 belongs below
        // frame 2.
        if (b->cell().frame == fa + actCols) {
          mark(a->block);
          mark(b->block);
        }
      }
    }
  }
  // Neighbouring frames inside the moved block mark it as well, so a lone entry means that no
  // other block fits.
  if (marked.size() < 2) marked.clear();
  return marked;
}

std::optional<std::vector<WordTile>> Board::getBlocks(std::string_view word) const {
  const std::vector<std::string_view> chars = text::utf8::characters(word);
  const std::size_t n = chars.size();
  if (n == 0) return std::nullopt;
  const Border area = scanArea();
  std::vector<Covered> cells;
  cells.reserve(letters_.size());
  for (const auto& [k, entry] : letters_) {
    const int r = static_cast<int>(static_cast<std::uint32_t>(k >> 32));
    const int c = static_cast<int>(static_cast<std::uint32_t>(k));
    if (inside(area, r, c)) cells.push_back({r, c, &entry});
  }

  // The first place in reading order where the run spells the word. (Restarting the match at
  // the mismatching cell alone would miss a word after a false start, such as "ااب" in "اااب".)
  std::optional<std::vector<WordTile>> found;
  auto search = [&](const std::vector<const Covered*>& run) {
    // Once a place is found the remaining runs are skipped. The length check also covers words
    // longer than the run.
    if (found || run.size() < n) return;
    // Block boundaries play no part here: the word may lie within one block, or in the middle of a
    // longer run.
    for (std::size_t startAt = 0; startAt + n <= run.size(); ++startAt) {
      std::size_t k = 0;
      while (k < n && run[startAt + k]->e->cell().letter == chars[k]) ++k;
      if (k < n) continue;
      std::vector<WordTile> tiles;
      for (std::size_t m = startAt; m < startAt + n; ++m) {
        const Board::Entry* e = run[m]->e;
        tiles.push_back({e->block, e->local.r, e->local.c});
      }
      found = std::move(tiles);
      return;
    }
  };
  forEachRun(cells, true, search);
  // Columns are searched only when no row holds the word, so a row match wins.
  if (!found) forEachRun(cells, false, search);
  return found;
}

}  // namespace velkoro::puzzle
