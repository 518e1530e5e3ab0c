#pragma once
// The commands of velkoro-tool, a function each (in the files named after their groups), and what
// they share: the parsed command line, reading the files they are given, and the record a
// command works on, picked by level or read from a file.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/record.h"
#include "tools/catalogue_builder.h"

namespace velkoro::tool {

// The usage text: printed for --help, and after a command line a command cannot run.
extern const char* const kUsage;

struct Args {
  std::vector<std::string> positional;
  std::map<std::string, std::string> options;
  bool has(const std::string& k) const { return options.count(k) != 0; }
  std::string get(const std::string& k, const std::string& def = "") const {
    auto it = options.find(k);
    return it == options.end() ? def : it->second;
  }
};

// The words after the command: options (a flag alone, or with the word after it) and plain
// arguments.
Args parseArgs(int argc, char** argv);

// The file's bytes; nothing when it cannot be read.
std::optional<std::string> readText(const std::string& path);
// The file as JSON; nothing (and a line on standard error) when it cannot be read or parsed.
std::optional<Json> readJson(const std::string& path);
// A catalogue holds lists of records; a record has an id or a clue (a record missing its blocks
// is still a record, and is told so).
bool isCatalogue(const Json& j);
// The catalogue of the file; nothing, with its faults on standard error, when it has any.
std::optional<Catalogue> loadCatalogue(const std::string& path);
// A word puzzle generated from --clue, --words, --blocks, --seed and --id.
std::optional<PuzzleRecord> generateFrom(const Args& a);
// The record of --level N in the catalogue (and N in levelOut), or of the file given.
std::optional<PuzzleRecord> pickRecord(const Args& a, int* levelOut);

// The catalogue's commands (tools/catalogue_commands.cpp).
int cmdCatalogue(const Args& a);
int cmdCheck(const Args& a);
int cmdList(const Args& a);
// The commands on one record (tools/record_commands.cpp).
int cmdGenerate(const Args& a);
int cmdSolve(const Args& a);
int cmdDaily(const Args& a);
// The scrambled files the game downloads (tools/scrambled_commands.cpp).
int cmdConfig(const Args& a);
int cmdCoupons(const Args& a);
// A folder on loopback HTTP (tools/serve_command.cpp).
int cmdServe(const Args& a);

}  // namespace velkoro::tool
