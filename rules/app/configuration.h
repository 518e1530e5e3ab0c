#pragma once
// Values the makers can tune without a new build: rewards, prices, the levels at which features
// open, ad pacing, networks, promotion content, links and share texts. Each key has a built-in
// default (some differ per platform); the selected configuration source answers with the live
// value and falls back to that default.
//
// Callers pass the key constants of velkoro::app::conf, whose value is the key text (which is not
// always the constant's name: levelCoins is "levelCoins2"). The text "xxx" (and, for links, "")
// means a value is not set. Tables from a remote source are decoded JSON, keyed by text: look a
// pack or level number up by its decimal text (atIntKey in app/data_saver.h).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "app/config_source.h"
#include "app/device.h"
#include "app/picker.h"
#include "app/settings.h"

namespace velkoro::app::conf {

// Not remote: when true, the level screen runs its debug behaviour.
inline constexpr bool MARLOTEX_DEBUG = false;

// Remote source and ad networks.
inline constexpr std::string_view configSrc = "configSrc";  // no default; read by the sources
inline constexpr std::string_view videoNetworks = "videoNetworks";
inline constexpr std::string_view interstitialNetworks = "interstitialNetworks";
inline constexpr std::string_view bannerNetworks = "bannerNetworks";
inline constexpr std::string_view maddict_enabled = "maddict_enabled";
inline constexpr std::string_view madFailLimit = "madFailLimit2";
inline constexpr std::string_view madLowFreq = "madLowFreq2";
inline constexpr std::string_view adsFsLevel = "adsFsLevel";
inline constexpr std::string_view adsFsSpanSec = "adsFsSpanSec";
inline constexpr std::string_view adsFsResumeSpanSec = "adsFsResumeSpanSec";
inline constexpr std::string_view adsFsSpanSecP1 = "adsFsSpanSecP1";
inline constexpr std::string_view adsBannerLevel = "adsBannerLevel";
inline constexpr std::string_view noBannerInShort = "noBannerInShort";
inline constexpr std::string_view bannerLimitH = "bannerLimitH";
inline constexpr std::string_view crossBackFreq = "crossBackFreq";
inline constexpr std::string_view crossBackPlacement = "crossBackPlacement";
inline constexpr std::string_view showFyberHints = "showFyberHints";
inline constexpr std::string_view useCrashLog = "useCrashLog";

// Economy and level features.
inline constexpr std::string_view levelCoins = "levelCoins2";
inline constexpr std::string_view dailyLevelCoins = "dailyLevelCoins";
inline constexpr std::string_view secondsToCoin = "secondsToCoin";
inline constexpr std::string_view videoAward = "videoAward";
inline constexpr std::string_view socialHintAward = "socialHintAward";
inline constexpr std::string_view revealSylCost = "revealSylCost";
inline constexpr std::string_view skipPrice = "skipPrice";
inline constexpr std::string_view skipWords = "skipWords";
inline constexpr std::string_view skipImage = "skipImage";
inline constexpr std::string_view imageHintSides = "imageHintSides";
inline constexpr std::string_view defTimer = "defTimer";
inline constexpr std::string_view imagesInPack = "imagesInPack";
inline constexpr std::string_view jigMysStartLevel = "jigMysStartLevel";
inline constexpr std::string_view gameMode = "gameMode";
inline constexpr std::string_view wc = "wc";
inline constexpr std::string_view showRankInGame = "showRankInGame";
inline constexpr std::string_view rateFreq = "rateFreq";
inline constexpr std::string_view dailyStartLevel = "dailyStartLevel";
inline constexpr std::string_view snowStartLevel = "snowStartLevel";
// Pack number (decimal text) -> [price in coins, daily puzzles needed].
inline constexpr std::string_view packLimit = "packLimit";
inline constexpr std::string_view couponCacheTime = "couponCacheTime";
inline constexpr std::string_view getCouponLink = "getCouponLink";

// Game service.
inline constexpr std::string_view levelsLBId = "levelsLBId";
inline constexpr std::string_view dailyLBId = "dailyLBId";
inline constexpr std::string_view coinsLBId = "coinsLBId";
inline constexpr std::string_view gcAutoLoginLevel = "gcAutoLoginLevel";
inline constexpr std::string_view gcRefuseMemorySec = "gcRefuseMemorySec";
inline constexpr std::string_view showPlusOneLevel = "showPlusOneLevel2";
inline constexpr std::string_view plusOneLink = "plusOneLink";
inline constexpr std::string_view googleServiceChecks = "googleServiceChecks";

// Promotion and cross-promotion.
inline constexpr std::string_view promoUpdates = "promoUpdates";
inline constexpr std::string_view promoType = "promoType";
inline constexpr std::string_view promoContent = "promoContent";
inline constexpr std::string_view promoLink = "promoLink";
inline constexpr std::string_view promoLevelLimit = "promoLevelLimit";
inline constexpr std::string_view promoShowHeader = "promoShowHeader";
inline constexpr std::string_view logoLink = "logoLink";
inline constexpr std::string_view adBannerList = "adBannerList";
inline constexpr std::string_view crossPackA = "crossPackA";
inline constexpr std::string_view crossPackB = "crossPackB";

// Links and share texts.
inline constexpr std::string_view appAndroidLinkKey = "appAndroidLink";
inline constexpr std::string_view appIphoneLinkKey = "appIphoneLink";
inline constexpr std::string_view appPageLinkKey = "appPageLink";
inline constexpr std::string_view developerPageURL = "developerURL";
inline constexpr std::string_view appRatingPageKey = "appRatingPage";
inline constexpr std::string_view followUsLinks = "followUsLinks";
inline constexpr std::string_view shareHashTags = "shareHashTags";
inline constexpr std::string_view shareHashTagsShort = "shareHashTagsShort";
inline constexpr std::string_view socialPostLinks = "socialPostLinks";
inline constexpr std::string_view socialTextNoLink = "socialTextNoLink";
inline constexpr std::string_view couponsLink = "couponsLink";
inline constexpr std::string_view dailyLink = "dailyLink";
// The network clock's time source: any address whose answers carry a "Date" header.
inline constexpr std::string_view timeSourceLink = "timeSourceLink";
// The whole address of this platform's static configuration file (ends in "i" on iOS, "a" on
// Android).
inline constexpr std::string_view farseLink = "farseLink";

// Review windows: "3 Feb 2017 11:59:00"; "" or "xxx" means no window.
inline constexpr std::string_view adsFsReviewDate3 = "ReviewDate11";
inline constexpr std::string_view adsFsReviewDate4 = "ReviewDate12";

// Keys without a built-in default: their readers supply a fallback.
inline constexpr std::string_view Pz_textMys = "Pz_textMys";
inline constexpr std::string_view Pz_textTimed = "Pz_textTimed";
inline constexpr std::string_view Pz_jigsawTimed = "Pz_jigsawTimed";
inline constexpr std::string_view Pz_imgClueTimed = "Pz_imgClueTimed";
inline constexpr std::string_view parseUrl = "parseUrl";
inline constexpr std::string_view parseAppId = "parseAppId";
inline constexpr std::string_view parseClKey = "parseClKey";
inline constexpr std::string_view parseRestKey = "parseRestKey";
inline constexpr std::string_view ParseTTL = "ParseTTL";

// The built-in store links and the game's (made-up) numeric store id.
inline constexpr std::string_view iosStoreId = "1583920467";
inline constexpr std::string_view androidLink =
    "https://play.google.com/store/apps/details?id=com.velkoro.wordblocks";
inline constexpr std::string_view iosLink = "https://apps.apple.com/app/id1583920467";

// The built-in defaults for a platform (iOS or not), with the links-built keys filled in: the
// links to the static-file host are under filesHost (the deployment's, ending with "/"), or not
// set ("xxx") when it is empty.
Json defaults(bool isiOS, std::string_view filesHost = {});

}  // namespace velkoro::app::conf

namespace velkoro::app {

class Configuration {
 public:
  // Selects the source from settings (updateConfSrc) and builds the defaults for the device's
  // platform and the deployment's static-file host (none: its links are not set). Nothing is
  // fetched. The settings, sources and random source must outlive this.
  Configuration(const Settings& settings, const Device& device, ConfigSources sources,
                app::RandomInt random, std::string_view filesHost = {});

  // The selected source's value, with the key's built-in default as its fallback; null for an
  // empty key and for a key that neither knows.
  Json get(std::string_view key) const;
  // For values that may be weighted lists: the first call of a run draws (app::pick) and every
  // later call returns the same alternative. A null result is not remembered.
  Json pick(std::string_view key);
  // Asks the selected source to update itself.
  void refresh();
  // Re-selects the source from the settings value configSrc.
  void updateConfSrc();

  // Typed readers. A value of another type than asked for, from the source or the defaults, is
  // treated as absent: the source's value if it has the type, else the built-in default if it
  // has, else `fallback`. Never throws. getInt takes only whole numbers within 32 bits.
  std::int64_t getInt(std::string_view key, std::int64_t fallback = 0) const;
  double getNumber(std::string_view key, double fallback = 0) const;
  bool getBool(std::string_view key, bool fallback = false) const;
  std::string getString(std::string_view key, const std::string& fallback = "") const;
  // Lists and objects: null when neither the source nor the default holds one.
  Json getArray(std::string_view key) const;
  Json getObject(std::string_view key) const;

  const Json& defaults() const { return defaults_; }
  // "firebase", "parse" or "farse": which source is selected.
  const std::string& sourceName() const { return sourceName_; }

 private:
  template <class T, class Read>
  T typed(std::string_view key, T fallback, Read read) const;

  const Settings& settings_;
  ConfigSources sources_;
  app::RandomInt random_;
  Json defaults_;
  ConfigSource* source_ = nullptr;
  std::string sourceName_;
  std::map<std::string, Json, std::less<>> picked_;
};

}  // namespace velkoro::app
