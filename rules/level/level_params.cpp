/*
 * Settles what the level screen has to know before it is built. A daily puzzle is named by its
 * day's text and leaves readLevelParams early, while a regular level is a number brought into the
 * catalogue's range. bannerRoom takes the ad decision as an argument and does not ask showsAds
 * itself.
 */
#include "level/level_params.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>

#include "level/progress.h"

namespace velkoro::level {

using platform::Json;

namespace {
// A whole number, also written as decimal text.
std::optional<std::int64_t> levelNumber(const Json* v) {
  if (!v) return std::nullopt;
  if (auto n = platform::asInt(*v)) return n;
  if (auto s = platform::asString(*v)) {
    // from_chars, not scanf: a number too long for 64 bits is an error here, not undefined.
    std::int64_t n = 0;
    auto [end, ec] = std::from_chars(s->data(), s->data() + s->size(), n);
    // The whole text has to be the number: "12" gives 12, while "12a" and " 12" give nothing.
    if (ec == std::errc() && end == s->data() + s->size()) return n;
  }
  return std::nullopt;
}
}  // namespace

LevelParams readLevelParams(const Json& params, std::int64_t maxSolvedLevel,
                            std::int64_t catalogueSize) {
  LevelParams p;
  p.isDaily = platform::getBool(params, "isDaily").value_or(false);
  if (auto bg = platform::getString(params, "bgColor"); bg && !bg->empty()) p.bgColor = *bg;
  const Json* index = platform::member(params, "levelIndex");
  // Only a missing or null levelIndex lets `level` have its turn; one of the wrong type does not,
  // and ends up as no level number.
  if (!index || index->is_null()) index = platform::member(params, "level");
  if (p.isDaily) {
    p.dailyId = index ? platform::asString(*index).value_or("") : "";
    // Replaces the default of 1, as a daily puzzle has no level number.
    p.levelIndex = 0;
    p.progressKey = std::string(progress::dailyKey);
    p.levelLabel = dailyLabel(p.dailyId);
    return p;
  }
  // One below INT32_MAX, so that size + 1 still fits the int it is stored in.
  const std::int64_t size = std::clamp<std::int64_t>(catalogueSize, 0, INT32_MAX - 1);
  std::optional<std::int64_t> level = levelNumber(index);
  // Clamped before 1 is added, so the sum cannot overflow. With 100 levels, a highest solved level
  // of 40 gives 41, and 100 gives 101.
  if (!level) level = std::clamp<std::int64_t>(maxSolvedLevel, 0, size) + 1;
  // With 100 levels, 500 becomes 101 and -3 becomes 0.
  level = std::clamp<std::int64_t>(*level, 0, size + 1);
  p.levelIndex = static_cast<int>(*level);
  p.progressKey = progressKey(false, p.levelIndex);
  p.levelLabel = std::to_string(p.levelIndex);
  return p;
}

std::string dailyLabel(const std::string& dailyId) {
  int y = 0, m = 0, d = 0, used = 0;
  // %n stores how many characters were read and does not count towards the 3. Comparing it with
  // the length turns away trailing text: "2024-03-05x" stops at 10 of 11 characters and is
  // returned as it is.
  if (std::sscanf(dailyId.c_str(), "%4d-%2d-%2d%n", &y, &m, &d, &used) != 3 ||
      used != static_cast<int>(dailyId.size()) || m < 1 || m > 12 || d < 1 || d > 31) {
    return dailyId;
  }
  return std::to_string(d) + "/" + std::to_string(m);
}

bool showsAds(const app::Device& device, const app::Configuration& config) {
  if (device.isSimulator) return false;
  bool shortScreen = false;
  if (device.isiOS) {
    shortScreen = device.isIphone4Size && config.getBool(app::conf::noBannerInShort);
  } else {
    // 3.6 inches is the limit when the configuration gives none.
    shortScreen = device.androidHeightInches < config.getNumber(app::conf::bannerLimitH, 3.6);
  }
  return !shortScreen;
}

double bannerRoom(bool toShowAd, const app::Device& device, double bannerPixels,
                  double contentHeight) {
  if (!toShowAd) return 0;
  if (device.isiOS || device.isSimulator) {
    if (device.is_iPad) return 122;
    if (device.isIphone4Size) return 100;
    return 105;
  }
  // The content area spans the safe area's pixels.
  const int pixelHeight = device.safePixelHeight();
  // Guards the division below; written as !(x > 0), the banner test also catches NaN.
  if (pixelHeight <= 0 || !(bannerPixels > 0)) return 0;
  // A banner of 150 pixels on 1500 safe pixels takes a tenth of the content height: 100 units out
  // of 1000.
  return bannerPixels / pixelHeight * contentHeight;
}

}  // namespace velkoro::level
