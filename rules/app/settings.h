#pragma once
// The player's settings: the one store, "settings1", that many screens share. Callers pass the
// key constants below, never bare texts; each constant's value is the key it is stored under
// (the same text, except soundOn, stored as "soundKey").
//
// get() returns the value by value. To change a list or map (couponUsed, packImages,
// purchasedPacks), take it with get(), change the copy and set() it back under the same key;
// when the key was absent the copy starts from the default, so the default is written out then.
// "settings1" is not created until something is set.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/data_saver.h"

namespace velkoro::app::settings {

inline constexpr std::string_view fileName = "settings1";

inline constexpr std::string_view maxSolvedLevelKey = "maxSolvedLevelKey";
inline constexpr std::string_view soundOn = "soundKey";
inline constexpr std::string_view promosShown = "promosShown";
inline constexpr std::string_view headersShown = "headersShown";
inline constexpr std::string_view progressShared = "progressShared";
inline constexpr std::string_view hintForProgShare = "hintForProgShare";
inline constexpr std::string_view appRatingAskedOn = "appRatingAskedOn";
inline constexpr std::string_view rateTimes = "rateTimes";
inline constexpr std::string_view followUsCount = "followUsCount";
inline constexpr std::string_view shareTimes = "shareTimes";
inline constexpr std::string_view configSrc = "configSrc";
inline constexpr std::string_view googleServiceCheckCount = "googleServiceCheckCount";
inline constexpr std::string_view appOpens = "appOpens";
inline constexpr std::string_view playVersion = "playVersion";
inline constexpr std::string_view rankNum = "rankNum";
inline constexpr std::string_view rankNumDaily = "rankNumDaily";
inline constexpr std::string_view rankOnLevel = "rankOnLevel";
inline constexpr std::string_view skipExplained = "skipExplained";
inline constexpr std::string_view videoWatchedFor = "VidwatchedFor";
inline constexpr std::string_view dailyNotiOn = "dailyNotiOn";
inline constexpr std::string_view couponUsed = "couponUsed";
inline constexpr std::string_view rateLvlShift = "rateLvlShift";
inline constexpr std::string_view prevRateFreq = "prevRateFreq";
inline constexpr std::string_view lastOpenedDay = "lastOpenedDay";
inline constexpr std::string_view aggregateOpens = "aggregateOpens";
inline constexpr std::string_view madFailCount = "madFailCount";
inline constexpr std::string_view hintLevel = "hintLevel";
inline constexpr std::string_view hintWord = "hintWord";
inline constexpr std::string_view hintBlock = "hintBlock";
inline constexpr std::string_view almostFoundPopup = "almostFoundPopup";
inline constexpr std::string_view lastViewPack = "lastViewPack";
inline constexpr std::string_view Ach_submitedLvls = "Ach_submitedLvls";
inline constexpr std::string_view Ach_submitedLvlsDaily = "Ach_submitedLvlsDaily";
inline constexpr std::string_view lastPlayedLevel = "lastPlayedLevel";
inline constexpr std::string_view timedExp = "timedExp";
inline constexpr std::string_view imageClueExp = "imageClueExp";
inline constexpr std::string_view imageHintExp = "imageHintExp";
inline constexpr std::string_view imagePairExp = "imagePairExp";
inline constexpr std::string_view mysExp = "mysExp";
inline constexpr std::string_view packImages = "packImages";
inline constexpr std::string_view purchasedPacks = "purchasedPacks";

// The one entry of couponUsed's default list. It is never a real coupon id; the coupon check
// treats a couponUsed list without it as damaged (every coupon counts as redeemed).
inline constexpr std::string_view couponMarker = "cpn~mrk";
static_assert(couponMarker.size() == 7);

// The built-in defaults, one member per key. Keys without a default (playVersion, hintWord) are
// not in it: get() yields null for them until they are set.
const Json& defaults();

}  // namespace velkoro::app::settings

namespace velkoro::app {

class Settings {
 public:
  explicit Settings(IoUtils& io);

  // The stored value, else the key's default, else null.
  Json get(std::string_view key) const;
  // Typed readers: a stored value of another type counts as absent and the default is used;
  // 0, false or "" when the default is of another type too (or there is none). They look at the
  // stored value in place, never copying it. getInt also brings a whole number outside its key's
  // range to the nearest end of it: levels, counts and ids from 0 to 2^31 - 1 (rankOnLevel may be
  // negative), lastOpenedDay 0 to 366, imageHintExp 0 to 2, lastViewPack from 1; so no arithmetic
  // on a setting overflows. A caller that uses a level as an index into the catalogue still checks
  // it against the catalogue's length.
  std::int64_t getInt(std::string_view key) const;
  double getNumber(std::string_view key) const;
  bool getBool(std::string_view key) const;
  std::string getString(std::string_view key) const;

  // Stores and writes at once; a null value removes the key (get then yields the default).
  void set(std::string_view key, Json value);

  DataSaver& store() { return store_; }
  const DataSaver& store() const { return store_; }

 private:
  DataSaver store_;
};

}  // namespace velkoro::app
