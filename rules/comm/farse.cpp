/*
 * Serves configuration values from one JSON table, filled either by a download or from the cache
 * file, both through the same decoding. A refresh downloads when the last good one is old enough
 * and otherwise makes sure a table is held; a lookup can also load the cache by itself. The stored
 * request handle marks a download under way. Table, cache file and refresh time change only after
 * a body has decoded, so a failed download leaves them as they were.
 */
#include "comm/farse.h"

#include <algorithm>
#include <cstdio>

#include "app/configuration.h"
#include "engine/platform/log.h"
#include "engine/platform/scrambled.h"

namespace velkoro::comm {

using platform::Json;

Farse::Farse(platform::HttpClient& http, app::IoUtils& io, app::EventRecorder& recorder,
             Analytics& analytics, Options options)
    : http_(http), io_(io), recorder_(recorder), analytics_(analytics), options_(options) {}

Farse::~Farse() {
  // The pending callback captures this, so it must not outlive the object.
  if (request_) http_.cancel(*request_);
}

std::optional<Json> Farse::decodeBody(std::string_view body) {
  std::optional<std::string> plain = platform::scrambled::decodeEncrypt(body);
  if (!plain) return std::nullopt;
  std::optional<Json> doc = platform::parse(*plain);
  if (!doc || !doc->is_object()) return std::nullopt;
  return doc;
}

void Farse::load() {
  // Set before the read, so that a missing or undecodable cache file is not read again on every
  // lookup.
  loaded_ = true;
  if (std::optional<std::string> text = io_.readFile(kCacheFile)) {
    if (std::optional<Json> doc = decodeBody(*text)) table_ = std::move(*doc);
  }
}

bool Farse::refreshDue() {
  std::optional<double> age = recorder_.lastOccur(kLastRefresh);
  if (!age) return true;
  // This lookup may itself load the cache file. The age is in seconds: 7200 / 3600 = 2 reaches the
  // default of 2 hours and is due.
  const double ttl =
      platform::asNumber(getVal(app::conf::ParseTTL, kDefaultTtlHours)).value_or(kDefaultTtlHours);
  return *age / 3600 >= ttl;
}

void Farse::refresh() {
  if (request_) return;
  if (refreshDue()) {
    download();
  } else if (!table_) {
    load();
  }
}

void Farse::download() {
  // No address for the file (a deployment without a files host): the cached values stand.
  if (link_.empty() || link_ == "xxx") {
    if (!table_) load();
    return;
  }
  analytics_.report("Farse", "Download", "start");
  platform::HttpRequest request;
  request.url = link_;
  request.connectTimeoutMs = std::min(options_.timeoutMs, request.connectTimeoutMs);
  request.totalTimeoutMs = options_.timeoutMs;
  request.maxBodyBytes = options_.maxBodyBytes;
  request_ = http_.get(std::move(request), [this](const platform::HttpResponse& r) {
    // Cleared on failure too, or no later refresh could start a download.
    request_.reset();
    // An answer other than 2xx is the host's error page, not the file: a failure like no answer.
    if (!r.transportOk || r.status < 200 || r.status >= 300) {
      platform::log::info(
          "farse: download of %s failed (%s)", link_.c_str(),
          r.transportOk ? ("status " + std::to_string(r.status)).c_str() : r.error.c_str());
      analytics_.report("Farse", "Download", "erorr");
      return;
    }
    analytics_.report("Farse", "Download", "success");
    std::optional<Json> doc = decodeBody(r.body);
    if (!doc) {
      platform::log::warning("farse: %s is not a scrambled JSON object; values kept",
                             link_.c_str());
      return;
    }
    table_ = std::move(*doc);
    loaded_ = true;
    io_.writeToFile(r.body, kCacheFile);
    // Recorded only after a body that decoded, so after a failure the refresh stays due.
    recorder_.record(kLastRefresh);
  });
}

Json Farse::getVal(std::string_view key, const Json& def) {
  if (!table_ && !loaded_) load();
  const Json* v = table_ ? platform::member(*table_, key) : nullptr;
  if (!v || v->is_null() || *v == false) return def;
  return *v;
}

}  // namespace velkoro::comm
