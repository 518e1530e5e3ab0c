#pragma once
// The maker's other games: the banner that flies into a list's last row, the promoted games that
// the packs list mixes into its rows, and the link opener that takes the player to a game's
// store page. The screens reach them only through these interfaces.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/display.h"
#include "engine/platform/files.h"

namespace velkoro::screens {

struct PromotedGame {
  std::string name, icon, link;
  // The icon's folder (a downloaded icon lives in the temporary folder).
  platform::Folder iconFolder = platform::Folder::Temporary;
};

struct BannerPlacement {
  double height = 0;
  int64_t delay = 0;
  bool hideLater = false;
  double x = 0, y = 0;  // in the parent
  bool fromBottom = true;
};

class GamesBanner {
 public:
  virtual ~GamesBanner() = default;
  // The banner in `parent`.
  virtual void show(engine::Group& parent, const BannerPlacement& placement) = 0;
  // One game of the cross-promotion list, at random; nothing when the list is empty.
  virtual std::optional<PromotedGame> pickGame() = 0;
};

// Opens links: a store page, the maker's pages.
class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  virtual void open(const std::string& url) = 0;
};

}  // namespace velkoro::screens
