/*
 * Takes a typed code from the check to the payout and tells the caller of each stage through its
 * report callback. checkCoupon needs a synced clock, then takes the list from memory, from the
 * kept file or from a download, and hands it to finish. There matchCoupon picks an entry by id,
 * validity period and the setting couponUsed, and a match is paid. list_ and request_ are the
 * shared state: one list in memory, one download at a time.
 */
#include "economy/coupons.h"

#include <cstdio>

#include "achievements/achievements.h"
#include "app/configuration.h"
#include "app/event_recorder.h"
#include "app/io_utils.h"
#include "app/services.h"
#include "app/settings.h"
#include "comm/analytics.h"
#include "engine/platform/datetime.h"
#include "engine/platform/files.h"
#include "engine/platform/http.h"
#include "engine/platform/json.h"
#include "engine/platform/log.h"
#include "engine/platform/scrambled.h"

namespace velkoro::economy {

using platform::Json;

const char* toString(CouponStatus s) {
  switch (s) {
    case CouponStatus::NotSynced:
      return "notSynced";
    case CouponStatus::Checking:
      return "checking";
    case CouponStatus::FailConnection:
      return "failConnection";
    case CouponStatus::WrongCode:
      return "wrongCode";
    case CouponStatus::Success:
      return "success";
  }
  return "?";
}

std::string coupon_text::success(long prize) {
  return "مبروك حصلت على " + std::to_string(prize) + " قطعة ذهبية!!";
}

namespace {

// A bound of the validity period: absent (or not a text, which counts as absent), a UTC date, or
// a text that is no date.
struct Bound {
  std::optional<std::time_t> at;
  bool bad = false;
};

Bound readBound(const Json& entry, std::string_view key) {
  std::optional<std::string> text = platform::getString(entry, key);
  if (!text) return {};
  std::optional<std::time_t> t = platform::parseDateTime(*text, /*asLocal=*/false);
  if (!t) return {.bad = true};
  return {.at = t};
}

}  // namespace

std::optional<std::vector<Coupon>> readCouponList(std::string_view scrambledText) {
  std::optional<std::string> plain = platform::scrambled::decodeEncrypt(scrambledText);
  if (!plain) return std::nullopt;
  std::optional<Json> doc = platform::parse(*plain);
  if (!doc) return std::nullopt;
  const Json* coupons = platform::getArray(*doc, "coupons");
  if (!coupons) return std::nullopt;
  std::vector<Coupon> out;
  for (const Json& entry : *coupons) {
    std::optional<std::string> id = platform::getString(entry, "id");
    std::optional<std::int64_t> prize = platform::getInt(entry, "prize");
    // A prize beyond what a wallet could hold is a typing error of the list, not a gift.
    if (!id || !prize || *prize < 0 || *prize > 1'000'000'000) continue;
    Coupon c;
    c.id = std::move(*id);
    c.prize = static_cast<long>(*prize);
    // An entry with an unreadable bound stays in the list, so its code is answered with the
    // expired message and not as an unknown one.
    Bound s = readBound(entry, "s"), e = readBound(entry, "e");
    c.start = s.at;
    c.end = e.at;
    c.badDate = s.bad || e.bad;
    out.push_back(std::move(c));
  }
  return out;
}

// With the marker M, [M, "A"] makes A redeemed and B free, while ["A"] alone makes both redeemed.
// M itself typed as a code counts as redeemed too, since it is found in the list.
bool isRedeemed(const Json& couponUsed, std::string_view id) {
  if (!couponUsed.is_array()) return true;
  bool marker = false;
  for (const Json& v : couponUsed) {
    if (!v.is_string()) continue;
    const std::string& s = v.get_ref<const std::string&>();
    if (s == app::settings::couponMarker) marker = true;
    if (s == id) return true;
  }
  return !marker;
}

// Both bounds are inclusive: a coupon still pays in the second equal to its end. Ids compare
// exactly, case included. The walk goes on past a refused entry, so with an expired A followed by
// a valid A the second one is redeemed. The result points into the list, which must outlive it.
CouponMatch matchCoupon(const std::vector<Coupon>& list, std::string_view code, std::time_t nowUtc,
                        const Json& couponUsed) {
  CouponMatch m;
  m.message = coupon_text::wrong;
  for (const Coupon& c : list) {
    if (c.id != code) continue;
    if (c.badDate || (c.start && nowUtc < *c.start) || (c.end && nowUtc > *c.end)) {
      m.message = coupon_text::expired;
    } else if (isRedeemed(couponUsed, c.id)) {
      m.message = coupon_text::used;
    } else {
      m.redeem = &c;
      m.message.clear();
      return m;
    }
  }
  return m;
}

Coupons::Coupons(Services s) : s_(s) {}

Coupons::~Coupons() {
  if (request_) s_.http.cancel(*request_);
}

bool Coupons::fresh() const {
  const double span = s_.config.getNumber(app::conf::couponCacheTime, 200);
  return s_.recorder.hasOccurredRecently(kDownloadedEvent, span);
}

std::optional<std::vector<Coupon>> Coupons::readFile() const {
  std::optional<std::string> text = s_.io.readFile(kFile);
  if (!text) return std::nullopt;
  return readCouponList(*text);
}

// False means only that a download is running and `report` will not be called; an unsynced clock
// is reported and returns true.
bool Coupons::checkCoupon(const std::string& code, Report report) {
  if (request_) return false;
  if (!s_.clock.isSynced() || !s_.clock.localTime()) {
    report({.status = CouponStatus::NotSynced});
    return true;
  }
  report({.status = CouponStatus::Checking, .str = coupon_text::checking});

  // A fresh download record is not enough by itself: when the file is gone or does not decode,
  // control falls through to a new download.
  if (fresh()) {
    if (!list_) list_ = readFile();
    if (list_) {
      finish(code, list_, report);
      return true;
    }
  }

  // The old list is dropped first, so after a failed download no outdated coupon can be redeemed
  // from memory.
  list_.reset();
  platform::HttpRequest request;
  request.url = s_.config.getString(app::conf::couponsLink);
  request.maxBodyBytes = kMaxBodyBytes;
  request.connectTimeoutMs = kTimeoutMs;
  request.totalTimeoutMs = kTimeoutMs;
  // The code and the report are copied, as the answer may come after checkCoupon has returned. The
  // request is cleared before anything is reported, so checking() is already false when the final
  // report runs.
  request_ = s_.http.get(std::move(request), [this, code, report](const platform::HttpResponse& r) {
    request_.reset();
    // Only a 2xx answer that decodes as a list replaces the kept file; an error page, no answer
    // or one that is no list is no list, and leaves what an earlier download kept.
    if (!r.transportOk || r.status < 200 || r.status >= 300) {
      platform::log::info(
          "coupons: download failed (%s)",
          r.transportOk ? ("status " + std::to_string(r.status)).c_str() : r.error.c_str());
      finish(code, std::nullopt, report);
      return;
    }
    list_ = readCouponList(r.body);
    // The event starts the period that fresh() measures, so it is recorded only for a list that
    // decodes. Otherwise list_ is empty here and finish reports a failed connection.
    if (list_) {
      s_.io.writeToFile(r.body, kFile);
      s_.recorder.record(kDownloadedEvent);
    } else {
      platform::log::warning("coupons: the downloaded list does not decode; the kept one stays");
    }
    finish(code, list_, report);
  });
  return true;
}

void Coupons::finish(const std::string& code, const std::optional<std::vector<Coupon>>& list,
                     const Report& report) {
  if (!list) {
    report({.status = CouponStatus::FailConnection, .str = coupon_text::failConnection});
    return;
  }
  // The time is read now and not when the check began: a coupon that ends during the download is
  // refused.
  const std::time_t now = s_.clock.localTime().value_or(0);
  Json used = s_.settings.get(app::settings::couponUsed);
  CouponMatch m = matchCoupon(*list, code, now, used);
  if (!m.redeem) {
    report({.status = CouponStatus::WrongCode, .str = m.message});
    return;
  }
  // A copy, because the match points into a list that later calls may replace. A match also proves
  // that couponUsed is an array with its marker, which push_back relies on. The id is stored
  // before the coins are credited, so a later check of the code finds it used.
  const Coupon coupon = *m.redeem;
  used.push_back(coupon.id);
  s_.settings.set(app::settings::couponUsed, std::move(used));
  s_.wallet.update(coupon.prize);
  s_.analytics.report("Coupons", "granted", coupon.id);
  s_.aches.unlock("coupon");
  report({.status = CouponStatus::Success,
          .str = coupon_text::success(coupon.prize),
          .coupon = coupon});
}

}  // namespace velkoro::economy
