/*
 * Keeps one table of configuration values, filled by the backend's answer or, before any answer,
 * from the scrambled cache file. Both ways of fetching go through one request method, which
 * updates the table and the cache before it tells its caller the outcome. Lookups and the check
 * for a due refresh read that same table, so the refresh interval can come from the cached values.
 */
#include "comm/parse_mod_wrapper.h"

#include <cstdio>

#include "app/configuration.h"
#include "engine/platform/log.h"
#include "engine/platform/scrambled.h"

namespace velkoro::comm {

using platform::Json;

ParseModWrapper::ParseModWrapper(platform::ParseClient& client, app::IoUtils& io,
                                 app::EventRecorder& recorder, std::string keyPrefix, bool debug)
    : client_(client), io_(io), recorder_(recorder), prefix_(std::move(keyPrefix)), debug_(debug) {}

void ParseModWrapper::init(const platform::ParseConnection& connection) {
  client_.init(connection);
}

void ParseModWrapper::request(std::function<void(bool ok)> then) {
  fetching_ = true;
  client_.getConfig([this, then = std::move(then)](const std::optional<Json>& params) {
    // Cleared before the continuation runs, so that one may start another request.
    fetching_ = false;
    if (params) {
      table_ = *params;
      io_.writeToFile(platform::scrambled::encodeEncrypt(params->dump(), filler_), kCacheFile);
    }
    then(params.has_value());
  });
}

void ParseModWrapper::fetch(std::function<void()> done) {
  // Unlike refresh, this neither checks for a request under way nor records the refresh time, so
  // it does not postpone the next due refresh.
  request([done = std::move(done)](bool ok) {
    if (ok && done) done();
  });
}

bool ParseModWrapper::refreshDue() {
  if (debug_) return true;
  std::optional<double> age = recorder_.lastOccur(kLastRefresh);
  if (!age) return true;
  // A refresh interval that is not a number counts as absent.
  const double ttl =
      platform::asNumber(getVal(app::conf::ParseTTL, kDefaultTtlHours)).value_or(kDefaultTtlHours);
  return *age / 3600 >= ttl;
}

void ParseModWrapper::refresh() {
  if (fetching_) return;
  if (!refreshDue()) {
    platform::log::info("APP_CONF: up to date.");
    return;
  }
  request([this](bool ok) {
    if (ok) recorder_.record(kLastRefresh);
  });
}

const Json& ParseModWrapper::table() {
  if (!table_) {
    // The empty object marks the cache as tried: if the file is missing or does not decode, later
    // lookups find no keys and do not read it again.
    table_ = Json::object();
    if (std::optional<std::string> text = io_.readFile(kCacheFile)) {
      std::optional<std::string> plain = platform::scrambled::decodeEncrypt(*text);
      std::optional<Json> doc = plain ? platform::parse(*plain) : std::nullopt;
      if (doc && doc->is_object()) table_ = std::move(*doc);
    }
  }
  return *table_;
}

Json ParseModWrapper::getVal(std::string_view key, const Json& def) {
  const Json& t = table();
  // With the prefix "x_", the key "a" is looked up as "x_a" first; a null there falls through to
  // the bare "a".
  if (const Json* v = platform::member(t, prefix_ + std::string(key)); v && !v->is_null()) {
    return *v;
  }
  if (const Json* v = platform::member(t, key); v && !v->is_null()) return *v;
  return def;
}

}  // namespace velkoro::comm
