/*
 * Exercises Files and writeFileAtomic on real directories: which names are accepted, what a read
 * or write returns, and what is left on disk when a write fails. Each test works in its own
 * scratch directory, and many look at the disk directly as well as through Files. Failures are
 * provoked for real, by permissions, a file-size limit or a directory in the way. Those tests
 * change the user, limits or environment of the whole process, so each puts the old state back
 * before it ends.
 */
#include "engine/platform/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using velkoro::platform::Files;
using velkoro::platform::Folder;
using velkoro::platform::writeFileAtomic;

namespace {

// A scratch folder that other users can enter, so a test may drop root's rights and still reach it.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "velkoro-files-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real name afterwards. It makes the
    // directory for its owner only, hence the wider permissions set below.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::permissions(dir_, fs::perms(0755));
  }
  void TearDown() override {
    std::error_code ec;
    // A test may leave a directory without write permission, and an ordinary user could not delete
    // what is in it. The error_code overloads keep a failed cleanup from throwing.
    for (auto& entry : fs::recursive_directory_iterator(dir_, ec)) {
      if (entry.is_directory(ec)) fs::permissions(entry.path(), fs::perms(0755), ec);
    }
    fs::remove_all(dir_, ec);
  }

  static std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  static std::vector<std::string> entries(const fs::path& d) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(d)) names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
  }
  Files files() const {
    return Files((dir_ / "res").string(), (dir_ / "docs").string(), (dir_ / "tmp").string());
  }

  fs::path dir_;
};

// Root ignores permission bits, so to meet a read-only directory the test takes the identity of
// an ordinary user for a moment.
class Unprivileged {
 public:
  Unprivileged() {
    // An ordinary user already meets the permission checks. Both flags stay false, so the
    // destructor changes nothing.
    if (geteuid() != 0) {
      ok_ = true;
      return;
    }
    // The group has to go first: once the user id is no longer root's, the process may not change
    // its group. Only the effective ids change, which is what lets the destructor return to root.
    gidDropped_ = setegid(65534) == 0;
    uidDropped_ = gidDropped_ && seteuid(65534) == 0;
    ok_ = uidDropped_;
  }
  ~Unprivileged() {
    // Undone in the opposite order, because root's user id is needed to set the group back.
    if (uidDropped_) (void)seteuid(0);
    if (gidDropped_) (void)setegid(0);
  }
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
  bool gidDropped_ = false;
  bool uidDropped_ = false;
};

TEST_F(FilesTest, ConstructorCreatesWritableFolders) {
  Files f((dir_ / "res").string(), (dir_ / "a/b/docs").string(), (dir_ / "c/tmp").string());
  EXPECT_TRUE(fs::is_directory(dir_ / "a/b/docs"));
  EXPECT_TRUE(fs::is_directory(dir_ / "c/tmp"));
  // The resource folder is shipped with the app; nothing creates it.
  EXPECT_FALSE(fs::exists(dir_ / "res"));
}

struct PathCase {
  const char* name;
  std::optional<std::string> relative;  // nullopt: must be refused
};

TEST_F(FilesTest, PathKeepsNamesInsideTheirFolder) {
  // Blank steps, "." and a trailing slash are tidied away, so "./a//b/" becomes "a/b". A ".." step
  // is refused even where the result would stay inside, as in "x/../progress", but dots within a
  // longer name such as "..hidden" are ordinary characters.
  const std::vector<PathCase> cases = {
      {"progress", "progress"},
      {"res/ui/x.png", "res/ui/x.png"},
      {"x/12.png", "x/12.png"},
      {"./a//b/", "a/b"},
      {"..hidden", "..hidden"},
      {"a/..b/c..", "a/..b/c.."},
      {"", std::nullopt},
      {".", std::nullopt},
      {"./", std::nullopt},
      {"/etc/passwd", std::nullopt},
      {"//x", std::nullopt},
      {"..", std::nullopt},
      {"../docs/progress", std::nullopt},
      {"a/../../x", std::nullopt},
      {"a/..", std::nullopt},
      {"x/../progress", std::nullopt},
  };
  const Files f = files();
  for (Folder folder : {Folder::Resource, Folder::Documents, Folder::Temporary}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string("name \"") + c.name + "\"");
      auto got = f.path(c.name, folder);
      if (c.relative) {
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, f.root(folder) + "/" + *c.relative);
      } else {
        EXPECT_FALSE(got.has_value()) << *got;
      }
    }
  }
  // A NUL would cut the name short in every system call.
  EXPECT_FALSE(f.path(std::string_view("a\0/../b", 7), Folder::Documents).has_value());
}

TEST_F(FilesTest, WriteReplacesContentsAndLeavesNothingBehind) {
  const Files f = files();
  // The length of 8 takes in the NUL in the middle and the final 0xff byte, which is not valid
  // UTF-8.
  const std::string binary("one\0two\xff", 8);
  ASSERT_TRUE(f.write("deep/er/blob", Folder::Documents, binary));
  EXPECT_EQ(f.read("deep/er/blob", Folder::Documents), binary);

  // Shorter contents must replace the old ones whole, with no leftover tail. An empty file then
  // reads as an empty string, not as nullopt.
  ASSERT_TRUE(f.write("deep/er/blob", Folder::Documents, "2"));
  EXPECT_EQ(f.read("deep/er/blob", Folder::Documents), "2");
  ASSERT_TRUE(f.write("deep/er/blob", Folder::Documents, ""));
  EXPECT_EQ(f.read("deep/er/blob", Folder::Documents), "");
  // A single entry shows that none of the three writes left a temporary file beside the target.
  EXPECT_EQ(entries(dir_ / "docs/deep/er"), std::vector<std::string>{"blob"});
}

TEST_F(FilesTest, MissingAndRefusedNames) {
  const Files f = files();
  EXPECT_EQ(f.read("nothing", Folder::Documents), std::nullopt);
  EXPECT_FALSE(f.exists("nothing", Folder::Documents));
  EXPECT_FALSE(f.remove("nothing", Folder::Documents));
  // A directory is not a file to read, even though it opens.
  fs::create_directories(dir_ / "docs/sub");
  EXPECT_EQ(f.read("sub", Folder::Documents), std::nullopt);

  // Joined without a check, this name would land in dir_ itself, one level above tmp, which is
  // where the next line looks.
  EXPECT_FALSE(f.write("../escaped", Folder::Temporary, "x"));
  EXPECT_FALSE(fs::exists(dir_ / "escaped"));
  EXPECT_FALSE(f.write("", Folder::Temporary, "x"));

  ASSERT_TRUE(f.write("cache/1.png", Folder::Temporary, "png"));
  EXPECT_TRUE(f.exists("cache/1.png", Folder::Temporary));
  EXPECT_FALSE(f.exists("cache/1.png", Folder::Documents));
  EXPECT_TRUE(f.remove("cache/1.png", Folder::Temporary));
  EXPECT_FALSE(f.exists("cache/1.png", Folder::Temporary));
}

TEST_F(FilesTest, ResourceFolderIsReadOnly) {
  fs::create_directories(dir_ / "res/ui");
  // Written with the free function because Files refuses to write to the resource folder.
  writeFileAtomic((dir_ / "res/ui/x.png").string(), "image");
  const Files f = files();
  EXPECT_EQ(f.read("ui/x.png", Folder::Resource), "image");
  EXPECT_FALSE(f.write("ui/x.png", Folder::Resource, "other"));
  EXPECT_FALSE(f.remove("ui/x.png", Folder::Resource));
  EXPECT_EQ(slurp(dir_ / "res/ui/x.png"), "image");
}

TEST_F(FilesTest, WriteIntoReadOnlyDirectoryKeepsOldFile) {
  const fs::path locked = dir_ / "locked";
  fs::create_directories(locked);
  const std::string target = (locked / "progress").string();
  ASSERT_TRUE(writeFileAtomic(target, "old"));
  // Without write permission on the directory no entry can be created or renamed in it, even
  // though the file itself stays writable.
  fs::permissions(locked, fs::perms(0555));

  bool written = true;
  {
    Unprivileged user;
    // The skip returns from the test body, and the destructor of user gives root's identity back
    // on that way out too.
    if (!user.ok()) GTEST_SKIP() << "cannot leave root's rights here";
    written = writeFileAtomic(target, "new");
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(slurp(target), "old");
  EXPECT_EQ(entries(locked), std::vector<std::string>{"progress"});
}

TEST_F(FilesTest, WriteThatRunsOutOfSpaceKeepsOldFile) {
  // A file-size limit makes the write fail halfway, as a full disk would; a writer that truncated
  // the target first would leave it cut short.
  const std::string target = (dir_ / "progress").string();
  ASSERT_TRUE(writeFileAtomic(target, "old"));
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default this signal ends the process. Ignored, it lets the write past the limit return an
  // error instead.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
  // soft one again afterwards.
  small.rlim_cur = 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = writeFileAtomic(target, std::string(64 * 1024, 'n'));
  // Restored before any check, since the limit covers every file the process writes, including a
  // test report.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(slurp(target), "old");
  // The part that did fit, at most 1024 of 65536 bytes, must not stay behind in a temporary file.
  EXPECT_EQ(entries(dir_), std::vector<std::string>{"progress"});
}

TEST_F(FilesTest, WriteOverADirectoryFailsCleanly) {
  // Fails even for root: a file cannot be renamed over a directory.
  fs::create_directories(dir_ / "docs/taken/inner");
  const Files f = files();
  EXPECT_FALSE(f.write("taken", Folder::Documents, "x"));
  EXPECT_TRUE(fs::is_directory(dir_ / "docs/taken/inner"));
  EXPECT_EQ(entries(dir_ / "docs"), std::vector<std::string>{"taken"});
  // Nor can a parent directory be made where a file stands.
  ASSERT_TRUE(f.write("plain", Folder::Documents, "keep"));
  EXPECT_FALSE(f.write("plain/child", Folder::Documents, "x"));
  EXPECT_EQ(slurp(dir_ / "docs/plain"), "keep");
}

// Sets environment variables for one test and puts the old values back.
class EnvGuard {
 public:
  // A null value removes the variable. The old value is copied first, because the pointer from
  // getenv may not survive the change.
  void set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvGuard() {
    // Going backwards matters when one name was set twice: the value saved first is put back last
    // and wins.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        unsetenv(it->first.c_str());
      }
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(FilesTest, DesktopFoldersFollowXdgThenHome) {
  {
    EnvGuard env;
    env.set("XDG_DATA_HOME", (dir_ / "data").c_str());
    env.set("XDG_CACHE_HOME", (dir_ / "cache").c_str());
    // The arguments are the resource, documents and temporary folders. Where one of the last two
    // is missing, the environment decides and "velkoro" is added below its directory.
    Files f = Files::desktop((dir_ / "assets").string(), std::nullopt, std::nullopt);
    EXPECT_EQ(f.root(Folder::Resource), (dir_ / "assets").string());
    EXPECT_EQ(f.root(Folder::Documents), (dir_ / "data/velkoro").string());
    EXPECT_EQ(f.root(Folder::Temporary), (dir_ / "cache/velkoro").string());
    EXPECT_TRUE(fs::is_directory(dir_ / "data/velkoro"));
  }
  {
    EnvGuard env;
    // The fallback creates folders under HOME, so pointing it at the scratch directory keeps the
    // test out of the real home.
    env.set("HOME", dir_.c_str());
    env.set("XDG_DATA_HOME", nullptr);
    // The XDG rules say a relative value is to be ignored.
    env.set("XDG_CACHE_HOME", "relative/cache");
    Files f = Files::desktop(std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(f.root(Folder::Documents), (dir_ / ".local/share/velkoro").string());
    EXPECT_EQ(f.root(Folder::Temporary), (dir_ / ".cache/velkoro").string());
    EXPECT_FALSE(f.root(Folder::Resource).empty());
  }
  {
    EnvGuard env;
    env.set("HOME", dir_.c_str());
    Files f = Files::desktop(std::nullopt, (dir_ / "d").string(), (dir_ / "t").string());
    // A folder passed in is used exactly as given, with no "velkoro" added.
    EXPECT_EQ(f.root(Folder::Documents), (dir_ / "d").string());
    EXPECT_EQ(f.root(Folder::Temporary), (dir_ / "t").string());
  }
}

}  // namespace
