#pragma once
// The coupon list the game downloads (couponsLink), written in its scrambled form from a file a
// person edits: either one coupon a line,
//
//   # code      prize   [from DATE] [until DATE]      (dates in UTC)
//   GOLD50      50
//   WINTER      100     from 2026-12-20 until 2027-01-10 23:59:59
//
// or the JSON the game reads ({"coupons": [{"id": "GOLD50", "prize": 50, "s": ..., "e": ...}]},
// or just the list). Dates are those the game reads ("2027-01-10", "2027-01-10 23:59:59",
// "10 Jan 2027 23:59"); they are written as "YYYY-MM-DD HH:MM:SS".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkoro::tool {

struct CouponListFile {
  // The scrambled text to serve; nothing when the input has an error.
  std::optional<std::string> scrambled;
  // The coupons written, as the game will read them.
  std::size_t coupons = 0;
  // Why there is nothing (with the line or entry), and what is kept but looks wrong (a code used
  // twice: the game redeems the first entry valid at the time).
  std::vector<std::string> errors, warnings;
};

CouponListFile makeCouponList(std::string_view source);

}  // namespace velkoro::tool
