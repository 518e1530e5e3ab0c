#pragma once
// The configuration source backed by the `params` of the configuration object of a backend that
// speaks the Parse REST protocol (settings value configSrc "parse"). The last params fetched are
// kept, JSON-encoded and scrambled, in the documents file "parseConf2", so that a start without
// network serves the values of the last good fetch.
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "app/config_source.h"
#include "app/event_recorder.h"
#include "app/io_utils.h"
#include "engine/platform/parse_client.h"

namespace velkoro::comm {

class ParseModWrapper : public app::ConfigSource {
 public:
  static constexpr std::string_view kCacheFile = "parseConf2";
  static constexpr std::string_view kLastRefresh = "PARSE_LAST_REFRESH";
  static constexpr double kDefaultTtlHours = 4;

  // keyPrefix: the app's short key (appShortKey), tried in front of every key first. debug: every
  // refresh fetches, whatever the interval says.
  ParseModWrapper(platform::ParseClient& client, app::IoUtils& io, app::EventRecorder& recorder,
                  std::string keyPrefix, bool debug = false);

  // Sets the connection once; later calls do nothing.
  void init(const platform::ParseConnection& connection);
  // Requests the configuration object. On an answer with a params object: holds it, writes it to
  // "parseConf2" and calls done. On a failure the values held stay and done is not called.
  void fetch(std::function<void()> done);
  // Fetches when a refresh is due, and records "PARSE_LAST_REFRESH" when the fetch succeeds;
  // otherwise writes "APP_CONF: up to date." to the console. A refresh asked while a fetch is
  // under way waits for that one.
  void refresh() override;
  // Due when debugging, when "PARSE_LAST_REFRESH" never happened, or when it is at least this
  // source's "ParseTTL" hours (default 4) old.
  bool refreshDue();
  // The held params (else those of "parseConf2", else none): the prefixed key, else the bare
  // key, else def. A stored false is a value and is returned.
  platform::Json getVal(std::string_view key, const platform::Json& def) override;

 private:
  const platform::Json& table();
  // One request to the backend; then gets whether it brought params (held and cached by then).
  void request(std::function<void(bool ok)> then);

  platform::ParseClient& client_;
  app::IoUtils& io_;
  app::EventRecorder& recorder_;
  std::string prefix_;
  bool debug_;
  // What the source holds: the last fetched params, or the cache read back once.
  std::optional<platform::Json> table_;
  // The cache file's filler letters hide nothing and are never read back: drawn from a fixed
  // start, the same answers write the same file in every run.
  std::mt19937_64 filler_{1};
  bool fetching_ = false;
};

}  // namespace velkoro::comm
