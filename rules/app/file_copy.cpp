/*
 * Copies a file whole through memory between two folders. The source is checked first, then the
 * destination, then the writer is opened, and only after that are the bytes read, so a copy that
 * stops early has appended nothing.
 */
#include "app/file_copy.h"

#include <string>

#include "engine/platform/log.h"

namespace velkoro::app {

CopyResult copyFile(const platform::Files& files, std::string_view srcName,
                    std::optional<platform::Folder> srcFolder, std::string_view dstName,
                    platform::Folder dstFolder, bool overwrite) {
  const platform::Folder from = srcFolder.value_or(platform::Folder::Resource);
  auto exists = [&](std::string_view name, platform::Folder folder) {
    const bool found = files.exists(name, folder);
    // A string_view need not end in a zero byte, so its length is passed along with the pointer.
    platform::log::info("%s%.*s", found ? "File found: " : "File does not exist: ",
                        static_cast<int>(name.size()), name.data());
    return found;
  };
  if (!exists(srcName, from)) return CopyResult::NoSource;
  if (!overwrite && exists(dstName, dstFolder)) return CopyResult::Exists;

  // The resources are read-only, as in a phone's app bundle.
  std::optional<std::string> dst = files.path(dstName, dstFolder);
  platform::AtomicFileWriter out;
  // The path is tested first, so *dst is read only when it holds one.
  if (!dst || dstFolder == platform::Folder::Resource || !out.open(*dst)) {
    platform::log::warning("writeFileName open error!");
    return CopyResult::Failed;
  }
  std::optional<std::string> data = files.read(srcName, from);
  if (!data) {
    platform::log::warning("read error!");
    return CopyResult::Failed;
  }
  // A failed append skips the commit.
  if (!out.append(*data) || !out.commit()) {
    platform::log::warning("write error!");
    return CopyResult::Failed;
  }
  return CopyResult::Copied;
}

}  // namespace velkoro::app
