#pragma once
// Copying a file between the app's folders (a resource into the documents, a download to the
// share folder), atomically, with what happened in a code callers compare with.
#include <optional>
#include <string_view>

#include "engine/platform/files.h"

namespace velkoro::app {

// What copyFile did. The numbers are the codes callers compare with.
enum class CopyResult {
  NoSource,    // the source file does not exist (nothing)
  Exists = 1,  // the destination exists and overwriting was not asked for
  Copied = 2,
  Failed,  // the destination could not be opened, or reading or writing failed (false)
};

// Copies a file between the app's folders (the source folder defaults to the resources, which
// are never written).
CopyResult copyFile(const platform::Files& files, std::string_view srcName,
                    std::optional<platform::Folder> srcFolder, std::string_view dstName,
                    platform::Folder dstFolder, bool overwrite);

}  // namespace velkoro::app
