// Configuration values as a remote source delivers them (the remote-config service, the
// backend's configuration object, the static configuration file): any JSON object as the
// source's table, every key read through every typed reader and picked from, and the catalogue
// built with the values it reads (hidden clues, timer maps, pictures per pack).
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "app/config_source.h"
#include "app/configuration.h"
#include "app/device.h"
#include "app/picker.h"
#include "app/settings.h"
#include "puzzle/puzzles.h"
#include "tests/fuzz/fuzz_catalogue.h"
#include "tests/fuzz/fuzz_docs.h"

using namespace velkoro;
using platform::Json;

namespace {

// A few dozen shipped puzzles of each list: enough for every pattern and timer position the
// configuration can move, small enough to build thousands of times a second.
const puzzle::SourceLists& someSources() {
  static const puzzle::SourceLists lists = [] {
    puzzle::SourceLists l;
    for (const puzzle::PuzzleRecord& r : fuzz::shippedCatalogue().levels()) {
      const bool picture = platform::member(*r, "imgRes") != nullptr;
      const std::string clue = platform::getString(*r, "clue").value_or("");
      const bool pictureClue = clue.find(".png") != std::string::npos;
      auto& to = picture ? l.images : pictureClue ? l.imageClues : l.words;
      if (to.size() < 40) to.push_back(*r);
    }
    return l;
  }();
  return lists;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::Docs docs;
  static app::Settings settings(docs.io());
  auto table = platform::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!table || !table->is_object()) return 0;

  app::MemoryConfigSource source;
  source.table = *table;
  app::DeviceFacts facts;
  facts.model = (size % 2) ? "iPhone14,2" : "Pixel 7";
  app::Device device(facts);
  std::mt19937_64 rng(size);
  app::Configuration config(settings, device, {source, source, source}, app::randomFrom(rng));

  const Json defaults = app::conf::defaults(device.isiOS);
  std::vector<std::string> keys;
  for (auto it = defaults.begin(); it != defaults.end(); ++it) keys.push_back(it.key());
  for (auto it = table->begin(); it != table->end(); ++it) keys.push_back(it.key());
  for (const std::string& key : keys) {
    (void)config.get(key);
    (void)config.getNumber(key);
    (void)config.getBool(key);
    (void)config.getString(key);
    const std::int64_t n = config.getInt(key);
    if (n < INT32_MIN || n > INT32_MAX) __builtin_trap();
    (void)config.pick(key);
  }

  puzzle::CatalogueInputs in;
  in.isiOS = device.isiOS;
  in.config = [&config](std::string_view key) { return config.get(key); };
  puzzle::Catalogue catalogue(someSources(), in);
  for (const puzzle::PuzzleRecord& r : catalogue.levels()) {
    (void)platform::getNumber(*r, "timer");
  }
  return 0;
}
