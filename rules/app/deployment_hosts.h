#pragma once
// The hosts of a deployment: the static-file host (the daily puzzles, the coupon list, the
// static configuration file, and the network clock's time source all live there) and the
// backend's address. They ship in the resource file deployment/hosts.json, beside the ad
// networks' identifiers, so that a deployment sets its own without a change to the code:
//
//   {"files": "https://files.example.com/", "backend": "https://api.example.com/parse"}
//
// A host that is missing, empty or not an http(s) address is not set. With no files host the
// links built on it are not set either ("xxx"): nothing is asked of the network at start-up and
// no line says it failed. The remote configuration and the environment (VELKORO_PARSE_URL) still
// name other addresses.
#include <string>

#include "engine/platform/json.h"

namespace velkoro::platform {
class Files;
}

namespace velkoro::app {

struct DeploymentHosts {
  std::string files;    // ends with "/" when set
  std::string backend;  // no "/" at its end

  static constexpr const char* kFile = "deployment/hosts.json";

  static DeploymentHosts fromJson(const platform::Json& file);
  // Read from the resource folder; a missing or broken file sets no host.
  static DeploymentHosts load(const platform::Files& files);
};

}  // namespace velkoro::app
