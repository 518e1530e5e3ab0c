#pragma once
// The colour palette and the conversion from "#rrggbb" text to the engine's colour.
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/geometry.h"

namespace velkoro::app::colors {

inline constexpr std::string_view green = "#4ece75";
inline constexpr std::string_view red = "#e14b59";
inline constexpr std::string_view darkBlue = "#23739d";
inline constexpr std::string_view purple = "#b656cf";
inline constexpr std::string_view yellow = "#ffde46";
inline constexpr std::string_view white = "#ffffff";
inline constexpr std::string_view orange = "#f7872d";
inline constexpr std::string_view textColor = "#484848";

inline constexpr const char* hexFormatError = "The hex value must be passed in the form of #XXXXXX";

}  // namespace velkoro::app::colors

namespace velkoro::app {

// Converts colour texts, remembering each text's components (it is called for nearly every object
// drawn).
class Colors {
 public:
  // Components from 0 to 1 and the given alpha. Throws std::invalid_argument with
  // colors::hexFormatError for anything but "#" and six hex digits (a programming error).
  engine::Color toRGB(std::string_view hex, float alpha = 1);
  // White, the colour of header titles.
  engine::Color headerTextColor() { return toRGB("#FFFFFF"); }

  size_t memoSize() const { return memo_.size(); }

 private:
  std::unordered_map<std::string, engine::Color> memo_;
};

}  // namespace velkoro::app
