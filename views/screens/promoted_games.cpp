/*
 * Supplies the promoted games, picks one and makes its store link. A list comes from
 * gamesFromConfig, which falls back to builtInGames; pickGame draws one entry, and that entry's id
 * goes to storeLink. Ids differ between the platforms, so the same isiOS value has to be used for
 * the list and the link.
 */
#include "screens/promoted_games.h"

namespace velkoro::screens {

std::string PromotedGame::getName() const {
  return addGamePref ? std::string(kGamePrefix) + name : name;
}

std::vector<PromotedGame> builtInGames(bool isiOS) {
  std::vector<PromotedGame> games{
      {"res/ui/ad_game_forest.png", "حروف الغابة", isiOS ? "1583920511" : "forestletters", true},
      {"res/ui/ad_game_race.png", "سباق الكلمات", isiOS ? "1583920532" : "wordrace", true},
      {"res/ui/ad_game_stars.png", "ألغاز النجوم", isiOS ? "1583920547" : "starpuzzles", true},
  };
  games.push_back({std::string(kMakerIcon), std::string(kMakerName), std::string(kMakerGameId)});
  return games;
}

std::vector<PromotedGame> gamesFromConfig(const platform::Json& value, bool isiOS) {
  // Only a value that is not a list falls back. An empty list, or one whose entries are all left
  // out, stays empty, and pickGame then returns nothing.
  if (!value.is_array()) return builtInGames(isiOS);
  std::vector<PromotedGame> games;
  for (const platform::Json& entry : value) {
    if (!entry.is_array() || entry.size() < 3) continue;
    auto icon = platform::asString(entry[0]);
    auto name = platform::asString(entry[1]);
    auto id = platform::asString(entry[2]);
    if (!icon || !name || !id || id->empty()) continue;
    bool prefix = false;
    if (entry.size() > 3) {
      // The flag may be a boolean or a number, where anything but 0 means yes. A flag that neither
      // reader accepts leaves the prefix off but keeps the entry.
      if (auto b = platform::asBool(entry[3]))
        prefix = *b;
      else if (auto n = platform::asNumber(entry[3]))
        prefix = *n != 0;
    }
    games.push_back({*icon, *name, *id, prefix});
  }
  return games;
}

std::string storeLink(std::string_view id, bool isiOS, std::string_view appName,
                      std::string_view followLink) {
  if (id == kMakerGameId) return std::string(followLink);
  std::string link;
  if (isiOS) {
    link = "https://apps.apple.com/app/id";
    link += id;
    link += "?pt=";
    link += kProviderToken;
    link += "&ct=";
    link += appName;
    link += "banner&mt=8";
  } else {
    link = "https://play.google.com/store/apps/details?id=";
    link += kPackagePrefix;
    link += id;
  }
  return link;
}

std::optional<PromotedGame> pickGame(const std::vector<PromotedGame>& games, std::mt19937_64& rng) {
  if (games.empty()) return std::nullopt;
  // The upper bound is inclusive, hence the minus 1; with an empty list it would wrap round, so
  // that case returns first.
  std::uniform_int_distribution<std::size_t> pick(0, games.size() - 1);
  return games[pick(rng)];
}

}  // namespace velkoro::screens
