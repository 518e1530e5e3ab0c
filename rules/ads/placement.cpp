/*
 * Builds the run's table of fullscreen placements and answers questions about a placement's slots.
 * buildPlacements goes through the network list once and appends to two slot lists side by side,
 * so "enterance" and "P1" try the same networks in the same order, each with its own units.
 */
#include "ads/placement.h"

#include "ads/mediation_log.h"
#include "ads/placement_names.h"
#include "app/configuration.h"
#include "app/settings.h"

namespace velkoro::ads {

const Slot* Placement::getCurrent() const {
  // With two slots, 1 and 2 are valid and 3, reached by moveToNext after the last, gives null; an
  // empty list gives null at once.
  if (index < 1 || index > interstitials.size()) return nullptr;
  return &interstitials[index - 1];
}

bool Placement::includes(const std::string& unitId) const {
  for (const Slot& s : interstitials) {
    if (s.id == unitId) return true;
  }
  return false;
}

std::vector<FullscreenAdapter*> Placement::getNetworks() const {
  std::vector<FullscreenAdapter*> out;
  for (const Slot& s : interstitials) out.push_back(s.network);
  return out;
}

bool maddictEnabled(const app::Configuration& config, const app::Settings& settings,
                    const std::function<double()>& random01) {
  if (settings.getInt(app::settings::madFailCount) < config.getInt(app::conf::madFailLimit, 10))
    return true;
  // Without a random source the draw is 0. With madLowFreq2 at 3, a draw of 0.25 gives 2.5 and
  // passes while 0.4 gives 4 and fails; at the default 10 every draw below 1 passes.
  const double draw = random01 ? random01() : 0;
  return 10 * draw <= config.getNumber(app::conf::madLowFreq, 10);
}

std::map<std::string, Placement, std::less<>> buildPlacements(const PlacementInputs& in) {
  auto adapter = [&](const char* name) -> FullscreenAdapter* {
    auto it = in.table.fullscreen.find(name);
    return it == in.table.fullscreen.end() ? nullptr : it->second;
  };
  std::vector<Slot> entrance, p1;
  for (const std::string& name : networkNames(in.config, app::conf::interstitialNetworks)) {
    if (name == "maddict") {
      FullscreenAdapter* a = adapter("maddict");
      // Decided once, while the table is built: failures counted later do not remove these slots.
      if (a && in.config.getBool(app::conf::maddict_enabled) &&
          maddictEnabled(in.config, in.settings, in.random01)) {
        entrance.push_back({a, in.ids.maddictEntranceSite});
        p1.push_back({a, in.ids.maddictP1Site});
      }
    } else if (name == "admob") {
      if (FullscreenAdapter* a = adapter("admob")) {
        entrance.push_back({a, in.ids.entranceUnit});
        p1.push_back({a, in.ids.p1Unit});
      }
    }
  }
  std::map<std::string, Placement, std::less<>> out;
  // Both entries exist even when no network qualified; their getCurrent is then null from the
  // start.
  out[placement::entrance] =
      Placement{.name = placement::entrance, .interstitials = std::move(entrance)};
  out[placement::level] = Placement{.name = placement::level, .interstitials = std::move(p1)};
  if (in.isAndroid) {
    Placement back{.name = placement::back};
    // Does not depend on the interstitialNetworks list, only on an admob adapter being in the
    // table.
    if (FullscreenAdapter* a = adapter("admob"))
      back.interstitials.push_back({a, in.config.getString(app::conf::crossBackPlacement)});
    out[placement::back] = std::move(back);
  }
  return out;
}

}  // namespace velkoro::ads
