// The saved progress of half-solved levels: the store read at start-up, each snapshot matched
// against the shipped puzzle of its level and, when taken, its blocks built as the level screen
// builds them; then the store written back and read again, as the next start would.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "level/progress.h"
#include "tests/fuzz/fuzz_blocks.h"
#include "tests/fuzz/fuzz_catalogue.h"
#include "tests/fuzz/fuzz_docs.h"

using namespace velkoro;
using platform::Json;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::Docs docs;
  const puzzle::Catalogue& catalogue = fuzz::shippedCatalogue();
  docs.put(std::string(level::progress::fileName),
           std::string_view(reinterpret_cast<const char*>(data), size));

  level::Progress progress(docs.io());
  std::vector<std::string> keys;
  for (auto it = progress.store().data().begin(); it != progress.store().data().end(); ++it) {
    keys.push_back(it.key());
  }
  for (const std::string& key : keys) {
    std::optional<Json> saved = progress.loadLevel(key);
    int levelNumber = 1;
    std::from_chars(key.data(), key.data() + key.size(), levelNumber);
    puzzle::PuzzleRecord puzzle = catalogue.at(levelNumber);
    if (!puzzle) puzzle = catalogue.at(1);
    std::optional<Json> restored = level::restoreRecord(saved ? &*saved : nullptr, *puzzle);
    if (!restored) continue;
    // A snapshot taken holds no more cells than its puzzle.
    if (fuzz::buildBlocks(*restored) > fuzz::buildBlocks(*puzzle)) __builtin_trap();
    progress.saveLevel(key, restored);
  }

  // The snapshots reach the disk before the input ends: every allocation the input made is then
  // freed within it (the fuzzer's leak check runs on any input that ends with more allocations
  // than frees, and takes a hundred times longer than the input), and the next start below
  // reads what was written. It must find the store exactly as it was left.
  docs.files().flushWrites();
  level::Progress again(docs.io());
  if (again.store().data() != progress.store().data()) __builtin_trap();
  return 0;
}
