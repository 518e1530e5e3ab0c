#pragma once
// Coupon codes: the list of coupons the maker publishes on the static-file host, checked and
// redeemed here. The list is downloaded into the documents file "cocos" (scrambled JSON with a
// `coupons` list of {id, prize, s, e}) and kept for couponCacheTime seconds after the last good
// download, across restarts. A code pays once on this device: redeemed ids go into the setting
// couponUsed after its marker entry, and a list that lost its marker redeems nothing.
//
// The rules only: no drawing. The coupon form shows what the reports say.
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace velkoro::platform {
class HttpClient;
class Files;
}  // namespace velkoro::platform
namespace velkoro::app {
class IoUtils;
class Settings;
class EventRecorder;
class Configuration;
class NetworkClock;
class CoinWallet;
}  // namespace velkoro::app
namespace velkoro::comm {
class Analytics;
}
namespace velkoro::achievements {
class Achievements;
}

namespace velkoro::economy {

struct Coupon {
  std::string id;
  long prize = 0;
  // The validity period in UTC; no bound where absent.
  std::optional<std::time_t> start, end;
  // A bound that was given but cannot be read as a date: the coupon is never valid.
  bool badDate = false;
};

enum class CouponStatus {
  // The network clock has no time yet: nothing was checked (the form shows its popup).
  NotSynced,
  Checking,
  FailConnection,
  WrongCode,
  Success,
};
// "checking", "failConnection", "wrongCode", "success"; "notSynced".
const char* toString(CouponStatus s);

struct CouponReport {
  CouponStatus status = CouponStatus::Checking;
  std::string str;  // shown to the player; empty for NotSynced
  std::optional<Coupon> coupon;
};

namespace coupon_text {
inline constexpr const char* checking = "جاري الإتصال...";
inline constexpr const char* failConnection = "حدث خطأ: تحقق من إتصالك وحاول لاحقاً";
inline constexpr const char* wrong = "كود كوبون غير صحيح أو انتهت صلاحيته";
inline constexpr const char* expired = "خطأ في الكود : انتهت صلاحيته";
inline constexpr const char* used = "خطأ في الكود : تم استخدامه من قبل";
// "مبروك حصلت على 50 قطعة ذهبية!!"
std::string success(long prize);
}  // namespace coupon_text

// The coupons of a downloaded document, in its order; nothing when the text is not the scrambled
// form of a JSON object with a `coupons` list. Entries without a text id or with a prize that is
// not a whole number from 0 up are left out.
std::optional<std::vector<Coupon>> readCouponList(std::string_view scrambledText);

// Whether the coupon counts as redeemed by couponUsed: its id is in the list, or the list has
// lost its marker (a value that is not a list counts as such).
bool isRedeemed(const nlohmann::json& couponUsed, std::string_view id);

// The walk over the list for a code: the coupon to redeem (the first entry with that id that is
// valid at nowUtc and not redeemed), or the message of the last reason an entry was refused.
struct CouponMatch {
  const Coupon* redeem = nullptr;
  std::string message;
};
CouponMatch matchCoupon(const std::vector<Coupon>& list, std::string_view code, std::time_t nowUtc,
                        const nlohmann::json& couponUsed);

class Coupons {
 public:
  static constexpr const char* kFile = "cocos";
  static constexpr const char* kDownloadedEvent = "couponDownloaded";
  // Far above any real list; a runaway answer is cut off there.
  static constexpr std::size_t kMaxBodyBytes = 1u << 20;
  static constexpr long kTimeoutMs = 15000;

  struct Services {
    platform::HttpClient& http;
    const platform::Files& files;
    app::IoUtils& io;
    app::Settings& settings;
    app::EventRecorder& recorder;
    const app::Configuration& config;
    const app::NetworkClock& clock;
    app::CoinWallet& wallet;
    comm::Analytics& analytics;
    achievements::Achievements& aches;
  };
  explicit Coupons(Services s);
  ~Coupons();
  Coupons(const Coupons&) = delete;
  Coupons& operator=(const Coupons&) = delete;

  using Report = std::function<void(const CouponReport&)>;
  // Checks the code and, when it is valid, redeems it: marks it used, credits its prize to the
  // wallet, reports ("Coupons", "granted", id) and unlocks the achievement "coupon", all at once,
  // so that a form closed meanwhile loses nothing. Reports go to `report` (possibly before this
  // returns). A call while a download for an earlier one is running is ignored (false).
  bool checkCoupon(const std::string& code, Report report);
  bool checking() const { return request_.has_value(); }
  // What is held in memory (for tests): nothing until a list has been read.
  const std::optional<std::vector<Coupon>>& list() const { return list_; }

 private:
  bool fresh() const;
  std::optional<std::vector<Coupon>> readFile() const;
  void finish(const std::string& code, const std::optional<std::vector<Coupon>>& list,
              const Report& report);

  Services s_;
  std::optional<std::vector<Coupon>> list_;
  std::optional<std::uint64_t> request_;
};

}  // namespace velkoro::economy
