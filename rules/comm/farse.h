#pragma once
// The configuration source backed by a static file (settings value configSrc "farse", and any
// value that names no other source): a scrambled JSON object fetched by plain HTTP GET from the
// configuration value farseLink. The body of the last good download is kept as received in the
// documents file "gc".
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "app/config_source.h"
#include "app/event_recorder.h"
#include "app/io_utils.h"
#include "comm/analytics.h"
#include "engine/platform/http.h"

namespace velkoro::comm {

class Farse : public app::ConfigSource {
 public:
  static constexpr std::string_view kCacheFile = "gc";
  static constexpr std::string_view kLastRefresh = "FARSE_LAST_REFRESH";
  static constexpr double kDefaultTtlHours = 2;
  struct Options {
    long timeoutMs = 15000;
    // A configuration file is a few kilobytes; anything near this is a fault of the host.
    std::size_t maxBodyBytes = 1 << 20;
  };

  Farse(platform::HttpClient& http, app::IoUtils& io, app::EventRecorder& recorder,
        Analytics& analytics)
      : Farse(http, io, recorder, analytics, Options{}) {}
  Farse(platform::HttpClient& http, app::IoUtils& io, app::EventRecorder& recorder,
        Analytics& analytics, Options options);
  ~Farse() override;

  // Remembers the download address.
  void init(std::string link) { link_ = std::move(link); }
  const std::string& link() const { return link_; }
  // Downloads when due (never refreshed, or "FARSE_LAST_REFRESH" at least this source's
  // "ParseTTL" hours old, default 2); otherwise loads "gc" if nothing is held yet. A refresh
  // asked while a download is under way waits for that one.
  void refresh() override;
  bool refreshDue();
  // The held object's value; def when nothing is held, the key is absent or its value is false
  // or null. With nothing held yet, "gc" is read first, so a start without a refresh still
  // serves the last good download.
  platform::Json getVal(std::string_view key, const platform::Json& def) override;

  // The object a body stands for: unscrambled and decoded; nothing unless it is a JSON object.
  static std::optional<platform::Json> decodeBody(std::string_view body);

 private:
  void download();
  void load();

  platform::HttpClient& http_;
  app::IoUtils& io_;
  app::EventRecorder& recorder_;
  Analytics& analytics_;
  Options options_;
  std::string link_;
  std::optional<platform::Json> table_;
  bool loaded_ = false;
  std::optional<uint64_t> request_;
};

}  // namespace velkoro::comm
