#pragma once
// Named constants: font family names, the application's short names and a debug switch. Each
// name constant's value is the name itself, read through Consts::get.
#include <string>
#include <string_view>

#include "app/device.h"
#include "engine/platform/json.h"

namespace velkoro::app::consts {

inline constexpr std::string_view font = "font";
inline constexpr std::string_view questionText = "questionText";
inline constexpr std::string_view bold = "bold";
inline constexpr std::string_view levelTitleFont = "levelTitleFont";
inline constexpr std::string_view rounded1 = "rounded1";
inline constexpr std::string_view rounded2 = "rounded2";
inline constexpr std::string_view dialogText = "dialogText";
inline constexpr std::string_view numFont = "numFont";
inline constexpr std::string_view appShortKey = "appShortKey";
inline constexpr std::string_view appName = "appName";
inline constexpr std::string_view allOpen = "allOpen";

}  // namespace velkoro::app::consts

namespace velkoro::app {

class Consts {
 public:
  // appShortKey depends on the platform: "velkoroIos_" on iOS, "velkoroAnd_" elsewhere.
  explicit Consts(const Device& device);

  // The value of a name constant (font names and short names are texts, allOpen a boolean);
  // null for an unknown name.
  platform::Json get(std::string_view name) const;
  // get() as text; "" for a name whose value is not a text.
  std::string text(std::string_view name) const;

  std::string appShortKey() const { return text(consts::appShortKey); }
  // Debug switch: every pack and level counts as open and every pack as solved.
  bool allOpen() const;

 private:
  platform::Json table_;
};

}  // namespace velkoro::app
