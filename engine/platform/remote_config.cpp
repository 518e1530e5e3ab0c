/*
 * Serves named text values from memory and keeps the last good set in a cache file for the next
 * run. The constructor loads that file; fetch either answers at once or starts a request, and
 * finish then replaces the values, rewrites the file and calls whoever waits. While request_ is
 * set, further fetches join that request.
 */
#include "engine/platform/remote_config.h"

#include <algorithm>
#include <cstdio>

#include "engine/platform/log.h"

namespace velkoro::platform {

namespace {

// The text members of a JSON object; nothing when the value is not an object.
std::optional<Json> textValues(const Json& doc) {
  if (!doc.is_object()) return std::nullopt;
  Json values = Json::object();
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it->is_string()) values[it.key()] = *it;
  }
  return values;
}

}  // namespace

HttpRemoteConfig::HttpRemoteConfig(HttpClient& http, const Files& files, const WallClock& clock,
                                   Options options)
    : http_(http), files_(files), clock_(clock), options_(std::move(options)) {
  load();
}

HttpRemoteConfig::~HttpRemoteConfig() {
  // The request's callback holds `this`, so it must not outlive the object.
  if (request_) http_.cancel(*request_);
}

// If any part is missing or unreadable, fetchedAt_ stays unset and the next fetch counts the
// values as old.
void HttpRemoteConfig::load() {
  std::optional<std::string> text = files_.read(kCacheFile, Folder::Documents);
  if (!text) return;
  std::optional<Json> doc = parse(*text);
  if (!doc) return;
  const Json* values = getObject(*doc, "values");
  std::optional<double> at = getNumber(*doc, "fetchedAt");
  if (!values || !at) return;
  values_ = *textValues(*values);
  fetchedAt_ = at;
}

void HttpRemoteConfig::fetch(double cacheExpirySeconds, FetchDone done) {
  if (request_) {
    if (done) waiting_.push_back(std::move(done));
    return;
  }
  // Young values are served as they are. A fetch time in the future (the clock was set back)
  // counts as old, so a wrong clock cannot freeze the values.
  const double age = fetchedAt_ ? clock_.now() - *fetchedAt_ : -1;
  // With an expiry of 3600, an age of 100 is served as it is, while 3600 or -1 leads to a
  // download.
  const bool young = fetchedAt_ && age >= 0 && age < cacheExpirySeconds && !developerMode_;
  if (young || options_.url.empty()) {
    if (done) done(false);
    return;
  }
  if (done) waiting_.push_back(std::move(done));
  HttpRequest request;
  request.url = options_.url;
  // Can shorten the request's own connection limit, never lengthen it.
  request.connectTimeoutMs = std::min(options_.timeoutMs, request.connectTimeoutMs);
  request.totalTimeoutMs = options_.timeoutMs;
  request.maxBodyBytes = options_.maxBodyBytes;
  ++downloads_;
  request_ = http_.get(std::move(request), [this](const HttpResponse& r) { finish(r); });
}

void HttpRemoteConfig::finish(const HttpResponse& response) {
  // Cleared before the callbacks run, so one that calls fetch does not join a finished request.
  request_.reset();
  bool fetched = false;
  if (response.transportOk && response.status >= 200 && response.status < 300) {
    std::optional<Json> doc = parse(response.body);
    std::optional<Json> values = doc ? textValues(*doc) : std::nullopt;
    if (values) {
      values_ = std::move(*values);
      fetchedAt_ = clock_.now();
      Json cache = {{"fetchedAt", *fetchedAt_}, {"values", values_}};
      files_.write(kCacheFile, Folder::Documents, cache.dump());
      fetched = true;
    } else {
      platform::log::warning("remote config: the answer is not a JSON object; values kept");
    }
  } else {
    platform::log::info("remote config: fetch failed (%s); values kept",
                        response.transportOk ? ("status " + std::to_string(response.status)).c_str()
                                             : response.error.c_str());
  }
  // Moved out first, because a callback that calls fetch may add to waiting_ during the loop.
  std::vector<FetchDone> waiting = std::move(waiting_);
  waiting_.clear();
  for (auto& fn : waiting) fn(fetched);
}

std::string HttpRemoteConfig::getString(std::string_view key) const {
  return platform::getString(values_, key).value_or("");
}

}  // namespace velkoro::platform
