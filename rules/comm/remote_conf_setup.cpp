/*
 * Decides at start-up which configuration source the app uses, by asking the sources in turn, each
 * of which may name another. On iOS it only connects the backend and starts one refresh. Elsewhere
 * the final choice is stored in the settings, handed to the configuration and reported, followed
 * by the opening statistics.
 */
#include "comm/remote_conf_setup.h"

namespace velkoro::comm {

using platform::Json;

namespace {

// A source's choice: its text for "configSrc", or def when it has none of that type.
std::string choiceOf(app::ConfigSource& source, const char* def) {
  return platform::asString(source.getVal(app::conf::configSrc, def)).value_or(def);
}

}  // namespace

RemoteConfSetup::RemoteConfSetup(app::Settings& settings, app::Configuration& config,
                                 Analytics& analytics, Sources sources, Platform platform)
    : settings_(settings),
      config_(config),
      analytics_(analytics),
      sources_(sources),
      platform_(std::move(platform)) {}

void RemoteConfSetup::run() {
  sources_.firebase.init();
  // The backend starter: the connection once, from the configuration as the stored choice has
  // it, with the deployment's values behind.
  sources_.parse.init(
      toConnection(backendSettings(config_, platform_.deployment, platform_.isiOS)));

  if (platform_.isiOS) {
    sources_.firebase.refresh();
    return;
  }

  std::string choice = settings_.getString(app::settings::configSrc);
  if (choice.empty()) choice = "firebase";
  const bool usable = platform_.servicesVersion >= kMinServicesVersion;
  if (usable) {
    sources_.firebase.refresh();
    // Read straight after the refresh call without waiting for its completion, so an answer still
    // under way is not seen here.
    choice = choiceOf(sources_.firebase, "firebase");
  }

  analytics_.init(platform_.analyticsId);

  if (!usable || choice != "firebase") {
    // Example: the first source says "parse"; that one is refreshed and, having no choice of its
    // own, gives "farse"; the third is then refreshed and, also without a choice, gives "parse",
    // which is stored.
    if (choice != "farse") {
      sources_.parse.refresh();
      choice = choiceOf(sources_.parse, "farse");
    }
    if (choice == "farse") {
      // The address must be set before the refresh, which otherwise has nothing to download from
      // and falls back on the cache.
      sources_.farse.init(config_.getString(app::conf::farseLink));
      sources_.farse.refresh();
      choice = choiceOf(sources_.farse, "parse");
    }
  }

  // Stored before updateConfSrc is called, so that the new choice is already in the settings by
  // then.
  settings_.set(app::settings::configSrc, choice);
  config_.updateConfSrc();
  analytics_.report("system", "ConfigSrc", choice);

  openingStatistics();
}

void RemoteConfSetup::openingStatistics() {
  const std::string version = std::to_string(platform_.servicesVersion);
  const std::int64_t opens = platform::asInt(settings_.get(app::settings::appOpens)).value_or(1);
  // A missing count starts at 1, so runs report 1, 2 and 3; the stored 4 then ends the reports.
  if (opens <= 3) {
    settings_.set(app::settings::appOpens, opens + 1);
    analytics_.report("system", "PlayVersion", version, static_cast<double>(opens));
  }
  const Json stored = settings_.get(app::settings::playVersion);
  // The version is written only when none is stored, so later runs compare against the first one
  // recorded, not the previous run's.
  if (stored.is_null()) {
    settings_.set(app::settings::playVersion, platform_.servicesVersion);
  } else if (std::optional<double> was = platform::asNumber(stored);
             was && *was < static_cast<double>(platform_.servicesVersion)) {
    analytics_.reportOnce("system", "PlayVersionUpdated");
  }
}

}  // namespace velkoro::comm
