#pragma once
// The main menu's settings panel, a popup dialog of round buttons in two columns: follow us and
// our games; the hint shop and the coupons (not during the store's review window); the restore
// of progress and the daily notifications switch. And the restore of progress itself: the
// highest solved level kept on the game service's levels leaderboard brings a reinstalled game
// (or a new device) back to where the player was, never lower.
#include <functional>
#include <string>

#include "achievements/game_service.h"
#include "app/context.h"

namespace velkoro::screens {

// Runs an action once the player is signed in to the game service (the main menu's rule).
using SignedInThen = std::function<void(std::function<void()> act)>;

inline constexpr const char* kSettingsTitle = "اعدادات";
inline constexpr double kSettingsWidth = 550;
inline constexpr double kSettingsIcon = 120;
// Rows of buttons stand this far apart, plus one icon height.
inline constexpr double kSettingsRowGap = 140;

// The panel's height for a number of rows of buttons.
double settingsPanelHeight(int rows);

void showSettingsPanel(app::Context& ctx, SignedInThen signedInThen);

// The restore of progress, from its confirmation dialog to its result.
void restoreProgress(app::Context& ctx, SignedInThen signedInThen);
// What a reply of the game service restores: its score on the levels leaderboard, else 0.
long restoredLevel(const achievements::PlayerScore& reply, const std::string& levelsBoard);

}  // namespace velkoro::screens
