#pragma once
// Which ways of earning coins the hint shop offers right now, and where their buttons stand:
// plain rules over the facts the shop gathers, so that every combination can be checked alone.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velkoro::economy {

namespace kind {
inline constexpr const char* rate = "rate";
inline constexpr const char* share = "share";
inline constexpr const char* follow = "follow";
inline constexpr const char* watch = "watch";
inline constexpr const char* download = "download";
inline constexpr const char* coupon = "coupon";
}  // namespace kind

struct ShopFacts {
  bool reviewWindow1 = false;  // sharing and following for coins are not offered
  bool reviewWindow2 = false;  // rating for coins and coupons are not offered
  bool clockSynced = false;    // offline: no rating, sharing or following
  std::int64_t rateTimes = 0, shareTimes = 0, followUsCount = 0;
  bool hasFollowLink = false;
  bool videoAvailable = false;
  // The platform has an offer wall and the configuration shows it.
  bool offerWall = false;
};

// The kinds offered, in the order they are shown.
std::vector<std::string> offeredKinds(const ShopFacts& facts);

struct Slot {
  double x, y;  // from the dialog's centre across, and from its top down
};
// Two buttons a row at -130 and +130, rows rowHeight apart from firstY; an odd last one is
// centred on its row.
std::vector<Slot> buttonSlots(std::size_t count, double firstY, double rowHeight);
// The dialog's height for that many buttons: a row height per row started, plus the first
// row's offset, less a fifth of a row.
double shopHeight(std::size_t count, double firstY, double rowHeight);

}  // namespace velkoro::economy
