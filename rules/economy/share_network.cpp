/*
 * Asks once, at construction, whether a share network is installed, and gives out its icons only
 * if it was; the colour is given either way.
 */
#include "economy/share_network.h"

#include "comm/utils.h"

namespace velkoro::economy {

// installed_ is worked out from name_, not from the moved-from parameter, so name_ has to be
// declared before installed_.
ShareNetwork::ShareNetwork(std::string name, const comm::Utils& utils)
    : name_(std::move(name)), installed_(utils.shareNetworkInstalled(name_)) {}

std::optional<std::string> ShareNetwork::getIcon() const {
  if (!installed_) return std::nullopt;
  return "res/ui/bttn_" + name_ + ".png";
}

std::optional<std::string> ShareNetwork::getCircleIcon() const {
  if (!installed_) return std::nullopt;
  return std::string(comm::Utils::kCircleImage);
}

std::string_view ShareNetwork::getColor() const {
  return comm::Utils::networkColor(name_);
}

}  // namespace velkoro::economy
