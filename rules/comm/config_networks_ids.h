#pragma once
// Where the backend is and how the game introduces itself to it. Each setting is first looked up
// in the remote configuration ("parseUrl", "parseAppId", "parseClKey", "parseRestKey"); when that
// has no text for it, the deployment's value is used. The deployment's values are settings of
// the build, not constants of the code: the built-in address and per-platform application ids,
// and keys that are a single space until a deployment sets them (VELKORO_PARSE_* in the
// environment of the desktop build).
#include <string>

#include "app/configuration.h"
#include "engine/platform/parse_client.h"

namespace velkoro::comm {

struct BackendSettings {
  std::string serverUrl;
  std::string appId;
  std::string clientKey;
  std::string restKey;
};

struct BackendDeployment {
  std::string serverUrl;  // none until a deployment sets one
  std::string appIdIos = "velkoro-ios";
  std::string appIdAndroid = "velkoro-android";
  std::string clientKey = " ";
  std::string restKey = " ";

  // The built-in values with the deployment's backend address (deployment/hosts.json), each
  // replaced by its environment variable when that is set and not empty: VELKORO_PARSE_URL,
  // VELKORO_PARSE_APP_ID (both platforms), VELKORO_PARSE_CLIENT_KEY, VELKORO_PARSE_REST_KEY.
  static BackendDeployment fromEnvironment(std::string backendHost = {});
};

// The connection settings for this platform.
BackendSettings backendSettings(const app::Configuration& config,
                                const BackendDeployment& deployment, bool isiOS);

inline platform::ParseConnection toConnection(const BackendSettings& s) {
  return {s.serverUrl, s.appId, s.restKey};
}

}  // namespace velkoro::comm
