#pragma once
// The family names the game's screens and level data ask for. Written out here rather than read
// from the table, so that a name dropped from the table fails the tests instead of vanishing.
#include <array>
#include <string_view>

namespace velkoro::text::testing {

inline constexpr std::array<std::string_view, 8> kGameFamilies = {
    "DroidArabicKufi-Bold", "Frutiger LT Arabic", "Boahmed Alhour Thin", "AGA Mishmish",
    "Ara Hamah Homs",       "Fredoka One",        "native.systemFont",   "sans",
};

// Families that are drawn with an Arabic face first.
inline constexpr std::array<std::string_view, 5> kArabicFamilies = {
    "DroidArabicKufi-Bold", "Frutiger LT Arabic", "Boahmed Alhour Thin",
    "AGA Mishmish",         "Ara Hamah Homs",
};

}  // namespace velkoro::text::testing
