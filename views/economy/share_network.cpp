/*
 * Describes one network by name: icon, circle image and colour. Whether it is installed is asked
 * once, at construction; without it both icon getters return nullopt, while the colour is given
 * regardless.
 */
#include "economy/share_network.h"

#include "screens/share_icons.h"

namespace velkoro::economy {

ShareNetwork::ShareNetwork(std::string name, const screens::ShareIcons& icons)
    : name_(std::move(name)), installed_(icons.shareNetworkInstalled(name_)) {}

std::optional<std::string> ShareNetwork::getIcon() const {
  if (!installed_) return std::nullopt;
  return "res/ui/bttn_" + name_ + ".png";
}

std::optional<std::string> ShareNetwork::getCircleIcon() const {
  if (!installed_) return std::nullopt;
  return std::string(screens::ShareIcons::kCircleImage);
}

std::string_view ShareNetwork::getColor() const {
  return screens::ShareIcons::networkColor(name_);
}

}  // namespace velkoro::economy
