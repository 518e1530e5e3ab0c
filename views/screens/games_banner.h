#pragma once
// The maker's other games as the screens reach them: the banner of up to three games that flies
// into a list's last row, after a solved level and as a promotion; the single games that the packs
// list mixes into its rows, with their icons and store links. The link opener lives beside it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/link_opener.h"
#include "engine/core/display.h"
#include "screens/promoted_games.h"

namespace velkoro::screens {

struct BannerOptions {
  double x = 0, y = 0;  // in the parent
  double height = 200;  // of the dimmed frame
  std::int64_t showAfter = 0;
  // When given, the banner flies away again after that many ms.
  std::optional<std::int64_t> hideAfter;
  // Where the icons fly in from and go back to: the top of the screen, else its bottom.
  bool fromTop = false;
  // A dimmed screen behind a white frame with a title and a close cross.
  bool addOverlay = false;
};

class GamesBanner {
 public:
  virtual ~GamesBanner() = default;
  // The banner in `parent` (in front of the screens when null), tracked as the current one. An
  // empty list of games draws nothing.
  virtual std::shared_ptr<engine::Group> show(engine::Group* parent,
                                              const BannerOptions& options) = 0;
  // Flies a banner away after `delay` ms and then removes it: the one given, else the current.
  virtual void hide(std::int64_t delay = 0,
                    const std::shared_ptr<engine::Group>& banner = nullptr) = 0;
  // Takes the current banner away at once.
  virtual void remove() = 0;
  // One game of the list, at random; nothing when the list is empty.
  virtual std::optional<PromotedGame> pickGame() = 0;
  // A size x size icon of the game in `parent`: a resource icon at once; a downloaded one as a
  // placeholder square that shows the picture once it is there.
  virtual std::shared_ptr<engine::Group> getGameIcon(engine::Group& parent,
                                                     const PromotedGame& game, double size) = 0;
  // The game's store page (the maker's page for the maker's own entry).
  virtual std::string getLink(const std::string& id) = 0;
  virtual bool hasGames() const = 0;
};

}  // namespace velkoro::screens
