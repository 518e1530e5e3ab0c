#pragma once
// How a simulated desktop network behaves: whether it has an ad to give, and how long it takes
// to say so. Each network reads its own environment variable, VELKORO_AD_ followed by its
// configuration name in capitals (VELKORO_AD_ADMOB, VELKORO_AD_MADDICT, VELKORO_AD_ADMOBVIDEO,
// VELKORO_AD_ADCOLONY, VELKORO_AD_APPLOVIN, VELKORO_AD_VUNGLE, VELKORO_AD_UNITYADS), whose value
// is "fill" or "fail", optionally followed by ":" and the milliseconds of game time the answer
// takes ("fail:0", "fill:2500"). VELKORO_ADS sets every network whose own variable is unset.
// With neither, a network is as on a device without a connection: it has no ad, and says so
// after kDefaultMs.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velkoro::ads {

struct NetworkBehaviour {
  static constexpr std::int64_t kDefaultMs = 800;
  // A minute at most: a network that takes longer has timed out anyway.
  static constexpr std::int64_t kMaxMs = 60000;
  bool fills = true;
  std::int64_t afterMs = kDefaultMs;

  // Nothing for a text that is not one of the forms above.
  static std::optional<NetworkBehaviour> parse(std::string_view text);
  // "VELKORO_AD_ADMOBVIDEO" for "admobVideo".
  static std::string variableFor(std::string_view configName);
  // The network's variable, else VELKORO_ADS, else no ad; a value that does not parse is said
  // on stderr and counts as unset.
  static NetworkBehaviour fromEnvironment(std::string_view configName);
};

}  // namespace velkoro::ads
