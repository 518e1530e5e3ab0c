#pragma once
// Whole-file reads and writes in the documents folder, by bare file name ("settings1", "coins").
// Every write replaces the file atomically, so a crash mid-write leaves the old contents.
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/files.h"
#include "engine/platform/json.h"

namespace velkoro::app {

using Json = platform::Json;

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
  // synced, but the caller does not wait for the disk (see platform::Files::writeLater).
  bool writeObjToFileLater(const Json& value, std::string_view name) const;
  // The decoded content, or nothing when the file is missing or does not hold one JSON text.
  std::optional<Json> readObjFromFile(std::string_view name) const;

  bool exists(std::string_view name) const;
  platform::Files& files() const { return files_; }

 private:
  platform::Files& files_;
};

}  // namespace velkoro::app
