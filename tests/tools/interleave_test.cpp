// The levels built from the three lists, as the game interleaves them.
#include <gtest/gtest.h>

#include "tools/interleave.h"

namespace velkoro::tool {
namespace {

Catalogue sized(size_t words, size_t clues, size_t images) {
  Catalogue c;
  c.words.resize(words);
  c.imageClues.resize(clues);
  c.images.resize(images);
  for (size_t i = 0; i < words; ++i) c.words[i].id = static_cast<int>(i) + 1;
  return c;
}

std::string kinds(const std::vector<LevelRef>& levels) {
  std::string s;
  for (const auto& l : levels)
    s += l.list == ListKind::Words ? 'w' : l.list == ListKind::Images ? 'P' : 'c';
  return s;
}

TEST(InterleaveTest, PackPatterns) {
  const Catalogue cat = sized(40, 4, 8);
  EXPECT_EQ(kinds(interleave(cat, {.imagesInPack = 2})).substr(0, 24), "wwwPwwwcwwwPwwwPwwwcwwwP");
  EXPECT_EQ(kinds(interleave(cat, {.imagesInPack = 1})).substr(0, 24), "wwwwwcwwwwwPwwwwwcwwwwwP");
  // 1.5: odd packs one picture, even packs two.
  EXPECT_EQ(kinds(interleave(cat, {.imagesInPack = 1.5})).substr(0, 24),
            "wwwwwcwwwwwPwwwPwwwcwwwP");
}

TEST(InterleaveTest, RunningOutOfPicturesOrWords) {
  // No pictures left: their places take word puzzles; no words left: the levels end.
  EXPECT_EQ(kinds(interleave(sized(14, 1, 1), {})), "wwwPwwwcwwwwwwww");
  EXPECT_EQ(kinds(interleave(sized(3, 5, 5), {})), "wwwP");
}

TEST(InterleaveTest, NewPlayersGetTheThirdAndFourthWordPuzzlesSwapped) {
  const Catalogue cat = sized(9, 1, 2);
  const auto fresh = interleave(cat, {.swapThirdAndFourth = true});
  const auto authored = interleave(cat, {.swapThirdAndFourth = false});
  EXPECT_EQ(recordOf(cat, fresh[2]).id, 4);
  EXPECT_EQ(recordOf(cat, fresh[4]).id, 3);
  EXPECT_EQ(recordOf(cat, authored[2]).id, 3);
  EXPECT_EQ(recordOf(cat, authored[4]).id, 4);
}

}  // namespace
}  // namespace velkoro::tool
