#include "tools/layout.h"

#include <algorithm>
#include <climits>

#include "play/letters.h"

namespace velkoro::tool {

using puzzle::Border;
using puzzle::Pos;

Border Layout::bounds() const {
  Border b{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (const auto& [p, cell] : cells) {
    b.left = std::min(b.left, p.c);
    b.top = std::min(b.top, p.r);
    b.right = std::max(b.right, p.c);
    b.bottom = std::max(b.bottom, p.r);
  }
  return b;
}

namespace {

// Letter k of a word starting at `start`: along a row it moves left, down a column it moves down.
Pos letterPos(Pos start, int orientation, int k) {
  return orientation == 1 ? Pos{start.r, start.c - k} : Pos{start.r + k, start.c};
}

struct Working {
  std::map<Pos, LayoutCell> cells;
  std::map<Pos, int> direction;  // orientation of the words through a cell (3: both)
  int crossings = 0;
};

// Crossings made by putting the word there, or -1 when it may not go there.
int fitCount(const Working& w, const std::vector<std::string>& letters, Pos start, int o,
             bool touching) {
  const int n = static_cast<int>(letters.size());
  const Pos before = letterPos(start, o, -1), after = letterPos(start, o, n);
  if (w.cells.count(before) || w.cells.count(after)) return -1;
  int crossings = 0;
  for (int k = 0; k < n; ++k) {
    const Pos p = letterPos(start, o, k);
    auto it = w.cells.find(p);
    if (it != w.cells.end()) {
      if (it->second.letter != letters[k] || w.direction.at(p) != 3 - o) return -1;
      ++crossings;
      continue;
    }
    // Sides of a new letter must be free, or the letters would run into another word.
    const Pos side1 = o == 1 ? Pos{p.r - 1, p.c} : Pos{p.r, p.c - 1};
    const Pos side2 = o == 1 ? Pos{p.r + 1, p.c} : Pos{p.r, p.c + 1};
    if (!touching && (w.cells.count(side1) || w.cells.count(side2))) return -1;
  }
  return crossings;
}

void put(Working& w, const std::vector<std::string>& letters, int index, Pos start, int o) {
  for (int k = 0; k < static_cast<int>(letters.size()); ++k) {
    const Pos p = letterPos(start, o, k);
    auto& cell = w.cells[p];
    if (cell.letter.empty()) {
      cell.letter = letters[k];
      w.direction[p] = o;
    } else {
      w.direction[p] = 3;
      ++w.crossings;
    }
    cell.words.push_back(index);
  }
}

Border boundsOf(const Working& w) {
  Layout l;
  l.cells = w.cells;
  return l.bounds();
}

}  // namespace

namespace {

struct Choice {
  Pos start;
  int o = 1;
  double score = 0;
};

// Every place where the word may cross the layout so far, best first.
std::vector<Choice> choicesFor(const Working& w, const std::vector<std::string>& word,
                               const LayoutLimits& limits, Rng& rng) {
  std::vector<Choice> out;
  const Border now = boundsOf(w);
  for (const auto& [p, cell] : w.cells) {
    const int dir = w.direction.at(p);
    if (dir == 3) continue;
    const int o = 3 - dir;
    for (int k = 0; k < static_cast<int>(word.size()); ++k) {
      if (word[k] != cell.letter) continue;
      const Pos start = o == 1 ? Pos{p.r, p.c + k} : Pos{p.r - k, p.c};
      // The same place is found once per crossing; keep the first.
      if (std::any_of(out.begin(), out.end(),
                      [&](const Choice& c) { return c.start == start && c.o == o; })) {
        continue;
      }
      const int fit = fitCount(w, word, start, o, limits.allowTouching);
      if (fit < 1) continue;
      Border b = now;
      for (int j : {0, static_cast<int>(word.size()) - 1}) {
        const Pos q = letterPos(start, o, j);
        b.left = std::min(b.left, q.c);
        b.right = std::max(b.right, q.c);
        b.top = std::min(b.top, q.r);
        b.bottom = std::max(b.bottom, q.r);
      }
      const int bw = b.right - b.left + 1, bh = b.bottom - b.top + 1;
      if (bw > limits.maxCols || bh > limits.maxRows) continue;
      const double score =
          fit * 12.0 - bw * bh - 4.0 * std::max(0, bw - 8) + rng.below(1000) / 250.0;
      out.push_back({start, o, score});
    }
  }
  std::sort(out.begin(), out.end(),
            [](const Choice& a, const Choice& b) { return a.score > b.score; });
  return out;
}

double layoutScore(const Layout& l) {
  const int bw = l.width(), bh = l.height();
  return l.crossings * 12.0 - bw * bh - 4.0 * std::max(0, bw - 8) - 2.0 * std::max(0, bh - 10);
}

}  // namespace

std::optional<Layout> makeLayout(const std::vector<std::string>& words, Rng& rng,
                                 const LayoutLimits& limits) {
  std::vector<std::vector<std::string>> letters;
  for (const auto& word : words) letters.push_back(splitLetters(word));
  const int n = static_cast<int>(words.size());
  std::optional<Layout> best;
  double bestScore = -1e18;
  int nodes = 0, found = 0;
  const int nodeBudget = 400 * limits.attempts, enough = limits.attempts;
  std::vector<bool> placed(n, false);
  // Depth first: of the words that can cross the layout so far, the one with the fewest places
  // goes next, its best few places tried in turn.
  auto search = [&](auto&& self, const Working& w, int count) -> void {
    if (nodes >= nodeBudget || found >= enough) return;
    ++nodes;
    if (count == n) {
      Layout layout;
      layout.cells = w.cells;
      layout.crossings = w.crossings;
      for (auto& [p, cell] : layout.cells) std::sort(cell.words.begin(), cell.words.end());
      ++found;
      const double score = layoutScore(layout);
      if (score > bestScore) {
        bestScore = score;
        best = std::move(layout);
      }
      return;
    }
    int pick = -1;
    std::vector<Choice> pickChoices;
    for (int i = 0; i < n; ++i) {
      if (placed[i]) continue;
      auto choices = choicesFor(w, letters[i], limits, rng);
      // A word that crosses nothing yet may cross a word placed later.
      if (choices.empty()) continue;
      if (pick < 0 || choices.size() < pickChoices.size()) {
        pick = i;
        pickChoices = std::move(choices);
      }
    }
    if (pick < 0) return;
    placed[pick] = true;
    const size_t tries = std::min<size_t>(pickChoices.size(), 12);
    for (size_t k = 0; k < tries; ++k) {
      Working next = w;
      put(next, letters[pick], pick + 1, pickChoices[k].start, pickChoices[k].o);
      self(self, next, count + 1);
    }
    placed[pick] = false;
  };
  // Start from each of the longer words in turn, lying along a row or down a column.
  std::vector<int> firsts(n);
  for (int i = 0; i < n; ++i) firsts[i] = i;
  rng.shuffle(firsts);
  std::stable_sort(firsts.begin(), firsts.end(),
                   [&](int a, int b) { return letters[a].size() > letters[b].size(); });
  for (int round = 0; round < 2; ++round) {
    for (int first : firsts) {
      if (nodes >= nodeBudget || found >= enough) break;
      Working w;
      put(w, letters[first], first + 1, {0, 0}, (round + rng.below(4) == 0) ? 2 : 1);
      placed[first] = true;
      search(search, w, 1);
      placed[first] = false;
    }
  }
  return best;
}

}  // namespace velkoro::tool
