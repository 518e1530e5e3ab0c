/*
 * Builds puzzle records by repeated trial: cells are cut into regions, each region becomes a
 * block, the blocks are scattered and sorted, and the checker accepts or rejects the result. Word
 * puzzles get their cells from a crossword layout, picture puzzles from a square grid of frames,
 * and both share the helpers from there on. Each attempt seeds its own generator, which every
 * random step of that attempt draws on in turn, so changing the order of those steps changes the
 * record a seed gives. A rejected candidate is dropped whole, and the last recorded fault becomes
 * the caller's reason.
 */
#include "tools/generator.h"

#include <algorithm>
#include <climits>
#include <map>
#include <set>

#include "play/letters.h"
#include "tools/checker.h"
#include "tools/cutter.h"

namespace velkoro::tool {

using puzzle::Pos;

namespace {

// Unsigned arithmetic wraps on overflow, so any seed and attempt number will do.
uint64_t mix(uint64_t seed, uint64_t attempt) {
  return seed * 0x9E3779B97F4A7C15ull + attempt * 0xD1B54A32D192ED03ull + 1;
}

// A block record for a region of cells, at the region's place in the solved layout.
BlockRecord blockOf(const std::vector<Pos>& region, const std::map<Pos, Cell>& cells) {
  // The extremes start inverted so that the first cell sets all four. Cells (2,5), (3,4) and (3,5)
  // give top 2, left 4 and a 2 by 2 block whose upper left cell stays empty.
  int top = INT_MAX, left = INT_MAX, bottom = INT_MIN, right = INT_MIN;
  for (const Pos& p : region) {
    top = std::min(top, p.r);
    left = std::min(left, p.c);
    bottom = std::max(bottom, p.r);
    right = std::max(right, p.c);
  }
  BlockRecord b{.row = top, .col = left, .rows = bottom - top + 1, .cols = right - left + 1};
  b.letters = emptyGrid(b.rows, b.cols);
  for (const Pos& p : region) b.letters[p.r - top][p.c - left] = cells.at(p);
  return b;
}

// Every word is split over two blocks or more, and no block holds two separate pieces of one
// word (the game orders a word's blocks by their pieces, and a second piece confuses it).
bool goodCut(const std::vector<std::vector<Pos>>& regions, const Layout& layout, int words) {
  // Word numbers start at 1, so slot 0 stays unused. A crossing cell counts for both of its words.
  std::vector<std::set<int>> owners(words + 1);
  for (size_t i = 0; i < regions.size(); ++i) {
    std::map<int, std::vector<Pos>> byWord;
    for (const Pos& p : regions[i]) {
      for (int w : layout.cells.at(p).words) byWord[w].push_back(p);
    }
    for (auto& [w, ps] : byWord) {
      owners[w].insert(static_cast<int>(i));
      std::sort(ps.begin(), ps.end());
      for (size_t k = 1; k < ps.size(); ++k) {
        const bool touching = (ps[k].r == ps[k - 1].r && ps[k].c == ps[k - 1].c + 1) ||
                              (ps[k].c == ps[k - 1].c && ps[k].r == ps[k - 1].r + 1);
        if (!touching) return false;
      }
    }
  }
  for (int w = 1; w <= words; ++w) {
    if (owners[w].size() < 2) return false;
  }
  return true;
}

// Blocks listed in the order a reader meets them at the start: rows from the top, right to left.
void sortByStart(std::vector<BlockRecord>& blocks) {
  std::stable_sort(blocks.begin(), blocks.end(), [](const BlockRecord& a, const BlockRecord& b) {
    return a.row != b.row ? a.row < b.row : a.col > b.col;
  });
}

// Each failed try widens the area by one column: 9 columns may grow to 12, while the height limit
// stays.
bool scatterGrowing(std::vector<BlockRecord>& blocks, int cols, int rows, Rng& rng) {
  for (int width = cols; width <= cols + 3; ++width) {
    if (scatterBlocks(blocks, width, rows, rng)) return true;
  }
  return false;
}

}  // namespace

std::optional<PuzzleRecord> generateWordPuzzle(const WordPuzzleSpec& spec, std::string* why) {
  auto fail = [&](std::string reason) -> std::optional<PuzzleRecord> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  for (const auto& w : spec.words) {
    if (auto f = answerWordFault(w); !f.empty()) return fail("the word \"" + w + "\" " + f);
  }
  std::string lastFault = "the words do not cross each other";
  // When no layout cuts into the blocks asked for, the nearest count of blocks will do.
  for (int extra : {0, 1, -1, 2, -2}) {
    for (int attempt = 0; attempt < 12; ++attempt) {
      // The offset keeps the attempt numbers of the block counts apart: extra -2 uses 0 to 11,
      // extra 0 uses 200 to 211.
      Rng rng(mix(spec.seed, attempt + 100 * (extra + 2)));
      auto layout = makeLayout(spec.words, rng, spec.limits);
      if (!layout) {
        LayoutLimits touching = spec.limits;
        touching.allowTouching = true;
        layout = makeLayout(spec.words, rng, touching);
      }
      if (!layout) continue;
      if (lastFault == "the words do not cross each other") lastFault.clear();
      std::vector<Pos> positions;
      std::map<Pos, Cell> cells;
      for (const auto& [p, c] : layout->cells) {
        positions.push_back(p);
        cells[p] = Cell{.letter = c.letter, .words = c.words};
      }
      const int n = static_cast<int>(positions.size());
      // At least two blocks are needed, since goodCut wants every word in two; 3 blocks with extra
      // -2 gives 2, not 1.
      const int count = std::clamp(spec.blocks + extra, 2, n);
      // The average size rounded up, plus 2 for uneven cuts: 17 cells in 4 blocks allow 5 + 2 = 7
      // cells a block.
      const int maxSize = std::max(3, (n + count - 1) / count + 2);
      for (int cut = 0; cut < 60; ++cut) {
        auto regions = cutRegions(positions, count, maxSize, rng);
        if (!regions) {
          lastFault = "the layout does not cut into " + std::to_string(count) + " blocks";
          continue;
        }
        if (!goodCut(*regions, *layout, static_cast<int>(spec.words.size()))) {
          lastFault = "no cut splits every word over two blocks";
          continue;
        }
        PuzzleRecord p{.id = spec.id, .clue = spec.clue, .words = spec.words};
        for (const auto& region : *regions) p.blocks.push_back(blockOf(region, cells));
        if (!scatterGrowing(p.blocks, spec.scatterCols, spec.scatterRows, rng)) {
          lastFault = "the blocks do not fit the starting area";
          continue;
        }
        // Must follow the scattering: until then row and col still hold the solved place.
        sortByStart(p.blocks);
        const auto faults = checkRecord(p, {});
        if (faults.empty()) return p;
        lastFault = faults.front();
      }
    }
  }
  // The fault may name another count than the one asked for, as the last round tries two blocks
  // fewer.
  return fail(lastFault + " (asked for " + std::to_string(spec.blocks) + " blocks)");
}

std::optional<PuzzleRecord> generatePicturePuzzle(const PicturePuzzleSpec& spec, std::string* why) {
  auto fail = [&](std::string reason) -> std::optional<PuzzleRecord> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  const int g = spec.grid;
  if (g < 3 || g > 6) return fail("a picture is cut into 3 to 6 rows and columns");
  std::vector<Pos> positions;
  std::map<Pos, Cell> cells;
  for (int r = 1; r <= g; ++r) {
    for (int c = 1; c <= g; ++c) {
      positions.push_back({r, c});
      // Frames count from 1 along each row: in a grid of 4, row 2, column 3 is frame 7.
      cells[{r, c}] = Cell{.frame = (r - 1) * g + c};
    }
  }
  // The lower bound is the fewest blocks that hold all frames at four each: a grid of 5 has 25
  // frames, so 6 blocks are raised to 7.
  const int count = std::clamp(spec.blocks, (g * g + 3) / 4, g * g);
  std::string lastFault = "the picture does not cut into blocks of 1 to 4 frames";
  for (int attempt = 0; attempt < 200; ++attempt) {
    Rng rng(mix(spec.seed, attempt));
    auto regions = cutRegions(positions, count, 4, rng);
    // A failed cut or scatter leaves lastFault alone, so a checker's fault from an earlier attempt
    // is still reported.
    if (!regions) continue;
    PuzzleRecord p{.id = spec.id,
                   .clue = spec.title,
                   .imgRes = spec.image,
                   .imgW = spec.size,
                   .imgH = spec.size,
                   .imgRows = g,
                   .imgCols = g};
    for (const auto& region : *regions) p.blocks.push_back(blockOf(region, cells));
    if (!scatterGrowing(p.blocks, g + 3, 14, rng)) continue;
    sortByStart(p.blocks);
    const auto faults = checkRecord(p, {});
    if (faults.empty()) return p;
    lastFault = faults.front();
  }
  return fail(lastFault);
}

}  // namespace velkoro::tool
