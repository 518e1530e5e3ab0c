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
  SourceLists s;
  for (int i = 1; i <= n; ++i) {
    if (pictures && i % 12 == 0) {
      s.images.push_back(
          {{"id", 2000 + i}, {"clue", "صورة"}, {"imgRes", "x" + std::to_string(i) + ".png"}});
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
  for (const Case& c : {Case{120, 10, 109, 120, 12}, Case{60, 10, 109, 60, -48},
                        Case{125, 11, 121, 125, 5}, Case{132, 11, 121, 132, 12}}) {
    SCOPED_TRACE(c.levels);
    Catalogue cat = levels(c.levels);
    PackInfo info(
        cat, [] { return 0L; }, nullptr);
    ASSERT_EQ(static_cast<int>(info.packs().size()), c.packs);
    const Pack& last = info.packs().back();
    EXPECT_EQ(last.num, c.packs);
    EXPECT_EQ(last.startLevel, c.lastStart);
    EXPECT_EQ(last.endLevel, c.lastEnd);
    EXPECT_EQ(last.numOfLevels, c.lastCount);
  }
  Catalogue short60 = levels(60);
  PackInfo info(
      short60, [] { return 0L; }, nullptr);
  EXPECT_TRUE(info.getLevels(*info.pack(7)).empty()) << "beyond the catalogue: no levels";
  EXPECT_EQ(info.getLevels(*info.pack(5)).size(), 12u);
}

TEST(PackInfo, NamesAreOrdinalsThenNumbers) {
  Catalogue cat = levels(125);
  PackInfo info(
      cat, [] { return 0L; }, nullptr);
  EXPECT_EQ(info.pack(1)->name, "الأولى");
  EXPECT_FALSE(info.pack(1)->numericName);
  EXPECT_EQ(info.pack(10)->name, "العاشرة");
  EXPECT_EQ(info.pack(11)->name, "11");
  EXPECT_TRUE(info.pack(11)->numericName);
  EXPECT_EQ(info.pack(0), nullptr);
  EXPECT_EQ(info.pack(12), nullptr);
  EXPECT_EQ(packOf(1), 1);
  EXPECT_EQ(packOf(12), 1);
  EXPECT_EQ(packOf(13), 2);
}

TEST(PackInfo, OpenSolvedAndCountedByTheHighestSolvedLevel) {
  Catalogue cat = levels(324);
  long maxSolved = 0;
  bool allOpen = false;
  PackInfo info(
      cat, [&] { return maxSolved; }, [&] { return allOpen; });
  struct Case {
    long maxSolved;
    int pack;
    bool open, solved;
    int count;
  };
  const Case cases[] = {
      {0, 1, true, false, 0},  {0, 2, false, false, 0},  {1, 1, true, false, 1},
      {13, 2, true, false, 1}, {11, 1, true, false, 11}, {12, 1, true, true, 12},
      {12, 2, true, false, 0}, {12, 3, false, false, 0}, {30, 3, true, false, 6},
      {30, 2, true, true, 12}, {30, 4, false, false, 0}, {324, 27, true, true, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.maxSolved) + " pack " + std::to_string(c.pack));
    maxSolved = c.maxSolved;
    const Pack& p = *info.pack(c.pack);
    EXPECT_EQ(info.isOpen(p), c.open);
    EXPECT_EQ(info.isSolved(p), c.solved);
    EXPECT_EQ(info.getNumOfSolved(p), c.count);
  }
  maxSolved = 0;
  allOpen = true;
  EXPECT_TRUE(info.isOpen(*info.pack(20)));
  EXPECT_TRUE(info.isSolved(*info.pack(20)));
  EXPECT_EQ(info.getNumOfSolved(*info.pack(20)), 0) << "the count still follows the progress";
}

// A pack is shown by its last picture puzzle: with two pictures a pack (levels 4 and 12 of it)
// the one at its twelfth level; when the pictures run out inside a pack, the last one it has;
// with none, the stand-in.
TEST(PackInfo, APackIsShownByItsLastPicture) {
  struct Case {
    int pictures;  // picture puzzles in the catalogue
    int pack;
    const char* image;
  };
  const Case cases[] = {
      {6, 1, "x/p2.png"}, {6, 2, "x/p4.png"},    {6, 3, "x/p6.png"},
      {5, 3, "x/p5.png"}, {4, 3, "x/image.png"}, {0, 1, "x/image.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pictures) + " pictures, pack " + std::to_string(c.pack));
    SourceLists s;
    for (int i = 1; i <= 40; ++i)
      s.words.push_back({{"id", i}, {"clue", "كلمة"}, {"words", {"سلام"}}});
    for (int i = 1; i <= c.pictures; ++i)
      s.images.push_back(
          {{"id", 2000 + i}, {"clue", "صورة"}, {"imgRes", "p" + std::to_string(i) + ".png"}});
    CatalogueInputs in;
    in.config = [](std::string_view key) { return key == "imagesInPack" ? Json(2) : Json(); };
    Catalogue cat(std::move(s), in);
    PackInfo info(
        cat, [] { return 0L; }, nullptr);
    EXPECT_EQ(info.getImage(*info.pack(c.pack)), c.image);
  }
  // The records are the catalogue's own: what a screen writes on them is seen again.
  Catalogue withPictures = levels(24, true);
  PackInfo info(
      withPictures, [] { return 0L; }, nullptr);
  info.getLevels(*info.pack(1)).front()->operator[]("orgClue") = "old";
  EXPECT_EQ(withPictures.at(1)->value("orgClue", ""), "old");
}

}  // namespace
}  // namespace velkoro::puzzle
