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
  Docs() : dir_(makeDir()), files_(dir_ + "/res", dir_ + "/docs", dir_ + "/tmp"), io_(files_) {}
  ~Docs() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Empties the documents folder and writes one file into it.
  void put(const std::string& name, std::string_view data) {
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
  static std::string makeDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velkoro-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
  }

  std::string dir_;
  platform::Files files_;
  app::IoUtils io_;
};

}  // namespace velkoro::fuzz
