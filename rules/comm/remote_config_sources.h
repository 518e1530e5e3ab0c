#pragma once
// The configuration sources of a player's run, made from the services start-up has loaded: the
// remote-config service's source over the platform's service (the desktop one fetches from
// VELKORO_REMOTE_CONFIG_URL when that is set), the backend's source over the Parse REST client,
// the static file's source, and the start-up choice between them.
#include <memory>
#include <optional>
#include <string>

#include "app/config_source.h"
#include "app/context.h"
#include "comm/config_networks_ids.h"
#include "comm/farse.h"
#include "comm/firebase_config.h"
#include "comm/parse_mod_wrapper.h"
#include "engine/platform/parse_client.h"
#include "engine/platform/remote_config.h"

namespace velkoro::comm {

class RemoteConfigSources : public app::RemoteConfig {
 public:
  struct Options {
    // The desktop remote-config service's address; empty: it never fetches.
    std::string remoteConfigUrl;
    BackendDeployment deployment;
  };
  // From the environment (VELKORO_REMOTE_CONFIG_URL, the backend's VELKORO_PARSE_*) over the
  // deployment's backend address.
  static Options fromEnvironment(std::string backendHost = {});

  // Uses the context's engine (HTTP, files), io, settings, event recorder, analytics, device,
  // constants and native facts (the services version), which must outlive this.
  RemoteConfigSources(app::Context& ctx, Options options);

  app::ConfigSources sources() override { return {firebase_, parse_, farse_}; }
  void choose(app::Configuration& config) override;

 private:
  app::Context& ctx_;
  Options options_;
  platform::HttpRemoteConfig service_;
  platform::ParseClient parseClient_;
  FirebaseConfig firebase_;
  ParseModWrapper parse_;
  Farse farse_;
};

}  // namespace velkoro::comm
