// velkoro-tool generate, solve and daily: one puzzle record made, solved or written as a day's
// file.
#include "tools/commands.h"

#include <cstdlib>
#include <iostream>

#include "app/device.h"
#include "app/launch_options.h"
#include "play/script_writer.h"
#include "play/solver.h"
#include "tools/checker.h"
#include "tools/daily_file.h"

namespace velkoro::tool {

// Exits with 2 and the usage text when an option is missing, 1 when no record could be made, and 0
// once the JSON is on stdout.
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

// Works in two stages that can fail separately: solveLayout finds where the blocks belong, then
// playToSolution turns that arrangement into drags. Without an arrangement nothing reaches stdout.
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
  // In script mode stdout carries the script alone, so an unsolved playthrough stops here before
  // anything is printed. The plain report further down prints the drags first and then tells the
  // failure.
  if (a.has("--script")) {
    if (!play.solved) {
      std::cerr << "velkoro-tool: the game's rules do not solve puzzle " << p->id << ": "
                << play.failure << "\n";
      return 1;
    }
    ScriptOptions options;
    if (a.has("--screen") || a.has("--platform") || a.has("--model") || a.has("--inches")) {
      // The game's own reading of these options, and its own rule for the content area.
      std::vector<std::string> launch;
      // Only the options that were given are passed on, each as its name followed by its value.
      for (const char* k : {"--screen", "--platform", "--model", "--inches"})
        if (a.has(k)) launch.insert(launch.end(), {k, a.get(k)});
      const velkoro::app::ParseResult parsed = velkoro::app::parseLaunchOptions(launch);
      if (!parsed.error.empty()) {
        std::cerr << "velkoro-tool: " << parsed.error << "\n";
        return 1;
      }
      const velkoro::app::ContentSize content =
          velkoro::app::Device(velkoro::app::deviceFacts(parsed.options)).contentSize();
      options.width = content.width;
      options.height = content.height;
    }
    // Read after the device options so that an explicit size wins when both are given.
    if (a.has("--content")) {
      const std::string c = a.get("--content");
      char* end = nullptr;
      // strtod leaves end on the first character it did not read, and end points into c, so c has
      // to outlive the parse. For "1067x1422" it stops on the x and the height is read from the
      // character after it.
      options.width = std::strtod(c.c_str(), &end);
      if (*end == 'x') options.height = std::strtod(end + 1, &end);
      // Leftover text or a side outside 100 to 10000 is refused; both limits are allowed. "1067x"
      // fails too, since an empty height reads as 0.
      if (*end != '\0' || options.width < 100 || options.height < 100 || options.width > 10000 ||
          options.height > 10000) {
        std::cerr << "velkoro-tool: --content wants WxH in content units, as 1067x1422\n";
        return 1;
      }
    }
    const Script script = writeSolveScript(*p, play, options);
    // Warnings go to stderr, which keeps them out of a script redirected from stdout.
    for (const auto& w : script.warnings) std::cerr << "velkoro-tool: warning: " << w << "\n";
    std::cout << script.text;
    return 0;
  }
  std::cout << "puzzle " << p->id;
  if (level) std::cout << " (level " << level << ")";
  std::cout << ": " << p->clue << "\n";
  for (const auto& line : drawSolution(*p, *solution)) std::cout << "  " << line << "\n";
  std::cout << "solved places (row, col of each block's top-left cell):\n";
  // Blocks are shown counting from 1 while places is indexed from 0, so places[0] prints as block
  // 1.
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
  // The drags that were made stay in the output above the reason, and the exit code of 1 lets a
  // calling script notice.
  if (!play.solved) {
    std::cout << "NOT SOLVED: " << play.failure << "\n";
    return 1;
  }
  std::cout << "one block left after " << play.moves.size() << " drags\n";
  return 0;
}

int cmdDaily(const Args& a) {
  const bool generated = a.has("--clue") || a.has("--words");
  // The equality holds, and the usage is shown, when both sources are named (--clue with one
  // positional) or neither is. The last clause catches --clue without --words or the reverse,
  // because either one alone sets generated.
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
  // The record is checked before anything is written. All its faults are printed in one go, and a
  // single one is enough to stop the command.
  const std::vector<std::string> faults = checkRecord(*p, {.daily = true});
  for (const auto& f : faults) std::cerr << "velkoro-tool: " << f << "\n";
  if (!faults.empty()) return 1;
  // The record is moved out of p here, so p must not be read after this point.
  DailyFileRequest req{.date = a.get("--date"),
                       .record = std::move(*p),
                       .outDir = a.get("--out"),
                       .baseUrl = a.get("--base-url")};
  // Set only when the option is given, so the request otherwise keeps its own default.
  if (a.has("--picture")) req.picture = a.get("--picture");
  const DailyFileResult r = writeDailyFile(std::move(req));
  if (!r.error.empty()) {
    std::cerr << "velkoro-tool: " << r.error << "\n";
    return 1;
  }
  for (const auto& w : r.written) std::cout << "wrote " << w << "\n";
  return 0;
}

}  // namespace velkoro::tool
