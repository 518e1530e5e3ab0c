#pragma once
// The maker's games that the game promotes: the list (the configured one, or the built-in one of
// the platform), each game's name and store link, and the random pick of one of them. Plain rules:
// nothing here draws or downloads.
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/json.h"

namespace velkoro::screens {

// The maker's own entry: its id stands for the maker's page on the player's network.
inline constexpr std::string_view kMakerGameId = "mirvane";
inline constexpr std::string_view kMakerIcon = "res/ui/ad_mirvane.png";
inline constexpr std::string_view kMakerName = "تابع سفرنيل";
inline constexpr std::string_view kGamePrefix = "لعبة ";
// The maker's App Store provider token and Android package prefix.
inline constexpr std::string_view kProviderToken = "118392847";
inline constexpr std::string_view kPackagePrefix = "com.velkoro.";

struct PromotedGame {
  // A resource image, or an address (it contains "http") that is downloaded.
  std::string iconRes;
  std::string name;
  // An App Store id on iOS, the end of the package name on Android; kMakerGameId for the maker.
  std::string id;
  bool addGamePref = false;

  bool iconIsAddress() const { return iconRes.find("http") != std::string::npos; }
  // The name, after "لعبة " when the entry asks for it.
  std::string getName() const;
};

// The three games of the maker and, last, the maker's own entry.
std::vector<PromotedGame> builtInGames(bool isiOS);
// The configured list (adBannerList): "xxx", or anything that is not a list, gives the built-in
// one. Each entry is [icon, name, store id, optional prefix flag]; an entry of another shape is
// left out, so a broken entry cannot blank the banner.
std::vector<PromotedGame> gamesFromConfig(const platform::Json& value, bool isiOS);

// The store page of a game, or `followLink` for the maker's entry. iOS pages carry the maker's
// provider token and a campaign named after the game and the banner.
std::string storeLink(std::string_view id, bool isiOS, std::string_view appName,
                      std::string_view followLink);

// A game chosen uniformly at random; nothing from an empty list.
std::optional<PromotedGame> pickGame(const std::vector<PromotedGame>& games, std::mt19937_64& rng);

}  // namespace velkoro::screens
