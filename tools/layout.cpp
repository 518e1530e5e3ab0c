#include "tools/layout.h"

#include <algorithm>
#include <climits>

#include "tools/letters.h"

namespace velkoro::tool {

using rules::Border;
using rules::Pos;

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
int fitCount(const Working& w, const std::vector<std::string>& letters, Pos start, int o) {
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
    if (w.cells.count(side1) || w.cells.count(side2)) return -1;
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

std::optional<Layout> makeLayout(const std::vector<std::string>& words, Rng& rng,
                                 const LayoutLimits& limits) {
  std::vector<std::vector<std::string>> letters;
  for (const auto& word : words) letters.push_back(splitLetters(word));
  std::optional<Layout> best;
  double bestScore = -1e18;
  for (int attempt = 0; attempt < limits.attempts; ++attempt) {
    std::vector<int> order(words.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    rng.shuffle(order);
    // Long words first place more easily; keep some variety among the rest.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return letters[a].size() / 2 > letters[b].size() / 2; });
    Working w;
    put(w, letters[order[0]], order[0] + 1, {0, 0}, rng.below(3) == 0 ? 2 : 1);
    bool complete = true;
    for (size_t i = 1; i < order.size() && complete; ++i) {
      const auto& word = letters[order[i]];
      struct Choice {
        Pos start;
        int o;
        double score;
      };
      std::vector<Choice> choices;
      for (const auto& [p, cell] : w.cells) {
        const int dir = w.direction[p];
        if (dir == 3) continue;
        const int o = 3 - dir;
        for (int k = 0; k < static_cast<int>(word.size()); ++k) {
          if (word[k] != cell.letter) continue;
          const Pos start = o == 1 ? Pos{p.r, p.c + k} : Pos{p.r - k, p.c};
          const int fit = fitCount(w, word, start, o);
          if (fit < 1) continue;
          Border b = boundsOf(w);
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
          choices.push_back({start, o, score});
        }
      }
      if (choices.empty()) {
        complete = false;
        break;
      }
      const auto pick = std::max_element(choices.begin(), choices.end(),
                                         [](auto& a, auto& b) { return a.score < b.score; });
      put(w, word, order[i] + 1, pick->start, pick->o);
    }
    if (!complete) continue;
    Layout layout;
    layout.cells = std::move(w.cells);
    layout.crossings = w.crossings;
    for (auto& [p, cell] : layout.cells) std::sort(cell.words.begin(), cell.words.end());
    const int bw = layout.width(), bh = layout.height();
    const double score =
        layout.crossings * 12.0 - bw * bh - 4.0 * std::max(0, bw - 8) - 2.0 * std::max(0, bh - 10);
    if (score > bestScore) {
      bestScore = score;
      best = std::move(layout);
    }
  }
  return best;
}

}  // namespace velkoro::tool
