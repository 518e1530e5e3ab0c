#include "economy/share_network.h"

#include "screens/utils.h"

namespace velkoro::economy {

ShareNetwork::ShareNetwork(std::string name, const screens::Utils& utils)
    : name_(std::move(name)), installed_(utils.shareNetworkInstalled(name_)) {}

std::optional<std::string> ShareNetwork::getIcon() const {
  if (!installed_) return std::nullopt;
  return "res/ui/bttn_" + name_ + ".png";
}

std::optional<std::string> ShareNetwork::getCircleIcon() const {
  if (!installed_) return std::nullopt;
  return std::string(screens::Utils::kCircleImage);
}

std::string_view ShareNetwork::getColor() const {
  return screens::Utils::networkColor(name_);
}

}  // namespace velkoro::economy
