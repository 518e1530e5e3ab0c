/*
 * Keeps two maps in step, one from board cell to the letter cell and block on it, one from block
 * id to its border, and reads an arrangement's results out of them. Placing and removing a block
 * change both maps and then rebuild the enclosing rectangle, which bounds the text scan. The
 * queries change nothing: one gathers texts across block boundaries, the other two look around a
 * border for cells that share a word or fit as in the picture.
 */
#include "tools/rules/sim_board.h"

#include <algorithm>
#include <set>

namespace velkoro::tool::rules {

void SimBoard::place(const SimBlock& block) {
  for (const auto& p : block.getPlacements()) cells_[p.pos] = Entry{p.cell, block.id()};
  borders_[block.id()] = block.getBorder();
  updateInRect();
}

// Clears the cells under the block's current place, so it has to run before the block is given a
// new one; otherwise its old cells would stay on the board.
void SimBoard::unplace(const SimBlock& block) {
  for (const Pos& p : block.getPositions()) cells_.erase(p);
  borders_.erase(block.id());
  updateInRect();
}

bool SimBoard::checkEmpty(const std::vector<Pos>& positions) const {
  return std::none_of(positions.begin(), positions.end(),
                      [&](const Pos& p) { return cells_.count(p) != 0; });
}

const SimBoard::Entry* SimBoard::at(Pos p) const {
  auto it = cells_.find(p);
  return it == cells_.end() ? nullptr : &it->second;
}

// Rebuilt from scratch, because a removal can shrink the rectangle. With no blocks left it is
// reset, and the scan falls back to the whole board.
void SimBoard::updateInRect() {
  if (borders_.empty()) {
    inRect_.reset();
    return;
  }
  Border r = borders_.begin()->second;
  for (const auto& [id, b] : borders_) {
    r.left = std::min(r.left, b.left);
    r.top = std::min(r.top, b.top);
    r.right = std::max(r.right, b.right);
    r.bottom = std::max(r.bottom, b.bottom);
  }
  inRect_ = r;
}

Border SimBoard::scanArea() const {
  return inRect_ ? *inRect_ : Border{1, 1, cols_, rows_};
}

namespace {

struct Segment {
  std::string text;
  std::vector<int> words;  // of its first cell in reading order
  int block = 0;
};

// True when one word index of segment i is found in every later segment up to j. With the lists
// {1,2}, {2} and {2,3} index 2 carries through.
bool sharesAll(const std::vector<Segment>& segs, size_t i, size_t j) {
  for (int index : segs[i].words) {
    bool everywhere = true;
    for (size_t k = i + 1; k <= j && everywhere; ++k) {
      const auto& w = segs[k].words;
      everywhere = std::find(w.begin(), w.end(), index) != w.end();
    }
    if (everywhere) return true;
  }
  return false;
}

// Letters of a text, counted as the game counts them: every non-space character is two bytes.
size_t letterCount(const std::string& text) {
  return text.size() / 2;
}

}  // namespace

std::vector<std::string> SimBoard::getWords() const {
  std::vector<std::string> out;
  std::vector<Segment> segs;
  // Turns the finished run into texts: for each end segment j, every start i before it. Segments
  // A, B, C give AB, ABC, BC; a lone segment gives nothing, as it crosses no boundary.
  auto endRun = [&]() {
    for (size_t j = 0; j < segs.size(); ++j) {
      for (size_t i = 0; i < j; ++i) {
        std::string t;
        for (size_t k = i; k <= j; ++k) t += segs[k].text;
        if (letterCount(t) >= 3) out.push_back(t + (sharesAll(segs, i, j) ? "v" : "x"));
      }
    }
    segs.clear();
  };
  auto visit = [&](Pos p) {
    const Entry* e = at(p);
    if (!e) {
      endRun();
      return;
    }
    if (segs.empty() || segs.back().block != e->block) {
      segs.push_back({"", e->cell.words, e->block});
    }
    segs.back().text += e->cell.letter;
  };
  const Border a = scanArea();
  for (int r = a.top; r <= a.bottom; ++r) {
    for (int c = a.right; c >= a.left; --c) visit({r, c});
    // The line's end closes the run too, or its letters would run on into the next line.
    endRun();
  }
  for (int c = a.right; c >= a.left; --c) {
    for (int r = a.top; r <= a.bottom; ++r) visit({r, c});
    endRun();
  }
  return out;
}

std::string SimBoard::runText(Pos from, int dr, int dc, int block) const {
  std::string out;
  for (Pos p = from;; p = {p.r + dr, p.c + dc}) {
    const Entry* e = at(p);
    if (!e || e->block != block) break;
    out += e->cell.letter;
  }
  return out;
}

namespace {

std::string reversedLetters(const std::string& text) {
  // Two-byte letters, so the reversal keeps each letter's bytes together.
  std::string out;
  // Six bytes are taken as 4-5, 2-3, 0-1; the index stops below 2 and so cannot wrap.
  for (size_t i = text.size(); i >= 2; i -= 2) out += text.substr(i - 2, 2);
  return out;
}

std::optional<int> firstShared(const Cell& a, const Cell& b) {
  for (int index : a.words) {
    if (b.carries(index)) return index;
  }
  return std::nullopt;
}

}  // namespace

// The two texts of a pair join up in reading order: the first cell's run is walked away from the
// boundary and then reversed, the second's is walked as it reads. Each matching pair of cells
// gives its own entry, so the same two blocks can appear several times.
std::vector<AdjacentPair> SimBoard::getAdjacentGroups2(const Border& border) const {
  std::vector<AdjacentPair> out;
  for (int row = border.top - 1; row <= border.bottom + 1; ++row) {
    for (int c = border.right + 1; c >= border.left - 1; --c) {
      const Entry* right = at({row, c});
      const Entry* left = at({row, c - 1});
      if (!right || !left || right->block == left->block) continue;
      auto index = firstShared(right->cell, left->cell);
      if (!index) continue;
      out.push_back({*index, 1, right->block, left->block,
                     reversedLetters(runText({row, c}, 0, 1, right->block)),
                     runText({row, c - 1}, 0, -1, left->block)});
    }
  }
  for (int col = border.left - 1; col <= border.right + 1; ++col) {
    for (int r = border.top - 1; r <= border.bottom + 1; ++r) {
      const Entry* upper = at({r, col});
      const Entry* lower = at({r + 1, col});
      if (!upper || !lower || upper->block == lower->block) continue;
      auto index = firstShared(upper->cell, lower->cell);
      if (!index) continue;
      out.push_back({*index, 2, upper->block, lower->block,
                     reversedLetters(runText({r, col}, -1, 0, upper->block)),
                     runText({r + 1, col}, 1, 0, lower->block)});
    }
  }
  return out;
}

std::vector<int> SimBoard::getAdjacentGroups(const Border& border, int movedBlock) const {
  std::set<int> marked;
  // Rounds up: with 4 columns frame 4 gives row 1 and frame 5 row 2, so these two do not pass as
  // side by side.
  auto pictureRow = [&](int frame) { return (frame + actCols_ - 1) / actCols_; };
  for (int r = border.top - 1; r <= border.bottom + 1; ++r) {
    for (int c = border.left - 1; c <= border.right + 1; ++c) {
      const Entry* here = at({r, c});
      if (!here) continue;
      const Entry* right = at({r, c + 1});
      if (right && (here->block == movedBlock || right->block == movedBlock) &&
          right->cell.frame == here->cell.frame + 1 &&
          pictureRow(right->cell.frame) == pictureRow(here->cell.frame)) {
        marked.insert(here->block);
        marked.insert(right->block);
      }
      const Entry* below = at({r + 1, c});
      if (below && (here->block == movedBlock || below->block == movedBlock) &&
          below->cell.frame == here->cell.frame + actCols_) {
        marked.insert(here->block);
        marked.insert(below->block);
      }
    }
  }
  // Fitting cells inside the moved block mark only its own id, so a single mark means no other
  // block fits.
  if (marked.size() < 2) return {};
  return {marked.begin(), marked.end()};
}

}  // namespace velkoro::tool::rules
