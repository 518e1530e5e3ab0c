// Making records: layouts, cuts, scatter, and the records that come out.
#include <gtest/gtest.h>

#include <set>

#include "play/game_level.h"
#include "play/letters.h"
#include "tools/catalogue_builder.h"
#include "tools/checker.h"
#include "tools/cutter.h"
#include "tools/generator.h"
#include "tools/layout.h"

namespace velkoro::tool {
namespace {

using puzzle::Pos;

// The letters along a word's line, read from its first cell in the game's direction.
std::string readAlong(const Layout& l, Pos start, int orientation, size_t n) {
  // Orientation 1 walks along a row towards lower columns, as Arabic reads from right to left;
  // otherwise the walk goes down the column. A gap ends it with a "?", so a broken line shows up
  // as a wrong word in the message.
  std::string out;
  for (size_t k = 0; k < n; ++k) {
    const Pos p = orientation == 1 ? Pos{start.r, start.c - static_cast<int>(k)}
                                   : Pos{start.r + static_cast<int>(k), start.c};
    auto it = l.cells.find(p);
    if (it == l.cells.end()) return out + "?";
    out += it->second.letter;
  }
  return out;
}

TEST(LayoutTest, WordsReadInTheGamesDirectionAndCrossOnSharedLetters) {
  const std::vector<std::string> words = {"برتقال", "تفاح", "بطيخ", "خوخ", "ليمون"};
  Rng rng(3);
  const auto layout = makeLayout(words, rng);
  ASSERT_TRUE(layout.has_value());
  // Joining n words into one layout takes at least n - 1 crossings, 4 for these five, since a
  // crossing links two words.
  EXPECT_GE(layout->crossings, static_cast<int>(words.size()) - 1);
  for (size_t w = 0; w < words.size(); ++w) {
    const int index = static_cast<int>(w) + 1;
    // The word's cells, and its first cell: the rightmost (along a row) or topmost one.
    std::vector<Pos> cells;
    for (const auto& [p, cell] : layout->cells) {
      if (std::find(cell.words.begin(), cell.words.end(), index) != cell.words.end()) {
        cells.push_back(p);
      }
    }
    // Counts letters, not bytes: خوخ is 3 letters but 6 bytes in UTF-8. The size check also makes
    // sure that cells[1] exists when the direction is read below.
    const size_t n = splitLetters(words[w]).size();
    ASSERT_EQ(cells.size(), n) << words[w];
    const bool row = cells[0].r == cells[1].r;
    Pos start = cells[0];
    for (const Pos& p : cells) {
      if (row ? p.c > start.c : p.r < start.r) start = p;
    }
    EXPECT_EQ(readAlong(*layout, start, row ? 1 : 2, n), words[w]);
  }
  for (const auto& [p, cell] : layout->cells) EXPECT_LE(cell.words.size(), 2u);
}

TEST(LayoutTest, WordsWithoutSharedLettersDoNotLayOut) {
  Rng rng(1);
  // All three words hold م once, and no two share another letter. Linking three words takes two
  // crossings, so one word would need a second م or one cell would have to serve all three.
  EXPECT_FALSE(makeLayout({"قمر", "شمس", "نجم"}, rng).has_value());  // شمس shares only م
}

TEST(CutterTest, RegionsAreConnectedAndCoverEveryCell) {
  std::vector<Pos> cells;
  for (int r = 1; r <= 5; ++r) {
    for (int c = 1; c <= 5; ++c) cells.push_back({r, c});
  }
  // The growth may get stuck (a cell walled in by full regions); the generator then tries again.
  int cuts = 0;
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    Rng rng(seed);
    // Eight regions of up to 4 cells have room for 32, 7 more than the 25 cells need.
    const auto regions = cutRegions(cells, 8, 4, rng);
    if (!regions) continue;
    ++cuts;
    ASSERT_EQ(regions->size(), 8u);
    std::set<Pos> seen;
    for (const auto& region : *regions) {
      EXPECT_LE(region.size(), 4u);
      // insert() reports a cell seen before, so no two regions may overlap; the count after the
      // loop then shows that no cell is left out.
      for (const Pos& p : region) EXPECT_TRUE(seen.insert(p).second);
      // Connected: a flood from the first cell reaches all of them.
      std::set<Pos> in(region.begin(), region.end()), reached{region[0]};
      std::vector<Pos> todo{region[0]};
      while (!todo.empty()) {
        const Pos p = todo.back();
        todo.pop_back();
        for (Pos d : {Pos{0, 1}, Pos{1, 0}, Pos{0, -1}, Pos{-1, 0}}) {
          const Pos q{p.r + d.r, p.c + d.c};
          // A cell is marked as reached when it goes on the list, so it goes on once and the flood
          // ends.
          if (in.count(q) && reached.insert(q).second) todo.push_back(q);
        }
      }
      EXPECT_EQ(reached.size(), region.size());
    }
    EXPECT_EQ(seen.size(), cells.size());
  }
  // Stuck cuts are skipped above, so without this floor the test would pass even if no seed gave a
  // cut.
  EXPECT_GE(cuts, 10);
}

TEST(GeneratorTest, SameSeedSameRecord) {
  const WordPuzzleSpec spec{.id = 12,
                            .clue = "ألوان",
                            .words = {"أحمر", "أزرق", "أخضر", "أصفر"},
                            .blocks = 5,
                            .seed = 99};
  const auto a = generateWordPuzzle(spec), b = generateWordPuzzle(spec);
  ASSERT_TRUE(a && b);
  // The seed sits in the spec, so two calls must give the same text, not merely two valid puzzles.
  EXPECT_EQ(toJson(*a).dump(), toJson(*b).dump());
}

TEST(GeneratorTest, RecordsPassTheCheckerWithEveryWordSplit) {
  struct Case {
    std::vector<std::string> words;
    int blocks;
  };
  const Case cases[] = {
      {{"السبت", "الأحد", "الأربعاء"}, 3},
      {{"السبت", "الأحد", "الأربعاء"}, 5},
      {{"الأسد", "النمر", "الفهد", "الذئب", "الضبع", "الثعلب"}, 8},
      {{"عطارد", "الزهرة", "الأرض", "المريخ", "المشتري", "زحل", "أورانوس", "نبتون"}, 14},
  };
  for (const Case& c : cases) {
    const WordPuzzleSpec spec{
        .id = 3, .clue = "x", .words = c.words, .blocks = c.blocks, .seed = 5};
    std::string why;
    const auto p = generateWordPuzzle(spec, &why);
    ASSERT_TRUE(p.has_value()) << c.words[0] << " / " << c.blocks << ": " << why;
    EXPECT_TRUE(checkRecord(*p, {}).empty());
    // Every word must be formed across blocks.
    EXPECT_EQ(GameLevel(*p).state().remainWords.size(), c.words.size());
    // The cut may miss the number asked for by 2 either way: 12 to 16 blocks pass for 14.
    EXPECT_LE(std::abs(static_cast<int>(p->blocks.size()) - c.blocks), 2);
  }
}

TEST(GeneratorTest, PicturePuzzlesUseEveryFrameInSmallBlocks) {
  for (int grid = 3; grid <= 6; ++grid) {
    const PicturePuzzleSpec spec{.title = "t",
                                 .image = "x.png",
                                 .grid = grid,
                                 .size = pictureSize(grid),
                                 .blocks = picturePuzzleBlocks(grid),
                                 .seed = 4};
    std::string why;
    const auto p = generatePicturePuzzle(spec, &why);
    ASSERT_TRUE(p.has_value()) << grid << ": " << why;
    EXPECT_TRUE(checkRecord(*p, {}).empty());
    EXPECT_EQ(p->imgW % grid, 0);
    // Rounds a quarter of the frames up: 9 frames need at least 3 blocks, 25 need 7. Fewer would
    // put more than 4 frames in some block.
    EXPECT_GE(static_cast<int>(p->blocks.size()), (grid * grid + 3) / 4);
  }
}

TEST(GeneratorTest, FaultyWordsAreRefused) {
  std::string why;
  // قط has two letters, though four bytes; the other two words have three letters each.
  EXPECT_FALSE(generateWordPuzzle({.words = {"قط", "قمر", "مقص"}}, &why).has_value());
  EXPECT_NE(why.find("shorter than 3"), std::string::npos) << why;
}

TEST(DifficultyTest, BlocksGrowOverThePacks) {
  EXPECT_EQ(wordPuzzleBlocks(1, 16), 3);
  EXPECT_GE(wordPuzzleBlocks(1, 30), 3);
  EXPECT_LE(wordPuzzleBlocks(1, 30), 4);
  EXPECT_GE(wordPuzzleBlocks(26, 30), 10);
  EXPECT_LE(wordPuzzleBlocks(26, 60), 16);
  int last = 0;
  for (int pack = 1; pack <= 27; ++pack) {
    // With the second argument held at 32, the count may stay level from one pack to the next but
    // not fall.
    const int n = wordPuzzleBlocks(pack, 32);
    EXPECT_GE(n, last) << pack;
    last = n;
  }
}

}  // namespace
}  // namespace velkoro::tool
