#include "engine/platform/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/log_capture.h"

namespace velkoro::platform {
namespace {

using log::Level;

// Which levels reach the terminal at each setting: by default a person hears of what went wrong,
// and of what the game did only when asking for it.
TEST(LogTest, EachSettingShowsItsLevelAndTheMoreSevereOnes) {
  EXPECT_EQ(log::level(), Level::Warning) << "the default";
  struct Case {
    Level setting;
    const char* want;
  } cases[] = {
      {Level::Error, "e 1\n"},
      {Level::Warning, "e 1\nw 2\n"},
      {Level::Info, "e 1\nw 2\ni 3\n"},
  };
  for (const Case& c : cases) {
    testing_support::LogCapture capture(c.setting);
    log::error("e %d", 1);
    log::warning("w %d", 2);
    log::info("i %d", 3);
    EXPECT_EQ(capture.take(), c.want) << static_cast<int>(c.setting);
    EXPECT_EQ(log::shows(Level::Info), c.setting == Level::Info);
  }
  EXPECT_EQ(log::level(), Level::Warning) << "the capture puts the setting back";
}

TEST(LogTest, LinesComeWholeWhateverTheirLength) {
  testing_support::LogCapture capture;
  const std::string longWord(5000, 'x');
  log::warning("%s|%s", "start", longWord.c_str());
  log::write(Level::Info, "ends with its own newline\n");
  log::info("%s", "");
  log::write(Level::Warning, "100% taken as it stands");
  EXPECT_EQ(capture.take(),
            "start|" + longWord + "\nends with its own newline\n\n100% taken as it stands\n");
}

// Lines written at once from several threads (the HTTP workers and the background writer log
// from theirs) reach stderr each on a line of its own, never cut into by another.
TEST(LogTest, LinesOfManyThreadsDoNotInterleaveOnStderr) {
  char path[] = "/tmp/velkoro-log-XXXXXX";
  const int fd = ::mkstemp(path);
  ASSERT_GE(fd, 0);
  std::fflush(stderr);
  const int saved = ::dup(2);
  ::dup2(fd, 2);
  constexpr int kThreads = 8, kLines = 200;
  const std::string body(600, 'a');
  {
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([t, &body] {
        for (int i = 0; i < kLines; ++i) log::warning("thread %d line %d %s", t, i, body.c_str());
      });
  }
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  ::close(fd);
  std::ifstream in(path);
  std::string line;
  std::set<std::string> seen;
  int lines = 0;
  while (std::getline(in, line)) {
    ++lines;
    int t = -1, i = -1;
    char rest[700] = {};
    ASSERT_EQ(std::sscanf(line.c_str(), "thread %d line %d %699s", &t, &i, rest), 3) << line;
    EXPECT_EQ(rest, body) << line.substr(0, 40);
    seen.insert(std::to_string(t) + "/" + std::to_string(i));
  }
  ::unlink(path);
  EXPECT_EQ(lines, kThreads * kLines);
  EXPECT_EQ(seen.size(), size_t{kThreads * kLines});
}

}  // namespace
}  // namespace velkoro::platform
