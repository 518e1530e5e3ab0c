#pragma once
// The app sees three folders: resources shipped with it (read-only, as in a phone's app bundle),
// documents that must survive (progress, settings, purchases) and a temporary cache the system may
// clear (downloaded pictures). Every name handed in is relative to one of them; names that come
// from the network pass through the same guard, so none can reach outside its folder.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkoro::platform {

enum class Folder { Resource, Documents, Temporary };

// What reading a file found: its bytes, or why there are none. A file that is there but cannot
// be read (no permission, a folder in its place) is not the same as a missing one: the caller
// must not write over it as if it were new.
enum class ReadStatus { Ok, Missing, Unreadable, TooLarge };
struct FileRead {
  ReadStatus status = ReadStatus::Missing;
  std::string data;  // the whole file when status is Ok
};

// What tells a file's contents from its replacement's without reading it: a replacement renamed
// into place has another inode, and one written over has another length or time of writing.
// A missing file has the default stamp.
struct FileStamp {
  int64_t mtimeNs = -1, size = -1, inode = -1;
  bool operator==(const FileStamp&) const = default;
  bool exists() const { return size >= 0; }
};
FileStamp fileStamp(const std::string& fullPath);

// The steps of an atomic write that reach the disk, in order, and before them, for a write
// done on the background writer, the hand-over (which reaches no disk: it tells what the file
// will hold). A test that kills the process at each step of a run in turn sees what a crash
// there would leave.
enum class WriteStep { HandOver, Write, Sync, Rename };
// Called just before each step of every atomic write, with the file being written and, for a
// hand-over and a write, the bytes it will hold (empty for the other steps); null (the default)
// for none. It may be called from the background writer's thread. For tests only.
using WriteStepHook = void (*)(WriteStep step, const std::string& target, std::string_view data);
void setWriteStepHook(WriteStepHook hook);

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
  // The whole file when it holds at most maxBytes bytes; a larger one is not read at all.
  FileRead readAtMost(std::string_view name, Folder folder, std::size_t maxBytes) const;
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
  // The full paths of the writeLater writes that failed since the last call (each failed write
  // once, in the order they failed; the file then still holds what it held before).
  std::vector<std::string> takeFailedWrites() const;
  // True when a file was there and has been removed.
  bool remove(std::string_view name, Folder folder) const;
  // Moves `from` to `to` in the same folder (a file or a folder), never over an existing `to`.
  bool rename(std::string_view from, std::string_view to, Folder folder) const;
  // Removes the temporary files that writes of `name` left when the process was killed between
  // creating them and renaming them over the file ("<name>.tmp-" and six letters or digits);
  // nothing else is touched. The number removed.
  int removeInterruptedWrites(std::string_view name, Folder folder) const;
  // Whether a file can be created in the folder now (it is a folder, it is there, it can be
  // written): tried by writing and removing a small file.
  bool writable(Folder folder) const;

 private:
  void settle(const std::string& fullPath) const;
  std::string resources_;
  std::string documents_;
  std::string temporary_;
  // Shared by copies, so that a copy's reads wait for the original's background writes.
  std::shared_ptr<BackgroundWriter> writer_;
};

}  // namespace velkoro::platform
