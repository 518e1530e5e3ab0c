#pragma once
// The app sees three folders: resources shipped with it (read-only, as in a phone's app bundle),
// documents that must survive (progress, settings, purchases) and a temporary cache the system may
// clear (downloaded pictures). Every name handed in is relative to one of them; names that come
// from the network pass through the same guard, so none can reach outside its folder.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace velkoro::platform {

enum class Folder { Resource, Documents, Temporary };

class BackgroundWriter;

// Writes a file so that a reader, or a crash at any moment, sees either the old contents or the new
// ones, never a mix: the data goes to a temporary file beside the target, is flushed to disk, then
// renamed over it. Missing parent directories are created. False, with the old file untouched, on
// any failure.
bool writeFileAtomic(const std::string& fullPath, std::string_view data);

// The same in pieces, for data that arrives in chunks (a download). Nothing is visible at the
// target until commit() succeeds; a writer destroyed without committing leaves no trace.
class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // Creates the parent directories and the temporary file. False if either fails.
  bool open(const std::string& fullPath);
  bool append(std::string_view data);
  // Flushes, syncs and renames over the target. The writer is closed afterwards either way.
  bool commit();
  // Drops the temporary file.
  void abort();
  bool isOpen() const { return file_ != nullptr; }

 private:
  std::FILE* file_ = nullptr;
  std::string target_;
  std::string temp_;
  bool failed_ = false;
};

class Files {
 public:
  // Creates the documents and temporary folders when missing; the resource folder is taken as is.
  Files(std::string resources, std::string documents, std::string temporary);

  // Folders for the desktop build. Without a resource path, the one the build generated is used;
  // documents go under $XDG_DATA_HOME/velkoro (or ~/.local/share/velkoro) and the cache under
  // $XDG_CACHE_HOME/velkoro (or ~/.cache/velkoro).
  static Files desktop(std::optional<std::string> res, std::optional<std::string> docs,
                       std::optional<std::string> tmp);

  const std::string& root(Folder folder) const;

  // The full path of `name` inside `folder`, or nullopt when the name is empty, absolute, has a
  // ".." component or names the folder itself.
  std::optional<std::string> path(std::string_view name, Folder folder) const;

  bool exists(std::string_view name, Folder folder) const;
  // The whole file, byte for byte; nullopt when it is missing or unreadable.
  std::optional<std::string> read(std::string_view name, Folder folder) const;
  // Atomic, see writeFileAtomic. The resource folder is read-only, as it is on a phone.
  bool write(std::string_view name, Folder folder, std::string_view data) const;
  // The same write done on the background writer's thread: returns once the data is handed
  // over (false only for a name that write() would refuse). The file is replaced as atomically
  // and synced as by write(); reads, existence checks and removals of that file through these
  // Files (and their copies) wait for it first, so they never see the older content.
  bool writeLater(std::string_view name, Folder folder, std::string data) const;
  // Waits until every writeLater so far is on the disk (the app does it when it is suspended or
  // quits; the last copy of these Files does it when it goes).
  void flushWrites() const;
  // True when a file was there and has been removed.
  bool remove(std::string_view name, Folder folder) const;

 private:
  void settle(const std::string& fullPath) const;
  std::string resources_;
  std::string documents_;
  std::string temporary_;
  // Shared by copies, so that a copy's reads wait for the original's background writes.
  std::shared_ptr<BackgroundWriter> writer_;
};

}  // namespace velkoro::platform
