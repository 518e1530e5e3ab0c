#pragma once
// Builds the blocks of a record as the level screen does, and walks every cell and word of them.
#include <memory>
#include <string>
#include <vector>

#include "puzzle/block.h"

namespace velkoro::fuzz {

// The number of filled cells over all blocks.
inline long buildBlocks(const platform::Json& record) {
  auto words = std::make_shared<std::vector<std::string>>();
  if (const platform::Json* list = platform::getArray(record, "words")) {
    for (const platform::Json& w : *list) words->push_back(platform::asString(w).value_or(""));
  }
  const bool picture = platform::member(record, "imgRes") != nullptr;
  long cells = 0;
  const platform::Json* blocks = platform::getArray(record, "blocks");
  if (!blocks) return 0;
  for (const platform::Json& b : *blocks) {
    puzzle::BlockParams p = puzzle::blockParamsFromRecord(b);
    p.puzzWords = words;
    p.isPicture = picture;
    puzzle::Block block(std::move(p));
    cells += static_cast<long>(block.getPlacements(block.row, block.col).size());
    for (const std::string& w : *words) (void)block.getWordLetters(w);
  }
  return cells;
}

}  // namespace velkoro::fuzz
