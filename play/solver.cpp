/*
 * Finds where each block of a puzzle record belongs when solved, then plays the record through the
 * game's level class until one block is left. For word puzzles a backtracking search places blocks
 * word by word; for picture puzzles the frame numbers give each block's corner directly. The
 * playing half takes that layout as its goal, tries drops on copies of the level and its tracker,
 * and keeps the copies only when a drop did what was needed. Board and block cells count from 1
 * but vector indices from 0, hence the many small offsets.
 */
#include "play/solver.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <set>

#include "level/level_view_fit.h"
#include "play/letters.h"
#include "play/script_writer.h"

namespace velkoro::tool {

using puzzle::Border;
using puzzle::Pos;

namespace {

// The screen the solve scripts play on: the simulator's content area.
const double kViewWidth = ScriptOptions{}.width, kViewHeight = ScriptOptions{}.height;

// The cells of one answer word inside one block, in reading order.
struct BlockPart {
  int block = 0;  // index in the record's block list
  std::vector<Pos> cells;
  // Both flags stay true for a part of one cell, so it can belong to a word along a row as well as
  // to one down a column.
  bool oneRow = true, oneCol = true;
};

struct WordParts {
  std::vector<std::string> letters;
  std::vector<BlockPart> parts;
  int cellCount = 0;
};

// One way a word can lie: its direction and, per part, the index in the word of the part's
// first cell.
struct Option {
  int orientation = 1;  // 1 along a row, 2 down a column
  std::vector<int> base;
};

// Letter index of the part's k-th cell when its first cell is letter `base`. Along a row the index
// grows as the column falls, since words read right to left: with the first cell in column 5 and
// base 2, a cell in column 3 is letter 2 + (5 - 3) = 4. A gap in the part skips an index, which
// another part must fill.
int indexOf(const BlockPart& part, size_t k, int orientation, int base) {
  const Pos first = part.cells[0], p = part.cells[k];
  return orientation == 1 ? base + (first.c - p.c) : base + (p.r - first.r);
}

// Lists the ways the parts can share out the word's letters, backtracking over the parts once per
// direction. As there are as many cells as letters and `used` lets no letter be taken twice, a
// complete choice covers the whole word. An empty result means the word cannot be spelled.
std::vector<Option> optionsFor(const WordParts& w, const PuzzleRecord& puzzle) {
  std::vector<Option> out;
  const int n = static_cast<int>(w.letters.size());
  if (w.cellCount != n) return out;
  for (int orientation : {1, 2}) {
    bool aligned = true;
    for (const auto& part : w.parts) {
      aligned = aligned && (orientation == 1 ? part.oneRow : part.oneCol);
    }
    if (!aligned) continue;
    std::vector<bool> used(n, false);
    Option option{orientation, std::vector<int>(w.parts.size(), 0)};
    std::function<void(size_t)> search = [&](size_t at) {
      if (at == w.parts.size()) {
        out.push_back(option);
        return;
      }
      const BlockPart& part = w.parts[at];
      const auto& grid = puzzle.blocks[part.block].letters;
      for (int base = 0; base < n; ++base) {
        std::vector<int> taken;
        bool fits = true;
        for (size_t k = 0; k < part.cells.size() && fits; ++k) {
          const int idx = indexOf(part, k, orientation, base);
          const Pos p = part.cells[k];
          fits =
              idx >= 0 && idx < n && !used[idx] && grid[p.r - 1][p.c - 1]->letter == w.letters[idx];
          if (fits) {
            used[idx] = true;
            taken.push_back(idx);
          }
        }
        if (fits) {
          option.base[at] = base;
          search(at + 1);
        }
        // Runs after a failed fit too: a part that matched two cells before missing on the third
        // has already marked two letters, and leaving them marked would block the next bases.
        for (int idx : taken) used[idx] = false;
      }
    };
    search(0);
  }
  return out;
}

// Gathers each word's cells by block, lists the ways each word can lie, orders the words so that
// they chain outwards from block 1, then searches for block positions that suit all of them. The
// first arrangement found is returned; no second one is looked for.
std::optional<Solution> solveWords(const PuzzleRecord& puzzle, std::string* why) {
  auto fail = [&](std::string reason) -> std::optional<Solution> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  const int nWords = static_cast<int>(puzzle.words.size());
  const int nBlocks = static_cast<int>(puzzle.blocks.size());
  std::vector<WordParts> words(nWords);
  for (int k = 0; k < nWords; ++k) words[k].letters = splitLetters(puzzle.words[k]);
  for (int b = 0; b < nBlocks; ++b) {
    const auto& rec = puzzle.blocks[b];
    std::vector<BlockPart> parts(nWords);
    for (int r = 1; r <= rec.rows; ++r) {
      // Columns run right to left and rows top to bottom, so a part's cells are gathered in
      // reading order and cells[0] holds its earliest letter, the one `base` refers to.
      for (int c = rec.cols; c >= 1; --c) {
        const auto& cell = rec.letters[r - 1][c - 1];
        if (!cell) continue;
        for (int index : cell->words) {
          // Word numbers in the cells count from 1; this test keeps index - 1 inside `parts`.
          if (index < 1 || index > nWords) return fail("a cell carries an unknown word index");
          auto& part = parts[index - 1];
          if (!part.cells.empty()) {
            part.oneRow = part.oneRow && part.cells[0].r == r;
            part.oneCol = part.oneCol && part.cells[0].c == c;
          }
          part.cells.push_back({r, c});
        }
      }
    }
    for (int k = 0; k < nWords; ++k) {
      if (parts[k].cells.empty()) continue;
      if (!parts[k].oneRow && !parts[k].oneCol) {
        return fail("the cells of \"" + puzzle.words[k] + "\" in block " + std::to_string(b + 1) +
                    " are not in one line");
      }
      parts[k].block = b;
      words[k].cellCount += static_cast<int>(parts[k].cells.size());
      words[k].parts.push_back(std::move(parts[k]));
    }
  }
  std::vector<std::vector<Option>> options(nWords);
  for (int k = 0; k < nWords; ++k) {
    // The cells are summed over all blocks because a word may be split: five letters can come as
    // parts of 3 and 2 cells.
    if (words[k].cellCount != static_cast<int>(words[k].letters.size())) {
      return fail("\"" + puzzle.words[k] + "\" has " + std::to_string(words[k].letters.size()) +
                  " letters but " + std::to_string(words[k].cellCount) + " cells");
    }
    options[k] = optionsFor(words[k], puzzle);
    if (options[k].empty()) {
      return fail("the cells of \"" + puzzle.words[k] + "\" cannot spell it along one line");
    }
  }
  // Words in an order where each one after the first shares a block with an earlier one.
  std::vector<int> order;
  std::vector<bool> blockSeen(nBlocks, false), wordSeen(nWords, false);
  if (nBlocks == 0) return fail("no blocks");
  blockSeen[0] = true;
  // Each pass takes in words that touch a block already reached and marks their other blocks,
  // until a pass adds nothing. If word 1 lies only in block 3 and word 2 joins blocks 1 and 3, the
  // first pass takes word 2 and the second word 1.
  for (bool grew = true; grew;) {
    grew = false;
    for (int k = 0; k < nWords; ++k) {
      if (wordSeen[k]) continue;
      bool touches = std::any_of(words[k].parts.begin(), words[k].parts.end(),
                                 [&](const BlockPart& p) { return blockSeen[p.block]; });
      if (!touches) continue;
      wordSeen[k] = grew = true;
      order.push_back(k);
      for (const auto& p : words[k].parts) blockSeen[p.block] = true;
    }
  }
  for (int b = 0; b < nBlocks; ++b) {
    if (!blockSeen[b]) {
      return fail("block " + std::to_string(b + 1) + " is not joined to block 1 by any word");
    }
  }
  // Every block has been reached by now, so a word left over can only be one with no cells.
  for (int k = 0; k < nWords; ++k) {
    if (!wordSeen[k]) return fail("\"" + puzzle.words[k] + "\" has no cells");
  }

  std::vector<std::optional<Pos>> place(nBlocks);
  // Kept in step with `place`: a block's cells enter when it is placed and leave when the search
  // takes it back.
  std::map<Pos, int> occupied;
  auto cellsAt = [&](int b, Pos tl) {
    std::vector<Pos> out;
    const auto& rec = puzzle.blocks[b];
    for (int r = 1; r <= rec.rows; ++r) {
      for (int c = 1; c <= rec.cols; ++c) {
        if (rec.letters[r - 1][c - 1]) out.push_back({tl.r + r - 1, tl.c + c - 1});
      }
    }
    return out;
  };
  // Places the blocks of one word and recurses to the next; true means all words lie. An option
  // fixes the corners of all the word's blocks at once, so a block placed earlier serves as a
  // check and the others are put down.
  std::function<bool(size_t)> assign = [&](size_t at) {
    if (at == order.size()) return true;
    const WordParts& w = words[order[at]];
    for (const Option& opt : options[order[at]]) {
      // The word's first letter's board cell, taken from a part already placed.
      std::optional<Pos> start;
      for (size_t i = 0; i < w.parts.size() && !start; ++i) {
        const BlockPart& part = w.parts[i];
        if (!place[part.block]) continue;
        const Pos tl = *place[part.block], p = part.cells[0];
        const int idx = opt.base[i];
        // Goes back from the part's first cell to the word's first letter, rightwards along a row
        // and upwards in a column. With the block's corner at (3, 4), the part's cell at (1, 2)
        // and letter index 2, the word starts at (3, 4 + 2 - 1 + 2) = (3, 7). The corner formula
        // further down is the inverse.
        start = opt.orientation == 1 ? Pos{tl.r + p.r - 1, tl.c + p.c - 1 + idx}
                                     : Pos{tl.r + p.r - 1 - idx, tl.c + p.c - 1};
      }
      // Only the first word in the order gets here, as each later one has a part in a placed
      // block. The origin is arbitrary and can lead to negative cells, which the final shift
      // removes.
      if (!start) start = Pos{0, 0};
      std::vector<int> placedHere;
      bool ok = true;
      for (size_t i = 0; i < w.parts.size() && ok; ++i) {
        const BlockPart& part = w.parts[i];
        const Pos p = part.cells[0];
        const int idx = opt.base[i];
        const Pos tl = opt.orientation == 1 ? Pos{start->r - p.r + 1, start->c - idx - p.c + 1}
                                            : Pos{start->r + idx - p.r + 1, start->c - p.c + 1};
        if (place[part.block]) {
          ok = *place[part.block] == tl;
          continue;
        }
        const auto cells = cellsAt(part.block, tl);
        // Tests all filled cells of the block, not just this word's, so letters of other words
        // cannot land on a taken cell either.
        ok = std::none_of(cells.begin(), cells.end(),
                          [&](const Pos& q) { return occupied.count(q) != 0; });
        if (!ok) break;
        place[part.block] = tl;
        for (const Pos& q : cells) occupied[q] = part.block;
        placedHere.push_back(part.block);
      }
      if (ok && assign(at + 1)) return true;
      // Takes back only what this option placed; blocks from earlier words stay. The cells must be
      // erased before the reset, as they are computed from the corner in place[b].
      for (int b : placedHere) {
        for (const Pos& q : cellsAt(b, *place[b])) occupied.erase(q);
        place[b].reset();
      }
    }
    return false;
  };
  if (!assign(0)) return fail("the words cannot all lie in their lines at once");

  Solution s;
  int top = INT_MAX, left = INT_MAX, bottom = INT_MIN, right = INT_MIN;
  // The bounds come from filled cells because a block's corner cell may be empty. With top = -2, a
  // corner in row -2 moves to row 1.
  for (const auto& [p, b] : occupied) {
    top = std::min(top, p.r);
    left = std::min(left, p.c);
    bottom = std::max(bottom, p.r);
    right = std::max(right, p.c);
  }
  for (int b = 0; b < nBlocks; ++b) {
    s.places.push_back({place[b]->r - top + 1, place[b]->c - left + 1});
  }
  s.rows = bottom - top + 1;
  s.cols = right - left + 1;
  return s;
}

// Needs no search: a frame number fixes its board cell, so each filled cell implies a corner for
// its block, and all cells of the block must imply the same one.
std::optional<Solution> solvePicture(const PuzzleRecord& puzzle, std::string* why) {
  auto fail = [&](std::string reason) -> std::optional<Solution> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  // Also keeps the divisions by imgCols below from dividing by zero.
  if (puzzle.imgCols < 1 || puzzle.imgRows < 1) return fail("no picture grid");
  Solution s{.rows = puzzle.imgRows, .cols = puzzle.imgCols};
  std::set<int> seen;
  for (size_t b = 0; b < puzzle.blocks.size(); ++b) {
    const auto& rec = puzzle.blocks[b];
    std::optional<Pos> tl;
    for (int r = 1; r <= rec.rows; ++r) {
      for (int c = 1; c <= rec.cols; ++c) {
        const auto& cell = rec.letters[r - 1][c - 1];
        if (!cell) continue;
        const int f = cell->frame;
        if (f < 1 || f > puzzle.imgRows * puzzle.imgCols) {
          return fail("frame " + std::to_string(f) + " lies outside the picture");
        }
        if (!seen.insert(f).second) return fail("frame " + std::to_string(f) + " occurs twice");
        // Frames count from 1, row by row. With 4 columns, frame 7 belongs at (2, 3); if it is the
        // block's cell (1, 2), the block's corner is (2, 2).
        const Pos here{(f - 1) / puzzle.imgCols + 1 - r + 1, (f - 1) % puzzle.imgCols + 1 - c + 1};
        if (tl && *tl != here) {
          return fail("the frames of block " + std::to_string(b + 1) +
                      " do not keep their places from the picture");
        }
        tl = here;
      }
    }
    if (!tl) return fail("block " + std::to_string(b + 1) + " is empty");
    s.places.push_back(*tl);
  }
  // Frames out of range or repeated were refused above, so an equal count proves that each frame
  // is there exactly once.
  if (static_cast<int>(seen.size()) != puzzle.imgRows * puzzle.imgCols) {
    return fail("the blocks hold " + std::to_string(seen.size()) + " of the picture's " +
                std::to_string(puzzle.imgRows * puzzle.imgCols) + " frames");
  }
  return s;
}

}  // namespace

// `why` may be null; it is written only on failure and keeps its old text on success.
std::optional<Solution> solveLayout(const PuzzleRecord& puzzle, std::string* why) {
  return puzzle.isPicture() ? solvePicture(puzzle, why) : solveWords(puzzle, why);
}

std::vector<std::string> drawSolution(const PuzzleRecord& puzzle, const Solution& s) {
  std::vector<std::vector<std::string>> grid(s.rows, std::vector<std::string>(s.cols, "."));
  for (size_t b = 0; b < puzzle.blocks.size(); ++b) {
    const auto& rec = puzzle.blocks[b];
    for (int r = 1; r <= rec.rows; ++r) {
      for (int c = 1; c <= rec.cols; ++c) {
        const auto& cell = rec.letters[r - 1][c - 1];
        if (!cell) continue;
        // Place and block cell both count from 1, so two comes off: place row 3 with block row 1
        // is grid row 2.
        grid[s.places[b].r + r - 2][s.places[b].c + c - 2] =
            puzzle.isPicture() ? std::to_string(cell->frame) : cell->letter;
      }
    }
  }
  std::vector<std::string> out;
  for (const auto& row : grid) {
    std::string line;
    for (const auto& cell : row) {
      if (!line.empty()) line += ' ';
      // Pads one-character picture cells, so frames 9 and 10 print as " 9 10" and columns line up
      // for numbers of up to two digits.
      if (puzzle.isPicture() && cell.size() < 2) line += ' ';
      line += cell;
    }
    out.push_back(line);
  }
  return out;
}

// ---- playing the record ----

namespace {

// Follows the record's blocks through the play. Ids change as blocks join, but a record index does
// not, so everything is kept by index: `owner` leads to the current id, and `topLeft` moves along
// with the block that now holds the part.
struct Tracker {
  std::vector<int> owner;    // current block id of every block of the record
  std::vector<Pos> topLeft;  // board cell of every record block's top-left corner now
};

// For words one shared word is enough, as the caller passes only adjacent cells. For pictures the
// row test matters: with 4 columns, frames 4 and 5 are consecutive, but 3 / 4 = 0 and 4 / 4 = 1
// put them in different rows.
bool solvedNeighbours(const Cell& a, const Cell& b, int actCols, bool picture, int dr, int dc) {
  if (!picture) {
    return std::any_of(a.words.begin(), a.words.end(), [&](int w) { return b.hasWord(w); });
  }
  // a is the upper or left cell of the pair.
  if (dr == 0 && dc == 1) {
    return b.frame == a.frame + 1 && (a.frame - 1) / actCols == (b.frame - 1) / actCols;
  }
  return dr == 1 && dc == 0 && b.frame == a.frame + actCols;
}

}  // namespace

// Makes one opening move of the largest block, skipped if it does not work out, then goes in
// rounds that each join one neighbour to that block, the anchor. On failure the moves made so far
// are still returned with the reason.
Playthrough playToSolution(const PuzzleRecord& puzzle, const Solution& solution) {
  Playthrough out;
  const int n = static_cast<int>(puzzle.blocks.size());
  GameLevel sim(puzzle);
  Tracker t;
  for (int i = 0; i < n; ++i) {
    // Relies on the level numbering its blocks 1 to n in record order at the start.
    t.owner.push_back(i + 1);
    t.topLeft.push_back({puzzle.blocks[i].row, puzzle.blocks[i].col});
  }
  // Which record blocks touch in the solved layout across a word (or across the picture).
  std::map<Pos, std::pair<int, Cell>> solvedCells;
  for (int i = 0; i < n; ++i) {
    const auto& rec = puzzle.blocks[i];
    for (int r = 1; r <= rec.rows; ++r) {
      for (int c = 1; c <= rec.cols; ++c) {
        if (rec.letters[r - 1][c - 1]) {
          solvedCells[{solution.places[i].r + r - 1, solution.places[i].c + c - 1}] = {
              i, *rec.letters[r - 1][c - 1]};
        }
      }
    }
  }
  std::set<std::pair<int, int>> touching;
  for (const auto& [p, e] : solvedCells) {
    // Looking only right and down meets each adjacent pair once, from its left or upper cell as
    // solvedNeighbours expects. Both orders are stored, so lookups need not care which block comes
    // first.
    for (auto [dr, dc] : {std::pair{0, 1}, std::pair{1, 0}}) {
      auto it = solvedCells.find({p.r + dr, p.c + dc});
      if (it == solvedCells.end() || it->second.first == e.first) continue;
      if (solvedNeighbours(e.second, it->second.second, puzzle.imgCols, puzzle.isPicture(), dr,
                           dc)) {
        touching.insert({e.first, it->second.first});
        touching.insert({it->second.first, e.first});
      }
    }
  }

  auto cellsOf = [&](int id) {
    int count = 0;
    for (int i = 0; i < n; ++i) count += t.owner[i] == id ? puzzle.blocks[i].cellCount() : 0;
    return count;
  };
  // Offset from the solved layout to where a current block stands.
  auto shiftOf = [&](int id) {
    // The first record block found speaks for the whole current block, which holds while joined
    // parts stand to each other as in the solved layout. A corner at (5, 7) with its solved place
    // at (2, 3) gives the shift (3, 4).
    for (int i = 0; i < n; ++i) {
      if (t.owner[i] == id) {
        return Pos{t.topLeft[i].r - solution.places[i].r, t.topLeft[i].c - solution.places[i].c};
      }
    }
    return Pos{};
  };
  auto apply = [&](GameLevel& s, Tracker& tr, int id, Pos to, bool parking,
                   std::vector<PlannedMove>* log) {
    const puzzle::Block* b = s.block(id);
    const Pos delta{to.r - b->row, to.c - b->col};
    MoveResult r = s.move(id, to.r, to.c);
    if (!r.placed) return false;
    // Corners move while `owner` still holds the ids from before the drop. Renaming first could
    // shift blocks that were merely joined, or miss the one that moved.
    for (int i = 0; i < n; ++i) {
      if (tr.owner[i] == id) tr.topLeft[i] = {tr.topLeft[i].r + delta.r, tr.topLeft[i].c + delta.c};
    }
    for (int i = 0; i < n; ++i) {
      if (std::find(r.joined.begin(), r.joined.end(), tr.owner[i]) != r.joined.end()) {
        tr.owner[i] = r.joinedInto;
      }
    }
    if (log) log->push_back({id, to.r, to.c, parking, r.joined, r.joinedInto});
    return true;
  };

  // How many of the cells would stand where the level screen slides its view when a finger
  // comes near (the screen's sides and the header's and footer's bars), with the view framing
  // the blocks' rectangle at its plain fit: a block parked there could not be dragged away
  // again without the view running off.
  auto cellsInSlideZones = [](const Border& box, const std::vector<Pos>& cells) {
    const double w = (box.right - box.left + 1) * 72.0, h = (box.bottom - box.top + 1) * 72.0;
    const double scale = std::clamp(level::fit::plain(w, h, kViewWidth, kViewHeight), 0.7, 1.5);
    // Middle of the rectangle in board units, 72 to a cell: for columns 3 to 6 it is 9 * 36 - 36 =
    // 288, halfway between the cell centres 180 and 396.
    const double cx = (box.right + box.left) * 36.0 - 36, cy = (box.bottom + box.top) * 36.0 - 36;
    int n = 0;
    for (const Pos& q : cells) {
      const double x = kViewWidth / 2 + scale * ((q.c - 0.5) * 72 - cx);
      const double y = kViewHeight / 2 + scale * ((q.r - 0.5) * 72 - cy);
      n += x < kSlideLeft || x > kViewWidth - kSlideRight || y < kSlideTop ||
           y > kViewHeight - kSlideBottom;
    }
    return n;
  };

  // The cells the solved layout covers when shifted by `shift`, widened by `margin` cells:
  // blocks moved out of the way keep off them.
  auto clearOf = [&](Pos shift, int margin) {
    std::set<Pos> cells;
    for (const auto& [p, e] : solvedCells) {
      for (int dr = -margin; dr <= margin; ++dr) {
        for (int dc = -margin; dc <= margin; ++dc) {
          cells.insert({p.r + shift.r + dr, p.c + shift.c + dc});
        }
      }
    }
    return cells;
  };
  // Moves the block to `target`, first moving every other block that stands on the target cells
  // to a free place off the solved layout (shifted by layoutShift).
  auto moveTo = [&](GameLevel& trial, Tracker& tr, int id, Pos target, int still, Pos layoutShift,
                    std::vector<PlannedMove>& log) {
    // A parked block may never cover `footprint`; touching the wider `keepClear` only makes a
    // place more costly.
    const std::set<Pos> keepClear = clearOf(layoutShift, 1), footprint = clearOf(layoutShift, 0);
    const puzzle::Block* b = trial.block(id);
    for (const Pos& p : b->getPositions(target.r, target.c)) {
      const auto* e = trial.board().at(p.r, p.c);
      if (!e || e->block->id == id) continue;
      // `still` is the block the mover is to join, so parking it would spoil the target. The
      // opening move passes 0, which matches none of the starting ids.
      if (e->block->id == still) return false;
      const puzzle::Block* z = trial.block(e->block->id);
      const auto box = *trial.board().inRect;
      // Inside the rectangle (which the view shows) before outside it, clear of the solved
      // layout's margin before merely off its cells, then nearest the middle.
      std::optional<Pos> best;
      double bestCost = 0;
      // The search reaches six cells past the rectangle on each side: with its top at 1, a block
      // two rows high is tried from row -7, leaving rows -5 to 0 empty.
      for (int r = box.top - z->rows - 6; r <= box.bottom + 6; ++r) {
        for (int c = box.left - z->cols - 6; c <= box.right + 6; ++c) {
          bool free = true;
          int outside = 0, inMargin = 0;
          for (const Pos& q : z->getPositions(r, c)) {
            if (footprint.count(q)) free = false;
            inMargin += keepClear.count(q) != 0;
            outside += q.r < box.top || q.r > box.bottom || q.c < box.left || q.c > box.right;
            // The cell and its eight neighbours must be empty or belong to the parked block
            // itself, whose old place will be vacated. So it comes to rest touching no other
            // block.
            for (int dr = -1; dr <= 1 && free; ++dr) {
              for (int dc = -1; dc <= 1 && free; ++dc) {
                const auto* o = trial.board().at(q.r + dr, q.c + dc);
                free = !o || o->block == z;
              }
            }
            if (!free) break;
          }
          if (!free) continue;
          const int offView = cellsInSlideZones(box, z->getPositions(r, c));
          const double dr = r + z->rows / 2.0 - (box.top + box.bottom) / 2.0;
          const double dc = c + z->cols / 2.0 - (box.left + box.right) / 2.0;
          // The weights rank the wishes: a place inside the rectangle but in the margin, at
          // squared distance 25, costs 1025 and beats one with a single cell outside at distance
          // 9, which costs 10009.
          const double cost =
              offView * 1e6 + outside * 10000.0 + (inMargin ? 1000.0 : 0.0) + dr * dr + dc * dc;
          if (!best || cost < bestCost) {
            best = Pos{r, c};
            bestCost = cost;
          }
        }
      }
      if (!best || !apply(trial, tr, z->id, *best, true, &log)) return false;
      // Fetched again because the parking move has changed the level the pointer was taken from.
      b = trial.block(id);
    }
    return apply(trial, tr, id, target, false, &log);
  };

  int anchor = 1;
  for (int id : sim.ids()) {
    if (cellsOf(id) > cellsOf(anchor)) anchor = id;
  }
  // First the largest block goes where the solved layout fits inside the blocks' enclosing
  // rectangle with the fewest other blocks in its way, so that the layout grows on screen.
  {
    const auto box = *sim.board().inRect;
    const Pos now = shiftOf(anchor);
    std::optional<Pos> best;
    int bestCost = 0;
    const int spareRows = (box.bottom - box.top + 1) - solution.rows;
    const int spareCols = (box.right - box.left + 1) - solution.cols;
    for (int dr = 0; dr <= std::max(0, spareRows); ++dr) {
      for (int dc = 0; dc <= std::max(0, spareCols); ++dc) {
        // The solved layout starts at 1, hence the -1. Ten rectangle rows and a layout of 7 leave
        // 3 spare, so four shifts are tried; if the layout is taller than the rectangle, the loop
        // runs once with the overhang split between both sides.
        const Pos shift{box.top - 1 + (spareRows >= 0 ? dr : spareRows / 2),
                        box.left - 1 + (spareCols >= 0 ? dc : spareCols / 2)};
        int cost = 0;
        for (const Pos& q : clearOf(shift, 1)) {
          const auto* e = sim.board().at(q.r, q.c);
          // One foreign cell in the way weighs as much as ten steps of travel for the anchor.
          cost += e && e->block->id != anchor ? 10 : 0;
        }
        cost += std::abs(shift.r - now.r) + std::abs(shift.c - now.c);
        if (!best || cost < bestCost) {
          best = shift;
          bestCost = cost;
        }
      }
    }
    if (best && *best != now) {
      // Parking may succeed for some blocks and fail for the next, so the whole attempt runs on
      // copies and is adopted in one go or dropped.
      GameLevel trial = sim;
      Tracker tr = t;
      std::vector<PlannedMove> log;
      const puzzle::Block* a = trial.block(anchor);
      const Pos target{a->row + best->r - now.r, a->col + best->c - now.c};
      // Only a move that joins nothing yet: the anchor must stay a block of its own.
      if (moveTo(trial, tr, anchor, target, 0, *best, log) &&
          std::all_of(log.begin(), log.end(), [](auto& m) { return m.joined.empty(); })) {
        sim = std::move(trial);
        t = std::move(tr);
        out.moves.insert(out.moves.end(), log.begin(), log.end());
      }
    }
  }
  // Each round that goes on has joined blocks, so the limit is generous: 20 rounds for 3 blocks.
  // Running out of it is reported as too many moves.
  for (int step = 0; step < 4 * n + 8 && !sim.solved(); ++step) {
    // Blocks that touch the anchor's part in the solved layout.
    std::vector<int> candidates;
    for (int bid : sim.ids()) {
      if (bid == anchor) continue;
      bool near = false;
      for (int i = 0; i < n && !near; ++i) {
        for (int j = 0; j < n && !near; ++j) {
          near = t.owner[i] == anchor && t.owner[j] == bid && touching.count({i, j});
        }
      }
      if (near) candidates.push_back(bid);
    }
    // Either the other block comes to the anchor or the anchor goes to it; drops that stay
    // within the blocks' enclosing rectangle come first, since the view keeps that on screen.
    struct Option {
      int mover, still;
      Pos target;
      int outside;
    };
    std::vector<Option> options;
    const auto area = *sim.board().inRect;
    for (int id : candidates) {
      for (auto [mover, still] : {std::pair{id, anchor}, std::pair{anchor, id}}) {
        const Pos a = shiftOf(still), m = shiftOf(mover);
        const puzzle::Block* b = sim.block(mover);
        // Brings the mover to the same shift as the block that stays: with shifts (2, 1) for
        // `still` and (5, 0) for the mover, it moves by (-3, 1).
        const Pos target{b->row + a.r - m.r, b->col + a.c - m.c};
        int outside = 0;
        for (const Pos& p : b->getPositions(target.r, target.c)) {
          outside += p.r < area.top || p.r > area.bottom || p.c < area.left || p.c > area.right;
        }
        options.push_back({mover, still, target, outside});
      }
    }
    // Being stable, the sort keeps the neighbour's move to the anchor ahead of the reverse one
    // when both leave equally many cells outside.
    std::stable_sort(options.begin(), options.end(),
                     [](const Option& x, const Option& y) { return x.outside < y.outside; });
    bool progressed = false;
    for (const Option& option : options) {
      GameLevel trial = sim;
      Tracker tr = t;
      std::vector<PlannedMove> log;
      if (!moveTo(trial, tr, option.mover, option.target, option.still, shiftOf(option.still),
                  log)) {
        continue;
      }
      const PlannedMove& last = log.back();
      auto joined = [&](int x) {
        return std::find(last.joined.begin(), last.joined.end(), x) != last.joined.end();
      };
      // The last logged move is the mover's own drop. It counts only if both blocks joined; a drop
      // that caught just some third block is thrown away with its trial.
      if (!joined(option.mover) || !joined(option.still)) continue;
      sim = std::move(trial);
      t = std::move(tr);
      // The joined block may carry another id than the old anchor, and all lookups in the next
      // round go by this one.
      anchor = last.joinedInto;
      out.moves.insert(out.moves.end(), log.begin(), log.end());
      progressed = true;
      break;
    }
    if (!progressed) {
      out.failure = "no block joins the main piece when put at its place (" +
                    std::to_string(sim.ids().size()) + " blocks left)";
      return out;
    }
  }
  // One block alone is not enough; the level must also report completion, and the two cases get
  // different failure texts.
  out.solved = sim.solved() && sim.completed();
  if (!out.solved && out.failure.empty()) {
    out.failure = sim.solved() ? "the game does not start the completion" : "too many moves";
  }
  return out;
}

}  // namespace velkoro::tool
