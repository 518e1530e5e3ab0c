/*
 * Holds the table of commands and tests a command line against it by its words alone, without
 * opening a file or converting a number. commandLineFault looks up the first word through
 * findCommand, then walks the rest from left to right and returns the first fault it meets. A
 * command or option missing from the table is refused, so the table has to grow with each new one.
 */
#include "tools/command_line.h"

#include <algorithm>

namespace velkoro::tool {

namespace {

bool listed(const std::vector<std::string_view>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

const std::vector<CommandSpec>& commandSpecs() {
  // Built on the first call and not changed after, so the pointers that findCommand gives out stay
  // valid while commands run.
  static const std::vector<CommandSpec> specs = {
      {"catalogue", {"--words", "--clues", "--scenes", "--out", "--compare", "--threads"}, {}, 0},
      {"generate", {"--clue", "--words", "--blocks", "--seed", "--id"}, {}, 0},
      {"solve",
       {"--level", "--catalogue", "--content", "--screen", "--platform", "--model", "--inches"},
       {"--authored-order", "--script"},
       1},
      {"check", {"--res"}, {"--no-res"}, 1},
      {"list", {"--catalogue"}, {"--authored-order"}, 0},
      {"config", {"--out"}, {}, 1},
      {"coupons", {"--out"}, {}, 1},
      {"daily",
       {"--date", "--out", "--clue", "--words", "--blocks", "--seed", "--picture", "--base-url"},
       {},
       1},
      {"serve", {"--port", "--shift-days"}, {}, 1},
  };
  return specs;
}

const CommandSpec* findCommand(std::string_view name) {
  for (const CommandSpec& s : commandSpecs())
    if (s.name == name) return &s;
  return nullptr;
}

std::optional<std::string> commandLineFault(const std::vector<std::string>& words) {
  if (words.empty()) return "no command given";
  const CommandSpec* spec = findCommand(words[0]);
  if (!spec) return "unknown command \"" + words[0] + "\"";
  const std::string prefix = words[0] + ": ";
  size_t arguments = 0;
  for (size_t i = 1; i < words.size(); ++i) {
    const std::string& w = words[i];
    // A lone "-" is a plain argument; "-x" and "--x" are options.
    if (w.size() > 1 && w[0] == '-') {
      if (listed(spec->flags, w)) continue;
      if (!listed(spec->valueOptions, w)) return prefix + "unknown option " + w;
      if (i + 1 >= words.size()) return prefix + w + " needs a value";
      // The value is stepped over unread, so it may start with a dash: in "serve DIR --shift-days
      // -1" the -1 is not taken for an option.
      ++i;
      continue;
    }
    if (++arguments > spec->maxArguments)
      return prefix + (spec->maxArguments == 0 ? "takes no argument, not \"" + w + "\""
                                               : "one argument too many: \"" + w + "\"");
  }
  return std::nullopt;
}

}  // namespace velkoro::tool
