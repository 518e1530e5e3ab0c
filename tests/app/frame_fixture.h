#pragma once
// A scratch documents folder for the app-frame tests, removed afterwards. Stores made on it by
// one test stand for one run of the game; making them again stands for a restart.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/io_utils.h"
#include "engine/platform/files.h"

namespace velkoro::app::testing {

class DocsTest : public ::testing::Test {
 protected:
  DocsTest() : dir_(makeDir()), files_(dir_ + "/res", dir_ + "/docs", dir_ + "/tmp"), io_(files_) {}
  ~DocsTest() override {
    files_.flushWrites();  // a write still on its way would make the folder again
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::string docPath(const std::string& name) const { return dir_ + "/docs/" + name; }
  // Both look at the disk after the background writer is done, as a later run would.
  bool docExists(const std::string& name) const {
    files_.flushWrites();
    return std::filesystem::exists(docPath(name));
  }
  std::string readDoc(const std::string& name) const {
    files_.flushWrites();
    std::ifstream in(docPath(name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // An empty documents folder, as on a fresh install (what is still on its way lands first, so
  // that it cannot come back after).
  void clearDocs() const {
    files_.flushWrites();
    std::filesystem::remove_all(dir_ + "/docs");
    std::filesystem::create_directories(dir_ + "/docs");
  }
  void writeDoc(const std::string& name, const std::string& text) const {
    files_.flushWrites();
    std::ofstream(docPath(name), std::ios::binary) << text;
  }

  std::string dir_;
  platform::Files files_;
  IoUtils io_;

 private:
  static std::string makeDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velkoro-app-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
  }
};

}  // namespace velkoro::app::testing
