// Writes handed to the background writer: readers through Files never see older content, the
// newest content wins, a flush (or the last copy of Files going) puts everything on disk, and a
// process killed at any moment leaves one whole version of the file, never a mix or nothing.
#include "engine/platform/background_writer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/files.h"

namespace fs = std::filesystem;
using velkoro::platform::Files;
using velkoro::platform::Folder;

namespace {

class BackgroundWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "velkoro-writer-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  Files files() const {
    return Files((dir_ / "res").string(), (dir_ / "docs").string(), (dir_ / "tmp").string());
  }
  // The file as it is on disk, read behind the writer's back.
  std::string onDisk(const std::string& name) const {
    std::ifstream in(dir_ / "docs" / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::vector<std::string> docs() const {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir_ / "docs")) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Big enough that writing it takes a while after the hand-over returns.
  static std::string version(int n, size_t size = 4 << 20) {
    std::string s = "v" + std::to_string(n) + ":";
    s.resize(size, static_cast<char>('a' + n % 26));
    return s;
  }
  fs::path dir_;
};

TEST_F(BackgroundWriterTest, ReadsThroughFilesAndItsCopiesSeeTheNewestWrite) {
  const Files f = files();
  const Files copy = f;
  ASSERT_TRUE(f.write("progress", Folder::Documents, "old"));
  for (int n = 1; n <= 5; ++n) ASSERT_TRUE(f.writeLater("progress", Folder::Documents, version(n)));
  EXPECT_TRUE(copy.exists("progress", Folder::Documents));
  EXPECT_EQ(copy.read("progress", Folder::Documents), version(5));
  EXPECT_EQ(f.read("progress", Folder::Documents), version(5));
  EXPECT_EQ(docs(), std::vector<std::string>{"progress"}) << "no temporary file is left behind";
}

TEST_F(BackgroundWriterTest, DirectWritesAndRemovalsComeAfterPendingOnes) {
  const Files f = files();
  // A write still queued must not land over what is written or removed after it.
  ASSERT_TRUE(f.writeLater("a", Folder::Documents, version(1)));
  ASSERT_TRUE(f.write("a", Folder::Documents, "direct"));
  ASSERT_TRUE(f.writeLater("b", Folder::Documents, version(2)));
  EXPECT_TRUE(f.remove("b", Folder::Documents));
  f.flushWrites();
  EXPECT_EQ(onDisk("a"), "direct");
  EXPECT_FALSE(fs::exists(dir_ / "docs" / "b"));
}

TEST_F(BackgroundWriterTest, RefusesWhatWriteRefuses) {
  const Files f = files();
  EXPECT_FALSE(f.writeLater("../outside", Folder::Documents, "x"));
  EXPECT_FALSE(f.writeLater("", Folder::Documents, "x"));
  EXPECT_FALSE(f.writeLater("ui/x.png", Folder::Resource, "x"));
  f.flushWrites();
  EXPECT_FALSE(fs::exists(dir_ / "outside"));
}

TEST_F(BackgroundWriterTest, FlushAndTheLastCopyGoingPutEverythingOnDisk) {
  {
    const Files f = files();
    ASSERT_TRUE(f.writeLater("one", Folder::Documents, version(3)));
    f.flushWrites();
    EXPECT_EQ(onDisk("one"), version(3));
    ASSERT_TRUE(f.writeLater("two", Folder::Documents, version(4)));
    ASSERT_TRUE(f.writeLater("three", Folder::Temporary, version(5)));
  }
  EXPECT_EQ(onDisk("two"), version(4));
  std::ifstream in(dir_ / "tmp" / "three", std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
            version(5));
}

TEST_F(BackgroundWriterTest, AFailedWriteIsCountedAndTheNextOneStillLands) {
  velkoro::platform::BackgroundWriter w;
  fs::create_directories(dir_ / "docs");
  // A directory where the file should be: the rename over it fails.
  fs::create_directories(dir_ / "docs" / "taken" / "inside");
  w.write((dir_ / "docs" / "taken").string(), "x");
  w.write((dir_ / "docs" / "free").string(), "y");
  w.flush();
  EXPECT_EQ(w.failed(), 1u);
  EXPECT_EQ(w.written(), 1u);
  EXPECT_EQ(onDisk("free"), "y");
  EXPECT_TRUE(fs::is_directory(dir_ / "docs" / "taken"));
}

// A child keeps saving new versions through the writer and is killed at a moment that differs
// from round to round: the file it leaves is always one whole version.
TEST_F(BackgroundWriterTest, AKillAtAnyMomentLeavesOneWholeVersion) {
  {
    const Files f = files();
    ASSERT_TRUE(f.write("progress", Folder::Documents, version(0, 300000)));
  }
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      const Files f = files();
      for (int n = 1;; ++n) f.writeLater("progress", Folder::Documents, version(n, 300000));
    }
    usleep(2000 + round * 3000);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    const std::string got = onDisk("progress");
    ASSERT_EQ(got.size(), 300000u);
    const size_t colon = got.find(':');
    ASSERT_NE(colon, std::string::npos);
    const int n = std::stoi(got.substr(1, colon - 1));
    EXPECT_EQ(got, version(n, 300000));
  }
}

}  // namespace
