/*
 * Cuts a set of cells into connected regions, and separately places finished blocks so that none
 * touch. cutRegions spreads its seeds by walking distance and then hands out one cell at a time,
 * while scatterBlocks scans for the first row with room. Neither goes back on a choice: when stuck
 * they report failure, and the caller may try again. Their random choices come from the Rng passed
 * in, so a repeated call with the same generator can turn out differently.
 */
#include "tools/cutter.h"

#include <algorithm>
#include <climits>
#include <deque>
#include <map>
#include <set>

namespace velkoro::tool {

using puzzle::Pos;

namespace {

constexpr Pos kSteps[] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};

// A breadth-first walk from all starting cells at once, so each cell reached gets its distance to
// the nearest start. Cells with no path to a start are missing from the result.
std::map<Pos, int> distancesFrom(const std::set<Pos>& cells, const std::vector<Pos>& from) {
  std::map<Pos, int> dist;
  std::deque<Pos> queue;
  for (const Pos& p : from) {
    dist[p] = 0;
    queue.push_back(p);
  }
  while (!queue.empty()) {
    const Pos p = queue.front();
    queue.pop_front();
    for (const Pos& d : kSteps) {
      const Pos q{p.r + d.r, p.c + d.c};
      if (cells.count(q) && !dist.count(q)) {
        dist[q] = dist[p] + 1;
        queue.push_back(q);
      }
    }
  }
  return dist;
}

}  // namespace

std::optional<std::vector<std::vector<Pos>>> cutRegions(const std::vector<Pos>& cells, int count,
                                                        int maxSize, Rng& rng) {
  const std::set<Pos> all(cells.begin(), cells.end());
  // This also turns away an empty cell list, which the random pick of the first seed relies on.
  if (count < 1 || count > static_cast<int>(all.size())) return std::nullopt;
  // Seeds: each new one among the cells farthest from those chosen so far.
  std::vector<Pos> seeds{cells[rng.below(static_cast<int>(cells.size()))]};
  while (static_cast<int>(seeds.size()) < count) {
    const auto dist = distancesFrom(all, seeds);
    std::vector<std::pair<int, Pos>> ranked;
    for (const auto& [p, d] : dist) ranked.push_back({d, p});
    std::sort(ranked.begin(), ranked.end(), [](auto& a, auto& b) { return a.first > b.first; });
    // Choosing among the three farthest cells varies the cuts. On a 3 by 3 grid with the first
    // seed in a corner the ranking begins 4, 3, 3, and any of those cells may be next.
    const int top = std::min<int>(3, static_cast<int>(ranked.size()));
    const Pos pick = ranked[rng.below(top)].second;
    // Seeds are in the ranking too, at distance 0. When fewer than three cells are still free, one
    // can be picked again, and the cut is given up.
    if (std::find(seeds.begin(), seeds.end(), pick) != seeds.end()) return std::nullopt;
    seeds.push_back(pick);
  }
  std::map<Pos, int> owner;
  std::vector<std::vector<Pos>> regions(count);
  for (int i = 0; i < count; ++i) {
    owner[seeds[i]] = i;
    regions[i].push_back(seeds[i]);
  }
  // Each pass gives one free cell to one region or gives up, so the loop ends.
  while (owner.size() < all.size()) {
    // The smallest region that can still grow takes one more neighbouring cell.
    std::vector<int> growable;
    size_t smallest = SIZE_MAX;
    std::vector<std::vector<Pos>> frontiers(count);
    for (int i = 0; i < count; ++i) {
      if (static_cast<int>(regions[i].size()) >= maxSize) continue;
      std::set<Pos> frontier;
      for (const Pos& p : regions[i]) {
        for (const Pos& d : kSteps) {
          const Pos q{p.r + d.r, p.c + d.c};
          if (all.count(q) && !owner.count(q)) frontier.insert(q);
        }
      }
      if (frontier.empty()) continue;
      frontiers[i].assign(frontier.begin(), frontier.end());
      // A smaller region discards the ties gathered so far. With sizes 2, 1, 1, all able to grow,
      // growable ends up holding regions 1 and 2.
      if (regions[i].size() < smallest) {
        smallest = regions[i].size();
        growable.clear();
      }
      if (regions[i].size() == smallest) growable.push_back(i);
    }
    // Cells are left over, but each region is either full or closed in by others.
    if (growable.empty()) return std::nullopt;
    const int i = growable[rng.below(static_cast<int>(growable.size()))];
    const Pos q = frontiers[i][rng.below(static_cast<int>(frontiers[i].size()))];
    owner[q] = i;
    regions[i].push_back(q);
  }
  for (auto& r : regions) std::sort(r.begin(), r.end());
  return regions;
}

bool scatterBlocks(std::vector<BlockRecord>& blocks, int maxCols, int maxRows, Rng& rng,
                   Pos origin) {
  std::vector<int> order(blocks.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  rng.shuffle(order);
  std::set<Pos> taken;  // cells of placed blocks
  for (int i : order) {
    BlockRecord& b = blocks[i];
    // A false return, here or below, can leave some blocks already moved. Calling again is fine,
    // since the search reads only their size and letters.
    if (b.cols > maxCols) return false;
    std::optional<Pos> spot;
    // The topmost row with room wins and chance picks only the column within it, which keeps the
    // arrangement low in height.
    for (int r = 0; r + b.rows <= maxRows && !spot; ++r) {
      std::vector<int> fits;
      for (int c = 0; c + b.cols <= maxCols; ++c) {
        bool ok = true;
        for (int y = 0; y < b.rows && ok; ++y) {
          for (int x = 0; x < b.cols && ok; ++x) {
            // Only filled cells count, not the bounding box, so a block may sit in the hollow of
            // another as long as one empty cell lies between them, diagonals included.
            if (!b.letters[y][x]) continue;
            for (int dy = -1; dy <= 1 && ok; ++dy) {
              for (int dx = -1; dx <= 1 && ok; ++dx) ok = !taken.count({r + y + dy, c + x + dx});
            }
          }
        }
        if (ok) fits.push_back(c);
      }
      if (!fits.empty()) spot = Pos{r, fits[rng.below(static_cast<int>(fits.size()))]};
    }
    if (!spot) return false;
    // The search and taken work in coordinates of the area, starting at 0; origin is added only to
    // the stored position.
    b.row = spot->r + origin.r;
    b.col = spot->c + origin.c;
    for (int y = 0; y < b.rows; ++y) {
      for (int x = 0; x < b.cols; ++x) {
        if (b.letters[y][x]) taken.insert({spot->r + y, spot->c + x});
      }
    }
  }
  return true;
}

}  // namespace velkoro::tool
