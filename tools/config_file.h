#pragma once
// The static configuration file: a JSON object of configuration values that a person edits in
// the clear, written in the scrambled form that the game's static-file source reads.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkoro::tool {

struct ConfigFile {
  // The scrambled text to serve; nothing when the input is not one JSON object.
  std::optional<std::string> scrambled;
  // Why there is nothing, or what looks wrong but is kept: a key the game does not know (a
  // typing slip the game would ignore) or a value of another JSON type than the built-in one
  // (which the game would read as absent).
  std::vector<std::string> errors, warnings;
};

ConfigFile makeConfigFile(std::string_view plainJson);

}  // namespace velkoro::tool
