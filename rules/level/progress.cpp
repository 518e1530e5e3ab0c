#include "level/progress.h"

#include <algorithm>
#include <cstdint>

namespace velkoro::level {

namespace {

using platform::Json;

// Fields always taken from the puzzle being played, never from a snapshot.
constexpr std::string_view kPuzzleFields[] = {"mys", "orgClue", "clue"};
constexpr std::string_view kPictureFields[] = {"imgRes", "imgH",    "imgW",
                                               "id",     "imgRows", "imgCols"};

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

// What a snapshot of a puzzle can hold at most: as many blocks as the puzzle has (joins only
// make fewer), grids no taller or wider than all its blocks put end to end, and no more filled
// cells than it has.
struct Extent {
  std::size_t blocks = 0;
  std::int64_t rows = 0, cols = 0, cells = 0;
};

std::int64_t filledCells(const puzzle::Grid& grid) {
  std::int64_t n = 0;
  for (int r = 1; r <= grid.rows(); ++r) {
    for (int c = 1; c <= grid.cols(); ++c) n += grid.at(r, c).empty() ? 0 : 1;
  }
  return n;
}

Extent extentOf(const Json& puzzle) {
  Extent e;
  const Json* blocks = platform::getArray(puzzle, "blocks");
  if (!blocks) return e;
  for (const Json& b : *blocks) {
    puzzle::BlockParams p = puzzle::blockParamsFromRecord(b);
    ++e.blocks;
    e.rows += std::max(p.rows, p.letters.rows());
    e.cols += std::max(p.cols, p.letters.cols());
    e.cells += filledCells(p.letters);
  }
  return e;
}

}  // namespace

std::string progressKey(bool isDaily, std::int64_t level) {
  return isDaily ? std::string(progress::dailyKey) : std::to_string(level);
}

Json progressRecord(const Json& puzzleId, const std::vector<std::string>& words,
                    const std::vector<BlockPtr>& blocks) {
  Json list = Json::array();
  for (const BlockPtr& b : blocks) {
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
  if (!id || !puzzleId || id->is_null() || *id != *puzzleId) return std::nullopt;
  const Json* blocks = platform::getArray(*saved, "blocks");
  const Json* words = platform::getArray(*saved, "words");
  if (!blocks || blocks->empty() || !words) return std::nullopt;

  // Sizes are checked before any grid is made: a damaged or edited file could otherwise ask
  // for many huge blocks.
  const Extent most = extentOf(puzzle);
  if (blocks->size() > most.blocks) return std::nullopt;
  for (const Json& b : *blocks) {
    if (!b.is_object()) return std::nullopt;
    const std::int64_t rows = platform::getInt(b, "rows").value_or(0);
    const std::int64_t cols = platform::getInt(b, "cols").value_or(0);
    if (rows < 0 || cols < 0 || rows > most.rows || cols > most.cols) return std::nullopt;
  }

  Json out = *saved;
  Json list = Json::array();
  std::int64_t cells = 0;
  for (const Json& b : *blocks) {
    auto block = normaliseBlock(b);
    if (!block) return std::nullopt;
    const puzzle::BlockParams p = puzzle::blockParamsFromRecord(*block);
    if (p.letters.rows() > most.rows || p.letters.cols() > most.cols) return std::nullopt;
    cells += filledCells(p.letters);
    list.push_back(std::move(*block));
  }
  if (cells > most.cells) return std::nullopt;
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
  if (!record && !store_.has(key)) return;
  store_.set(key, record ? *record : Json());
}

void Progress::saveStatus(const LevelState& state) {
  saveLevel(state.progressKey, progressRecord(state.puzzleId, state.words(), state.blocks));
}

}  // namespace velkoro::level
