#pragma once
// Saved progress of half-solved levels: per level, and one slot for the daily puzzle, a snapshot
// of the blocks taken after every join that leaves more than one block. A level opens again as
// it was left, already-joined blocks as single blocks, every block where the player put it.
// Found words are not stored: a word is found once all its letters lie in one block.
//
// The store "progress" is one JSON object keyed by "daily" or the level number as text; each
// value is a record {id, words, blocks}, the blocks as {rows, cols, row, col, letters}.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/data_saver.h"
#include "level/level_state.h"

namespace velkoro::level {

namespace progress {
inline constexpr std::string_view fileName = "progress";
inline constexpr std::string_view dailyKey = "daily";
}  // namespace progress

// "daily" for the daily puzzle, else the level number as text.
std::string progressKey(bool isDaily, std::int64_t level);

// A snapshot of the given blocks: {id, words, blocks} with every block's letters, rows, cols,
// col and row, in the list's order. Destroyed blocks are left out.
platform::Json progressRecord(const platform::Json& puzzleId, const std::vector<std::string>& words,
                              const std::vector<BlockPtr>& blocks);

// The record to play when a snapshot was saved for the puzzle about to be played: the snapshot
// when its id equals the puzzle's, with every block's letters rows back in list form (a reader
// may have turned them into objects keyed by the column's decimal text), and the clue, the
// hidden-clue mark and the real clue taken from the puzzle (for a picture puzzle its picture
// fields too). Nothing when there is no snapshot, when it belongs to another puzzle, or when it
// is not a usable record (no blocks list, no words list, blocks that are not records) or cannot
// be a state of the puzzle (more blocks than the puzzle has, a grid taller or wider than all its
// blocks together, more filled cells than it has).
std::optional<platform::Json> restoreRecord(const platform::Json* saved,
                                            const platform::Json& puzzle);

class Progress {
 public:
  explicit Progress(app::IoUtils& io);

  // The record saved under the key, or nothing (also for a value that is no record).
  std::optional<platform::Json> loadLevel(std::string_view key) const;
  std::optional<platform::Json> loadLevel(std::int64_t level) const {
    return loadLevel(progressKey(false, level));
  }
  // Stores the record under the key and writes the file (encoded at once, written and synced by
  // the background writer, see app::Writes::Behind); nothing removes the entry.
  void saveLevel(std::string_view key, const std::optional<platform::Json>& record);
  void saveLevel(std::int64_t level, const std::optional<platform::Json>& record) {
    saveLevel(progressKey(false, level), record);
  }
  // Saves a snapshot of the level's blocks under its progressKey.
  void saveStatus(const LevelState& state);

  const app::DataSaver& store() const { return store_; }

 private:
  app::DataSaver store_;
};

}  // namespace velkoro::level
