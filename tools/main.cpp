// velkoro-tool: makes, solves and checks the game's puzzle records.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/build_version.h"
#include "engine/platform/files.h"
#include "puzzle/record.h"
#include "tools/catalogue_builder.h"
#include "tools/checker.h"
#include "tools/command_line.h"
#include "tools/config_file.h"
#include "tools/coupon_list.h"
#include "tools/daily_file.h"
#include "tools/generator.h"
#include "tools/interleave.h"
#include "tools/piece_detail.h"
#include "tools/repeats.h"
#include "play/script_writer.h"
#include "play/solver.h"
#include "tools/static_server.h"

using namespace velkoro::tool;

namespace {

const char* kUsage = R"(usage: velkoro-tool COMMAND [options]
       velkoro-tool --version | --help

  catalogue --words FILE --clues FILE --scenes FILE (--out FILE | --compare FILE) [--threads N]
      build the catalogue from the authoring files and write it, or compare it with a file
      (exit 1 when they differ)
  generate --clue TEXT --words "W1 W2 ..." [--blocks N] [--seed N] [--id N]
      make one word puzzle record and print it
  solve FILE | --level N [--catalogue FILE] [--authored-order] [--script [--content WxH]]
      find the solved arrangement and the drags that reach it; with --script print an input
      script for the headless runner instead (start it with --start scene_level --level N),
      for a screen whose content area is WxH units (800x1422, the simulator's, by default; an
      iPad's 1536x2048 pixels are 1067x1422)
  check [FILE] [--res DIR] [--no-res]
      check every record of a catalogue, or one record (a daily puzzle file); exit 1 on a fault
  list [--catalogue FILE] [--authored-order]
      print every level with its clue and words
  config FILE [--out FILE]
      write the static configuration file (scrambled) from a plain JSON object of configuration
      values, to --out or standard output; warns of unknown keys and of values of another type
      than the built-in ones; exit 1 when FILE is not a JSON object
  coupons FILE [--out FILE]
      write the coupon list (scrambled) from a file of coupons, one a line
      ("CODE PRIZE [from DATE] [until DATE]", dates in UTC) or the game's JSON; exit 1 on an error
  daily --date YYYY-MM-DD --out DIR (FILE | --clue TEXT --words "W1 W2 ..." [--blocks N]
        [--seed N]) [--picture FILE] [--base-url URL]
      write the day's puzzle file DIR/YYYY-MM-DD.txt in the scrambled form the game downloads,
      from a puzzle record FILE or a word puzzle generated from the clue and words; the record
      is checked first (exit 1 on a fault). A picture the record names by a local file (or
      --picture) is copied to DIR/YYYY-MM-DD.png and named by its address under --base-url
      (the game's dailyLink)
  serve DIR [--port N] [--shift-days N]
      serve the folder over HTTP on 127.0.0.1 until stopped (Ctrl-C or a TERM signal); every
      answer carries a Date header and a Content-Type from the file's extension; prints
      "serving DIR at http://127.0.0.1:PORT/" once listening (the port is a free one unless
      --port is given); --shift-days moves the Date header on by whole days (or back)

Levels are numbered as a new player sees them (the 3rd and 4th word puzzles swapped), unless
--authored-order is given. The catalogue defaults to the one the build made.
)";

struct Args {
  std::vector<std::string> positional;
  std::map<std::string, std::string> options;
  bool has(const std::string& k) const { return options.count(k) != 0; }
  std::string get(const std::string& k, const std::string& def = "") const {
    auto it = options.find(k);
    return it == options.end() ? def : it->second;
  }
};

Args parseArgs(int argc, char** argv) {
  static const char* flags[] = {"--script", "--authored-order", "--no-res"};
  Args a;
  for (int i = 2; i < argc; ++i) {
    std::string s = argv[i];
    if (s.rfind("--", 0) != 0) {
      a.positional.push_back(s);
      continue;
    }
    bool flag = false;
    for (const char* f : flags) flag = flag || s == f;
    if (flag || i + 1 >= argc) {
      a.options[s] = "1";
    } else {
      a.options[s] = argv[++i];
    }
  }
  return a;
}

std::optional<std::string> readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::optional<Json> readJson(const std::string& path) {
  auto text = readText(path);
  if (!text) {
    std::cerr << "velkoro-tool: cannot read " << path << "\n";
    return std::nullopt;
  }
  auto json = velkoro::platform::parse(*text);
  if (!json) std::cerr << "velkoro-tool: " << path << " is not JSON\n";
  return json;
}

// A catalogue holds lists of records; a record has an id or a clue (a record missing its blocks is
// still a record, and is told so).
bool isCatalogue(const Json& j) {
  return j.is_object() &&
         (j.contains("words") || j.contains("imageClues") || j.contains("images")) &&
         !j.contains("blocks") && !j.contains("id") && !j.contains("clue");
}

std::optional<Catalogue> loadCatalogue(const std::string& path) {
  auto json = readJson(path);
  if (!json) return std::nullopt;
  std::vector<std::string> faults;
  auto cat = readCatalogue(*json, faults);
  for (const auto& f : faults) std::cerr << path << ": " << f << "\n";
  if (!faults.empty()) return std::nullopt;
  return cat;
}

int cmdCatalogue(const Args& a) {
  for (const char* k : {"--words", "--clues", "--scenes"}) {
    if (!a.has(k)) {
      std::cerr << kUsage;
      return 2;
    }
  }
  if (a.has("--out") == a.has("--compare")) {
    std::cerr << kUsage;
    return 2;
  }
  CatalogueSources src;
  const std::pair<const char*, std::string*> files[] = {{"--words", &src.wordPuzzles},
                                                        {"--clues", &src.pictureCluePuzzles},
                                                        {"--scenes", &src.pictureScenes}};
  for (const auto& [key, text] : files) {
    auto t = readText(a.get(key));
    if (!t) {
      std::cerr << "velkoro-tool: cannot read " << a.get(key) << "\n";
      return 1;
    }
    *text = std::move(*t);
  }
  const auto built = buildCatalogue(src, std::atoi(a.get("--threads", "4").c_str()));
  for (const auto& e : built.errors) std::cerr << e << "\n";
  if (!built.errors.empty()) return 1;
  const std::string text = catalogueText(built.catalogue);
  if (a.has("--compare")) {
    const auto kept = readText(a.get("--compare"));
    if (kept && *kept == text) return 0;
    // Name the puzzles that differ, so the change can be looked at before the file is redone.
    auto old = kept ? velkoro::platform::parse(*kept) : std::nullopt;
    std::vector<std::string> faults;
    auto oldCat = old ? readCatalogue(*old, faults) : std::nullopt;
    const Catalogue& now = built.catalogue;
    int differ = 0;
    const std::pair<const std::vector<PuzzleRecord>*, const std::vector<PuzzleRecord>*> lists[] = {
        {&now.words, oldCat ? &oldCat->words : nullptr},
        {&now.imageClues, oldCat ? &oldCat->imageClues : nullptr},
        {&now.images, oldCat ? &oldCat->images : nullptr}};
    for (const auto& [fresh, kept] : lists) {
      for (size_t i = 0; i < fresh->size(); ++i) {
        if (kept && i < kept->size() && toJson((*kept)[i]) == toJson((*fresh)[i])) continue;
        if (differ++ < 20) std::cout << "puzzle " << (*fresh)[i].id << " differs\n";
      }
      if (kept && kept->size() > fresh->size())
        differ += static_cast<int>(kept->size() - fresh->size());
    }
    std::cout << a.get("--compare") << " does not match the authoring files (" << differ
              << " puzzles differ); run velkoro-tool catalogue with --out to make it again\n";
    return 1;
  }
  if (!velkoro::platform::writeFileAtomic(a.get("--out"), text)) {
    std::cerr << "velkoro-tool: cannot write " << a.get("--out") << "\n";
    return 1;
  }
  return 0;
}

std::optional<PuzzleRecord> generateFrom(const Args& a) {
  WordPuzzleSpec spec{.id = std::atoi(a.get("--id", "1").c_str()), .clue = a.get("--clue")};
  std::istringstream words(a.get("--words"));
  for (std::string w; words >> w;) spec.words.push_back(w);
  int cells = 1;
  for (const auto& w : spec.words) cells += static_cast<int>(w.size() / 2) - 1;
  spec.blocks =
      a.has("--blocks") ? std::atoi(a.get("--blocks").c_str()) : wordPuzzleBlocks(8, cells);
  spec.seed = std::strtoull(a.get("--seed", "1").c_str(), nullptr, 10);
  std::string why;
  auto p = generateWordPuzzle(spec, &why);
  if (!p) std::cerr << "velkoro-tool: " << why << "\n";
  return p;
}

int cmdGenerate(const Args& a) {
  if (!a.has("--clue") || !a.has("--words")) {
    std::cerr << kUsage;
    return 2;
  }
  auto p = generateFrom(a);
  if (!p) return 1;
  std::cout << toJson(*p).dump() << "\n";
  return 0;
}

std::optional<PuzzleRecord> pickRecord(const Args& a, int* levelOut) {
  if (a.has("--level")) {
    auto cat = loadCatalogue(a.get("--catalogue", VELKORO_TOOL_CATALOGUE));
    if (!cat) return std::nullopt;
    const auto levels = interleave(*cat, {.swapThirdAndFourth = !a.has("--authored-order")});
    const int n = std::atoi(a.get("--level").c_str());
    if (n < 1 || n > static_cast<int>(levels.size())) {
      std::cerr << "velkoro-tool: levels run from 1 to " << levels.size() << "\n";
      return std::nullopt;
    }
    *levelOut = n;
    return recordOf(*cat, levels[n - 1]);
  }
  if (a.positional.empty()) {
    std::cerr << kUsage;
    return std::nullopt;
  }
  auto json = readJson(a.positional[0]);
  if (!json) return std::nullopt;
  std::vector<std::string> faults;
  auto p = readPuzzle(*json, faults);
  for (const auto& f : faults) std::cerr << a.positional[0] << ": " << f << "\n";
  if (!faults.empty()) return std::nullopt;
  return p;
}

int cmdSolve(const Args& a) {
  int level = 0;
  auto p = pickRecord(a, &level);
  if (!p) return 1;
  std::string why;
  auto solution = solveLayout(*p, &why);
  if (!solution) {
    std::cerr << "velkoro-tool: puzzle " << p->id << " has no solved arrangement: " << why << "\n";
    return 1;
  }
  const Playthrough play = playToSolution(*p, *solution);
  if (a.has("--script")) {
    if (!play.solved) {
      std::cerr << "velkoro-tool: the game's rules do not solve puzzle " << p->id << ": "
                << play.failure << "\n";
      return 1;
    }
    ScriptOptions options;
    if (a.has("--content")) {
      const std::string c = a.get("--content");
      char* end = nullptr;
      options.width = std::strtod(c.c_str(), &end);
      if (*end == 'x') options.height = std::strtod(end + 1, &end);
      if (*end != '\0' || options.width < 100 || options.height < 100 || options.width > 10000 ||
          options.height > 10000) {
        std::cerr << "velkoro-tool: --content wants WxH in content units, as 1067x1422\n";
        return 1;
      }
    }
    const Script script = writeSolveScript(*p, play, options);
    for (const auto& w : script.warnings) std::cerr << "velkoro-tool: warning: " << w << "\n";
    std::cout << script.text;
    return 0;
  }
  std::cout << "puzzle " << p->id;
  if (level) std::cout << " (level " << level << ")";
  std::cout << ": " << p->clue << "\n";
  for (const auto& line : drawSolution(*p, *solution)) std::cout << "  " << line << "\n";
  std::cout << "solved places (row, col of each block's top-left cell):\n";
  for (size_t b = 0; b < solution->places.size(); ++b) {
    std::cout << "  block " << b + 1 << ": " << solution->places[b].r << ", "
              << solution->places[b].c << "\n";
  }
  std::cout << "drags:\n";
  for (const auto& m : play.moves) {
    std::cout << "  block " << m.block << " to " << m.row << ", " << m.col
              << (m.parking ? " (out of the way)" : "");
    if (!m.joined.empty()) {
      std::cout << " joins";
      for (int id : m.joined) std::cout << " " << id;
    }
    std::cout << "\n";
  }
  if (!play.solved) {
    std::cout << "NOT SOLVED: " << play.failure << "\n";
    return 1;
  }
  std::cout << "one block left after " << play.moves.size() << " drags\n";
  return 0;
}

// Every piece of every picture puzzle measured; faults for plain pieces and for pictures with
// too many look-alike pieces, and the tally by grid.
std::vector<std::string> pictureFaults(const Catalogue& cat, const std::string& resDir,
                                       GridTable& table) {
  std::vector<std::string> faults;
  for (const auto& p : cat.images) {
    const auto image = readPng(resDir + "/x/" + p.imgRes);
    if (!image) continue;  // the record check reports a missing picture
    const auto pieces = measurePieces(*image, p.imgRows, p.imgCols);
    tally(table, p.imgRows, p.imgCols, pieces);
    for (auto& f :
         pieceFaults("picture puzzle " + std::to_string(p.id) + " (" + p.imgRes + ")", pieces))
      faults.push_back(std::move(f));
  }
  return faults;
}

int cmdCheck(const Args& a) {
  const std::string path =
      a.positional.empty() ? std::string(VELKORO_TOOL_CATALOGUE) : a.positional[0];
  auto json = readJson(path);
  if (!json) return 1;
  CheckOptions options;
  if (!a.has("--no-res"))
    options.resDir = a.get("--res", a.positional.empty() ? VELKORO_TOOL_RES_DIR : "");
  std::vector<std::string> faults;
  if (isCatalogue(*json)) {
    auto cat = readCatalogue(*json, faults);
    CatalogueSummary s;
    int repeated = 0;
    GridTable table;
    if (cat) {
      for (auto& f : checkCatalogue(*cat, options, &s)) faults.push_back(std::move(f));
      for (auto& f : catalogueRepeatFaults(*cat)) {
        faults.push_back(std::move(f));
        ++repeated;
      }
      if (!options.resDir.empty()) {
        for (auto& f : pictureFaults(*cat, options.resDir, table)) faults.push_back(std::move(f));
      }
    }
    for (const auto& f : faults) std::cout << path << ": " << f << "\n";
    std::cout << repeated << " repeated puzzles or clue-as-answer faults\n";
    if (!table.empty()) {
      std::cout << "picture pieces by grid:\n";
      for (const auto& line : formatGridTable(table)) std::cout << "  " << line << "\n";
    }
    std::cout << s.words << " word puzzles, " << s.imageClues << " picture-clue puzzles, "
              << s.images << " picture puzzles: " << s.levels << " levels in " << s.packs
              << " packs (" << s.fullPacks << " full, " << s.twoPicturePacks
              << " with two pictures)\n";
  } else {
    options.daily = true;
    auto p = readPuzzle(*json, faults);
    if (p && faults.empty()) faults = checkRecord(*p, options);
    for (const auto& f : faults) std::cout << path << ": " << f << "\n";
    if (p) {
      std::cout << "1 "
                << (p->isPicture()       ? "picture"
                    : p->isPictureClue() ? "picture-clue"
                                         : "word")
                << " puzzle\n";
    }
  }
  std::cout << (faults.empty() ? "ok" : std::to_string(faults.size()) + " faults") << "\n";
  return faults.empty() ? 0 : 1;
}

int cmdList(const Args& a) {
  auto cat = loadCatalogue(a.get("--catalogue", VELKORO_TOOL_CATALOGUE));
  if (!cat) return 1;
  const auto levels = interleave(*cat, {.swapThirdAndFourth = !a.has("--authored-order")});
  for (size_t l = 0; l < levels.size(); ++l) {
    const PuzzleRecord& p = recordOf(*cat, levels[l]);
    if (l % 12 == 0) std::cout << "-- pack " << l / 12 + 1 << "\n";
    std::cout << l + 1 << "\t" << p.id << "\t" << p.clue << "\t";
    if (p.isPicture()) {
      std::cout << p.imgRes << " " << p.imgRows << "x" << p.imgCols;
    } else {
      for (size_t i = 0; i < p.words.size(); ++i) std::cout << (i ? " " : "") << p.words[i];
    }
    std::cout << "\t" << p.blocks.size() << " blocks\n";
  }
  return 0;
}

// A command that turns one plain file into a scrambled one: to --out (atomically) or standard
// output, with the maker's warnings and errors on standard error. `written` says what went out.
template <typename Made, typename Written>
int scrambledFileCommand(const Args& a, Made (*make)(std::string_view), Written written) {
  if (a.positional.size() != 1) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string& path = a.positional[0];
  auto text = readText(path);
  if (!text) {
    std::cerr << "cannot read " << path << "\n";
    return 1;
  }
  const Made made = make(*text);
  for (const auto& w : made.warnings) std::cerr << path << ": warning: " << w << "\n";
  for (const auto& e : made.errors) std::cerr << path << ": " << e << "\n";
  if (!made.scrambled) return 1;
  if (!a.has("--out")) {
    std::cout << *made.scrambled;
    return 0;
  }
  if (!velkoro::platform::writeFileAtomic(a.get("--out"), *made.scrambled)) {
    std::cerr << "cannot write " << a.get("--out") << "\n";
    return 1;
  }
  written(made, a.get("--out"));
  return 0;
}

int cmdConfig(const Args& a) {
  return scrambledFileCommand(a, makeConfigFile, [](const ConfigFile&, const std::string&) {});
}

int cmdCoupons(const Args& a) {
  return scrambledFileCommand(
      a, makeCouponList, [](const CouponListFile& made, const std::string& out) {
        std::cerr << made.coupons << " coupon(s) written to " << out << "\n";
      });
}

int cmdDaily(const Args& a) {
  const bool generated = a.has("--clue") || a.has("--words");
  if (!a.has("--date") || !a.has("--out") || generated == (a.positional.size() == 1) ||
      (generated && !(a.has("--clue") && a.has("--words")))) {
    std::cerr << kUsage;
    return 2;
  }
  std::optional<PuzzleRecord> p;
  if (generated) {
    p = generateFrom(a);
  } else {
    int level = 0;
    p = pickRecord(a, &level);
  }
  if (!p) return 1;
  const std::vector<std::string> faults = checkRecord(*p, {.daily = true});
  for (const auto& f : faults) std::cerr << "velkoro-tool: " << f << "\n";
  if (!faults.empty()) return 1;
  DailyFileRequest req{.date = a.get("--date"),
                       .record = std::move(*p),
                       .outDir = a.get("--out"),
                       .baseUrl = a.get("--base-url")};
  if (a.has("--picture")) req.picture = a.get("--picture");
  const DailyFileResult r = writeDailyFile(std::move(req));
  if (!r.error.empty()) {
    std::cerr << "velkoro-tool: " << r.error << "\n";
    return 1;
  }
  for (const auto& w : r.written) std::cout << "wrote " << w << "\n";
  return 0;
}

int cmdServe(const Args& a) {
  if (a.positional.size() != 1) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string dir = a.positional[0];
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    std::cerr << "velkoro-tool: " << dir << " is not a folder\n";
    return 1;
  }
  const int port = std::atoi(a.get("--port", "0").c_str());
  if (port < 0 || port > 65535) {
    std::cerr << "velkoro-tool: no such port " << a.get("--port") << "\n";
    return 2;
  }
  // The stop signals are taken by sigwait below, on this thread, not by a handler.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  StaticServer server(dir);
  server.setDateShift(86400.0 * std::atof(a.get("--shift-days", "0").c_str()));
  server.setLogging(true);
  if (!server.start(port)) {
    std::cerr << "velkoro-tool: cannot listen on 127.0.0.1:" << port << "\n";
    return 1;
  }
  std::cout << "serving " << dir << " at " << server.url() << std::endl;
  int got = 0;
  sigwait(&stopSignals, &got);
  server.stop();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string cmd = argv[1];
  if (cmd == "--version") {
    std::cout << velkoro::platform::versionLine("velkoro-tool") << "\n";
    return 0;
  }
  if (cmd == "--help" || cmd == "-h") {
    std::cout << kUsage;
    return 0;
  }
  if (auto fault = commandLineFault(std::vector<std::string>(argv + 1, argv + argc))) {
    std::cerr << "velkoro-tool: " << *fault << " (velkoro-tool --help lists the commands)\n";
    return 2;
  }
  const Args a = parseArgs(argc, argv);
  if (cmd == "catalogue") return cmdCatalogue(a);
  if (cmd == "generate") return cmdGenerate(a);
  if (cmd == "solve") return cmdSolve(a);
  if (cmd == "check") return cmdCheck(a);
  if (cmd == "list") return cmdList(a);
  if (cmd == "config") return cmdConfig(a);
  if (cmd == "coupons") return cmdCoupons(a);
  if (cmd == "daily") return cmdDaily(a);
  if (cmd == "serve") return cmdServe(a);
  std::cerr << kUsage;
  return 2;
}
