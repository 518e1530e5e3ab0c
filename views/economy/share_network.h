#pragma once
// A network the player can share to: "facebook", "twitter", "instagram", "whatsapp", or "other"
// (the system's share panel). Whether its app is installed is decided once, when the object is
// made, so a row built after the player installs an app shows it.
#include <optional>
#include <string>
#include <string_view>

namespace velkoro::screens {
class ShareIcons;
}

namespace velkoro::economy {

class ShareNetwork {
 public:
  // "other" always counts as installed, "facebook" always on iOS, the rest as the share bridge
  // says (screens::ShareIcons::shareNetworkInstalled, the row's own rule).
  ShareNetwork(std::string name, const screens::ShareIcons& icons);

  const std::string& name() const { return name_; }
  bool isInstalled() const { return installed_; }
  // "res/ui/bttn_<name>.png" when installed.
  std::optional<std::string> getIcon() const;
  // "res/ui/bttn_circle.png" when installed.
  std::optional<std::string> getCircleIcon() const;
  // "#3b5998" and the like.
  std::string_view getColor() const;

 private:
  std::string name_;
  bool installed_;
};

}  // namespace velkoro::economy
