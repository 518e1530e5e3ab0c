/*
 * Answers configuration reads from the selected live source and a table of built-in defaults. The
 * constructor selects the source and builds the table once. get hands the default to the source
 * along with the key, while the typed readers ask the source with null and consult the table
 * themselves, so a live value of the wrong type still ends in the default. pick adds a memory for
 * the run on top of get. updateConfSrc redirects later reads to another source but leaves the
 * defaults and the values already picked as they are.
 */
#include "app/configuration.h"

#include <cstdint>

namespace velkoro::app::conf {

namespace {
constexpr std::string_view makerAccount = "velkorogame";
constexpr std::string_view makerPageId = "102938475610293";

// Copies the parts into one owning string, so the result does not depend on how long they live.
std::string cat(std::initializer_list<std::string_view> parts) {
  std::string s;
  for (auto p : parts) s += p;
  return s;
}
}  // namespace

Json defaults(bool isiOS, std::string_view filesHost) {
  Json d = Json::object();
  auto put = [&](std::string_view key, Json v) { d[std::string(key)] = std::move(v); };
  // The caller builds both values and one is dropped. The key is set on either platform, so the
  // two tables differ in values but not in keys.
  auto per = [&](std::string_view key, Json ios, Json android) {
    put(key, isiOS ? std::move(ios) : std::move(android));
  };

  put(videoNetworks, Json::array({"admobVideo"}));
  put(interstitialNetworks, Json::array({"maddict", "admob"}));
  put(bannerNetworks, Json::array({"maddict", "admob"}));
  put(maddict_enabled, true);
  put(madFailLimit, 10);
  put(madLowFreq, 10);
  put(adsFsLevel, 3);
  put(adsFsSpanSec, 130);
  put(adsFsResumeSpanSec, 100);
  put(adsFsSpanSecP1, 150);
  put(adsBannerLevel, 1);
  put(noBannerInShort, true);
  put(bannerLimitH, 3.6);
  put(crossBackFreq, 100);
  put(crossBackPlacement, "velkoro_back_fullscreen");
  per(showFyberHints, false, true);
  put(useCrashLog, true);

  put(levelCoins, Json::array({3, 5}));
  put(dailyLevelCoins, 10);
  put(secondsToCoin, 10);
  put(videoAward, 10);
  put(socialHintAward, 30);
  put(revealSylCost, 10);
  put(skipPrice, 30);
  put(skipWords, 1000);
  put(skipImage, 0);
  put(imageHintSides, 1);
  put(defTimer, 180);
  put(imagesInPack, 2);
  put(jigMysStartLevel, 1000);
  put(gameMode, "new");
  put(wc, "sett");
  put(showRankInGame, true);
  put(rateFreq, 15);
  put(dailyStartLevel, 8);
  put(snowStartLevel, 1);
  // Each inner pair starts with a text, so the outer braces make an object, while {100, 7} makes
  // an array: pack 21 asks for 100 coins or daily puzzles counted to 7.
  put(packLimit,
      Json{{"21", {100, 7}}, {"23", {500, 15}}, {"25", {1000, 30}}, {"26", {2000, 100}}});
  put(couponCacheTime, 200);
  put(getCouponLink, "follow");

  per(levelsLBId, "velkoro_levels_leader", "CgkIvelkoro01EAIQAQ");
  per(dailyLBId, "velkoro_daily_leader", "CgkIvelkoro01EAIQAg");
  per(coinsLBId, "velkoro_coins_leader", "CgkIvelkoro01EAIQAw");
  per(gcAutoLoginLevel, 0, 6);
  put(gcRefuseMemorySec, 300);
  put(showPlusOneLevel, 6);
  put(plusOneLink, androidLink);
  per(googleServiceChecks, 0, 3);

  put(promoUpdates, 0);
  put(promoType, "banner");
  put(promoContent, "");
  per(promoLink, cat({"instagram://user?username=", makerAccount}),
      cat({"https://www.instagram.com/", makerAccount}));
  put(promoLevelLimit, 0);
  put(promoShowHeader, true);
  put(logoLink, "follow");
  put(adBannerList, "xxx");
  put(crossPackA, 10);
  put(crossPackB, 5);

  put(appAndroidLinkKey, androidLink);
  put(appIphoneLinkKey, iosLink);
  put(appPageLinkKey, isiOS ? iosLink : androidLink);
  per(developerPageURL, "https://apps.apple.com/developer/id1583920400",
      "https://play.google.com/store/apps/dev?id=5712093846120938475");
  per(appRatingPageKey, cat({iosLink, "?action=write-review"}), androidLink);
  per(followUsLinks,
      Json::array({cat({"instagram://user?username=", makerAccount}),
                   cat({"twitter://user?screen_name=", makerAccount}),
                   cat({"fb://profile/", makerPageId})}),
      Json::array({cat({"https://www.instagram.com/", makerAccount}),
                   cat({"twitter://user?screen_name=", makerAccount}),
                   cat({"fb://page/", makerPageId})}));
  put(shareHashTags, "#لعبة #برنقوز من #سفرنيل #سندريف");
  put(shareHashTagsShort, "#لعبة #برنقوز");
  put(socialPostLinks, cat({"\n#أيفون:", iosLink, "\n#اندرويد:", androidLink}));
  put(socialTextNoLink, "\nإبحث عن #برنقوز في متجر التطبيقات #ايفون و #اندرويد \n");
  // The deployment's static-file host, if it has one (deployment/hosts.json).
  auto onFilesHost = [&](std::initializer_list<std::string_view> path) {
    // The parts are joined as they stand, with no slash added: a host of "h/" gives
    // "h/conf/velkoro_i" on iOS, and the empty path of timeSourceLink gives the host itself.
    if (filesHost.empty()) return std::string("xxx");
    std::string s(filesHost);
    for (auto p : path) s += p;
    return s;
  };
  put(couponsLink, onFilesHost({"coupons.txt"}));
  put(dailyLink, onFilesHost({"daily/"}));
  put(timeSourceLink, onFilesHost({}));
  put(farseLink, onFilesHost({"conf/velkoro_", isiOS ? "i" : "a"}));

  put(adsFsReviewDate3, "3 Feb 2017 11:59:00");
  put(adsFsReviewDate4, "3 Feb 2017 14:59:00");
  return d;
}

}  // namespace velkoro::app::conf

namespace velkoro::app {

// The device and filesHost are read only during construction and need not outlive it; the
// platform's defaults are fixed from here on.
Configuration::Configuration(const Settings& settings, const Device& device, ConfigSources sources,
                             app::RandomInt random, std::string_view filesHost)
    : settings_(settings), sources_(sources), random_(std::move(random)) {
  updateConfSrc();
  defaults_ = conf::defaults(device.isiOS, filesHost);
}

// Each branch sets source_ and sourceName_ together, so the two agree and source_ is not null once
// the constructor has run. The readers use source_ without a check and rely on that.
void Configuration::updateConfSrc() {
  // Compared as stored: a value that is not one of the two names (a number, say) selects the
  // static file, like any other unknown name.
  const Json name = settings_.get(settings::configSrc);
  if (name == "firebase") {
    source_ = &sources_.firebase;
    sourceName_ = "firebase";
  } else if (name == "parse") {
    source_ = &sources_.parse;
    sourceName_ = "parse";
  } else {
    source_ = &sources_.farse;
    sourceName_ = "farse";
  }
}

Json Configuration::get(std::string_view key) const {
  if (key.empty()) return nullptr;
  const Json* def = platform::member(defaults_, key);
  // The source decides when the default applies, and a live value is returned whatever its type;
  // callers that need a certain type use the typed readers.
  return source_->getVal(key, def ? *def : Json());
}

Json Configuration::pick(std::string_view key) {
  if (auto it = picked_.find(key); it != picked_.end()) return it->second;
  Json chosen = app::pick(get(key), random_);
  // Leaving null out lets a key that has no value yet be drawn later in the run, once the source
  // has one. Any other result stays for the life of this object, even after refresh or
  // updateConfSrc.
  if (!chosen.is_null()) picked_.emplace(std::string(key), chosen);
  return chosen;
}

void Configuration::refresh() {
  source_->refresh();
}

// Shared path of the typed readers: read returns an empty optional for a value it does not accept,
// and the first accepted value wins, in the order source, built-in default, fallback.
template <class T, class Read>
T Configuration::typed(std::string_view key, T fallback, Read read) const {
  if (key.empty()) return fallback;
  // Null is passed instead of the built-in default, so a missing live value and one of the wrong
  // type both go on to the same lookup below.
  if (auto v = read(source_->getVal(key, Json()))) return *v;
  if (const Json* def = platform::member(defaults_, key)) {
    if (auto v = read(*def)) return *v;
  }
  return fallback;
}

std::int64_t Configuration::getInt(std::string_view key, std::int64_t fallback) const {
  // Within 32 bits: a value from a server can be any number, and callers count on it (one level
  // less, a span in milliseconds) without checking.
  return typed(key, fallback, [](const Json& v) -> std::optional<std::int64_t> {
    auto n = platform::asInt(v);
    // A live 3000000000 for dailyLevelCoins is above 2147483647 and counts as absent, so the
    // built-in 10 is returned; it is not clamped to the limit.
    if (!n || *n < INT32_MIN || *n > INT32_MAX) return std::nullopt;
    return n;
  });
}

// Takes fractions, which bannerLimitH with its 3.6 needs, and sets no range of its own, unlike
// getInt.
double Configuration::getNumber(std::string_view key, double fallback) const {
  return typed(key, fallback, [](const Json& v) { return platform::asNumber(v); });
}

bool Configuration::getBool(std::string_view key, bool fallback) const {
  return typed(key, fallback, [](const Json& v) { return platform::asBool(v); });
}

std::string Configuration::getString(std::string_view key, const std::string& fallback) const {
  return typed(key, fallback, [](const Json& v) { return platform::asString(v); });
}

// An empty array has the right type and is returned as it is. The elements are not checked, so
// callers must test the type of each one.
Json Configuration::getArray(std::string_view key) const {
  return typed(key, Json(),
               [](const Json& v) { return v.is_array() ? std::optional<Json>(v) : std::nullopt; });
}

// A live object replaces the built-in one whole, with no merging: a live packLimit holding only
// "21" hides the default entries for 23, 25 and 26.
Json Configuration::getObject(std::string_view key) const {
  return typed(key, Json(),
               [](const Json& v) { return v.is_object() ? std::optional<Json>(v) : std::nullopt; });
}

}  // namespace velkoro::app
