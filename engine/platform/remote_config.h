#pragma once
// The platform's remote-config service: named values that the makers publish as text, fetched by
// the service's library and kept on the device between runs, so that reads never wait for the
// network. A phone build puts the platform's library behind this interface; the desktop build
// has HttpRemoteConfig below.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/files.h"
#include "engine/platform/http.h"
#include "engine/platform/json.h"
#include "engine/platform/wall_clock.h"

namespace velkoro::platform {

class RemoteConfigService {
 public:
  // Runs once per fetch, on the game thread: fetched tells whether new values were fetched (and
  // are now served); false when the held values were young enough or the fetch failed.
  using FetchDone = std::function<void(bool fetched)>;

  virtual ~RemoteConfigService() = default;
  // Developer mode fetches whatever the cache expiry says.
  virtual void configure(bool developerMode) = 0;
  // Fetches new values unless the held ones are younger than cacheExpirySeconds.
  virtual void fetch(double cacheExpirySeconds, FetchDone done) = 0;
  // The value's text; "" when the service has no value of that name.
  virtual std::string getString(std::string_view key) const = 0;
};

// The desktop service: a JSON object whose members are text values, fetched by HTTP GET from a
// configurable address. Members whose value is not text are left out. What was fetched last is
// kept in a file of its own in the documents folder, {"fetchedAt": seconds, "values": {...}},
// and served until a fetch brings a new object. An empty address never fetches.
class HttpRemoteConfig : public RemoteConfigService {
 public:
  static constexpr std::string_view kCacheFile = "remoteconfig";
  struct Options {
    std::string url;
    long timeoutMs = 15000;
    // Far more than any configuration needs; a larger body is a fault of the server.
    std::size_t maxBodyBytes = 1 << 20;
  };

  HttpRemoteConfig(HttpClient& http, const Files& files, const WallClock& clock, Options options);
  ~HttpRemoteConfig() override;

  void configure(bool developerMode) override { developerMode_ = developerMode; }
  void fetch(double cacheExpirySeconds, FetchDone done) override;
  std::string getString(std::string_view key) const override;

  // Fetches that went to the network, for tests and the console.
  int downloads() const { return downloads_; }

 private:
  void load();
  void finish(const HttpResponse& response);

  HttpClient& http_;
  const Files& files_;
  const WallClock& clock_;
  Options options_;
  bool developerMode_ = false;
  Json values_ = Json::object();
  std::optional<double> fetchedAt_;
  // Everyone waiting for the fetch in flight; a second fetch joins it rather than starting one.
  std::vector<FetchDone> waiting_;
  std::optional<uint64_t> request_;
  int downloads_ = 0;
};

}  // namespace velkoro::platform
