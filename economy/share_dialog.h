#pragma once
// Sharing and following, as the menus reach them: the share dialog that offers the player's
// networks, and the link to the maker's page on the player's network.
#include <functional>
#include <string>

#include "engine/core/display.h"

namespace velkoro::economy {

struct ShareDialogOptions {
  std::string title;
  double height = 600;
  bool iconsInRow = true;
};

class ShareDialog {
 public:
  virtual ~ShareDialog() = default;
  // Opens the dialog over the current screen; onSelect gets the network picked ("twitter",
  // "instagram", "facebook", "whatsapp", "other").
  virtual void newDialog(const ShareDialogOptions& options,
                         std::function<void(const std::string& network)> onSelect) = 0;
  // The maker's page on the network the player most likely uses.
  virtual std::string getMyNetworkLink() = 0;
};

}  // namespace velkoro::economy
