#pragma once
// A fullscreen placement: a named, ordered list of slots (a network and its unit), the slot now
// tried, whether to show as soon as that slot has loaded, and the load state. And the table of
// placements a run has, built from the configuration's "interstitialNetworks" list.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ads/adapters.h"
#include "ads/network_ids.h"

namespace velkoro::app {
class Configuration;
class Settings;
}  // namespace velkoro::app

namespace velkoro::ads {

struct Slot {
  FullscreenAdapter* network = nullptr;
  std::string id;
};

struct Placement {
  std::string name;
  std::vector<Slot> interstitials;
  std::size_t index = 1;  // from 1
  bool toShow = false;
  std::string status;  // "", "loading" or "loaded"

  // The slot at index, or null once index has run past the end.
  const Slot* getCurrent() const;
  void moveToNext() { ++index; }
  void moveToFirst() { index = 1; }
  bool includes(const std::string& unitId) const;
  std::vector<FullscreenAdapter*> getNetworks() const;
};

struct PlacementInputs {
  const AdapterTable& table;
  app::Configuration& config;
  const app::Settings& settings;
  const NetworkIds& ids;
  bool isAndroid = false;
  // A uniform number in [0, 1), for the maddict network's low-frequency rule.
  std::function<double()> random01;
};

// The maddict network's rule: while its failures since its last shown ad stay below
// "madFailLimit2", or when ten times a random number is at most "madLowFreq2".
bool maddictEnabled(const app::Configuration& config, const app::Settings& settings,
                    const std::function<double()>& random01);

// "enterance" and "P1" from the list (maddict while "maddict_enabled" and its rule hold, admob
// always; other names skipped), and on Android "BACK" with its one admob slot, the unit in
// "crossBackPlacement".
std::map<std::string, Placement, std::less<>> buildPlacements(const PlacementInputs& in);

}  // namespace velkoro::ads
