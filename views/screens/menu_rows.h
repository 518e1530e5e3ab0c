#pragma once
// What the rows of the packs and levels lists draw: the shared row background (a white band
// between two round caps), a pack's row (its picture or lock, its name, its solved count), a
// promotion row (a promoted game's icon and name) and the closing banner row ("يتبع ...").
// Each draws into the group the list gives it and centres what it draws on x = width / 2.
#include <memory>
#include <string>

#include "app/context.h"
#include "engine/core/display.h"
#include "engine/text/text_layout.h"
#include "puzzle/pack_info.h"
#include "screens/games_banner.h"

namespace velkoro::screens {

inline constexpr const char* kRowCapImage = "res/ui/lvl_bg_left.png";
inline constexpr const char* kLockImage = "res/ui/lvl_lock_icon.png";
inline constexpr const char* kPackMask = "res/mask/pack_picture_mask_111.png";
inline constexpr double kPackMaskSize = 111;
inline constexpr double kPackScatter = 1.2;
inline constexpr const char* kPackWord = "المجموعة ";
inline constexpr const char* kBannerRowText = "يتبع ...";

// Wrapped Arabic text stands against the right of its box on iOS and in the simulator, against
// the left on Android devices.
text::Align boxAlign(const app::Device& device);

// Lays a row's text out in a box `width` wide, its middle where the text stands: at its own size
// while it takes at most maxLines lines whose ink is no taller than `height`, else smaller, down
// to minSize (past which it keeps the smallest size it reached).
void fitRowText(engine::TextObject& text, double width, double height, int maxLines,
                double minSize = 24);

// A group at (x, y) in `parent` holding the row background: a white band `width` wide and as
// high as the cap picture, the cap just outside its left end and the cap turned half round just
// outside its right end.
std::shared_ptr<engine::Group> rowBackground(app::Context& ctx, engine::Group& parent, double x,
                                             double y, double width, double alpha = 1);

// A pack's row in `row`: its group is centred at (W / 2, y). The pack's picture is scattered
// while the pack is not solved; a locked pack shows the lock and is drawn at opacity 0.8.
std::shared_ptr<engine::Group> renderPackRow(app::Context& ctx, puzzle::PackInfo& packs,
                                             const puzzle::Pack& pack, engine::Group& row,
                                             double y);

// A promotion row for a game of the cross-promotion list: the row background at opacity 0.8,
// the game's round icon and its name. Draws nothing for a game without a name.
std::shared_ptr<engine::Group> renderPromotionRow(app::Context& ctx, const PromotedGame& game,
                                                  engine::Group& row, double y);

// The banner row's title, centred across the row at y.
std::shared_ptr<engine::TextObject> renderBannerTitle(app::Context& ctx, engine::Group& row,
                                                      double y);

}  // namespace velkoro::screens
