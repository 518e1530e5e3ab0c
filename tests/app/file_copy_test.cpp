// Copying a file between the app's folders: what each case returns, says on the console and
// leaves behind.
#include "app/file_copy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/core/engine_fixture.h"
#include "tests/platform/log_capture.h"

using namespace velkoro;
using app::CopyResult;
using platform::Folder;

namespace {

class FileCopyTest : public velkoro::testing::EngineTest {
 protected:
  void SetUp() override {
    // The override replaces the base's SetUp, so that one has to be called here, and first: res_
    // is built from the base's dir_.
    EngineTest::SetUp();
    res_ = dir_ / "res";
  }
  std::filesystem::path res_;
};

TEST_F(FileCopyTest, ResultsAndConsoleLines) {
  platform::Files& files = eng().files();
  // Written straight to disk, since the Resource folder refuses writes through Files, as the row
  // that copies into it expects.
  std::ofstream(res_ / "share_icon.png.txt", std::ios::binary) << "PICTURE";
  // The rows share their folders and run in order: the second leaves share_icon.png in Documents,
  // which the third then copies on. With overwrite false the destination is looked up too, which
  // adds a second console line.
  struct Case {
    const char* src;
    std::optional<Folder> srcFolder;
    const char* dst;
    Folder dstFolder;
    bool overwrite;
    CopyResult result;
    const char* console;
    const char* dstAfter;  // nullptr: must not exist
  } cases[] = {
      {"missing.txt", std::nullopt, "a.png", Folder::Documents, true, CopyResult::NoSource,
       "File does not exist: missing.txt\n", nullptr},
      {"share_icon.png.txt", std::nullopt, "share_icon.png", Folder::Documents, true,
       CopyResult::Copied, "File found: share_icon.png.txt\n", "PICTURE"},
      {"share_icon.png", Folder::Documents, "copy.png", Folder::Temporary, false,
       CopyResult::Copied, "File found: share_icon.png\nFile does not exist: copy.png\n",
       "PICTURE"},
      {"share_icon.png.txt", std::nullopt, "share_icon.png", Folder::Documents, false,
       CopyResult::Exists, "File found: share_icon.png.txt\nFile found: share_icon.png\n", "OLD"},
      {"share_icon.png.txt", Folder::Resource, "x.txt", Folder::Resource, true, CopyResult::Failed,
       "File found: share_icon.png.txt\nwriteFileName open error!\n", nullptr},
      {"share_icon.png.txt", std::nullopt, "../escape.png", Folder::Documents, true,
       CopyResult::Failed, "File found: share_icon.png.txt\nwriteFileName open error!\n", nullptr},
      {"adir", Folder::Documents, "d.png", Folder::Documents, true, CopyResult::Failed,
       "File found: adir\nread error!\n", nullptr},
  };
  // A folder passes the existence check but cannot be read as a file, which brings the last row to
  // "read error!".
  std::filesystem::create_directories(files.root(Folder::Documents) + "/adir");
  for (const Case& c : cases) {
    // The old text is put in place before the capture begins, so that only copyFile's own lines
    // are compared.
    if (c.result == CopyResult::Exists) files.write(c.dst, c.dstFolder, "OLD");
    testing_support::LogCapture capture;
    CopyResult r = app::copyFile(files, c.src, c.srcFolder, c.dst, c.dstFolder, c.overwrite);
    EXPECT_EQ(capture.take(), c.console) << c.src << " -> " << c.dst;
    EXPECT_EQ(r, c.result) << c.src << " -> " << c.dst;
    if (c.dstAfter) {
      EXPECT_EQ(files.read(c.dst, c.dstFolder), c.dstAfter) << c.dst;
    } else if (files.path(c.dst, c.dstFolder)) {
      // Reached only for a name that path() can resolve; without a path there is no place to look.
      EXPECT_FALSE(files.exists(c.dst, c.dstFolder)) << c.dst;
    }
  }
  // The numbers are pinned: both are nonzero, so a bare truth test cannot tell a copy left undone
  // from one that was made.
  EXPECT_EQ(static_cast<int>(CopyResult::Exists), 1);
  EXPECT_EQ(static_cast<int>(CopyResult::Copied), 2);
}

}  // namespace
