// The packs over catalogues of a few sizes: how many packs there are, what each covers and is
// called, and how open, solved and counted they are as the highest solved level moves.
#include "puzzle/pack_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velkoro::puzzle {
namespace {

using platform::Json;

// n word levels; every 12th level is a picture puzzle when pictures is set.
Catalogue levels(int n, bool pictures = false) {
  // The loop index only picks the list and the id; the catalogue arranges the levels itself, so a
  // picture made at i = 12 need not become level 12. With words alone they also fill the picture
  // places, which gives n levels.
  SourceLists s;
  for (int i = 1; i <= n; ++i) {
    if (pictures && i % 12 == 0) {
      s.images.push_back({{"id", 2000 + i}, {"clue", "صورة"}, {"imgRes", "x" + std::to_string(i) + ".png"}});
    } else {
      s.words.push_back({{"id", i}, {"clue", "كلمة"}, {"words", {"سلام"}}});
    }
  }
  return Catalogue(std::move(s), CatalogueInputs{});
}

TEST(PackInfo, AtLeastTenPacksAndOneMoreForEachTwelveLevels) {
  struct Case {
    int levels, packs, lastStart, lastEnd, lastCount;
  };
  // A pack starts at (num - 1) * 12 + 1 and the last one ends at the catalogue's size. So 125
  // levels give 121 to 125, a count of 5, while 60 levels still give ten packs and the tenth
  // counts 60 - 109 + 1 = -48.
  for (const Case& c : {Case{120, 10, 109, 120, 12}, Case{60, 10, 109, 60, -48},
                        Case{125, 11, 121, 125, 5}, Case{132, 11, 121, 132, 12}}) {
    SCOPED_TRACE(c.levels);
    Catalogue cat = levels(c.levels);
    PackInfo info(cat, [] { return 0L; }, nullptr);
    ASSERT_EQ(static_cast<int>(info.packs().size()), c.packs);
    const Pack& last = info.packs().back();
    EXPECT_EQ(last.num, c.packs);
    EXPECT_EQ(last.startLevel, c.lastStart);
    EXPECT_EQ(last.endLevel, c.lastEnd);
    EXPECT_EQ(last.numOfLevels, c.lastCount);
  }
  Catalogue short60 = levels(60);
  PackInfo info(short60, [] { return 0L; }, nullptr);
  // Pack 7 would start at level 73, past the 60 there are, while pack 5 covers 49 to 60 in full.
  EXPECT_TRUE(info.getLevels(*info.pack(7)).empty()) << "beyond the catalogue: no levels";
  EXPECT_EQ(info.getLevels(*info.pack(5)).size(), 12u);
}

TEST(PackInfo, NamesAreOrdinalsThenNumbers) {
  Catalogue cat = levels(125);
  PackInfo info(cat, [] { return 0L; }, nullptr);
  EXPECT_EQ(info.pack(1)->name, "الأولى");
  EXPECT_FALSE(info.pack(1)->numericName);
  EXPECT_EQ(info.pack(10)->name, "العاشرة");
  EXPECT_EQ(info.pack(11)->name, "11");
  EXPECT_TRUE(info.pack(11)->numericName);
  // Pack numbers start at 1 and 125 levels make 11 packs, so both neighbours of that range give
  // null.
  EXPECT_EQ(info.pack(0), nullptr);
  EXPECT_EQ(info.pack(12), nullptr);
  EXPECT_EQ(packOf(1), 1);
  EXPECT_EQ(packOf(12), 1);
  EXPECT_EQ(packOf(13), 2);
}

TEST(PackInfo, OpenSolvedAndCountedByTheHighestSolvedLevel) {
  Catalogue cat = levels(324);
  // Both callbacks capture these by reference, so one PackInfo has to follow every later change
  // without being rebuilt.
  long maxSolved = 0;
  bool allOpen = false;
  PackInfo info(cat, [&] { return maxSolved; }, [&] { return allOpen; });
  struct Case {
    long maxSolved;
    int pack;
    bool open, solved;
    int count;
  };
  // A pack opens once all levels before it are solved, and its count stays within 0 to 12. With 30
  // solved, pack 3 (25 to 36) counts 30 - 24 = 6, pack 2 is full at 12, and pack 4 stays closed
  // because it needs 36.
  const Case cases[] = {
      {0, 1, true, false, 0},    {0, 2, false, false, 0},  {11, 1, true, false, 11},
      {12, 1, true, true, 12},   {12, 2, true, false, 0},  {12, 3, false, false, 0},
      {30, 3, true, false, 6},   {30, 2, true, true, 12},  {30, 4, false, false, 0},
      {324, 27, true, true, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.maxSolved) + " pack " + std::to_string(c.pack));
    maxSolved = c.maxSolved;
    const Pack& p = *info.pack(c.pack);
    EXPECT_EQ(info.isOpen(p), c.open);
    EXPECT_EQ(info.isSolved(p), c.solved);
    EXPECT_EQ(info.getNumOfSolved(p), c.count);
  }
  // The switch overrides both open and solved, even with no progress at all.
  maxSolved = 0;
  allOpen = true;
  EXPECT_TRUE(info.isOpen(*info.pack(20)));
  EXPECT_TRUE(info.isSolved(*info.pack(20)));
  EXPECT_EQ(info.getNumOfSolved(*info.pack(20)), 0) << "the count still follows the progress";
}

TEST(PackInfo, APackIsShownByItsLastPicture) {
  Catalogue plain = levels(24);
  PackInfo none(plain, [] { return 0L; }, nullptr);
  EXPECT_EQ(none.getImage(*none.pack(1)), "x/image.png");
  Catalogue withPictures = levels(24, true);
  PackInfo info(withPictures, [] { return 0L; }, nullptr);
  const std::string image = info.getImage(*info.pack(1));
  // Only the prefix is checked, so the test does not depend on which picture the catalogue placed
  // last in the pack.
  EXPECT_EQ(image.rfind("x/x", 0), 0u) << image;
  EXPECT_NE(image, "x/image.png");
  // The records are the catalogue's own: what a screen writes on them is seen again.
  info.getLevels(*info.pack(1)).front()->operator[]("orgClue") = "old";
  EXPECT_EQ(withPictures.at(1)->value("orgClue", ""), "old");
}

}  // namespace
}  // namespace velkoro::puzzle
