#pragma once
// Sharing and following, as the menus reach them: the share dialog that offers the player's
// networks, the reward share dialog that pays for the first share, and the link to the maker's
// page on the player's network.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/display.h"

namespace velkoro::economy {

struct ShareDialogOptions {
  std::string title;
  std::string title2;
  // The frame's height.
  double height = 600;
  bool iconsInRow = true;
  // The icons grow in after this.
  int64_t iconDelay = 250;
  // The group to build in; the front of the current screen when null.
  engine::Group* parent = nullptr;
  // Called when the player closes the dialog with its close cross.
  std::function<void()> onCancelled;
};

class ShareDialog {
 public:
  virtual ~ShareDialog() = default;
  // Opens the dialog over the current screen (one at a time: an open one goes first). onSelect
  // gets the network picked ("twitter", "instagram", "facebook", "whatsapp", "other"); the dialog
  // stays open after a pick and goes by its close cross, the back key or removeDialog.
  virtual void newDialog(const ShareDialogOptions& options,
                         std::function<void(const std::string& network)> onSelect) = 0;
  virtual void removeDialog() = 0;
  // The reward share dialog: "أنشر اللعبة", and with `reward` the first share of all pays
  // `amount` coins 10 s after the pick.
  virtual void showShareDialog(bool reward, long amount) = 0;
  // The maker's page on the network the player most likely uses; "" when there is none.
  virtual std::string getMyNetworkLink() = 0;
  // The Arabic name of that network; "" when there is none.
  virtual std::string getMyNetworkName() = 0;
};

}  // namespace velkoro::economy
