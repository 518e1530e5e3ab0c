#pragma once
// The crash log: breadcrumb lines that go with a crash report. The desktop build keeps the last
// breadcrumbs in "crashlog.txt" in the documents folder, rewritten as each line comes, and when
// the process dies of a fatal signal writes "crashreport.txt" beside it holding them.
#include <array>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "app/configuration.h"
#include "app/device.h"
#include "engine/platform/files.h"

namespace velkoro::comm {

class CrashReport {
 public:
  static constexpr std::size_t kKeep = 64;        // breadcrumbs kept
  static constexpr std::size_t kLineBytes = 240;  // longer lines are cut
  static constexpr const char* kLogFile = "crashlog.txt";
  static constexpr const char* kReportFile = "crashreport.txt";

  // Whether the crash library is used at all: always on Android and in the simulator; on iOS
  // only with the configuration value useCrashLog and on a real device.
  static bool enabledFor(bool isiOS, bool isSimulator, bool useCrashLog) {
    return !isiOS || (useCrashLog && !isSimulator);
  }
  static bool enabledFor(const app::Device& device, const app::Configuration& config) {
    return enabledFor(device.isiOS, device.isSimulator,
                      config.getBool(app::conf::useCrashLog, true));
  }

  // Reads the breadcrumbs an earlier run left. With catchSignals, a fatal signal (SIGSEGV,
  // SIGABRT, SIGFPE, SIGILL, SIGBUS) writes the report and then goes on to the handler that was
  // there before (the default action, or AddressSanitizer's in a sanitizer build, which then
  // prints the crash's stack as if the report had not been written); the last crash log made
  // takes the signals over from an earlier one.
  CrashReport(const platform::Files& files, bool enabled, bool catchSignals = true);
  ~CrashReport();
  CrashReport(const CrashReport&) = delete;
  CrashReport& operator=(const CrashReport&) = delete;

  // Nothing to set up beyond the constructor; start-up calls it first.
  void configure() {}
  // One breadcrumb; an absent text is an empty line.
  void log(std::optional<std::string_view> text);
  // Writes a crash report and ends the process (SIGABRT): a diagnostic tool. Does nothing when
  // the crash log is not in use.
  void crash();

  bool enabled() const { return enabled_; }
  const std::deque<std::string>& breadcrumbs() const { return lines_; }

 private:
  void save();
  void publish();  // hands the lines to the signal handler

  const platform::Files& files_;
  bool enabled_;
  bool ownsSignals_ = false;
  std::deque<std::string> lines_;
};

}  // namespace velkoro::comm
