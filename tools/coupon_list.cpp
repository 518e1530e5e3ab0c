/*
 * Turns an edited coupon file into the scrambled text to serve, in three stages. readLines or
 * readJson, chosen by the first character, collects entries; makeCouponList then checks each entry
 * and writes it out as JSON; last, the scrambled text is read back through
 * economy::readCouponList. Errors from the first two stages gather in one list, so a run can
 * report many at once, and a single one is enough to withhold the text.
 */
#include "tools/coupon_list.h"

#include <ctime>
#include <set>
#include <sstream>

#include "economy/coupons.h"
#include "engine/platform/datetime.h"
#include "engine/platform/json.h"
#include "engine/platform/scrambled.h"

namespace velkoro::tool {

using platform::Json;

namespace {

// The form ignores codes shorter than this many bytes.
constexpr std::size_t kShortestCode = 3;

struct Entry {
  std::string id;
  long long prize = 0;
  std::optional<std::time_t> start, end;
};

// Strips blanks, tabs and carriage returns, so that a file with CRLF line ends reads like any
// other; text of blanks alone becomes empty.
std::string trim(std::string_view s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string_view::npos) return {};
  const size_t b = s.find_last_not_of(" \t\r");
  return std::string(s.substr(a, b - a + 1));
}

// A date given for an entry; an error when it is not one the game reads.
bool readDate(const std::string& text, const std::string& where, std::optional<std::time_t>& out,
              std::vector<std::string>& errors) {
  out = platform::parseDateTime(text, /*asLocal=*/false);
  if (!out) errors.push_back(where + ": \"" + text + "\" is not a date");
  return out.has_value();
}

void readLines(std::string_view source, std::vector<Entry>& out, std::vector<std::string>& errors) {
  std::istringstream in{std::string(source)};
  std::string line;
  // n goes up for blank and comment lines too, so the number in a message is the one an editor
  // shows.
  for (int n = 1; std::getline(in, line); ++n) {
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    const std::string where = "line " + std::to_string(n);
    std::istringstream ls(line);
    Entry e;
    std::string prize;
    if (!(ls >> e.id)) continue;
    if (!(ls >> prize)) {
      errors.push_back(where + ": expected a code and a prize");
      continue;
    }
    try {
      size_t used = 0;
      // stoll stops at the first character that does not fit, so "50x" gives 50 with used at 2 of
      // 3 characters; the comparison turns that into an error. A number too large for long long
      // throws and lands in the same catch.
      e.prize = std::stoll(prize, &used);
      if (used != prize.size()) throw std::invalid_argument(prize);
    } catch (const std::exception&) {
      errors.push_back(where + ": the prize \"" + prize + "\" is not a whole number");
      continue;
    }
    std::string rest;
    std::getline(ls, rest);
    // A blank at each end lets " from " and " until " match at the edges too. "from A until B"
    // becomes " from A until B ", with from at 0 and until at 7: the first date is the 1 character
    // at 6, the second starts at 14.
    rest = " " + trim(rest) + " ";
    const size_t from = rest.find(" from "), until = rest.find(" until ");
    if (trim(rest).size() && from == std::string::npos && until == std::string::npos) {
      errors.push_back(where + ": expected \"from DATE\" or \"until DATE\" after the prize");
      continue;
    }
    bool ok = true;
    if (from != std::string::npos) {
      // The two parts may come in either order, so a date ends where the other keyword starts, if
      // that lies behind it, or else at the end of the line.
      const size_t end = until != std::string::npos && until > from ? until : rest.size();
      ok &= readDate(trim(rest.substr(from + 6, end - from - 6)), where, e.start, errors);
    }
    if (until != std::string::npos) {
      const size_t end = from != std::string::npos && from > until ? from : rest.size();
      ok &= readDate(trim(rest.substr(until + 7, end - until - 7)), where, e.end, errors);
    }
    if (ok) out.push_back(std::move(e));
  }
}

void readJson(const Json& doc, std::vector<Entry>& out, std::vector<std::string>& errors) {
  const Json* list = doc.is_array() ? &doc : platform::getArray(doc, "coupons");
  if (!list) {
    errors.push_back("expected a list of coupons, or an object with one under \"coupons\"");
    return;
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    const Json& c = (*list)[i];
    const std::string where = "coupon " + std::to_string(i + 1);
    std::optional<std::string> id = platform::getString(c, "id");
    std::optional<std::int64_t> prize = platform::getInt(c, "prize");
    if (!id || !prize) {
      errors.push_back(where + ": expected a text \"id\" and a whole number \"prize\"");
      continue;
    }
    Entry e{.id = *id, .prize = *prize};
    bool ok = true;
    // A missing or null date leaves its slot unset. After a bad "s" the loop still looks at "e",
    // so both can be reported.
    for (const auto& [key, slot] : {std::pair{"s", &e.start}, std::pair{"e", &e.end}}) {
      const Json* v = platform::member(c, key);
      if (!v || v->is_null()) continue;
      if (!v->is_string()) {
        errors.push_back(where + ": \"" + key + "\" must be a date text");
        ok = false;
        continue;
      }
      ok &= readDate(v->get<std::string>(), where, *slot, errors);
    }
    if (ok) out.push_back(std::move(e));
  }
}

}  // namespace

CouponListFile makeCouponList(std::string_view source) {
  CouponListFile r;
  std::vector<Entry> entries;
  const std::string start = trim(source.substr(0, 64));
  if (!start.empty() && (start[0] == '{' || start[0] == '[')) {
    std::optional<Json> doc = platform::parse(source);
    if (!doc) {
      r.errors.push_back("not valid JSON");
      return r;
    }
    readJson(*doc, entries, r.errors);
  } else {
    readLines(source, entries, r.errors);
  }

  std::set<std::string> seen;
  Json coupons = Json::array();
  for (const Entry& e : entries) {
    const std::string where = "coupon " + e.id;
    // Blanks can only come from JSON, since the line form splits at them. Length is in bytes: "AB"
    // fails, while two letters of two bytes each pass with 4.
    if (e.id.size() < kShortestCode || e.id.find_first_of(" \t\r\n") != std::string::npos) {
      r.errors.push_back(where + ": a code is at least 3 bytes, without blanks");
      continue;
    }
    if (e.prize < 0 || e.prize > 1'000'000'000) {
      r.errors.push_back(where + ": the prize must be from 0 to 1000000000");
      continue;
    }
    if (e.start && e.end && *e.end < *e.start) {
      r.errors.push_back(where + ": it ends before it starts");
      continue;
    }
    if (!seen.insert(e.id).second) {
      r.warnings.push_back(where +
                           ": listed more than once; the game redeems the first entry "
                           "that is valid at the time");
    }
    Json c = {{"id", e.id}, {"prize", e.prize}};
    // Formatted in UTC, as readDate parsed it; local time on one side alone would shift the date
    // by the zone's offset.
    if (e.start) c["s"] = platform::format(*e.start, "%Y-%m-%d %H:%M:%S", false);
    if (e.end) c["e"] = platform::format(*e.end, "%Y-%m-%d %H:%M:%S", false);
    coupons.push_back(std::move(c));
  }
  if (!r.errors.empty()) return r;
  if (coupons.empty()) {
    r.errors.push_back("no coupons");
    return r;
  }
  std::string scrambled = platform::scrambled::encodeEncrypt(Json{{"coupons", coupons}}.dump());
  // What the game will make of it, before anyone serves it.
  std::optional<std::vector<economy::Coupon>> back = economy::readCouponList(scrambled);
  // An entry dropped by the game's reader would make the counts differ, so a list that shrinks on
  // the way is withheld.
  if (!back || back->size() != coupons.size()) {
    r.errors.push_back("the game would not read this list back");
    return r;
  }
  r.coupons = back->size();
  r.scrambled = std::move(scrambled);
  return r;
}

}  // namespace velkoro::tool
