// velkoro-tool: makes, solves and checks the game's puzzle records. Each command is a function
// of its own (tools/commands.h); this file only picks one.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/build_version.h"
#include "tools/command_line.h"
#include "tools/commands.h"

using namespace velkoro::tool;

namespace {

// Each function's return value becomes the exit status. A new command needs a row here to be
// reachable.
const std::pair<std::string_view, int (*)(const Args&)> kCommands[] = {
    {"catalogue", cmdCatalogue}, {"generate", cmdGenerate}, {"solve", cmdSolve},
    {"check", cmdCheck},         {"list", cmdList},         {"config", cmdConfig},
    {"coupons", cmdCoupons},     {"daily", cmdDaily},       {"serve", cmdServe},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string cmd = argv[1];
  // The version and help options are answered before the command line is checked, and exit with 0;
  // usage errors exit with 2.
  if (cmd == "--version") {
    std::cout << velkoro::platform::versionLine("velkoro-tool") << "\n";
    return 0;
  }
  if (cmd == "--help" || cmd == "-h") {
    std::cout << kUsage;
    return 0;
  }
  // Checked before parsing, so no command runs on a line with a fault. The program's own name is
  // left out.
  if (auto fault = commandLineFault(std::vector<std::string>(argv + 1, argv + argc))) {
    std::cerr << "velkoro-tool: " << *fault << " (velkoro-tool --help lists the commands)\n";
    return 2;
  }
  const Args a = parseArgs(argc, argv);
  for (const auto& [name, run] : kCommands)
    if (cmd == name) return run(a);
  // Reached only when no row of the table has the name.
  std::cerr << kUsage;
  return 2;
}
