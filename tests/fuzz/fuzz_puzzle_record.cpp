// A puzzle record from outside: a catalogue entry, or the day's puzzle as a download delivers it
// (the same record form). The input is one record or a whole catalogue ({"words": [...],
// "imageClues": [...], "images": [...]}); records within the limits a downloaded record is held
// to are built into blocks, a catalogue is interleaved into levels.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "puzzle/puzzles.h"
#include "puzzle/record_limits.h"
#include "tests/fuzz/fuzz_blocks.h"

using namespace velkoro;
using platform::Json;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto value = platform::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!value) return 0;
  if (platform::member(*value, "blocks")) {
    // A day's record is first held to the limits; the game builds only what passes them.
    const std::optional<std::string> beyond = puzzle::record::beyondLimits(*value);
    if (beyond && beyond->empty()) __builtin_trap();  // a refusal always says why
    if (!beyond) (void)fuzz::buildBlocks(*value);
    return 0;
  }
  puzzle::Catalogue catalogue(puzzle::sourceListsFromJson(*value), puzzle::CatalogueInputs{});
  for (std::size_t level = 1; level <= catalogue.size(); ++level) {
    (void)fuzz::buildBlocks(*catalogue.at(static_cast<int>(level)));
  }
  return 0;
}
