#pragma once
// A key-value store kept as one JSON object in one file of the documents folder. The file is read
// once, when the store is made; every change rewrites it whole (atomically).
//
// Keys of JSON objects are always text. A map keyed by whole numbers (a pack number, say) is kept
// as an object whose keys are the numbers' decimal text: write and read it with intKey(n) or
// atIntKey(map, n), and it answers lookups by the same numbers after a restart. A map keyed by
// text is kept as is. Lists stay lists.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/io_utils.h"

namespace velkoro::app {

// The key under which a number-keyed map keeps the entry for n: its decimal text ("21").
std::string intKey(std::int64_t n);
// The entry for n of a number-keyed map, or nullptr when `map` is not an object or lacks it.
const Json* atIntKey(const Json& map, std::int64_t n);
// The number a key of a number-keyed map stands for; nothing for a key that is not a plain
// decimal whole number ("07" and "+7" are not, so every number has exactly one key).
std::optional<std::int64_t> keyAsInt(std::string_view key);

// How a store's changes reach its file: at once (the caller waits for the disk), or handed to
// the background writer (encoded at once, written and synced on the writer's thread; reads of the
// file wait for it, and the app flushes it when suspended or quitting).
enum class Writes { AtOnce, Behind };

class DataSaver {
 public:
  // Reads the store's file, first removing the temporary files that writes of it left when the
  // process was killed mid-write. A missing file gives an empty store. A file that cannot be
  // read (no permission, a folder in its place), is too large, or does not decode to a JSON
  // object within the reader's limits (cut short by a crash, edited by hand) also gives an empty
  // store, but the file is first moved aside to "<fileName>.corrupt-<n>" (the first free n from
  // 1), so nothing the player had is lost silently, and the problem is reported. When it cannot
  // be moved aside either, the store never writes over it: it plays on in memory.
  DataSaver(IoUtils& io, std::string fileName, Writes writes = Writes::AtOnce);

  // The stored value, or `def` when the key holds none. A stored false is a value.
  Json get(std::string_view key, const Json& def = nullptr) const;
  // The stored value itself, not a copy; nullptr when the key holds none.
  const Json* find(std::string_view key) const;
  bool has(std::string_view key) const;
  // Stores the value in memory (a null value removes the key) and, unless deferSave, writes the
  // whole table at once. Callers changing several keys in a row defer all but the last.
  void set(std::string_view key, Json value, bool deferSave = false);
  // Writes the whole table. False when the file could not be written (nothing is raised; the
  // first failure of a store is reported once). With Writes::Behind, false only when the write
  // could not even be handed over; a failure on the writer's thread is counted and reported by
  // the IoUtils (see writeObjToFileLater).
  bool save();

  const Json& data() const { return data_; }
  const std::string& fileName() const { return fileName_; }
  // Where a damaged file was moved when the store was made, if it was.
  const std::optional<std::string>& keptAside() const { return keptAside_; }
  // True when the file could not be used nor moved aside: the store keeps its values in memory
  // and leaves the file as it found it.
  bool heldInMemory() const { return held_; }

 private:
  IoUtils& io_;
  std::string fileName_;
  Writes writes_;
  Json data_ = Json::object();
  std::optional<std::string> keptAside_;
  bool held_ = false;
};

}  // namespace velkoro::app
