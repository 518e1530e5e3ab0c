#pragma once
// The full-screen ad placements by name, in one place: the mediator builds them under these names
// and the screens and the start-up show an ad at one of them. The names are those of the ad
// setup and the mediation log, spelling included.
namespace velkoro::ads::placement {

// At start-up, before the first screen.
inline constexpr const char* entrance = "enterance";
// On the level screen, from the configured level on.
inline constexpr const char* level = "P1";
// Android: the back key's return to the main menu.
inline constexpr const char* back = "BACK";

}  // namespace velkoro::ads::placement
