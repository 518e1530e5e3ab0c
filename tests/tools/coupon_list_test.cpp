// velkoro-tool coupons: the list a person writes becomes the scrambled file the game reads back
// coupon for coupon, and every mistake that would make a coupon pay wrongly or never is refused.
#include <gtest/gtest.h>

#include "economy/coupons.h"
#include "engine/platform/datetime.h"
#include "engine/platform/scrambled.h"
#include "tools/coupon_list.h"

namespace velkoro::tool {
namespace {

TEST(CouponListFileTest, LinesAndJsonBothBecomeTheListTheGameReads) {
  const char* lines =
      "# code   prize\n"
      "GOLD50   50\n"
      "WINTER   100  from 2026-12-20 until 2027-01-10 23:59:59   # the holidays\n"
      "LATE     7    until 1 Feb 2027\n"
      "\n";
  // The same three coupons as above, with "s" and "e" for from and until. LATE ends on 1 Feb 2027
  // in one source and 2027-02-01 in the other, so one set of expectations shows that both
  // spellings give the same moment.
  const char* json = R"({"coupons": [{"id": "GOLD50", "prize": 50},
      {"id": "WINTER", "prize": 100, "s": "2026-12-20", "e": "2027-01-10 23:59:59"},
      {"id": "LATE", "prize": 7, "e": "2027-02-01"}]})";
  for (const char* source : {lines, json}) {
    CouponListFile f = makeCouponList(source);
    ASSERT_TRUE(f.scrambled) << (f.errors.empty() ? "" : f.errors[0]);
    EXPECT_TRUE(f.warnings.empty());
    // The game's own reader takes the output back, so a format changed on one side alone shows up
    // here.
    std::optional<std::vector<economy::Coupon>> back = economy::readCouponList(*f.scrambled);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 3u);
    EXPECT_EQ((*back)[0].id, "GOLD50");
    EXPECT_EQ((*back)[0].prize, 50);
    EXPECT_FALSE((*back)[0].start || (*back)[0].end);
    EXPECT_EQ((*back)[1].start, platform::parseDateTime("2026-12-20", false));
    EXPECT_EQ((*back)[1].end, platform::parseDateTime("2027-01-10 23:59:59", false));
    EXPECT_FALSE((*back)[2].start);
    EXPECT_EQ((*back)[2].end, platform::parseDateTime("2027-02-01", false));
    // Dates are written in one form, UTC.
    std::string plain = *platform::scrambled::decodeEncrypt(*f.scrambled);
    // The quotes are part of the search, so the date must be a JSON text of just this form.
    EXPECT_NE(plain.find("\"2027-01-10 23:59:59\""), std::string::npos) << plain;
  }
}

TEST(CouponListFileTest, MistakesAreRefusedWithTheirPlace) {
  struct Case {
    const char* what;
    const char* source;
    // Compared in full with the first error. Faults in a line's form carry the line number, faults
    // in a coupon's values its code, and a JSON entry of the wrong type its place, counted from 1.
    const char* error;
  } cases[] = {
      {"no prize", "GOLD50\n", "line 1: expected a code and a prize"},
      {"a prize in words", "GOLD50 fifty\n", "line 1: the prize \"fifty\" is not a whole number"},
      {"a negative prize", "GOLD50 -5\n", "coupon GOLD50: the prize must be from 0 to 1000000000"},
      {"a code the form ignores", "AB 5\n",
       "coupon AB: a code is at least 3 bytes, without blanks"},
      {"a date that is none", "GOLD50 5 from tomorrow\n", "line 1: \"tomorrow\" is not a date"},
      {"words after the prize", "GOLD50 5 forever\n",
       "line 1: expected \"from DATE\" or \"until DATE\" after the prize"},
      {"ends before it starts", "GOLD50 5 from 2027-02-01 until 2027-01-01\n",
       "coupon GOLD50: it ends before it starts"},
      {"nothing", "# only a comment\n", "no coupons"},
      {"broken JSON", "{\"coupons\": [", "not valid JSON"},
      {"JSON without a list", "{\"list\": []}",
       "expected a list of coupons, or an object with one under \"coupons\""},
      {"a JSON date of another type", R"([{"id": "GOLD50", "prize": 5, "e": 20270101}])",
       "coupon 1: \"e\" must be a date text"},
  };
  for (const Case& c : cases) {
    CouponListFile f = makeCouponList(c.source);
    // An error leaves scrambled empty, so a list with one bad coupon yields no output at all. The
    // error list is asserted non-empty before errors[0] is read, which would otherwise be out of
    // bounds.
    EXPECT_FALSE(f.scrambled) << c.what;
    ASSERT_FALSE(f.errors.empty()) << c.what;
    EXPECT_EQ(f.errors[0], c.error) << c.what;
  }
  // A code listed twice is what a coupon renewed for a new period looks like: kept, with a word.
  CouponListFile twice = makeCouponList("GOLD50 5 until 2027-01-01\nGOLD50 5 from 2027-01-02\n");
  // The first period ends on 2027-01-01 and the second starts on 2027-01-02. Both entries count,
  // so coupons is 2, and the repeat costs one warning without stopping the output.
  ASSERT_TRUE(twice.scrambled);
  ASSERT_EQ(twice.warnings.size(), 1u);
  EXPECT_EQ(twice.coupons, 2u);
}

}  // namespace
}  // namespace velkoro::tool
