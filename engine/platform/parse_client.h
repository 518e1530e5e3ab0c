#pragma once
// A client of a backend that speaks the Parse REST protocol, for the one request the game makes:
// the app's configuration object (GET <server>/config). The keys go out in request headers only;
// nothing here writes them anywhere.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/http.h"
#include "engine/platform/json.h"

namespace velkoro::platform {

struct ParseConnection {
  std::string serverUrl;  // "https://host/parse": the mount point, without "/config"
  std::string appId;
  std::string restKey;
};

class ParseClient {
 public:
  struct Options {
    long timeoutMs = 15000;
    std::size_t maxBodyBytes = 1 << 20;
  };
  using ConfigDone = std::function<void(const std::optional<Json>& params)>;

  explicit ParseClient(HttpClient& http) : ParseClient(http, Options{}) {}
  ParseClient(HttpClient& http, Options options) : http_(http), options_(options) {}
  ~ParseClient();
  ParseClient(const ParseClient&) = delete;
  ParseClient& operator=(const ParseClient&) = delete;

  // The first call sets the connection; later calls change nothing.
  void init(ParseConnection connection);
  bool initialized() const { return connection_.has_value(); }
  // The configuration object's `params`, or nothing when the request failed, the status was not
  // 2xx or the answer carries no `params` object. Runs on the game thread. Without init, done
  // gets nothing at once.
  void getConfig(ConfigDone done);

 private:
  HttpClient& http_;
  Options options_;
  std::optional<ParseConnection> connection_;
  std::optional<uint64_t> request_;
};

}  // namespace velkoro::platform
