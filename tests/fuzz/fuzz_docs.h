#pragma once
// A scratch documents folder for the fuzz targets: made once per process, removed at its end.
// Each input is written as a saved file and then read back by the game's own loader, exactly as
// a start of the game would read it.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "app/io_utils.h"
#include "engine/platform/files.h"

namespace velkoro::fuzz {

class Docs {
 public:
  Docs() : dir_(makeDir()), files_(dir_ + "/res", dir_ + "/docs", dir_ + "/tmp"), io_(files_) {
    // The stores' reports of a damaged file are printed on stderr. Without a listener the
    // IoUtils would also keep every one for the listener to come, and over a run of millions
    // of inputs that list would only grow.
    io_.setReporter([](std::string_view) {});
  }
  ~Docs() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Empties the documents folder and writes one file into it. A background write still pending
  // from the last input would otherwise land after this and put the old content back.
  void put(const std::string& name, std::string_view data) {
    files_.flushWrites();
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir_ + "/docs", ec)) {
      std::filesystem::remove_all(e.path(), ec);
    }
    std::ofstream(dir_ + "/docs/" + name, std::ios::binary)
        .write(data.data(), static_cast<std::streamsize>(data.size()));
  }

  platform::Files& files() { return files_; }
  app::IoUtils& io() { return io_; }

 private:
  // In memory when the system has a memory file system (/dev/shm on Linux): the stores write
  // with the same atomic replace there, but creating, syncing and renaming a file costs no disk
  // work, and a target that saves several stores per input spends most of its time on that.
  static std::string makeDir() {
    std::error_code ec;
    for (std::filesystem::path base :
         {std::filesystem::path("/dev/shm"), std::filesystem::temp_directory_path(ec)}) {
      if (base.empty()) continue;
      std::string pattern = (base / "velkoro-fuzz-XXXXXX").string();
      if (mkdtemp(pattern.data())) return pattern;
    }
    std::abort();
  }

  std::string dir_;
  platform::Files files_;
  app::IoUtils io_;
};

}  // namespace velkoro::fuzz
