/*
 * Picks the first network with a usable link and an installed app, and keeps the choice for the
 * life of the object.
 */
#include "economy/follow.h"

#include "app/configuration.h"
#include "comm/systemshare.h"
#include "engine/platform/json.h"

namespace velkoro::economy {

std::optional<std::string> Follow::getMyNetworkLink() {
  if (link_) return link_;
  const platform::Json links = config_.getArray(app::conf::followUsLinks);
  for (std::size_t i = 0; i < 3; ++i) {
    if (!links.is_array() || i >= links.size()) break;
    std::optional<std::string> link = platform::asString(links[i]);
    if (!link || link->empty() || *link == "xxx") continue;
    if (!share_.isServiceInstalled(kNetworks[i])) continue;
    link_ = std::move(*link);
    // Set together with link_, so getMyNetworkName has a name whenever a link was found.
    name_ = kArabicNames[i];
    break;
  }
  return link_;
}

std::optional<std::string> Follow::getMyNetworkName() {
  if (!getMyNetworkLink()) return std::nullopt;
  return name_;
}

}  // namespace velkoro::economy
