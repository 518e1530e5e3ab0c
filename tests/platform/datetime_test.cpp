/*
 * Checks date parsing, conversion, day counting and formatting, mostly against fixed UTC seconds.
 * Tests of local time hold a ZoneGuard, which changes TZ for the whole process until its scope
 * ends, so the same instant can be looked at from different zones. Several expected values are
 * themselves built with parseDateTime in UTC mode, so a fault there shows up in the later tests
 * too.
 */
#include "engine/platform/datetime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace p = velkoro::platform;

namespace {

// Puts the process in another zone for one test. POSIX zone strings need no zone database.
class ZoneGuard {
 public:
  explicit ZoneGuard(const char* tz) {
    // The old value is copied because setenv may invalidate the pointer getenv returned.
    if (const char* old = std::getenv("TZ")) saved_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  // A TZ that was unset is unset again, not left empty. Guards may nest, since each restores what
  // it found, and tzset makes the C library take up the change.
  ~ZoneGuard() {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> saved_;
};

// POSIX offsets count hours west of Greenwich, so "-3" means three hours ahead of UTC and "EST5"
// five hours behind.
constexpr const char* kRiyadh = "AST-3";                    // UTC+3 all year
constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";  // DST from 2nd Sunday of March
// The two constants differ by 43140 seconds, which is 11 hours and 59 minutes.
constexpr std::time_t k20170203_1159 = 1486123140;          // 2017-02-03 11:59:00 UTC
constexpr std::time_t k20170203 = 1486080000;               // 2017-02-03 00:00:00 UTC

struct ParseCase {
  const char* text;
  // nullopt means the text must be refused. A plain 0 could not say so, because it is the valid
  // result for 1970-01-01.
  std::optional<std::time_t> utc;
};

TEST(DateTime, ParseDateTimeAsUtc) {
  // Impossible dates must be refused, not rolled over into the next month as mktime would do: 29
  // Feb passes for 2016 but not for 2017. Surrounding blanks are accepted, trailing words are not.
  const std::vector<ParseCase> cases = {
      {"3 Feb 2017 11:59:00", k20170203_1159},
      {"03 Feb 2017 11:59", k20170203_1159},
      {"3 February 2017", k20170203},
      {"3 Feb 2017", k20170203},
      {"2017-02-03", k20170203},
      {"2017-02-03 11:59:00", k20170203_1159},
      {"2017-02-03T11:59:00", k20170203_1159},
      {"  2017-02-03\n", k20170203},
      {"29 Feb 2016", 1456704000},
      {"1970-01-01", 0},
      {"29 Feb 2017", std::nullopt},
      {"2016-02-30", std::nullopt},
      {"2017-13-01", std::nullopt},
      {"2017-00-10", std::nullopt},
      {"2017-02-03 24:00:00", std::nullopt},
      {"2017-02-03 11:60:00", std::nullopt},
      {"3 Foo 2017", std::nullopt},
      {"17-02-03", std::nullopt},
      {"2017-02", std::nullopt},
      {"2017-02-03 11:59:00 tomorrow", std::nullopt},
      {"tomorrow", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(p::parseDateTime(c.text, false), c.utc) << '"' << c.text << '"';
  }
}

TEST(DateTime, ParseHttpDateForms) {
  // The first three forms need their GMT, while the fourth carries no zone and is still read as
  // UTC. Two-digit years fall in either century: 26 is 2026 and 99 is 1999. In the fourth form a
  // one-digit day is padded with a second blank.
  const std::vector<ParseCase> cases = {
      {"Wed, 23 Dec 2026 05:37:12 GMT", 1798004232},
      {"Wednesday, 23-Dec-26 05:37:12 GMT", 1798004232},
      {"Thursday, 23-Dec-99 05:37:12 GMT", 945927432},
      {"Wed Dec 23 05:37:12 2026", 1798004232},
      {"Thu Dec  3 05:37:12 2026", 1796276232},
      {"Wed, 32 Dec 2026 05:37:12 GMT", std::nullopt},
      {"Wed, 23 Dec 2026 25:37:12 GMT", std::nullopt},
      {"Wed, 23 Dec 2026 05:37:12", std::nullopt},
      {"Wed, 23 Dec 2026", std::nullopt},
      {"2026-12-23 05:37:12", std::nullopt},
      {"garbage", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(p::parseHttpDate(c.text), c.utc) << '"' << c.text << '"';
  }
}

TEST(DateTime, ParseAsLocalUsesTheZone) {
  {
    ZoneGuard zone(kRiyadh);
    // 11:59 in Riyadh is 08:59 UTC, so reading the text as local time gives a smaller value than
    // reading it as UTC.
    EXPECT_EQ(p::parseDateTime("2017-02-03 11:59:00", true), k20170203_1159 - 3 * 3600);
    EXPECT_EQ(p::parseDateTime("3 Feb 2017", true), k20170203 - 3 * 3600);
  }
  {
    // Winter and summer in the same zone differ by the DST hour.
    ZoneGuard zone(kNewYork);
    // New York is behind UTC, so the correction is added: 11:59 becomes 16:59 UTC in winter, and
    // in July noon becomes 16:00 UTC.
    EXPECT_EQ(p::parseDateTime("2017-02-03 11:59:00", true), k20170203_1159 + 5 * 3600);
    EXPECT_EQ(p::parseDateTime("2017-07-01 12:00:00", true),
              *p::parseDateTime("2017-07-01 16:00:00", false));
  }
}

TEST(DateTime, LocalConversionsFollowTz) {
  ZoneGuard zone(kNewYork);
  const std::tm winter = p::toLocal(k20170203_1159);
  EXPECT_EQ(winter.tm_hour, 6);
  EXPECT_EQ(p::fromLocal(winter), k20170203_1159);
  {
    // Switches zones inside the outer guard. When this scope ends New York is back, and the summer
    // conversion below depends on that.
    ZoneGuard other(kRiyadh);
    EXPECT_EQ(p::toLocal(k20170203_1159).tm_hour, 14);
  }
  // A hand-filled summer date, with the zone left to decide DST.
  std::tm summer{};
  // Years count from 1900 and months from 0, so 117 and 6 mean July 2017.
  summer.tm_year = 117;
  summer.tm_mon = 6;
  summer.tm_mday = 1;
  summer.tm_hour = 12;
  // -1 asks the library to work out daylight time itself. A 0 would claim standard time and give
  // 17:00 UTC instead of 16:00.
  summer.tm_isdst = -1;
  EXPECT_EQ(p::fromLocal(summer), *p::parseDateTime("2017-07-01 16:00:00", false));

  const std::tm utc = p::toUtc(k20170203_1159);
  EXPECT_EQ(utc.tm_hour, 11);
  // Weekdays count from Sunday as 0, so 5 is Friday.
  EXPECT_EQ(utc.tm_wday, 5);
  EXPECT_EQ(p::fromUtc(utc), k20170203_1159);
}

TEST(DateTime, DayOfYearIgnoresStaleYday) {
  struct Case {
    int year, mon, mday, expected;
  };
  // Months are zero-based here, so {2016, 2, 1} is 1 March: 31 + 29 + 1 = 61, and one less in
  // 2017.
  for (const Case& c : std::vector<Case>{{2016, 11, 31, 366},
                                         {2017, 11, 31, 365},
                                         {2017, 0, 1, 1},
                                         {2016, 2, 1, 61},
                                         {2017, 2, 1, 60}}) {
    std::tm tm{};
    tm.tm_year = c.year - 1900;
    tm.tm_mon = c.mon;
    tm.tm_mday = c.mday;
    // A wrong value on purpose: the result must come from year, month and day, not from this
    // field.
    tm.tm_yday = 5;
    EXPECT_EQ(p::dayOfYear(tm), c.expected) << c.year << '-' << c.mon + 1 << '-' << c.mday;
  }
}

TEST(DateTime, DaysBetweenCountsCalendarDays) {
  const std::time_t lateNewYearsEve = *p::parseDateTime("2016-12-31 23:00:00", false);
  const std::time_t earlyNewYear = *p::parseDateTime("2017-01-01 01:00:00", false);
  // Only two hours pass, but midnight lies between them, so the count is 1. Swapping the arguments
  // flips the sign.
  EXPECT_EQ(p::daysBetween(lateNewYearsEve, earlyNewYear, false), 1);
  EXPECT_EQ(p::daysBetween(earlyNewYear, lateNewYearsEve, false), -1);
  // 86399 seconds after midnight is 23:59:59 on the same date.
  EXPECT_EQ(p::daysBetween(k20170203, k20170203 + 86399, false), 0);
  EXPECT_EQ(p::daysBetween(k20170203, *p::parseDateTime("2018-02-03", false), false), 365);
  EXPECT_DOUBLE_EQ(p::secondsBetween(lateNewYearsEve, earlyNewYear), 7200.0);

  {
    // 22:00 UTC is already the next day in Riyadh, so the local count differs from the UTC one.
    ZoneGuard zone(kRiyadh);
    const std::time_t a = *p::parseDateTime("2017-01-01 22:00:00", false);
    const std::time_t b = *p::parseDateTime("2017-01-02 01:00:00", false);
    // In Riyadh the two times are 01:00 and 04:00 on 2 January, so the local count is 0 while the
    // UTC dates still differ by one.
    EXPECT_EQ(p::daysBetween(a, b, false), 1);
    EXPECT_EQ(p::daysBetween(a, b, true), 0);
  }
  {
    // Noon to noon over the spring change is 47 hours, yet two days.
    ZoneGuard zone(kNewYork);
    const std::time_t springA = *p::parseDateTime("2017-03-11 12:00:00", true);
    const std::time_t springB = *p::parseDateTime("2017-03-13 12:00:00", true);
    EXPECT_DOUBLE_EQ(p::secondsBetween(springA, springB), 47 * 3600.0);
    // Dividing 47 hours by 24 and cutting off the rest would give 1, so the count has to come from
    // the dates.
    EXPECT_EQ(p::daysBetween(springA, springB, true), 2);
    // Half past midnight to half past eleven on the autumn change day: 24 hours, one date.
    const std::time_t fallA = *p::parseDateTime("2017-11-05 00:30:00", true);
    const std::time_t fallB = *p::parseDateTime("2017-11-05 23:30:00", true);
    EXPECT_DOUBLE_EQ(p::secondsBetween(fallA, fallB), 24 * 3600.0);
    EXPECT_EQ(p::daysBetween(fallA, fallB, true), 0);
    // In UTC the same pair runs from 04:30 on the 5th to 04:30 on the 6th, so that count is 1.
    EXPECT_EQ(p::daysBetween(fallA, fallB, false), 1);
  }
}

TEST(DateTime, YmdAroundMidnight) {
  const std::time_t lateUtc = *p::parseDateTime("2017-02-03 22:30:00", false);
  const std::time_t earlyUtc = *p::parseDateTime("2017-02-04 02:00:00", false);
  {
    ZoneGuard zone(kRiyadh);
    // 22:30 UTC is 01:30 the next day in Riyadh.
    EXPECT_EQ(p::ymd(lateUtc, false), "2017-02-03");
    EXPECT_EQ(p::ymd(lateUtc, true), "2017-02-04");
  }
  {
    ZoneGuard zone(kNewYork);
    // 02:00 UTC is 21:00 the evening before in New York.
    EXPECT_EQ(p::ymd(earlyUtc, false), "2017-02-04");
    EXPECT_EQ(p::ymd(earlyUtc, true), "2017-02-03");
  }
}

TEST(DateTime, FormatUsesEnglishNamesAndCopesWithEdges) {
  EXPECT_EQ(p::format(k20170203_1159, "%A %d %B %Y, %H:%M", false),
            "Friday 03 February 2017, 11:59");
  EXPECT_EQ(p::format(k20170203_1159, "", false), "");
  // Longer than the first buffer: strftime reports that only as 0, like an empty result.
  const std::string wide(300, 'x');
  EXPECT_EQ(p::format(k20170203_1159, (wide + "%Y").c_str(), false), wide + "2017");
}

TEST(DateTime, ArabicNames) {
  EXPECT_EQ(p::arabicWeekday(p::toUtc(k20170203).tm_wday), "الجمعة");
  EXPECT_EQ(p::arabicWeekday(0), "الأحد");
  EXPECT_EQ(p::arabicWeekday(6), "السبت");
  EXPECT_EQ(p::arabicMonth(p::toUtc(k20170203).tm_mon), "فبراير");
  EXPECT_EQ(p::arabicMonth(11), "ديسمبر");
  // Numbers just outside 0 to 6 for weekdays, or past 11 for months, give an empty name.
  EXPECT_TRUE(p::arabicWeekday(7).empty());
  EXPECT_TRUE(p::arabicWeekday(-1).empty());
  EXPECT_TRUE(p::arabicMonth(12).empty());
}

}  // namespace
