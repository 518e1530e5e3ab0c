/*
 * Turns a level in play into a JSON snapshot and checks a stored snapshot before play goes on from
 * it. saveStatus builds a record from the live state and puts it in the store under the level's
 * key; loadLevel returns the stored object unchecked, and restoreRecord then compares it with the
 * puzzle and rebuilds its blocks. In the restored record the blocks and words come from the
 * snapshot, the clue fields from the puzzle.
 */
#include "level/progress.h"

namespace velkoro::level {

namespace {

using platform::Json;

// Fields always taken from the puzzle being played, never from a snapshot.
constexpr std::string_view kPuzzleFields[] = {"mys", "orgClue", "clue"};
constexpr std::string_view kPictureFields[] = {"imgRes", "imgH",    "imgW",
                                               "id",     "imgRows", "imgCols"};

// A key the source lacks is erased from the target, so a stale snapshot value cannot outlive its
// removal from the puzzle.
void copyField(Json& to, const Json& from, std::string_view key) {
  if (const Json* v = platform::member(from, key)) {
    to[std::string(key)] = *v;
  } else {
    to.erase(std::string(key));
  }
}

// A block record with its letters as a list of row lists, or nothing when it is no record.
std::optional<Json> normaliseBlock(const Json& block) {
  if (!block.is_object()) return std::nullopt;
  Json out = block;
  const int rows = static_cast<int>(platform::getInt(block, "rows").value_or(0));
  const int cols = static_cast<int>(platform::getInt(block, "cols").value_or(0));
  const Json* letters = platform::member(block, "letters");
  puzzle::Grid grid = puzzle::parseLetters(letters ? *letters : Json(), rows, cols);
  out["letters"] = puzzle::lettersToJson(grid);
  return out;
}

}  // namespace

// Daily puzzles share one key, so a new day's snapshot replaces the old one; the id check in
// restoreRecord tells them apart.
std::string progressKey(bool isDaily, std::int64_t level) {
  return isDaily ? std::string(progress::dailyKey) : std::to_string(level);
}

Json progressRecord(const Json& puzzleId, const std::vector<std::string>& words,
                    const std::vector<BlockPtr>& blocks) {
  Json list = Json::array();
  for (const BlockPtr& b : blocks) {
    // When no block is left the list is empty, and restoreRecord refuses such a record.
    if (!b || b->destroyed) continue;
    list.push_back({{"letters", puzzle::lettersToJson(b->letters)},
                    {"rows", b->rows},
                    {"cols", b->cols},
                    {"col", b->col},
                    {"row", b->row}});
  }
  return {{"id", puzzleId}, {"words", words}, {"blocks", std::move(list)}};
}

std::optional<Json> restoreRecord(const Json* saved, const Json& puzzle) {
  if (!saved || !saved->is_object()) return std::nullopt;
  const Json* id = platform::member(*saved, "id");
  const Json* puzzleId = platform::member(puzzle, "id");
  // A null id is refused even when the puzzle's id is null too, since two nulls would compare
  // equal.
  if (!id || !puzzleId || id->is_null() || *id != *puzzleId) return std::nullopt;
  const Json* blocks = platform::getArray(*saved, "blocks");
  const Json* words = platform::getArray(*saved, "words");
  if (!blocks || blocks->empty() || !words) return std::nullopt;

  Json out = *saved;
  Json list = Json::array();
  for (const Json& b : *blocks) {
    auto block = normaliseBlock(b);
    // One bad block rejects the whole snapshot, because a board short of a block would lack its
    // letters.
    if (!block) return std::nullopt;
    list.push_back(std::move(*block));
  }
  out["blocks"] = std::move(list);
  for (auto key : kPuzzleFields) copyField(out, puzzle, key);
  if (platform::member(puzzle, "imgRes")) {
    for (auto key : kPictureFields) copyField(out, puzzle, key);
  }
  return out;
}

// The snapshot is written after every join: the move handler hands it to the background writer
// instead of waiting for the disk.
Progress::Progress(app::IoUtils& io)
    : store_(io, std::string(progress::fileName), app::Writes::Behind) {}

std::optional<Json> Progress::loadLevel(std::string_view key) const {
  Json v = store_.get(key);
  if (!v.is_object()) return std::nullopt;
  return v;
}

void Progress::saveLevel(std::string_view key, const std::optional<Json>& record) {
  // Clearing a level that has no entry writes nothing. Otherwise null is stored, which loadLevel
  // reads as no snapshot because it is not an object.
  if (!record && !store_.has(key)) return;
  store_.set(key, record ? *record : Json());
}

void Progress::saveStatus(const LevelState& state) {
  saveLevel(state.progressKey, progressRecord(state.puzzleId, state.words(), state.blocks));
}

}  // namespace velkoro::level
