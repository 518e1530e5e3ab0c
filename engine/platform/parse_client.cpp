#include "engine/platform/parse_client.h"

#include <algorithm>
#include <cstdio>

#include "engine/platform/log.h"

namespace velkoro::platform {

ParseClient::~ParseClient() {
  if (request_) http_.cancel(*request_);
}

void ParseClient::init(ParseConnection connection) {
  if (connection_) return;
  while (!connection.serverUrl.empty() && connection.serverUrl.back() == '/') {
    connection.serverUrl.pop_back();
  }
  connection_ = std::move(connection);
}

void ParseClient::getConfig(ConfigDone done) {
  if (!connection_ || connection_->serverUrl.empty()) {
    done(std::nullopt);
    return;
  }
  HttpRequest request;
  request.url = connection_->serverUrl + "/config";
  request.headers = {{"X-Parse-Application-Id", connection_->appId},
                     {"X-Parse-REST-API-Key", connection_->restKey}};
  request.connectTimeoutMs = std::min(options_.timeoutMs, request.connectTimeoutMs);
  request.totalTimeoutMs = options_.timeoutMs;
  request.maxBodyBytes = options_.maxBodyBytes;
  // Without its keys the request is of no use, so a redirect to another host fails it.
  request.failRedirectAwayFromOrigin = true;
  request_ = http_.get(std::move(request), [this, done = std::move(done)](const HttpResponse& r) {
    request_.reset();
    if (!r.transportOk || r.status < 200 || r.status >= 300) {
      // The address and the status only: the keys stay out of the console. A backend that sends
      // its keys elsewhere is misconfigured, not offline: that one is a warning.
      const bool sentAway = !r.transportOk && r.error.rfind(kRedirectedAway, 0) == 0;
      platform::log::write(
          sentAway ? platform::log::Level::Warning : platform::log::Level::Info,
          "parse: configuration request to " + connection_->serverUrl + "/config failed (" +
              (r.transportOk ? "status " + std::to_string(r.status) : r.error) + ")");
      done(std::nullopt);
      return;
    }
    std::optional<Json> doc = parse(r.body);
    const Json* params = doc ? getObject(*doc, "params") : nullptr;
    if (!params) {
      platform::log::warning("parse: the configuration answer carries no params object");
      done(std::nullopt);
      return;
    }
    done(*params);
  });
}

}  // namespace velkoro::platform
