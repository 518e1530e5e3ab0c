#include "engine/platform/datetime.h"

#include <locale.h>
#include <time.h>

#include <array>
#include <chrono>
#include <initializer_list>

namespace velkoro::platform {

namespace {

// Month and day names in dates we read and write are English whatever locale the game runs in,
// so parsing and formatting use a "C" locale of their own instead of the process's.
locale_t cLocale() {
  static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Tries each format against the whole text and returns the broken-down time of the first one that
// consumes all of it and names a real calendar date.
std::optional<std::tm> parseWith(std::string_view text,
                                 std::initializer_list<const char*> formats) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  if (text.empty() || text.size() > 64) return std::nullopt;
  const std::string copy(text);
  for (const char* fmt : formats) {
    std::tm tm{};
#ifdef __EMSCRIPTEN__
    // The browser's C library has no locales besides "C": its strptime reads English names.
    const char* end = strptime(copy.c_str(), fmt, &tm);
#else
    const char* end = strptime_l(copy.c_str(), fmt, &tm, cLocale());
#endif
    if (end == nullptr || *end != '\0') continue;
    // strptime takes 1..31 for any month and any number of digits as a year; a round trip through
    // timegm catches 30 Feb, and the year check catches a two-digit year read as the first century.
    if (tm.tm_year < 0) continue;
    std::tm check = tm;
    check.tm_isdst = 0;
    timegm(&check);
    if (check.tm_year != tm.tm_year || check.tm_mon != tm.tm_mon || check.tm_mday != tm.tm_mday ||
        check.tm_hour != tm.tm_hour || check.tm_min != tm.tm_min || check.tm_sec != tm.tm_sec) {
      continue;
    }
    return tm;
  }
  return std::nullopt;
}

std::chrono::sys_days civilDay(const std::tm& tm) {
  using namespace std::chrono;
  return sys_days(year(tm.tm_year + 1900) / month(static_cast<unsigned>(tm.tm_mon + 1)) /
                  day(static_cast<unsigned>(tm.tm_mday)));
}

}  // namespace

std::optional<std::time_t> parseHttpDate(std::string_view text) {
  auto tm = parseWith(
      text, {"%a, %d %b %Y %H:%M:%S GMT", "%A, %d-%b-%y %H:%M:%S GMT", "%a %b %d %H:%M:%S %Y"});
  if (!tm) return std::nullopt;
  return fromUtc(*tm);
}

std::optional<std::time_t> parseDateTime(std::string_view text, bool asLocal) {
  auto tm = parseWith(text, {"%d %b %Y %H:%M:%S", "%d %b %Y %H:%M", "%d %b %Y", "%Y-%m-%d %H:%M:%S",
                             "%Y-%m-%dT%H:%M:%S", "%Y-%m-%d %H:%M", "%Y-%m-%d"});
  if (!tm) return std::nullopt;
  if (!asLocal) return fromUtc(*tm);
  tm->tm_isdst = -1;
  return fromLocal(*tm);
}

std::tm toUtc(std::time_t t) {
  std::tm tm{};
  gmtime_r(&t, &tm);
  return tm;
}

std::tm toLocal(std::time_t t) {
  // localtime_r, unlike localtime, may keep using the zone it read first; tzset picks up a changed
  // TZ (it is cheap when nothing changed).
  tzset();
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

std::time_t fromLocal(std::tm tm) {
  return mktime(&tm);
}

std::time_t fromUtc(std::tm tm) {
  return timegm(&tm);
}

int dayOfYear(const std::tm& tm) {
  std::tm copy = tm;
  copy.tm_isdst = 0;
  timegm(&copy);
  return copy.tm_yday + 1;
}

long daysBetween(std::time_t a, std::time_t b, bool local) {
  const std::tm ta = local ? toLocal(a) : toUtc(a);
  const std::tm tb = local ? toLocal(b) : toUtc(b);
  return static_cast<long>((civilDay(tb) - civilDay(ta)).count());
}

double secondsBetween(std::time_t a, std::time_t b) {
  return difftime(b, a);
}

std::string format(std::time_t t, const char* fmt, bool local) {
  if (fmt == nullptr || fmt[0] == '\0') return {};
  const std::tm tm = local ? toLocal(t) : toUtc(t);
  // strftime returns 0 both for "did not fit" and for an empty result, so grow a few times and
  // give up on formats that keep producing nothing.
  std::string out(64, '\0');
  for (int attempt = 0; attempt < 6; ++attempt) {
    size_t n = strftime_l(out.data(), out.size(), fmt, &tm, cLocale());
    if (n > 0) {
      out.resize(n);
      return out;
    }
    out.resize(out.size() * 4);
  }
  return {};
}

std::string ymd(std::time_t t, bool local) {
  return format(t, "%Y-%m-%d", local);
}

std::string_view arabicWeekday(int wday) {
  static constexpr std::array<std::string_view, 7> kNames = {
      "الأحد", "الإثنين", "الثلاثاء", "الأربعاء", "الخميس", "الجمعة", "السبت"};
  if (wday < 0 || wday >= static_cast<int>(kNames.size())) return {};
  return kNames[static_cast<size_t>(wday)];
}

std::string_view arabicMonth(int mon) {
  static constexpr std::array<std::string_view, 12> kNames = {
      "يناير", "فبراير", "مارس",   "أبريل",  "مايو",   "يونيو",
      "يوليو", "أغسطس",  "سبتمبر", "أكتوبر", "نوفمبر", "ديسمبر"};
  if (mon < 0 || mon >= static_cast<int>(kNames.size())) return {};
  return kNames[static_cast<size_t>(mon)];
}

}  // namespace velkoro::platform
