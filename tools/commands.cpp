/*
 * Turns the command line into Args, and Args into the record or catalogue that a command works on.
 * The readers build on each other: pickRecord goes through loadCatalogue or readJson, and both end
 * in readText. On failure they return nothing after writing the reason to standard error, apart
 * from readText, which is silent and leaves the message to its caller. Numbers are converted by
 * atoi or strtoull, so a word that is no number counts as 0.
 */
#include "tools/commands.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/generator.h"
#include "tools/interleave.h"

namespace velkoro::tool {

// A raw string, so its line breaks and columns print exactly as typed. The options it names are
// also listed in commandSpecs, and those without a value in parseArgs, so a change to one has to
// be carried to the others.
const char* const kUsage = R"(usage: velkoro-tool COMMAND [options]
       velkoro-tool --version | --help

  catalogue --words FILE --clues FILE --scenes FILE (--out FILE | --compare FILE) [--threads N]
      build the catalogue from the authoring files and write it, or compare it with a file
      (exit 1 when they differ)
  generate --clue TEXT --words "W1 W2 ..." [--blocks N] [--seed N] [--id N]
      make one word puzzle record and print it
  solve FILE | --level N [--catalogue FILE] [--authored-order]
        [--script [--screen WxH [--platform P] [--model M] [--inches WxH] | --content WxH]]
      find the solved arrangement and the drags that reach it; with --script print an input
      script for the headless runner instead (start it with --start scene_level --level N and
      the same --screen, --platform, --model and --inches), for the content area the game
      makes of that screen (the simulator's 900x1600 by default), or for a content area of WxH
      units given outright (an iPad's 1536x2048 pixels are 1067x1422); the board is where the
      game puts it when no banner comes (the desktop's ad networks have none unless told)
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

Args parseArgs(int argc, char** argv) {
  // Options that stand alone. One left out of this list would swallow the word after it as its
  // value: without "--no-res" here, "check --no-res FILE" would lose FILE from the plain
  // arguments.
  static const char* flags[] = {"--script", "--authored-order", "--no-res"};
  Args a;
  // Index 0 is the program and 1 the command, so the options start at 2. An option given twice
  // keeps its last value, since the later one overwrites the map entry.
  for (int i = 2; i < argc; ++i) {
    std::string s = argv[i];
    if (s.rfind("--", 0) != 0) {
      a.positional.push_back(s);
      continue;
    }
    bool flag = false;
    for (const char* f : flags) flag = flag || s == f;
    // A flag is stored as "1", so has() finds it. An option at the very end has no word to take
    // and is stored the same way, which keeps argv[++i] within bounds.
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

std::optional<PuzzleRecord> generateFrom(const Args& a) {
  WordPuzzleSpec spec{.id = std::atoi(a.get("--id", "1").c_str()), .clue = a.get("--clue")};
  std::istringstream words(a.get("--words"));
  for (std::string w; words >> w;) spec.words.push_back(w);
  // Counts the cells of the words when each joins the ones before it in one shared cell, at two
  // bytes a letter. Words of 10 and 8 bytes are 5 and 4 letters: 1 + 4 + 3 = 8 cells. The count
  // matters only when --blocks is not given.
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

// levelOut is written only for --level, after the range test; for a file it keeps what the caller
// put in it. With --level, a file argument is ignored.
std::optional<PuzzleRecord> pickRecord(const Args& a, int* levelOut) {
  if (a.has("--level")) {
    auto cat = loadCatalogue(a.get("--catalogue", VELKORO_TOOL_CATALOGUE));
    if (!cat) return std::nullopt;
    const auto levels = interleave(*cat, {.swapThirdAndFourth = !a.has("--authored-order")});
    const int n = std::atoi(a.get("--level").c_str());
    // Levels count from 1. A word that is no number gives 0 and is caught here too, before
    // levels[n - 1] is read.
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

}  // namespace velkoro::tool
