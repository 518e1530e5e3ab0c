#pragma once
// Every screen's scene name and the entry parameters the screens pass each other, in one place:
// a screen opens another through these names, and game/scenes.cpp registers each of them, so a
// name without a screen behind it fails the registration test instead of logging at run time.
#include <array>
#include <string_view>

namespace velkoro::app::scene {

inline constexpr const char* mainMenu = "scene_main_menu";
inline constexpr const char* level = "scene_level";
inline constexpr const char* levels = "scene_levels";
inline constexpr const char* packs = "scene_packs";
// Overlays.
inline constexpr const char* popup = "popup_scene";
inline constexpr const char* hintShop = "popup_GetHints";
// The desktop offer wall's own screen (a real wall brings its own).
inline constexpr const char* offerWall = "offer_wall";

// The screens the level screen and its hooks lead to. Each must be registered.
inline constexpr std::array<const char*, 5> ledTo = {mainMenu, level, levels, packs, hintShop};

// Entry parameters.
namespace param {
// The level screen: which catalogue level to play.
inline constexpr const char* level = "level";
// The levels screen: where the player comes from ("Daily") and whether it was solved.
inline constexpr const char* from = "from";
inline constexpr const char* solved = "solved";
// The levels screen: the milestone the completion celebrates there.
inline constexpr const char* congProgress = "congProgress";
// The packs screen: a held-back pack whose level was asked for; its offer is shown at once, as
// when the pack is tapped.
inline constexpr const char* heldBackPack = "heldBackPack";
}  // namespace param

}  // namespace velkoro::app::scene
