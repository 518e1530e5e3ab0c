/*
 * Turns the record of a bot run into a JSON report and a short text, and checks the game's saved
 * files while the run goes on. The bot calls checkStores after a finished level, once pending
 * writes are flushed, and the faults it returns are kept with that level. toJson and summary only
 * read the collected record, and both take their move times from moveHandler, which gathers them
 * across the levels and leaves the statistics to spreadOf.
 */
#include "desktop/bot_report.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/json.h"

namespace velkoro::desktop {

using Json = nlohmann::json;

// Takes its own copy of the times because it sorts them; the caller's order stays as it was.
TimeSpread spreadOf(std::vector<double> times) {
  TimeSpread s;
  // Without this return, an empty set would make the index arithmetic below wrap around and read
  // outside the vector.
  if (times.empty()) return s;
  std::sort(times.begin(), times.end());
  const std::size_t n = times.size();
  s.count = static_cast<int>(n);
  // An even count has two middle values and takes their mean: 1, 2, 4, 9 gives (2 + 4) / 2 = 3,
  // while 1, 2, 4 gives 2.
  s.median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
  // The rank is 0.9 n rounded up in whole numbers, less one for the index: 10 times give 99 / 10 =
  // 9, index 8; 11 give 108 / 10 = 10, index 9; a single time gives index 0.
  s.p90 = times[(9 * n + 9) / 10 - 1];  // the smallest time at or above 90 % of them
  s.max = times.back();
  return s;
}

TimeSpread BotReport::moveHandler(bool joiningOnly) const {
  std::vector<double> times;
  for (const BotLevel& l : levels)
    for (const BotMove& m : l.moveTimes)
      if (m.joins || !joiningOnly) times.push_back(m.handlerMs);
  return spreadOf(std::move(times));
}

namespace {
Json spreadJson(const TimeSpread& s) {
  return {{"moves", s.count}, {"medianMs", s.median}, {"p90Ms", s.p90}, {"maxMs", s.max}};
}
}  // namespace

Json BotReport::toJson() const {
  Json j;
  j["platform"] = platform;
  j["catalogueSize"] = catalogueSize;
  // Skipped levels are counted here too; the `skipped` flag of each entry below tells them apart.
  j["levelsSolved"] = static_cast<int>(levels.size());
  j["maxSolvedLevelKey"] = maxSolvedLevel;
  j["finished"] = finished;
  j["gameMs"] = gameMs;
  j["wallMs"] = wallMs;
  j["peakRssKb"] = peakRssKb;
  j["moveHandler"] = {{"all", spreadJson(moveHandler(false))},
                      {"joining", spreadJson(moveHandler(true))}};
  // Started as an explicit array so that a run without levels writes [] and not null; the other
  // lists below do the same.
  Json lv = Json::array();
  for (const BotLevel& l : levels) {
    Json moves = Json::array();
    for (const BotMove& m : l.moveTimes)
      moves.push_back({{"handlerMs", m.handlerMs}, {"joins", m.joins}});
    lv.push_back({{"level", l.level},
                  {"startMs", l.startMs},
                  {"gameMs", l.gameMs},
                  {"moves", l.moves},
                  {"plannedMoves", l.plannedMoves},
                  {"coins", l.coins},
                  {"skipped", l.skipped},
                  {"storesValid", l.storesValid},
                  {"storeFaults", l.storeFaults},
                  {"rssKb", l.rssKb},
                  {"displayObjects", l.displayObjects},
                  {"moveTimes", moves}});
  }
  j["levels"] = lv;
  Json series = Json::array();
  // The first element is a number, so the braces make a two-element array [time, coins] and not a
  // key with its value.
  for (const auto& [t, c] : coinsOverTime) series.push_back({t, c});
  j["coinsOverTime"] = series;
  j["coins"] = {{"start", coins.start},
                {"earnedLevels", coins.earnedLevels},
                {"earnedElsewhere", coins.earnedElsewhere},
                {"spent", coins.spent},
                {"final", coins.final},
                {"balanced", coins.balanced()}};
  Json ds = Json::array();
  for (const BotDialog& d : dialogs) {
    ds.push_back({{"atMs", d.atMs},
                  {"scene", d.scene},
                  {"title", d.title},
                  {"text", d.text},
                  {"answer", d.answer}});
  }
  j["dialogs"] = ds;
  j["screens"] = screens;
  Json fs = Json::array();
  for (const BotFault& f : faults) {
    fs.push_back(
        {{"atMs", f.atMs}, {"what", f.what}, {"screenshot", f.screenshot}, {"script", f.script}});
  }
  j["faults"] = fs;
  j["replay"] = replay;
  return j;
}

std::string BotReport::summary() const {
  std::ostringstream o;
  o << "bot (" << platform << "): " << levels.size() << " levels solved of " << catalogueSize
    << (finished ? ", the whole game" : "") << "; maxSolvedLevelKey " << maxSolvedLevel << "\n";
  int skipped = 0, invalid = 0;
  for (const BotLevel& l : levels) {
    // A bool adds as 0 or 1, so both sums count levels.
    skipped += l.skipped;
    invalid += !l.storesValid;
  }
  o << "  skipped " << skipped << ", stores invalid after " << invalid << " level(s)\n";
  // Whole-number division drops the remainder: 59999 ms prints as 59 s.
  o << "  game time " << gameMs / 1000 << " s, wall time " << wallMs / 1000 << " s, peak memory "
    << peakRssKb / 1024 << " MB\n";
  const TimeSpread all = moveHandler(false), joining = moveHandler(true);
  o << "  move handler: " << all.count << " moves, median " << all.median << " ms, p90 " << all.p90
    << " ms, max " << all.max << " ms; joining moves " << joining.count << ", median "
    << joining.median << " ms, p90 " << joining.p90 << " ms\n";
  // The sum is worked out again here so that a mismatch shows both figures: 100 + 30 + 20 - 50 =
  // 100 balances only if 100 was last seen on screen. A start still at -1, no balance seen, never
  // balances.
  o << "  coins: start " << coins.start << " + levels " << coins.earnedLevels << " + elsewhere "
    << coins.earnedElsewhere << " - spent " << coins.spent << " = "
    << coins.start + coins.earnedLevels + coins.earnedElsewhere - coins.spent << ", on screen "
    << coins.final << (coins.balanced() ? " (balanced)" : " (NOT balanced)") << "\n";
  std::map<std::string, int> byTitle;
  for (const BotDialog& d : dialogs) ++byTitle[d.title + " -> " + d.answer];
  for (const auto& [t, n] : byTitle) o << "  dialog " << t << " x" << n << "\n";
  // The held-back packs met, each offer and purchase in turn: the way the bot paid or earned.
  for (const BotDialog& d : dialogs) {
    // These titles must match the dialogs' text exactly, as in the bot's popup handling; a changed
    // wording would silently drop these lines.
    if (d.title == "المجموعة مغلقة !" || d.title == "فتح مجموعة جديدة")
      o << "  locked pack at " << d.atMs / 1000 << " s: " << d.title << " -> " << d.answer << "\n";
  }
  o << "  screens:";
  for (const auto& [s, n] : screens) o << " " << s;
  o << "\n";
  for (const BotFault& f : faults)
    o << "  FAULT at " << f.atMs << " ms: " << f.what << " (" << f.screenshot << ", " << f.script
      << ")\n";
  return o.str();
}

// Faults are gathered, not thrown, so one bad store does not hide the next.
std::vector<std::string> checkStores(const std::string& documents, int solved) {
  namespace fs = std::filesystem;
  std::vector<std::string> faults;
  for (const char* name : {"settings1", "EventRecorder", "progress", "coins", "daily", "aches"}) {
    const fs::path path = fs::path(documents) / name;
    std::error_code ec;
    if (!fs::exists(path, ec)) continue;
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::optional<Json> value = platform::parse(ss.str());
    // The stream's own state catches a file that exists but could not be opened.
    if (!in || !value || !value->is_object()) {
      faults.push_back(std::string(name) + " is not a JSON object");
      continue;
    }
    if (std::string(name) == "settings1") {
      const Json* max = platform::member(*value, "maxSolvedLevelKey");
      const auto n = max ? platform::asInt(*max) : std::nullopt;
      // A missing key counts as a fault once a level is solved. With `solved` at 7, a stored 6 is
      // reported, while 7 or more passes.
      if (solved > 0 && (!n || *n < solved))
        faults.push_back("settings1 has maxSolvedLevelKey " + (n ? std::to_string(*n) : "absent") +
                         " after level " + std::to_string(solved));
    }
  }
  std::error_code ec;
  // With the error code given, a folder that cannot be opened yields an empty range, not an
  // exception.
  for (const auto& entry : fs::directory_iterator(documents, ec)) {
    const std::string file = entry.path().filename().string();
    if (file.find(".corrupt-") != std::string::npos) faults.push_back(file + " was moved aside");
  }
  return faults;
}

}  // namespace velkoro::desktop
