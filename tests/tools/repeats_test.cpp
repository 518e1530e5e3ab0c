// Puzzles that repeat earlier ones, and answers that repeat their clue.
#include <gtest/gtest.h>

#include "tests/case_name.h"
#include "tools/repeats.h"

namespace velkoro::tool {
namespace {

// Pins down when an answer counts as used before, from single words up to a whole list of puzzles.
// Words are compared in a plain form, so a repeat is found whether or not it carries the article.
// The list checks depend on order, since the later puzzle is the one faulted: one compares puzzles
// pair by pair, the other pools all earlier answers. The last check stays within one record and
// compares its answers with its clue.
TEST(PlainWordTest, ArticleAndHamzaFormsDoNotMakeAnotherWord) {
  // Five letters less the two of the article leave three, which is enough; the four-letter word
  // below would keep only two.
  EXPECT_EQ(plainWord("النمر"), "نمر");
  EXPECT_EQ(plainWord("الأسد"), plainWord("أسد"));
  EXPECT_EQ(plainWord("إبريق"), "ابريق");
  // Too short for an article: the word stays whole.
  EXPECT_EQ(plainWord("الدب"), "الدب");
  // Endings are kept: these two differ only in their last letter.
  EXPECT_NE(plainWord("الهند"), plainWord("الهندي"));
}

struct RepeatCase {
  // Also becomes the test's name through caseName, so it must differ from case to case.
  const char* what;
  std::vector<PuzzleWords> puzzles;
  std::vector<std::string> faults;
};

class RepeatTest : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(RepeatTest, FaultsNameTheLaterPuzzleAndTheSharedWords) {
  EXPECT_EQ(repeatFaults(GetParam().puzzles), GetParam().faults) << GetParam().what;
}

// The share is taken of the earlier puzzle's words and must exceed half. In the last case C holds
// 2 of A's 3 words, a fault, though they are only 2 of its own 5; where B takes 2 words from a
// puzzle of five, 2 of 5 passes. Shared words are listed in the later puzzle's order and spelling.
INSTANTIATE_TEST_SUITE_P(
    Cases, RepeatTest,
    ::testing::Values(
        RepeatCase{"every word again, in a longer list",
                   {{"A", {"موز", "رمان", "مشمش"}}, {"B", {"تفاح", "مشمش", "موز", "رمان", "عنب"}}},
                   {"B repeats A: 3 of its 3 words (مشمش موز رمان)"}},
        RepeatCase{"more than half, with and without the article",
                   {{"A", {"نمر", "أسد", "ذئب", "فهد"}}, {"B", {"النمر", "الأسد", "الفهد", "قرد"}}},
                   {"B repeats A: 3 of its 4 words (النمر الأسد الفهد)"}},
        RepeatCase{"exactly half is allowed",
                   {{"A", {"نمر", "أسد", "ذئب", "فهد"}}, {"B", {"نمر", "أسد", "قرد", "فيل"}}},
                   {}},
        RepeatCase{"one shared word of three is allowed",
                   {{"A", {"السبت", "الأحد", "الأربعاء"}}, {"B", {"الخميس", "الجمعة", "السبت"}}},
                   {}},
        RepeatCase{"an earlier puzzle is not faulted for a later one holding it",
                   {{"A", {"تفاح", "مشمش", "موز", "رمان", "عنب"}}, {"B", {"موز", "رمان", "تين"}}},
                   {}},
        RepeatCase{"a word twice in one puzzle",
                   {{"A", {"الحوت", "حوت", "قرش"}}},
                   {"A: the word \"حوت\" comes twice"}},
        RepeatCase{"each earlier puzzle is compared on its own",
                   {{"A", {"نسر", "صقر", "بومة"}},
                    {"B", {"قطة", "كلب", "أرنب"}},
                    {"C", {"نسر", "صقر", "قطة", "كلب", "ديك"}}},
                   {"C repeats A: 2 of its 3 words (نسر صقر)",
                    "C repeats B: 2 of its 3 words (قطة كلب)"}}),
    [](const auto& info) { return velkoro::testing::caseName(info.param.what); });

TEST(FreshnessTest, RepeatedSlotsLeaningPuzzlesAndWornClues) {
  struct Case {
    const char* what;
    std::vector<PuzzleWords> puzzles;
    std::vector<std::string> clues;
    // Answer slots already used by an earlier puzzle, puzzles taking more than a third of their
    // words from earlier ones, and clues used more than twice.
    int repeated, leaning, worn;
    std::vector<std::string> faults;
  };
  // Twenty fresh words of four puzzles, so that one repeated slot is within a twentieth.
  const std::vector<PuzzleWords> fresh = {{"A", {"نمر", "أسد", "ذئب", "فهد", "ضبع"}},
                                          {"B", {"تفاح", "موز", "رمان", "مشمش", "عنب"}},
                                          {"C", {"قطة", "كلب", "أرنب", "حصان", "جمل"}},
                                          {"D", {"نسر", "صقر", "بومة", "غراب", "هدهد"}}};
  auto with = [&](std::vector<PuzzleWords> more) {
    std::vector<PuzzleWords> all = fresh;
    // The extra puzzles go last, because only a later puzzle is charged with a repeat.
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  // The slots of all puzzles are counted, 20 + 6 = 26 with a six-word E: one repeat is 3.8 %, two
  // are 7.7 %. The three-word E draws on both A and B, and the two sources are added together.
  const Case cases[] = {
      {"nothing answered twice", fresh, {"حيوانات", "فواكه", "حيوانات"}, 0, 0, 0, {}},
      {"one earlier answer of six, with the article: within every limit",
       with({{"E", {"النمر", "قرد", "فيل", "زرافة", "غزال", "وعل"}}}),
       {},
       1,
       0,
       0,
       {}},
      {"two of six is a third, not more; but 2 of 26 slots is beyond a twentieth",
       with({{"E", {"النمر", "موز", "فيل", "زرافة", "غزال", "وعل"}}}),
       {},
       2,
       0,
       0,
       {"2 of 26 answer slots repeat an earlier level's answer (5 % at most)"}},
      {"more than a third of a later puzzle",
       with({{"E", {"نمر", "أسد", "عنب"}}}),
       {},
       3,
       1,
       0,
       {"E takes 3 of its 3 words from earlier answers (نمر أسد عنب)",
        "3 of 23 answer slots repeat an earlier level's answer (5 % at most)"}},
      {"a clue a third time",
       fresh,
       {"طيور", "فواكه", "طيور", "طيور"},
       0,
       0,
       1,
       {"the clue \"طيور\" is used by 3 puzzles (two at most)"}},
  };
  for (const Case& c : cases) {
    const Freshness f = freshness(c.puzzles, c.clues);
    EXPECT_EQ(f.repeated, c.repeated) << c.what;
    EXPECT_EQ(f.leaning, c.leaning) << c.what;
    EXPECT_EQ(f.wornClues, c.worn) << c.what;
    EXPECT_EQ(f.faults, c.faults) << c.what;
  }
}

TEST(ClueAnswerTest, AnAnswerThatIsAWordOfTheClue) {
  PuzzleRecord school{.id = 1, .clue = "في المدرسة", .words = {"مدرسة", "معلم", "طالب"}};
  // The clue's second word without its article equals the first answer; the message quotes both as
  // written.
  EXPECT_EQ(
      clueAnswerFaults(school),
      (std::vector<std::string>{"the answer \"مدرسة\" is a word of the clue \"في المدرسة\""}));
  // "في" is no word an answer could repeat, and other answers pass.
  PuzzleRecord kitchen{.id = 2, .clue = "في المطبخ", .words = {"الصينية", "الكأس", "الملقط"}};
  EXPECT_TRUE(clueAnswerFaults(kitchen).empty());
  // A picture clue is a file name, not words.
  PuzzleRecord picture{.id = 1001, .clue = "fruits.png", .words = {"تفاح", "عنب"}};
  EXPECT_TRUE(clueAnswerFaults(picture).empty());
}

}  // namespace
}  // namespace velkoro::tool
