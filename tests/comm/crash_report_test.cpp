/*
 * Tests the breadcrumb log and the fatal-signal report by reading back the files they leave in a
 * fresh directory. The logging tests stay in this process and build a second CrashReport over the
 * same files to play a restart. Tests that end in a signal run their body in a forked child, since
 * the signal would otherwise end the whole run; the parent waits for it and then reads the report.
 * The expected ending depends on the build, because AddressSanitizer exits on a fault where a
 * plain build dies of the signal.
 */
#include "comm/crash_report.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fstream>
#include <iterator>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "app/io_utils.h"
#include "app/settings.h"

#include "tests/core/engine_fixture.h"

using velkoro::comm::CrashReport;
using velkoro::platform::Files;
using velkoro::platform::Folder;

namespace {

// Whether AddressSanitizer is in the build: its handler then takes the faults after ours.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizerTakesFaults = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The check is nested because a preprocessor without __has_feature could not parse the call, even
// behind an && in a single condition.
constexpr bool kSanitizerTakesFaults = true;
#else
constexpr bool kSanitizerTakesFaults = false;
#endif
#else
constexpr bool kSanitizerTakesFaults = false;
#endif

class CrashReportTest : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Must stay above files, whose initializer reads it: members are initialized in declaration
  // order.
  std::filesystem::path dir_ = velkoro::testing::freshDir("crash");
  Files files{(dir_ / "res").string(), (dir_ / "docs").string(), (dir_ / "tmp").string()};

  // An absent file reads as empty text, so a report that was not written shows up as a failed
  // find.
  std::string read(const char* name) { return files.read(name, Folder::Documents).value_or(""); }

  // Runs `body` in a child process and returns the signal it died of (0 when it exited).
  int dieInChild(const std::function<void()>& body) {
    // The child works on a copy of memory, so what body changes there does not reach the parent;
    // results come back through files and the wait status.
    pid_t pid = fork();
    if (pid == 0) {
      body();
      // Not a return: the child would go on with the rest of the test and remove the shared
      // directory in TearDown. _exit also leaves stdio buffers copied from the parent unflushed.
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // An exit with a non-zero code gives 0 too, which is how a sanitizer that reports and exits is
    // told from a death by signal.
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }
};

}  // namespace

TEST_F(CrashReportTest, BreadcrumbsAreWrittenAsTheyComeAndSurviveARestart) {
  {
    CrashReport log(files, true, false);
    log.configure();
    log.log("app event applicationStart");
    // Read while log is still alive, so the line must reach the file without waiting for the
    // destructor.
    EXPECT_EQ(read(CrashReport::kLogFile), "app event applicationStart\n");
    log.log(std::nullopt);
    // The line break has to become a space: the file holds one breadcrumb per line, and a raw
    // break would load back as two.
    log.log("scene_main_menu did show\nsecond line");
  }
  CrashReport again(files, true, false);
  EXPECT_EQ(again.breadcrumbs(), (std::deque<std::string>{"app event applicationStart", "",
                                                          "scene_main_menu did show second line"}));
  again.log("app event applicationResume");
  EXPECT_EQ(read(CrashReport::kLogFile),
            "app event applicationStart\n\nscene_main_menu did show second line\n"
            "app event applicationResume\n");
}

TEST_F(CrashReportTest, KeepsTheLastLinesAndCutsLongOnesAtALetter) {
  CrashReport log(files, true, false);
  for (int i = 1; i <= 70; ++i) log.log("line " + std::to_string(i));
  ASSERT_EQ(log.breadcrumbs().size(), CrashReport::kKeep);
  EXPECT_EQ(log.breadcrumbs().front(), "line 7");
  EXPECT_EQ(log.breadcrumbs().back(), "line 70");

  std::string arabic;
  while (arabic.size() < 2 * CrashReport::kLineBytes) arabic += "ب";
  log.log("x" + arabic);  // odd start: the cut falls inside a two-byte letter
  const std::string& cut = log.breadcrumbs().back();
  // With a limit of 10, say, a plain cut would keep x, four letters and half of a fifth. Backing
  // off to the start of that letter leaves 1 + 4 * 2 = 9 bytes, one under the limit.
  EXPECT_EQ(cut.size(), CrashReport::kLineBytes - 1);
  EXPECT_EQ(cut, "x" + arabic.substr(0, CrashReport::kLineBytes - 2));
  CrashReport again(files, true, false);
  EXPECT_EQ(again.breadcrumbs().back(), cut);
  EXPECT_EQ(again.breadcrumbs().size(), CrashReport::kKeep);
}

TEST_F(CrashReportTest, WhenNotInUseNothingIsWrittenAndCrashDoesNothing) {
  // The rows follow one rule: off iOS the log is on whatever the other flags say, while iOS needs
  // both a real device and useCrashLog.
  struct Case {
    bool isiOS, isSimulator, useCrashLog, enabled;
  } cases[] = {
      {false, false, false, true},  // Android: always
      {false, true, false, true},   // the simulator
      {true, false, true, true},    // an iPhone with the crash log wanted
      {true, false, false, false},  // useCrashLog false
      {true, true, true, false},    // the simulator imitating iOS
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CrashReport::enabledFor(c.isiOS, c.isSimulator, c.useCrashLog), c.enabled)
        << c.isiOS << c.isSimulator << c.useCrashLog;
  }
  CrashReport off(files, false);
  off.log("ignored");
  // This runs in the test process itself, so an abort here would end the whole run.
  off.crash();  // returns
  EXPECT_TRUE(off.breadcrumbs().empty());
  EXPECT_FALSE(files.exists(CrashReport::kLogFile, Folder::Documents));
  EXPECT_FALSE(files.exists(CrashReport::kReportFile, Folder::Documents));
}

TEST_F(CrashReportTest, TheIosRuleReadsTheDeviceAndUseCrashLog) {
  using namespace velkoro::app;
  IoUtils io(files);
  Settings settings(io);
  MemoryConfigSource a, b, c;
  std::mt19937_64 rng(1);
  auto device = [](const char* model, const char* env) {
    DeviceFacts f;
    f.model = model;
    f.environment = env;
    return Device(f);
  };
  const Device iphone = device("iPhone14,2", "device"), pixel = device("Pixel 7", "device"),
               simulatedIphone = device("iPhone14,2", "simulator");
  Configuration iosConf(settings, iphone, {a, b, c}, velkoro::app::randomFrom(rng));
  EXPECT_TRUE(CrashReport::enabledFor(iphone, iosConf));  // the default is true
  EXPECT_FALSE(CrashReport::enabledFor(simulatedIphone, iosConf));
  // Set in all three sources, so the result does not depend on which one the configuration picks.
  // iosConf was built earlier and must still see the change.
  for (auto* s : {&a, &b, &c}) s->set(conf::useCrashLog, false);
  EXPECT_FALSE(CrashReport::enabledFor(iphone, iosConf));
  // The sources still say false, so the true result comes from the platform alone.
  Configuration androidConf(settings, pixel, {a, b, c}, velkoro::app::randomFrom(rng));
  EXPECT_TRUE(CrashReport::enabledFor(pixel, androidConf));
}

TEST_F(CrashReportTest, AFatalSignalLeavesAReportWithTheLastBreadcrumbs) {
  for (int sig : {SIGSEGV, SIGABRT, SIGFPE}) {
    // Otherwise the previous signal's report could satisfy the checks. The breadcrumb file stays,
    // but 67 new lines push its old ones out of the 64 kept.
    files.remove(CrashReport::kReportFile, Folder::Documents);
    int died = dieInChild([&] {
      CrashReport log(files, true);
      for (int i = 1; i <= 66; ++i) log.log("step " + std::to_string(i));
      log.log("scene_level did show");
      raise(sig);
    });
    if (kSanitizerTakesFaults && sig != SIGABRT) {
      EXPECT_EQ(died, 0) << "the sanitizer's handler reports the fault and exits";
    } else {
      EXPECT_EQ(died, sig);
    }
    std::string report = read(CrashReport::kReportFile);
    EXPECT_NE(report.find("signal: " + std::to_string(sig) + "\n"), std::string::npos) << report;
    EXPECT_NE(report.find("step 66\nscene_level did show\n"), std::string::npos);
    // 66 steps and the scene line make 67 breadcrumbs; keeping 64 drops the first three, so step 4
    // comes first.
    EXPECT_NE(report.find("\nstep 4\n"), std::string::npos);
    EXPECT_EQ(report.find("\nstep 3\n"), std::string::npos);  // the 64 last only
    EXPECT_FALSE(files.exists("crashreport.txt.tmp", Folder::Documents));
  }
}

// A fault in the sanitizer build goes on to the sanitizer after the report, which shows where it
// happened; elsewhere the process dies of the signal.
__attribute__((noinline)) void faultingFunctionForTheTest() {
  // Not null: the undefined-behaviour checks would stop a null store before it faults. The
  // address is read back from a volatile, so the compiler cannot see the store and object to it.
  volatile std::uintptr_t address = 16;
  // 16 is a multiple of int's usual alignment, so the alignment check stays quiet too. The
  // volatile target keeps the store from being optimized away.
  volatile int* nowhere = reinterpret_cast<volatile int*>(address);
  *nowhere = 1;
}

TEST_F(CrashReportTest, AFaultGoesOnToTheFormerHandlerAfterTheReport) {
  const std::string errors = (dir_ / "stderr.txt").string();
  int died = dieInChild([&] {
    std::freopen(errors.c_str(), "w", stderr);
    CrashReport log(files, true);
    log.log("just before the fault");
    faultingFunctionForTheTest();
  });
  EXPECT_NE(
      read(CrashReport::kReportFile).find("signal: 11\nbreadcrumbs, oldest first:\njust before"),
      std::string::npos);
  std::ifstream in(errors);
  const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (kSanitizerTakesFaults) {
    EXPECT_EQ(died, 0);
    EXPECT_NE(said.find("AddressSanitizer: SEGV"), std::string::npos) << said;
    // The name can appear in the stack trace because noinline gives the function a frame of its
    // own.
    EXPECT_NE(said.find("faultingFunctionForTheTest"), std::string::npos) << said;
  } else {
    EXPECT_EQ(died, SIGSEGV);
  }
}

TEST_F(CrashReportTest, CrashForcesAReport) {
  int died = dieInChild([&] {
    CrashReport log(files, true);
    log.log("before the forced crash");
    log.crash();
  });
  // No branch for the sanitizer: by default it leaves SIGABRT alone, so both builds end the same
  // way.
  EXPECT_EQ(died, SIGABRT);
  EXPECT_NE(read(CrashReport::kReportFile).find("before the forced crash\n"), std::string::npos);
}

TEST_F(CrashReportTest, SignalsGoBackToTheirFormerHandlersWhenTheLogEnds) {
  struct sigaction before {};
  // A null new action only queries. Comparing with this value rather than SIG_DFL also works where
  // the sanitizer has already installed a handler.
  sigaction(SIGSEGV, nullptr, &before);
  {
    CrashReport log(files, true);
    struct sigaction during {};
    sigaction(SIGSEGV, nullptr, &during);
    EXPECT_NE(during.sa_handler, before.sa_handler);
  }
  struct sigaction after {};
  sigaction(SIGSEGV, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}
