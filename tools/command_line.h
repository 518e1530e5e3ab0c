#pragma once
// What each command of velkoro-tool takes: its options (with a value, or flags alone) and how
// many plain arguments. A command line outside that (an unknown command, an option misspelt, a
// value missing, an argument too many) is refused with one line before anything runs, so a typo
// never runs a command on its defaults.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkoro::tool {

struct CommandSpec {
  std::string_view name;
  std::vector<std::string_view> valueOptions;  // "--out FILE"
  std::vector<std::string_view> flags;         // "--no-res"
  size_t maxArguments = 0;
};

// Every command, in the order of the usage text.
const std::vector<CommandSpec>& commandSpecs();
const CommandSpec* findCommand(std::string_view name);

// The fault of a command line (the words after the program's name), as the one line to print
// ("unknown command \"x\"", "list: unknown option --catalog", ...); nothing when it is fine.
std::optional<std::string> commandLineFault(const std::vector<std::string>& words);

}  // namespace velkoro::tool
