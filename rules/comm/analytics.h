#pragma once
// Usage reports. Each event goes out as a name and a table of parameters; the desktop build
// appends it, as one JSON line {"t": seconds since the epoch, "event": name, "params": {...}},
// to "analytics.jsonl" in the documents folder.
//
// The file is appended to, not rewritten: each event is one write() of one whole line on a file
// opened with O_APPEND, so lines never mix or reorder, and rewriting the whole file per event
// would cost a copy and a disk sync that grow with the file. The worst a crash can leave is a torn
// last line; the next run closes it with a line break so that it spoils no other line, and
// readers skip a line that does not parse. Past 1 MiB the file is renamed to "analytics.1.jsonl"
// (replacing an older one) and a new file begins.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/event_recorder.h"
#include "engine/platform/files.h"
#include "engine/platform/json.h"
#include "engine/platform/wall_clock.h"

namespace velkoro::comm {

class Analytics {
 public:
  static constexpr const char* kFile = "analytics.jsonl";
  static constexpr const char* kOldFile = "analytics.1.jsonl";
  static constexpr std::size_t kRotateBytes = 1 << 20;
  // The platform's analytics id (a deployment value).
  static constexpr const char* idFor(bool isiOS) {
    return isiOS ? "velkoro-ios" : "velkoro-android";
  }

  // isAndroid: whether screen names are reported (showScene).
  Analytics(const platform::Files& files, app::EventRecorder& recorder,
            const platform::WallClock& clock, bool isAndroid);

  // Configures the reporter with the platform's analytics id, once; later calls do nothing.
  void init(std::string_view analyticsId);
  bool initialized() const { return id_.has_value(); }
  const std::optional<std::string>& analyticsId() const { return id_; }

  // One "ga_analytics" event with the parameters category, action, label and num; absent
  // arguments are left out.
  void report(std::optional<std::string_view> category,
              std::optional<std::string_view> action = std::nullopt,
              std::optional<std::string_view> label = std::nullopt,
              std::optional<double> num = std::nullopt);
  void reportEvent(std::string_view name, const platform::Json& params);
  // report("report_once", first, second) the first time ever for these arguments.
  void reportOnce(std::string_view first, std::optional<std::string_view> second = std::nullopt);
  // "report_once <first> <second>analytics" (an absent second counts as empty).
  static std::string onceKey(std::string_view first, std::optional<std::string_view> second);

  // Android tells the reporter which screen is in front; elsewhere nothing happens.
  void showScene(std::string_view name);
  void hideScene(std::string_view /*name*/) {}

 private:
  void append(const std::string& line);

  const platform::Files& files_;
  app::EventRecorder& recorder_;
  const platform::WallClock& clock_;
  bool isAndroid_;
  std::optional<std::string> id_;
};

}  // namespace velkoro::comm
