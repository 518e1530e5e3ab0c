#pragma once
// The choice of the configuration source at start-up, run before anything else reads the
// configuration. The choice comes from the values the sources cached in earlier runs (their
// refreshes complete later), so a change of source made by the remote side takes effect at the
// next start.
#include <string>

#include "app/configuration.h"
#include "app/settings.h"
#include "comm/analytics.h"
#include "comm/config_networks_ids.h"
#include "comm/farse.h"
#include "comm/firebase_config.h"
#include "comm/parse_mod_wrapper.h"

namespace velkoro::comm {

class RemoteConfSetup {
 public:
  // Below this version of the platform's services library the remote-config service counts as
  // unusable (Android).
  static constexpr long kMinServicesVersion = 9000000;

  struct Platform {
    bool isiOS = false;
    // The version of the platform's services library (Android, and the simulator, which takes
    // the Android path).
    long servicesVersion = 0;
    std::string analyticsId;
    BackendDeployment deployment;
  };
  struct Sources {
    FirebaseConfig& firebase;
    ParseModWrapper& parse;
    Farse& farse;
  };

  RemoteConfSetup(app::Settings& settings, app::Configuration& config, Analytics& analytics,
                  Sources sources, Platform platform);

  // Inits the sources, refreshes those the rule asks for, stores the choice in the settings
  // value configSrc, re-selects the configuration's source and reports "ConfigSrc"; then the
  // opening statistics. On iOS only the remote-config service is inited and refreshed: its
  // answer stores the choice for the next start.
  void run();

 private:
  void openingStatistics();

  app::Settings& settings_;
  app::Configuration& config_;
  Analytics& analytics_;
  Sources sources_;
  Platform platform_;
};

}  // namespace velkoro::comm
