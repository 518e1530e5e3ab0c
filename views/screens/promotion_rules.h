#pragma once
// What the maker's tag decides before it draws anything: whether a promotion is waiting for the
// player, whether it is still to be announced, what its header card says and where a tap on the
// card leads. Plain rules over the configuration's and the settings' values.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velkoro::screens::promo {

inline constexpr std::string_view kLink = "link";
inline constexpr std::string_view kText = "text";
inline constexpr std::string_view kNewVersion = "newVersion";
inline constexpr std::string_view kImage = "image";
inline constexpr std::string_view kBanner = "banner";

inline constexpr std::string_view kNewVersionHeader = "يوجد تحديث للعبة مع ميزات جديدة, حمله الآن!";
inline constexpr std::string_view kOtherHeader = "هناك خبر من سفرنيل, اضغط على أيقونة سفرنيل";

struct Facts {
  std::int64_t updates = 0;  // the current promotion's serial number
  std::string type = std::string(kBanner);
  std::string content;
  std::int64_t levelLimit = 0;
  bool showHeader = true;
  std::int64_t promosShown = 0;   // the serial number last opened
  std::int64_t headersShown = 0;  // the serial number last announced
  std::int64_t maxSolved = 0;
  // The game's own release number; nothing when its version is not a plain number.
  std::optional<double> release;
};

// The promotion's content read as a number: 0 when it is not one ("7", "6.5" are; "7a" is not).
double contentNumber(std::string_view content);

// A new version is waiting while its number is above the game's own, whatever the rest says; any
// other promotion while the player has reached its level and has not opened it yet.
bool pending(const Facts& f);

// Each serial number is announced once, unless headers are turned off.
bool headerDue(const Facts& f);

// The header card's text.
std::string headerText(std::string_view type, std::string_view content);
// A tap on the card opens the app's page for a new version, the promotion's link otherwise.
bool headerOpensAppPage(std::string_view type);

// A text promotion that ends with a question gets the answers yes and no.
bool asksQuestion(std::string_view text);

}  // namespace velkoro::screens::promo
