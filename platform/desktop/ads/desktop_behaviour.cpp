/*
 * Turns a short text such as "fill:2500" into a network's behaviour and looks that text up in the
 * environment. The network's own variable is tried first, then the common one, then a fixed answer
 * of no ad.
 */
#include "ads/desktop_behaviour.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "engine/platform/log.h"

namespace velkoro::ads {

std::optional<NetworkBehaviour> NetworkBehaviour::parse(std::string_view text) {
  NetworkBehaviour b;
  std::string_view word = text.substr(0, text.find(':'));
  if (word == "fill") {
    b.fills = true;
  } else if (word == "fail") {
    b.fills = false;
  } else {
    return std::nullopt;
  }
  // Without a colon the word is the whole text, and afterMs keeps its default of 800.
  if (word.size() == text.size()) return b;
  std::string_view ms = text.substr(word.size() + 1);
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(ms.data(), ms.data() + ms.size(), value);
  // The number must fill the rest of the text: "fill:", "fill:25x", "fill:-1" and "fill:60001" are
  // all refused, as is a value too large for the type.
  if (ms.empty() || ec != std::errc() || end != ms.data() + ms.size() || value < 0 ||
      value > kMaxMs) {
    return std::nullopt;
  }
  b.afterMs = value;
  return b;
}

std::string NetworkBehaviour::variableFor(std::string_view configName) {
  std::string name = "VELKORO_AD_";
  // toupper needs a value in the range of unsigned char; a negative char would be undefined
  // behaviour.
  for (char c : configName) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

namespace {

std::optional<NetworkBehaviour> fromVariable(const std::string& var) {
  const char* value = std::getenv(var.c_str());
  // A variable set to nothing counts as unset, with no warning.
  if (!value || !*value) return std::nullopt;
  if (auto b = NetworkBehaviour::parse(value)) return b;
  platform::log::warning("%s=%s: not fill or fail[:ms] (ms up to %lld); ignored", var.c_str(),
                         value, static_cast<long long>(NetworkBehaviour::kMaxMs));
  return std::nullopt;
}

}  // namespace

NetworkBehaviour NetworkBehaviour::fromEnvironment(std::string_view configName) {
  if (auto own = fromVariable(variableFor(configName))) return *own;
  if (auto all = fromVariable("VELKORO_ADS")) return *all;
  // fills is spelled out because the struct's own default is true.
  return {.fills = false, .afterMs = kDefaultMs};
}

}  // namespace velkoro::ads
