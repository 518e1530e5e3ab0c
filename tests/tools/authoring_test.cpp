// Reading the authoring files.
#include <gtest/gtest.h>

#include "tools/authoring.h"

namespace velkoro::tool {
namespace {

TEST(AuthoringTest, WordPuzzleLines) {
  std::vector<std::string> errors;
  const auto entries = readWordEntries(
      "# comment\n"
      "\n"
      "أيام الأسبوع | السبت  الأحد الأربعاء\n"
      "fruits.png | تفاح برتقال | blocks=5 | seed=42\r\n"
      "no words at all\n"
      "ألوان | أحمر أزرق | speed=3\n",
      errors);
  ASSERT_EQ(entries.size(), 2u);
  // Numbering starts at 1 and counts the comment and the blank line too, so the first entry stands
  // at 3, the number its author sees in an editor.
  EXPECT_EQ(entries[0].line, 3);
  EXPECT_EQ(entries[0].clue, "أيام الأسبوع");
  EXPECT_EQ(entries[0].words, (std::vector<std::string>{"السبت", "الأحد", "الأربعاء"}));
  EXPECT_FALSE(entries[0].blocks.has_value());
  EXPECT_EQ(entries[1].clue, "fruits.png");
  EXPECT_EQ(entries[1].blocks, 5);
  // This entry's line ends in \r\n, so reading 42 also shows that the carriage return does not
  // spoil the last option.
  EXPECT_EQ(entries[1].seed, 42u);
  EXPECT_EQ(errors, (std::vector<std::string>{"line 5: expected \"clue | words\"",
                                              "line 6: options are blocks=N and seed=N"}));
}

TEST(AuthoringTest, PictureSections) {
  std::vector<std::string> errors;
  const auto entries = readPictureEntries(
      "[image.png]\n"
      "picture-only\n"
      "emoji 🧩 256 256 200\n"
      "[x01.png]\n"
      "title قطة نائمة\n"
      "grid 3\n"
      "blocks 4\n"
      "sky #ffffff #000000\n"
      "[x02.png]\n"
      "grid 9\n",
      errors);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].image, "x01.png");
  EXPECT_EQ(entries[0].title, "قطة نائمة");
  EXPECT_EQ(entries[0].grid, 3);
  EXPECT_EQ(entries[0].blocks, 4);
  // The missing title is listed after the grid fault although its section starts a line earlier: a
  // title can be known to be absent only once the section has ended. The picture-only section has
  // no title either, yet draws no fault.
  EXPECT_EQ(errors,
            (std::vector<std::string>{"line 10: grid 3 to 6", "line 9: x02.png has no title"}));
}

}  // namespace
}  // namespace velkoro::tool
