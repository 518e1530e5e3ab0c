/*
 * Holds the fallback and range rules that sit between callers and the settings store. A typed
 * reader takes the stored value if there is one and it converts to the wanted type; otherwise it
 * converts the key's entry in the defaults table, and failing that returns a fixed zero, false or
 * empty text. Integer reads also pass through a range chosen by key.
 */
#include "app/settings.h"

#include <algorithm>
#include <cstdint>

namespace velkoro::app::settings {

const Json& defaults() {
  // Built on the first call and kept for the rest of the run, so the references defaultOf hands
  // out into it stay valid.
  static const Json table = [] {
    Json d = Json::object();
    auto put = [&](std::string_view key, Json v) { d[std::string(key)] = std::move(v); };
    put(maxSolvedLevelKey, 0);
    put(soundOn, true);
    put(promosShown, 0);
    put(headersShown, 0);
    put(progressShared, 0);
    put(hintForProgShare, 0);
    put(appRatingAskedOn, 0);
    put(rateTimes, 0);
    put(followUsCount, 0);
    put(shareTimes, 0);
    put(configSrc, "firebase");
    put(googleServiceCheckCount, 0);
    put(appOpens, 1);
    // playVersion: no default
    put(rankNum, 0);
    put(rankNumDaily, 0);
    // The one negative default, which is why rangeOf lets this key go below zero.
    put(rankOnLevel, -10);
    put(skipExplained, false);
    put(videoWatchedFor, "hint");
    put(dailyNotiOn, true);
    put(couponUsed, Json::array({std::string(couponMarker)}));
    put(rateLvlShift, 0);
    put(prevRateFreq, 0);
    put(lastOpenedDay, 0);
    put(aggregateOpens, 0);
    put(madFailCount, 0);
    put(hintLevel, 0);
    // hintWord: no default
    put(hintBlock, 0);
    put(almostFoundPopup, 0);
    put(lastViewPack, 1);
    put(Ach_submitedLvls, 0);
    put(Ach_submitedLvlsDaily, 0);
    put(lastPlayedLevel, 0);
    put(timedExp, false);
    put(imageClueExp, false);
    put(imageHintExp, 0);
    put(imagePairExp, false);
    put(mysExp, false);
    put(packImages, Json::object());
    put(purchasedPacks, Json::object());
    return d;
  }();
  return table;
}

}  // namespace velkoro::app::settings

namespace velkoro::app {

namespace {

struct IntRange {
  std::int64_t lo, hi;
};

// The whole numbers a setting can sensibly hold. Levels, counts and ids are never negative and
// stay within 32 bits, so arithmetic on them (the next level, one more time) cannot overflow;
// a day of the year and a stage have their own few values.
IntRange rangeOf(std::string_view key) {
  constexpr std::int64_t kTop = INT32_MAX;
  if (key == settings::rankOnLevel) return {INT32_MIN, kTop};
  if (key == settings::lastOpenedDay) return {0, 366};
  if (key == settings::imageHintExp) return {0, 2};
  if (key == settings::lastViewPack) return {1, kTop};
  return {0, kTop};
}

const Json& defaultOf(std::string_view key) {
  // Shared null for keys without a default, such as hintWord, so that callers get a reference in
  // every case and the typed readers fall through to their fixed value.
  static const Json none;
  const Json* d = platform::member(settings::defaults(), key);
  return d ? *d : none;
}
}  // namespace

Settings::Settings(IoUtils& io) : store_(io, std::string(settings::fileName), Writes::Behind) {}

Json Settings::get(std::string_view key) const {
  return store_.get(key, defaultOf(key));
}

std::int64_t Settings::getInt(std::string_view key) const {
  if (const Json* stored = store_.find(key)) {
    const IntRange r = rangeOf(key);
    // Out-of-range numbers are moved, not rejected: for lastOpenedDay a stored 400 reads as 366
    // and -3 as 0. The store itself keeps the number it had. A value asInt cannot convert leaves
    // this block and gets the default instead.
    if (auto v = platform::asInt(*stored)) return std::clamp(*v, r.lo, r.hi);
  }
  // The default is not clamped, so a new entry in the table has to lie inside its key's range
  // already.
  return platform::asInt(defaultOf(key)).value_or(0);
}

double Settings::getNumber(std::string_view key) const {
  if (const Json* stored = store_.find(key)) {
    if (auto v = platform::asNumber(*stored)) return *v;
  }
  return platform::asNumber(defaultOf(key)).value_or(0);
}

bool Settings::getBool(std::string_view key) const {
  if (const Json* stored = store_.find(key)) {
    if (auto v = platform::asBool(*stored)) return *v;
  }
  return platform::asBool(defaultOf(key)).value_or(false);
}

std::string Settings::getString(std::string_view key) const {
  if (const Json* stored = store_.find(key)) {
    if (auto v = platform::asString(*stored)) return *v;
  }
  return platform::asString(defaultOf(key)).value_or("");
}

void Settings::set(std::string_view key, Json value) {
  store_.set(key, std::move(value));
}

}  // namespace velkoro::app
