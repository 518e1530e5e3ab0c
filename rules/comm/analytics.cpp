/*
 * Turns usage events into JSON lines at the end of a file. init, report, reportOnce and showScene
 * all lead to reportEvent, which stamps the time and builds the line, and append then opens the
 * file, rotates it if needed and writes. The event recorder, not this class, remembers what
 * reportOnce has already sent.
 */
#include "comm/analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "engine/platform/log.h"

namespace velkoro::comm {

namespace {

using platform::Json;

// write may take only part of the text, so the loop goes on from where it stopped. An interrupted
// call is repeated; a result of zero counts as failure, since retrying it could loop forever.
bool writeAll(int fd, const std::string& s) {
  const char* p = s.data();
  std::size_t n = s.size();
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

}  // namespace

Analytics::Analytics(const platform::Files& files, app::EventRecorder& recorder,
                     const platform::WallClock& clock, bool isAndroid)
    : files_(files), recorder_(recorder), clock_(clock), isAndroid_(isAndroid) {
  // A line torn by a crash of the last run gets its line break, so the next line stands alone.
  auto path = files_.path(kFile, platform::Folder::Documents);
  if (!path) return;
  // Opened without O_CREAT, so a run that reports nothing leaves no empty file behind.
  int fd = ::open(path->c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  // Starts as a line break so that an empty file, or one whose last byte cannot be read, gets no
  // extra one.
  char last = '\n';
  if (::fstat(fd, &st) == 0 && st.st_size > 0) {
    if (::pread(fd, &last, 1, st.st_size - 1) != 1) last = '\n';
  }
  if (last != '\n') writeAll(fd, "\n");
  ::close(fd);
}

void Analytics::init(std::string_view analyticsId) {
  if (id_) return;
  id_ = std::string(analyticsId);
  // Like the mobile libraries, the reporter opens each session with an event of its own.
  reportEvent("session_start", {{"id", *id_}});
}

void Analytics::report(std::optional<std::string_view> category,
                       std::optional<std::string_view> action,
                       std::optional<std::string_view> label, std::optional<double> num) {
  Json params = Json::object();
  if (category) params["category"] = std::string(*category);
  if (action) params["action"] = std::string(*action);
  if (label) params["label"] = std::string(*label);
  if (num) params["num"] = *num;
  reportEvent("ga_analytics", params);
}

void Analytics::reportEvent(std::string_view name, const Json& params) {
  Json line = {{"t", clock_.nowSeconds()},
               {"event", std::string(name)},
               {"params", params.is_object() ? params : Json::object()}};
  // Bad UTF-8 in a label must not lose the event: it is replaced, not thrown.
  append(line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n");
}

std::string Analytics::onceKey(std::string_view first, std::optional<std::string_view> second) {
  // The recorder compares this exact text, so changing any character, even adding the space
  // missing before "analytics", would make events already reported count as new.
  std::string key = "report_once ";
  key += first;
  key += ' ';
  key += second.value_or("");
  key += "analytics";
  return key;
}

void Analytics::reportOnce(std::string_view first, std::optional<std::string_view> second) {
  const std::string key = onceKey(first, second);
  if (recorder_.hasOccurred(key)) return;
  report("report_once", first, second);
  // Recorded after the report, so a run that ends between the two reports the event again rather
  // than losing it.
  recorder_.record(key);
}

void Analytics::showScene(std::string_view name) {
  if (!isAndroid_) return;
  reportEvent("screen_view", Json{{"screen_name", std::string(name)}});
}

void Analytics::append(const std::string& line) {
  auto path = files_.path(kFile, platform::Folder::Documents);
  if (!path) return;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(*path).parent_path(), ec);
  const auto size = std::filesystem::file_size(*path, ec);
  // A file that does not exist yet sets ec, and the size is then meaningless, so ec is tested
  // first. With 1,048,500 bytes in the file, a line of 100 passes the limit of 1,048,576 and goes
  // to a new file; a line of 76 just fits.
  if (!ec && size + line.size() > kRotateBytes) {
    auto old = files_.path(kOldFile, platform::Folder::Documents);
    if (old) std::filesystem::rename(*path, *old, ec);
  }
  int fd = ::open(path->c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0 || !writeAll(fd, line)) {
    // Reports are fire-and-forget: a full disk costs the event, never the game.
    platform::log::warning("analytics: cannot write %s", kFile);
  }
  if (fd >= 0) ::close(fd);
}

}  // namespace velkoro::comm
