/*
 * Settles the backend connection in two layers: fromEnvironment lays environment variables over
 * the built-in values, and backendSettings then lets the remote configuration override each of the
 * results separately.
 */
#include "comm/config_networks_ids.h"

#include <cstdlib>

namespace velkoro::comm {

namespace {

void fromEnv(const char* name, std::string& value) {
  const char* v = std::getenv(name);
  if (v && *v) value = v;
}

}  // namespace

BackendDeployment BackendDeployment::fromEnvironment(std::string backendHost) {
  BackendDeployment d;
  d.serverUrl = std::move(backendHost);
  // Read after the host is assigned, so the variable wins over the address passed in.
  fromEnv("VELKORO_PARSE_URL", d.serverUrl);
  fromEnv("VELKORO_PARSE_APP_ID", d.appIdIos);
  // The same variable fills both ids, so once it is set the platform no longer affects the
  // fallback id.
  fromEnv("VELKORO_PARSE_APP_ID", d.appIdAndroid);
  fromEnv("VELKORO_PARSE_CLIENT_KEY", d.clientKey);
  fromEnv("VELKORO_PARSE_REST_KEY", d.restKey);
  return d;
}

BackendSettings backendSettings(const app::Configuration& config,
                                const BackendDeployment& deployment, bool isiOS) {
  // A remote value that is not text, or is empty, counts as absent.
  auto pick = [&](std::string_view key, const std::string& fallback) {
    std::string v = config.getString(key, fallback);
    return v.empty() ? fallback : v;
  };
  BackendSettings s;
  s.serverUrl = pick(app::conf::parseUrl, deployment.serverUrl);
  s.appId = pick(app::conf::parseAppId, isiOS ? deployment.appIdIos : deployment.appIdAndroid);
  s.clientKey = pick(app::conf::parseClKey, deployment.clientKey);
  s.restKey = pick(app::conf::parseRestKey, deployment.restKey);
  return s;
}

}  // namespace velkoro::comm
