#pragma once
// Whole-file reads and writes in the documents folder, by bare file name ("settings1", "coins").
// Every write replaces the file atomically, so a crash mid-write leaves the old contents.
//
// Every saved file is read back through readSaved() or readObjFromFile(): they take the file
// only within the bounded JSON reader's limits (platform::parse), so no file on the device can
// crash the game by its size or its nesting.
#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/files.h"
#include "engine/platform/json.h"

namespace velkoro::app {

using Json = platform::Json;

// What a saved JSON file held, or why it holds nothing usable.
enum class SavedState {
  Value,        // decoded: `value` holds it
  Missing,      // no such file
  Unreadable,   // there, but cannot be opened or read (no permission, a folder in its place)
  Undecodable,  // read, but not one JSON text within the reader's limits (too large included)
};
struct SavedRead {
  SavedState state = SavedState::Missing;
  Json value;
};

class IoUtils {
 public:
  explicit IoUtils(platform::Files& files) : files_(files) {}

  // The file's whole content, or nothing when it is missing or unreadable.
  std::optional<std::string> readFile(std::string_view name) const;
  // Replaces the file's content with `text` (content first, name second). False when the file
  // cannot be written (bad name, full disk); the old content is then left as it was.
  bool writeToFile(std::string_view text, std::string_view name) const;
  // JSON-encodes `value` and writes it as writeToFile does.
  bool writeObjToFile(const Json& value, std::string_view name) const;
  // JSON-encodes `value` here and leaves the write to the background writer: as atomic and as
  // synced, but the caller does not wait for the disk (see platform::Files::writeLater). A
  // write that fails there is counted and reported as a failed save of the store, on the next
  // call of this IoUtils or at failedWrites().
  bool writeObjToFileLater(const Json& value, std::string_view name) const;
  // The decoded content, or nothing when the file is missing, unreadable or does not hold one
  // JSON text within the limits.
  std::optional<Json> readObjFromFile(std::string_view name) const;
  // The same, telling the reasons for nothing apart.
  SavedRead readSaved(std::string_view name) const;

  // Moves an unusable file out of the way as `<name>.corrupt-<n>`, the first free n, and gives
  // its new name; nothing when it cannot be moved (it is then left exactly as it is).
  std::optional<std::string> setAside(std::string_view name) const;

  bool exists(std::string_view name) const;
  platform::Files& files() const { return files_; }

  // A problem with the saved state that the player's console and the crash log should hear of
  // (a store kept aside, a store that cannot be saved): printed on stderr and handed to the
  // listener (start-up sets the crash log's). Lines said before there is a listener are kept
  // and handed to it when it is set: the first kUnheardKept of them, then one line that counts
  // the rest, so a program that never sets a listener does not keep every line it ever said.
  static constexpr size_t kUnheardKept = 64;
  void report(std::string_view line) const;
  void setReporter(std::function<void(std::string_view)> reporter);
  // Writes that failed in this run, background ones included (it waits for those still to be
  // done); the desktop program ends with a non-zero status when any did.
  int failedWrites() const;
  // Counts a write that was not even tried (a store that must not write over its file).
  void countFailedWrite() const { ++failedWrites_; }
  // Says, once a store for the whole run, that a save of the store failed (held: its file was
  // unusable at start and is left as it is).
  void saveFailed(std::string_view name, bool held = false) const;

 private:
  // Counts and reports the background writes that failed since the last look.
  void collectBackgroundFailures() const;

  platform::Files& files_;
  std::function<void(std::string_view)> reporter_;
  mutable std::vector<std::string> unheard_;
  mutable size_t unheardDropped_ = 0;
  mutable int failedWrites_ = 0;
  mutable std::set<std::string, std::less<>> failedStores_;
};

}  // namespace velkoro::app
