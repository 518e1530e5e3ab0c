#include "comm/crash_report.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "engine/platform/log.h"
#include "engine/text/utf8.h"

namespace velkoro::comm {

namespace {

// What the signal handler needs, laid out before any crash so that the handler only calls
// open, write, close, rename and raise. Lines are written into the buffer not in use and then
// published by flipping the index, so a signal in the middle of log() sees the previous lines.
constexpr std::size_t kBufferBytes = CrashReport::kKeep * (CrashReport::kLineBytes + 1) + 64;
constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};
constexpr std::size_t kPathBytes = 4096;

struct HandlerState {
  char buffers[2][kBufferBytes];
  std::size_t lengths[2] = {0, 0};
  std::atomic<int> current{0};
  char reportPath[kPathBytes] = {};
  char tempPath[kPathBytes] = {};
  std::atomic<const CrashReport*> owner{nullptr};
  struct sigaction previous[sizeof(kSignals) / sizeof(kSignals[0])];
  bool stackReady = false;
};
// Signal handlers can reach nothing but static data; this is the one place that holds it.
HandlerState gHandler;
static_assert(std::atomic<int>::is_always_lock_free);

void writeAll(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w <= 0) return;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

void writeText(int fd, const char* s) {
  writeAll(fd, s, std::strlen(s));
}

void writeNumber(int fd, int n) {
  char digits[16];
  int i = sizeof(digits);
  unsigned v = n < 0 ? 0u : static_cast<unsigned>(n);
  do {
    digits[--i] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v > 0 && i > 0);
  writeAll(fd, digits + i, sizeof(digits) - i);
}

// Async-signal-safe: the report goes to a temporary file that is renamed over the old report.
void writeReport(int sig) {
  if (gHandler.reportPath[0] == '\0') return;
  int fd = ::open(gHandler.tempPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  writeText(fd, "velkoro crash report\nsignal: ");
  writeNumber(fd, sig);
  writeText(fd, "\nbreadcrumbs, oldest first:\n");
  const int c = gHandler.current.load();
  writeAll(fd, gHandler.buffers[c], gHandler.lengths[c]);
  ::fsync(fd);
  ::close(fd);
  ::rename(gHandler.tempPath, gHandler.reportPath);
}

// The handler that was there before ours (the default action, or a sanitizer's, which prints
// the stack of the fault): put back before the signal takes its course, so it sees the crash
// as if ours had never been installed.
void handBack(int sig) {
  for (std::size_t i = 0; i < sizeof(kSignals) / sizeof(kSignals[0]); ++i) {
    if (kSignals[i] == sig) {
      ::sigaction(sig, &gHandler.previous[i], nullptr);
      return;
    }
  }
  ::signal(sig, SIG_DFL);
}

void onFatalSignal(int sig, siginfo_t* info, void*) {
  writeReport(sig);
  handBack(sig);
  // A fault the processor raised happens again when the handler returns, now into the previous
  // handler, with the faulting code's own stack. A signal that was sent (raise, abort, kill)
  // would not come again: it is sent once more.
  if (info == nullptr || info->si_code <= 0) ::raise(sig);
}

void installHandlers() {
#ifdef __EMSCRIPTEN__
  // A page has no signals: a fault in the game ends it with an error in the console instead.
  return;
#endif
  if (!gHandler.stackReady) {
    // A stack overflow leaves no stack for the handler: give it one of its own.
    static char altStack[64 * 1024];
    stack_t ss{};
    ss.ss_sp = altStack;
    ss.ss_size = sizeof(altStack);
    gHandler.stackReady = ::sigaltstack(&ss, nullptr) == 0;
  }
  struct sigaction sa {};
  sa.sa_sigaction = onFatalSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_SIGINFO | SA_NODEFER | SA_ONSTACK;
  for (std::size_t i = 0; i < sizeof(kSignals) / sizeof(kSignals[0]); ++i) {
    ::sigaction(kSignals[i], &sa, &gHandler.previous[i]);
  }
}

void restoreHandlers() {
  for (std::size_t i = 0; i < sizeof(kSignals) / sizeof(kSignals[0]); ++i) {
    ::sigaction(kSignals[i], &gHandler.previous[i], nullptr);
  }
}

// Cuts at a character boundary and keeps a line a line.
std::string clean(std::string_view text) {
  std::string s(text.substr(0, velkoro::text::utf8::prefixOfBytes(text, CrashReport::kLineBytes)));
  for (char& c : s) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return s;
}

std::string joined(const std::deque<std::string>& lines) {
  std::string data;
  for (const std::string& l : lines) {
    data += l;
    data += '\n';
  }
  return data;
}

}  // namespace

CrashReport::CrashReport(const platform::Files& files, bool enabled, bool catchSignals)
    : files_(files), enabled_(enabled) {
  if (!enabled_) return;
  files_.removeInterruptedWrites(kLogFile, platform::Folder::Documents);
  // The log holds 64 short lines; a file far larger than that is not one the game wrote.
  platform::FileRead old = files_.readAtMost(kLogFile, platform::Folder::Documents, 1u << 20);
  if (old.status == platform::ReadStatus::Ok) {
    std::istringstream in(old.data);
    std::string line;
    while (std::getline(in, line)) {
      lines_.push_back(clean(line));
      if (lines_.size() > kKeep) lines_.pop_front();
    }
  }
  if (files_.exists(kReportFile, platform::Folder::Documents)) {
    platform::log::warning("crash log: an earlier run left %s",
                           files_.path(kReportFile, platform::Folder::Documents)->c_str());
  }
  if (catchSignals) {
    auto report = files_.path(kReportFile, platform::Folder::Documents);
    if (report && report->size() + 8 < kPathBytes) {
      const CrashReport* before = gHandler.owner.exchange(this);
      std::snprintf(gHandler.reportPath, kPathBytes, "%s", report->c_str());
      std::snprintf(gHandler.tempPath, kPathBytes, "%s.tmp", report->c_str());
      if (before == nullptr) installHandlers();
      ownsSignals_ = true;
      publish();
    }
  }
}

CrashReport::~CrashReport() {
  if (!ownsSignals_) return;
  const CrashReport* self = this;
  if (gHandler.owner.compare_exchange_strong(self, nullptr)) {
    restoreHandlers();
    gHandler.reportPath[0] = '\0';
  }
}

void CrashReport::log(std::optional<std::string_view> text) {
  if (!enabled_) return;
  lines_.push_back(clean(text.value_or("")));
  while (lines_.size() > kKeep) lines_.pop_front();
  publish();
  save();
}

void CrashReport::crash() {
  if (!enabled_) return;
  if (ownsSignals_ && gHandler.owner.load() == this) {
    ::raise(SIGABRT);  // the handler writes the report and the process ends
  }
  // Without the handler (signals not caught, or taken over by a newer crash log) the report
  // is written here before the process ends.
  files_.write(kReportFile, platform::Folder::Documents,
               "velkoro crash report\nsignal: " + std::to_string(SIGABRT) +
                   "\nbreadcrumbs, oldest first:\n" + joined(lines_));
  std::abort();
}

void CrashReport::save() {
  // On the background writer: breadcrumbs are added during play, and the game thread must not
  // wait for the disk. The report itself (crash()) is still written at once, as the process ends.
  if (!files_.writeLater(kLogFile, platform::Folder::Documents, joined(lines_))) {
    platform::log::warning("crash log: cannot write %s", kLogFile);
  }
}

void CrashReport::publish() {
  if (gHandler.owner.load() != this) return;
  const int next = 1 - gHandler.current.load();
  char* buf = gHandler.buffers[next];
  std::size_t n = 0;
  for (const std::string& l : lines_) {
    std::memcpy(buf + n, l.data(), l.size());
    n += l.size();
    buf[n++] = '\n';
  }
  gHandler.lengths[next] = n;
  gHandler.current.store(next);
}

}  // namespace velkoro::comm
