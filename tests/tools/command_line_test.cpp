/*
 * Runs a table of command lines through commandLineFault and compares the fault text word for
 * word, or expects none. words() turns a line into the argument list, command name first. The
 * cases include misspelt commands and options, an option left without its value, an argument too
 * many, and a value that merely looks like an option, such as -3 after --shift-days.
 */
#include "tools/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace velkoro::tool {
namespace {

// Splits on blanks without quoting, so no case can hold an argument with a blank in it. An empty
// line gives an empty list, the "no command given" case.
std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

TEST(CommandLineTest, RefusesWhatNoCommandTakesAndSaysWhat) {
  struct Case {
    const char* line;
    const char* fault;  // nullptr: fine
  } cases[] = {
      {"list", nullptr},
      {"list --catalogue x.json --authored-order", nullptr},
      {"list --catalog x", "list: unknown option --catalog"},
      {"list extra", "list: takes no argument, not \"extra\""},
      {"list --catalogue", "list: --catalogue needs a value"},
      {"lsit", "unknown command \"lsit\""},
      {"", "no command given"},
      {"solve --level 3 --script --content 1067x1422", nullptr},
      {"solve level.json", nullptr},
      {"solve a.json b.json", "solve: one argument too many: \"b.json\""},
      {"check --no-res", nullptr},
      {"check --no-res x.json --res dir", nullptr},
      {"check -v", "check: unknown option -v"},
      // A value is taken as it stands, even one that looks like an option.
      {"serve site --shift-days -3", nullptr},
      {"serve site --shift-day 3", "serve: unknown option --shift-day"},
      {"daily --date 2027-01-01 --out d --clue c --words w --base-url u", nullptr},
      {"config conf.json --out velkoro_a", nullptr},
      {"generate --clue x --words y --blocks 3 --seed 2 --id 9", nullptr},
      {"catalogue --words a --clues b --scenes c --out d --threads 2", nullptr},
      {"coupons list.txt --output x", "coupons: unknown option --output"},
      {"config - --out x", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> fault = commandLineFault(words(c.line));
    if (c.fault) {
      // value_or keeps an empty optional from being read: a missing fault shows up as "(fine)" in
      // the mismatch.
      EXPECT_EQ(fault.value_or("(fine)"), c.fault) << c.line;
    } else {
      EXPECT_FALSE(fault) << c.line << ": " << *fault;
    }
  }
}

}  // namespace
}  // namespace velkoro::tool
