// Saved files that a damaged device, a killed process or a curious player could leave: none may
// crash the game, none may be replaced without a copy kept, and every problem is said.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/data_saver.h"
#include "app/event_recorder.h"
#include "app/settings.h"
#include "engine/platform/wall_clock.h"
#include "tests/app/frame_fixture.h"

namespace velkoro::app {
namespace {

using testing::DocsTest;

std::string nested(char open, char close, std::size_t depth, const std::string& inside = "") {
  return std::string(depth, open) + inside + std::string(depth, close);
}

std::string nestedObjects(std::size_t depth) {
  std::string s;
  for (std::size_t i = 0; i < depth; ++i) s += "{\"a\":";
  s += "1";
  s += std::string(depth, '}');
  return s;
}

class HostileStoreTest : public DocsTest {
 protected:
  HostileStoreTest() {
    io_.setReporter([this](std::string_view line) { reported_.emplace_back(line); });
  }
  std::vector<std::string> reported_;
};

TEST_F(HostileStoreTest, FilesBeyondTheReadersLimitsAreKeptAsideAndTheGameStartsOnDefaults) {
  struct Case {
    const char* what;
    std::string content;
  };
  const std::vector<Case> cases = {
      {"a setting nested 300,000 arrays deep",
       "{\"maxSolvedLevelKey\":" + nested('[', ']', 300'000) + "}"},
      {"100,000 arrays deep at the top", nested('[', ']', 100'000)},
      {"20,000 objects deep", nestedObjects(20'000)},
      {"just past the depth limit", "{\"k\":" + nested('[', ']', 64) + "}"},
      {"a 50 MB store", "{\"k\":\"" + std::string(50u << 20, 'x') + "\"}"},
      {"1.5 million values in 3 MB", "{\"k\":[" +
                                         [] {
                                           std::string s;
                                           for (int i = 0; i < 1'500'000; ++i) s += "0,";
                                           return s;
                                         }() +
                                         "0]}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearDocs();
    reported_.clear();
    writeDoc("settings1", c.content);

    Settings s(io_);
    EXPECT_EQ(s.store().data(), Json::object());
    EXPECT_EQ(s.getInt(settings::maxSolvedLevelKey), 0);
    ASSERT_EQ(s.store().keptAside(), "settings1.corrupt-1");
    EXPECT_EQ(std::filesystem::file_size(docPath("settings1.corrupt-1")), c.content.size());
    ASSERT_EQ(reported_.size(), 1u);
    EXPECT_EQ(reported_[0],
              "store settings1: undecodable file kept as settings1.corrupt-1, starting empty");
    s.set(settings::soundOn, false);
    EXPECT_EQ(Settings(io_).getBool(settings::soundOn), false);
  }
  // Within the limits the same shapes are ordinary values.
  writeDoc("settings1", "{\"k\":" + nested('[', ']', 63) + ",\"lastViewPack\":4}");
  Settings s(io_);
  EXPECT_EQ(s.getInt(settings::lastViewPack), 4);
  EXPECT_EQ(s.store().keptAside(), std::nullopt);
}

TEST_F(HostileStoreTest, StoredNumbersAreReadWithinTheirKeysRanges) {
  struct Case {
    std::string_view key;
    Json stored;
    std::int64_t want;
  };
  const Case cases[] = {
      {settings::maxSolvedLevelKey, 9223372036854775807, INT32_MAX},
      {settings::maxSolvedLevelKey, 4294967296, INT32_MAX},
      {settings::maxSolvedLevelKey, -9223372036854775807 - 1, 0},
      {settings::maxSolvedLevelKey, 18446744073709551615u, 0},  // past int64: not a whole number
      {settings::maxSolvedLevelKey, 1e300, 0},
      {settings::maxSolvedLevelKey, 12.0, 12},
      {settings::aggregateOpens, 9223372036854775807, INT32_MAX},
      {settings::lastOpenedDay, 400, 366},
      {settings::lastOpenedDay, -1, 0},
      {settings::imageHintExp, 7, 2},
      {settings::lastViewPack, 0, 1},
      {settings::rankOnLevel, -9223372036854775807 - 1, INT32_MIN},
      {settings::rankOnLevel, -10, -10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.stored.dump());
    writeDoc("settings1", Json{{std::string(c.key), c.stored}}.dump());
    EXPECT_EQ(Settings(io_).getInt(c.key), c.want);
  }
  // Counts of the event recorder: one more never overflows, a negative one is none.
  platform::ManualWallClock clock;
  writeDoc("EventRecorder", R"({"backExitApp_n": 9223372036854775807, "gcWasRefused_n": -4})");
  EventRecorder rec(io_, clock);
  rec.incTimesOccurred("backExitApp");
  EXPECT_EQ(rec.timesOccurred("backExitApp"), INT64_MAX);
  EXPECT_EQ(rec.timesOccurred("gcWasRefused"), 0);
}

TEST_F(HostileStoreTest, AFolderInPlaceOfAStoreIsMovedAside) {
  std::filesystem::create_directories(docPath("coins/inside"));
  DataSaver s(io_, "coins");
  EXPECT_EQ(s.keptAside(), "coins.corrupt-1");
  EXPECT_TRUE(std::filesystem::is_directory(docPath("coins.corrupt-1/inside")));
  ASSERT_EQ(reported_.size(), 1u);
  EXPECT_EQ(reported_[0], "store coins: unreadable file kept as coins.corrupt-1, starting empty");
  s.set("D201I", 5);
  EXPECT_EQ(Json::parse(readDoc("coins")), (Json{{"D201I", 5}}));
}

// Runs `body` as an ordinary user, for the cases of a file its owner cannot read: permissions
// do not stop root. The body's result is its exit status (0 for success).
int asOrdinaryUser(const std::function<int()>& body) {
  if (::geteuid() != 0) return body();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(90);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

TEST_F(HostileStoreTest, AStoreThatCannotBeReadIsKeptAsideOrLeftAloneButNeverReplaced) {
  const std::string docs = dir_ + "/docs";
  ::chmod(dir_.c_str(), 0755);
  ::chmod(docs.c_str(), 0777);
  writeDoc("coins", R"({"D201I": 765158606, "D2Ol1": 1511506902})");
  ::chmod(docPath("coins").c_str(), 0);
  // The folder can be written: the file is moved aside whole and a new store begins.
  EXPECT_EQ(asOrdinaryUser([&] {
              platform::Files files(dir_ + "/res", docs, dir_ + "/tmp");
              IoUtils io(files);
              DataSaver s(io, "coins");
              if (s.keptAside() != "coins.corrupt-1" || s.heldInMemory()) return 1;
              s.set("D201I", 1);
              return io.failedWrites() == 0 ? 0 : 2;
            }),
            0);
  EXPECT_EQ(readDoc("coins.corrupt-1"), R"({"D201I": 765158606, "D2Ol1": 1511506902})");

  // The folder cannot be written either: the file stays as it is, whatever the run changes.
  std::filesystem::remove(docPath("coins"));
  std::filesystem::rename(docPath("coins.corrupt-1"), docPath("coins"));
  ::chmod(docPath("coins").c_str(), 0);
  ::chmod(docs.c_str(), 0555);
  EXPECT_EQ(asOrdinaryUser([&] {
              platform::Files files(dir_ + "/res", docs, dir_ + "/tmp");
              IoUtils io(files);
              DataSaver s(io, "coins");
              if (s.keptAside() || !s.heldInMemory()) return 1;
              s.set("D201I", 1);
              if (s.get("D201I") != 1 || s.save()) return 2;
              return io.failedWrites() > 0 ? 0 : 3;
            }),
            0);
  ::chmod(docs.c_str(), 0755);
  ::chmod(docPath("coins").c_str(), 0644);
  EXPECT_EQ(readDoc("coins"), R"({"D201I": 765158606, "D2Ol1": 1511506902})");
}

TEST_F(HostileStoreTest, ADocumentsFolderThatCannotBeWrittenPlaysOnInMemoryAndSaysSoOnce) {
  // The documents folder is a file: nothing can be made in it.
  writeDoc("notafolder", "x");
  platform::Files files(dir_ + "/res", docPath("notafolder"), dir_ + "/tmp");
  EXPECT_FALSE(files.writable(platform::Folder::Documents));
  IoUtils io(files);
  std::vector<std::string> said;
  io.setReporter([&](std::string_view line) { said.emplace_back(line); });
  Settings s(io);
  // Each save fails (counted once the writer has tried it), and the values stay in memory.
  s.set(settings::soundOn, false);
  EXPECT_EQ(io.failedWrites(), 1);
  s.set(settings::lastViewPack, 3);
  EXPECT_EQ(io.failedWrites(), 2);
  EXPECT_EQ(s.getBool(settings::soundOn), false);
  EXPECT_EQ(s.getInt(settings::lastViewPack), 3);
  ASSERT_EQ(said.size(), 1u) << "one line for the store, not one a write";
  EXPECT_EQ(said[0], "store settings1: cannot be saved; changes last until the game ends");
  EXPECT_TRUE(files_.writable(platform::Folder::Documents));
}

// Lines said before anyone listens wait for the listener, but only so many of them: a run that
// never sets one must not keep every line it ever said.
TEST_F(HostileStoreTest, LinesSaidBeforeTheListenerWaitForItWithinABound) {
  platform::Files files(dir_ + "/res", dir_ + "/docs", dir_ + "/tmp");
  IoUtils io(files);
  const size_t said = IoUtils::kUnheardKept + 10;
  for (size_t i = 0; i < said; ++i) io.report("line " + std::to_string(i));
  std::vector<std::string> heard;
  io.setReporter([&](std::string_view line) { heard.emplace_back(line); });
  ASSERT_EQ(heard.size(), IoUtils::kUnheardKept + 1);
  EXPECT_EQ(heard.front(), "line 0");
  EXPECT_EQ(heard[IoUtils::kUnheardKept - 1], "line " + std::to_string(IoUtils::kUnheardKept - 1));
  EXPECT_EQ(heard.back(), "(10 more lines said before this were not kept)");
  // Once heard, they are not handed over again; later lines go straight to the listener.
  io.setReporter([&](std::string_view line) { heard.emplace_back(line); });
  io.report("after");
  EXPECT_EQ(heard.size(), IoUtils::kUnheardKept + 2);
  EXPECT_EQ(heard.back(), "after");
}

// A store written behind the game's back (the level snapshots) whose writes fail there is
// still counted and said once, as a store written at once would be; its old file stays whole.
TEST_F(HostileStoreTest, AStoreWrittenInTheBackgroundSaysItsFailedSavesToo) {
  writeDoc("progress", R"({"7": 1})");
  DataSaver s(io_, "progress", Writes::Behind);
  ASSERT_EQ(s.get("7"), 1);
  // The file's place is taken by a folder with something in it: no rename can land there.
  std::filesystem::remove(docPath("progress"));
  std::filesystem::create_directories(docPath("progress") + "/inside");
  // Each save is handed over at once (the caller cannot tell yet); the count waits for them.
  s.set("7", 2);
  EXPECT_EQ(io_.failedWrites(), 1);
  s.set("8", 3);
  EXPECT_EQ(io_.failedWrites(), 2);
  ASSERT_EQ(reported_.size(), 1u) << "one line for the store, not one a write";
  EXPECT_EQ(reported_[0], "store progress: cannot be saved; changes last until the game ends");
  EXPECT_EQ(s.get("8"), 3) << "the run plays on in memory";
  EXPECT_TRUE(std::filesystem::is_directory(docPath("progress") + "/inside"));
  for (const auto& e : std::filesystem::directory_iterator(dir_ + "/docs"))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();

  // The place comes free: the next save lands, and the failures stay counted.
  std::filesystem::remove_all(docPath("progress"));
  s.set("9", 4);
  EXPECT_EQ(io_.failedWrites(), 2);
  EXPECT_EQ(platform::parse(readDoc("progress")), Json({{"7", 2}, {"8", 3}, {"9", 4}}));
  EXPECT_EQ(reported_.size(), 1u);
}

TEST_F(HostileStoreTest, TemporaryFilesOfInterruptedWritesGoAtTheStoresNextStart) {
  const std::vector<std::string> ours = {"coins.tmp-AbC123", "coins.tmp-000000"};
  const std::vector<std::string> others = {
      "coins.tmp-AbC12",       // not a name the writer makes
      "coins.tmp-AbC1234",     // nor this
      "coins.tmp-AbC1.3",      // nor this
      "settings1.tmp-AbC123",  // another store's: its own start removes it
      "coins.corrupt-1",      "xcoins.tmp-AbC123",
  };
  for (const auto& n : ours) writeDoc(n, "{\"half\":");
  for (const auto& n : others) writeDoc(n, "{}");
  std::filesystem::create_directories(docPath("coins.tmp-Folder"));
  DataSaver s(io_, "coins");
  for (const auto& n : ours) EXPECT_FALSE(docExists(n)) << n;
  for (const auto& n : others) EXPECT_TRUE(docExists(n)) << n;
  EXPECT_TRUE(docExists("coins.tmp-Folder")) << "only files are removed";
}

}  // namespace
}  // namespace velkoro::app
