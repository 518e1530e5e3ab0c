#pragma once
// The header of the packs and levels screens: a dark blue band across the top with the back
// arrow on the left, the screen's title in the middle and the coin balance on the right, which
// opens the hint shop. The balance follows "OnCoinsChanged" while the screen listens.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/context.h"
#include "engine/core/display.h"
#include "engine/core/table_view.h"

namespace velkoro::screens {

// What the packs and levels screens share under their header: the page's background picture
// filling the screen, and the options of the list that scrolls beneath the header (whole width,
// no bounce, the rows' touch delay). The screen adds its row callbacks.
void addMenuBackground(app::Context& ctx, engine::Group& view, const std::string& image);
engine::TableViewOptions menuListOptions(const app::Context& ctx);

class MenuHeader {
 public:
  static constexpr double kHeight = 137;
  static constexpr const char* kBackImage = "res/ui/bttn_back.png";
  static constexpr const char* kCoinImage = "res/ui/coin_icon.png";
  static constexpr const char* kAddCoinsImage = "res/ui/bttn_addcoins.png";

  // Draws the band, the back arrow (onBack on a tap) and the coin group in `parent`; the title
  // is the screen's to add to titleGroup(), about its origin, then to place with fitTitle().
  MenuHeader(app::Context& ctx, engine::Group& parent, std::function<void()> onBack);
  ~MenuHeader();
  MenuHeader(const MenuHeader&) = delete;
  MenuHeader& operator=(const MenuHeader&) = delete;

  engine::Group& group() { return *group_; }
  // The title's objects, drawn about the middle of the band.
  engine::Group& titleGroup() { return *title_; }
  // Keeps the title clear of the back arrow and the coin count: centred on the screen while it
  // fits there, else centred between the two, else made smaller to fit between them. Runs again
  // whenever the balance changes.
  void fitTitle();
  double middle() const { return kHeight / 2; }
  const std::shared_ptr<engine::TextObject>& coinsText() const { return coinsText_; }
  const std::shared_ptr<engine::RectObject>& backArea() const { return backArea_; }
  const std::shared_ptr<engine::RectObject>& coinsArea() const { return coinsArea_; }

  void setCoins(long coins);
  void listenForCoins();
  void stopListeningForCoins();

 private:
  app::Context& ctx_;
  std::shared_ptr<engine::Group> group_, title_, coins_;
  std::shared_ptr<engine::ImageObject> back_;
  std::shared_ptr<engine::TextObject> coinsText_;
  std::shared_ptr<engine::RectObject> backArea_, coinsArea_;
  std::optional<uint64_t> listener_;
  std::shared_ptr<MenuHeader*> self_ = std::make_shared<MenuHeader*>(this);
};

}  // namespace velkoro::screens
