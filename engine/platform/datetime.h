#pragma once
// Calendar arithmetic for the daily puzzle, streaks and server time. Times are UTC seconds
// (std::time_t); "local" means the zone in the TZ environment variable, or the system's.
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace velkoro::platform {

// An HTTP Date header: "Wed, 23 Dec 2026 05:37:12 GMT", or the obsolete
// "Wednesday, 23-Dec-26 05:37:12 GMT" and "Wed Dec 23 05:37:12 2026".
std::optional<std::time_t> parseHttpDate(std::string_view text);

// Dates written by people or config files: "3 Feb 2017 11:59:00", "3 Feb 2017", "2017-02-03",
// "2017-02-03 11:59:00" (also "…T11:59:00" and times without seconds). Month names are English;
// surrounding blanks are ignored. Impossible dates such as 30 Feb are rejected.
std::optional<std::time_t> parseDateTime(std::string_view text, bool asLocal);

std::tm toUtc(std::time_t t);
std::tm toLocal(std::time_t t);
// tm_isdst is taken as mktime takes it: negative lets the zone rules decide, which is what a
// hand-filled date wants. Out-of-range fields are normalised (32 Jan is 1 Feb).
std::time_t fromLocal(std::tm tm);
std::time_t fromUtc(std::tm tm);

// 1..366, from the year, month and day (tm_yday is not trusted, it may be unset).
int dayOfYear(const std::tm& tm);
// Whole calendar days from a's date to b's date, negative when b's date is earlier. With `local`
// the dates are those on the local calendar, so a day with a DST change still counts as one.
long daysBetween(std::time_t a, std::time_t b, bool local);
// b - a.
double secondsBetween(std::time_t a, std::time_t b);

// strftime in the "C" locale, whatever locale the app runs in.
std::string format(std::time_t t, const char* fmt, bool local);
// "2026-12-23".
std::string ymd(std::time_t t, bool local);

// 0 = Sunday. Empty outside 0..6.
std::string_view arabicWeekday(int wday);
// 0 = January. Empty outside 0..11.
std::string_view arabicMonth(int mon);

}  // namespace velkoro::platform
