/*
 * Filters, formats and writes diagnostic lines. The printf-style functions pass their arguments to
 * writeFormatted, which builds the text and hands it to write, and write picks the sink or stderr.
 * The level is atomic and read without the lock.
 */
#include "engine/platform/log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace velkoro::platform::log {

namespace {

std::atomic<Level> gLevel{Level::Warning};

// The lock keeps lines of two threads from interleaving and guards the sink.
std::mutex& lock() {
  // Built on first use, so logging works even during static initialisation.
  static std::mutex m;
  return m;
}

Sink& sink() {
  static Sink s;
  return s;
}

void writeFormatted(Level level, const char* format, va_list args) {
  if (!shows(level)) return;
  va_list again;
  // The first vsnprintf uses up args, so a second pass needs this copy.
  va_copy(again, args);
  char small[256];
  const int n = std::vsnprintf(small, sizeof small, format, args);
  if (n < 0) {
    va_end(again);
    return;
  }
  // n leaves out the terminator: 255 characters still fit, 256 take the second pass.
  if (static_cast<size_t>(n) < sizeof small) {
    va_end(again);
    write(level, std::string_view(small, static_cast<size_t>(n)));
    return;
  }
  std::string big(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(big.data(), big.size(), format, again);
  va_end(again);
  big.resize(static_cast<size_t>(n));
  write(level, big);
}

}  // namespace

void setLevel(Level level) {
  gLevel.store(level);
}

Level level() {
  return gLevel.load();
}

bool shows(Level level) {
  return static_cast<int>(level) <= static_cast<int>(gLevel.load());
}

void write(Level level, std::string_view line) {
  if (!shows(level)) return;
  // A line handed over with its own newline is still one line.
  while (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  std::lock_guard<std::mutex> held(lock());
  // The sink runs with a non-recursive mutex held, so it must not log or call setSink itself.
  if (sink()) {
    sink()(level, line);
    return;
  }
  std::string whole(line);
  whole += '\n';
  std::fwrite(whole.data(), 1, whole.size(), stderr);
}

void error(const char* format, ...) {
  va_list args;
  va_start(args, format);
  writeFormatted(Level::Error, format, args);
  va_end(args);
}

void warning(const char* format, ...) {
  va_list args;
  va_start(args, format);
  writeFormatted(Level::Warning, format, args);
  va_end(args);
}

void info(const char* format, ...) {
  va_list args;
  va_start(args, format);
  writeFormatted(Level::Info, format, args);
  va_end(args);
}

void setSink(Sink s) {
  std::lock_guard<std::mutex> held(lock());
  sink() = std::move(s);
}

}  // namespace velkoro::platform::log
