/*
 * Fills a level's state from a puzzle record and makes independent copies of such a state.
 * loadPuzzle settles the picture flag and the word list before it builds the blocks, because each
 * block's parameters take both. Block lists and word tables from an earlier puzzle are cleared, so
 * a state can be loaded again.
 */
#include "level/level_state.h"

#include <unordered_map>

namespace velkoro::level {

// The prefix keeps a day's key apart from a bare puzzle id.
platform::Json dailyHintKey(const std::string& dailyId) {
  return "daily:" + dailyId;
}

void loadPuzzle(LevelState& state, const platform::Json& record,
                const puzzle::BlockViewFactory& factory) {
  const platform::Json* id = platform::member(record, "id");
  state.puzzleId = id ? *id : platform::Json();
  // Reads state.isDaily, which the caller must have set beforehand; the record does not change it.
  state.hintKey = state.isDaily ? dailyHintKey(platform::getString(record, "dailyId").value_or(""))
                                : state.puzzleId;
  state.clue = platform::getString(record, "clue").value_or("");
  state.orgClue = platform::getString(record, "orgClue");
  // Having the imgRes member is what makes a picture puzzle; its type is not checked.
  state.isPicture = platform::member(record, "imgRes") != nullptr;
  state.imgRows = static_cast<int>(platform::getInt(record, "imgRows").value_or(0));
  state.imgCols = static_cast<int>(platform::getInt(record, "imgCols").value_or(0));

  // A new list for each load, not the old one refilled, since earlier blocks may still share the
  // old one.
  auto words = std::make_shared<std::vector<std::string>>();
  if (const platform::Json* list = platform::getArray(record, "words")) {
    for (const auto& w : *list) {
      // A word of the wrong type keeps its place, so later indices still name their words.
      words->push_back(platform::asString(w).value_or(""));
    }
  }
  state.levelWords = words;

  state.blocks.clear();
  state.words2Blocks.clear();
  state.wordToOrientation.clear();
  state.wordsBlocksOrder.clear();
  state.remainWords.clear();
  // Ids start at 1 because BoardTable::unifyBlocks takes 0 for a block without an id.
  int nextId = 1;
  if (const platform::Json* list = platform::getArray(record, "blocks")) {
    for (const auto& b : *list) {
      // A skipped entry uses up no id: of three entries with a bad one in the middle, the blocks
      // get 1 and 2.
      if (!b.is_object()) continue;
      puzzle::BlockParams params = puzzle::blockParamsFromRecord(b);
      params.puzzWords = state.levelWords;
      params.isPicture = state.isPicture;
      params.viewFactory = factory;
      auto block = std::make_shared<Block>(std::move(params));
      block->id = nextId++;
      state.blocks.push_back(std::move(block));
    }
  }
}

LevelState copyState(const LevelState& state) {
  // This copies the block pointers only, so until the loops below replace them both states share
  // the same blocks.
  LevelState copy = state;
  // Maps each original to its one copy. A block that stands in the list and under several words
  // must stay a single block in the copy, or a change made through one place would not show in the
  // others.
  std::unordered_map<const Block*, BlockPtr> copies;
  auto copyOf = [&](const BlockPtr& b) -> BlockPtr {
    if (!b) return nullptr;
    BlockPtr& c = copies[b.get()];
    if (!c) c = b->copyModel();
    return c;
  };
  for (BlockPtr& b : copy.blocks) b = copyOf(b);
  for (auto& [word, list] : copy.words2Blocks) {
    for (BlockPtr& b : list) b = copyOf(b);
  }
  return copy;
}

}  // namespace velkoro::level
