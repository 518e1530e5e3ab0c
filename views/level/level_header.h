#pragma once
// The level screen's fixed header: a dark blue bar with the back button, the level's title and
// number, and the coin counter that opens the hint shop; for a picture clue, the clue's
// thumbnail that enlarges on a tap.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/context.h"
#include "app/scene_names.h"
#include "engine/core/back_keys.h"
#include "engine/core/engine.h"
#include "level/bubbles.h"

namespace velkoro::level {

class AskFriendView;

class LevelHeader {
 public:
  static constexpr double kHeight = 137;
  static constexpr double kTitleSize = 70, kNumberSize = 52, kNumberGap = 14;
  // The title keeps this far from the back button and from the coin count.
  static constexpr double kTitleMargin = 16;
  static constexpr const char* kBackImage = "res/ui/bttn_back.png";
  static constexpr const char* kCoinImage = "res/ui/coin_icon.png";
  static constexpr const char* kAddCoinsImage = "res/ui/bttn_addcoins.png";
  static constexpr const char* kPlusImage = "res/ui/plus2.png";
  static constexpr const char* kImageClueText = "الرمز هو صورة، \nاضغط على الصورة لتكبيرها";
  static constexpr const char* kDefaultReturn = app::scene::levels;

  // Builds nothing yet: showHeader() does, in `parent` (the level screen's view). Needs the
  // context's engine, settings, colours, constants, utilities and wallet.
  LevelHeader(app::Context& ctx, engine::Group& parent, Bubbles& bubbles);
  ~LevelHeader();
  LevelHeader(const LevelHeader&) = delete;
  LevelHeader& operator=(const LevelHeader&) = delete;

  // The bar, the back button, the title and number texts and the coin counter.
  void showHeader();

  // The header's back button: while the ask-a-friend view is open it closes the view (true);
  // otherwise it goes to the scene named by returnTo, or the levels screen, sliding right.
  bool backPressed();
  // The view the back button closes first; the footer sets it.
  void setAskFriendView(AskFriendView* view) { askFriend_ = view; }
  // Empty once the header is gone.
  std::weak_ptr<LevelHeader*> handle() const { return self_; }

  // The coin count shown. listenForCoins() keeps it following "OnCoinsChanged" (the event's
  // `coins`) until stopListeningForCoins() or the header goes; `also` hears every such event.
  void setCoins(long coins);
  void listenForCoins(std::function<void(const engine::BusEvent&)> also = nullptr);
  void stopListeningForCoins();

  // Fits the title's font size: at most 90, within half the screen's width and 0.56 of the
  // header's height, and clear of the back button and the coin count.
  void fitTitle();
  // The title centred at x with the number (when given) to its left, 14 apart, both made
  // smaller when they would reach the back button or the coin count.
  void placeTitleAndNumber(double x);
  // Where a title may stand: from the back button's right edge to the coin count's left edge,
  // less a margin, in content units.
  std::pair<double, double> titleRoom() const;

  // The picture clue's thumbnail left of the title, its plus badge and the touch area that
  // enlarges it; the first time ever a title bubble explains it. False (nothing shown) when the
  // picture cannot be loaded.
  bool showClueImage(const std::string& file, platform::Folder folder);
  void removeClueImage();
  // The enlarged picture over a dimmed screen; a tap on the dim or the back key closes it.
  void openClueImage();
  void closeClueImage();
  bool clueImageOpen() const { return enlarged_ != nullptr; }

  std::shared_ptr<engine::Group> headerGroup;
  std::shared_ptr<engine::ImageObject> backButton;
  std::shared_ptr<engine::TextObject> levelTitle, levelTitleNum, coinsTextView;
  std::shared_ptr<engine::Group> coinsGroup;
  std::shared_ptr<engine::ImageObject> headerImage;  // the picture clue's thumbnail

 private:
  // The title clear of the back button and the coin count: moved into the room between them when
  // it does not fit where it stands, and made smaller when it does not fit there either.
  void fitTitleBetween();
  app::Context& ctx_;
  engine::Group& parent_;
  Bubbles& bubbles_;
  AskFriendView* askFriend_ = nullptr;
  std::optional<uint64_t> coinsListener_;
  std::shared_ptr<engine::ImageObject> plusBadge_;
  std::shared_ptr<engine::RectObject> clueArea_;
  std::string clueFile_;
  platform::Folder clueFolder_ = platform::Folder::Resource;
  std::shared_ptr<engine::RectObject> dim_;
  std::shared_ptr<engine::ImageObject> enlarged_;
  // The back key closes the enlarged clue picture while it is open.
  engine::BackKeys::Token clueBack_;
  std::shared_ptr<LevelHeader*> self_ = std::make_shared<LevelHeader*>(this);
};

}  // namespace velkoro::level
