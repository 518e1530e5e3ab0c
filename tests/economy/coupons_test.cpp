// Coupons: the list as read from a download, the matching walk over it, and the check in the
// running game against a real static-file host on loopback: paid once, refused when used, out of
// its period or unknown, every failure of the host giving the connection message with nothing
// paid, and the cached list honoured across a restart until couponCacheTime has passed.
#include <gtest/gtest.h>

#include "app/event_recorder.h"
#include "app/io_utils.h"
#include "app/settings.h"
#include "engine/platform/datetime.h"
#include "tests/economy/coupons_fixture.h"

namespace velkoro::economy {
namespace {

using comm::testing::Fault;
using platform::Json;
using testing::CouponsTest;

constexpr std::time_t kNow = 1'800'000'000;  // 2027-01-15 08:00:00 UTC
const Json kMarkerOnly = Json::array({std::string(app::settings::couponMarker)});

TEST(CouponList, ReadsTheScrambledListAndLeavesOutEntriesItCannotUse) {
  const Json doc = {
      {"coupons",
       {{{"id", "GOLD50"}, {"prize", 50}},
        {{"id", "SPAN"}, {"prize", 5}, {"s", "2027-01-01"}, {"e", "2027-02-01 12:00:00"}},
        {{"id", 7}, {"prize", 5}},                     // no text id
        {{"id", "NEG"}, {"prize", -5}},                // a charge is no prize
        {{"id", "FRAC"}, {"prize", 2.5}},              // not a whole number
        {{"id", "HUGE"}, {"prize", 1e15}},             // a typing error
        {{"id", "NUMDATE"}, {"prize", 1}, {"e", 12}},  // not a text: no bound
        {{"id", "BADDATE"}, {"prize", 1}, {"s", "soon"}},
        "not an object"}}};
  std::optional<std::vector<Coupon>> list =
      readCouponList(platform::scrambled::encodeEncrypt(doc.dump()));
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 4u);
  EXPECT_EQ((*list)[0].id, "GOLD50");
  EXPECT_EQ((*list)[0].prize, 50);
  EXPECT_FALSE((*list)[0].start || (*list)[0].end);
  EXPECT_EQ((*list)[1].start, platform::parseDateTime("2027-01-01 00:00:00", false));
  EXPECT_EQ((*list)[1].end, platform::parseDateTime("2027-02-01 12:00:00", false));
  EXPECT_EQ((*list)[2].id, "NUMDATE");
  EXPECT_FALSE((*list)[2].end);
  EXPECT_FALSE((*list)[2].badDate);
  EXPECT_TRUE((*list)[3].badDate);

  for (const char* bad : {"", "<html>Not Found</html>", "e30="}) {
    EXPECT_FALSE(readCouponList(bad)) << bad;
  }
  EXPECT_FALSE(readCouponList(platform::scrambled::encodeEncrypt(R"({"coupons": {"id": "X"}})")));
  EXPECT_FALSE(readCouponList(platform::scrambled::encodeEncrypt("[1, 2]")));
  ASSERT_TRUE(readCouponList(platform::scrambled::encodeEncrypt(R"({"coupons": []})")));
}

TEST(CouponMatch, TheWalkRedeemsTheFirstValidEntryOrSaysWhyNot) {
  const std::time_t past = kNow - 86400, future = kNow + 86400;
  const Coupon plain{.id = "GOLD50", .prize = 50};
  const Coupon expired{.id = "GOLD50", .prize = 10, .end = past};
  const Coupon notYet{.id = "GOLD50", .prize = 10, .start = future};
  const Coupon inPeriod{.id = "GOLD50", .prize = 20, .start = past, .end = future};
  const Coupon badDate{.id = "GOLD50", .prize = 10, .badDate = true};
  const Json used = Json::array({std::string(app::settings::couponMarker), "GOLD50"});
  const Json noMarker = Json::array({"OTHER"});
  struct Case {
    const char* what;
    std::vector<Coupon> list;
    std::string code;
    Json couponUsed;
    long prize;  // of the coupon redeemed; -1 when none
    std::string message;
  } cases[] = {
      {"a valid code", {plain}, "GOLD50", kMarkerOnly, 50, ""},
      {"codes match exactly", {plain}, "gold50", kMarkerOnly, -1, coupon_text::wrong},
      {"no such code", {plain}, "SILVER", kMarkerOnly, -1, coupon_text::wrong},
      {"past its end", {expired}, "GOLD50", kMarkerOnly, -1, coupon_text::expired},
      {"before its start", {notYet}, "GOLD50", kMarkerOnly, -1, coupon_text::expired},
      {"within its period", {inPeriod}, "GOLD50", kMarkerOnly, 20, ""},
      {"an unreadable date", {badDate}, "GOLD50", kMarkerOnly, -1, coupon_text::expired},
      {"the same id twice, the first expired", {expired, inPeriod}, "GOLD50", kMarkerOnly, 20, ""},
      {"used already", {plain}, "GOLD50", used, -1, coupon_text::used},
      {"used, then expired: the last reason",
       {plain, expired},
       "GOLD50",
       used,
       -1,
       coupon_text::expired},
      {"the marker removed", {plain}, "GOLD50", noMarker, -1, coupon_text::used},
      {"a list emptied by hand", {plain}, "GOLD50", Json::array(), -1, coupon_text::used},
      {"not a list at all", {plain}, "GOLD50", Json("GOLD50"), -1, coupon_text::used},
  };
  for (const Case& c : cases) {
    CouponMatch m = matchCoupon(c.list, c.code, kNow, c.couponUsed);
    EXPECT_EQ(m.redeem ? m.redeem->prize : -1, c.prize) << c.what;
    EXPECT_EQ(m.message, c.message) << c.what;
  }
}

TEST_F(CouponsTest, AValidCodePaysOnceAndThenReportsItWasUsed) {
  serve(list({{{"id", "GOLD50"}, {"prize", 50}}}));
  open();
  const long before = wallet();
  CouponReport r = check("GOLD50");
  EXPECT_EQ(r.status, CouponStatus::Success);
  EXPECT_EQ(r.str, "مبروك حصلت على 50 قطعة ذهبية!!");
  ASSERT_TRUE(r.coupon);
  EXPECT_EQ(r.coupon->id, "GOLD50");
  EXPECT_EQ(wallet(), before + 50);
  EXPECT_EQ(ctx().settings->get(app::settings::couponUsed),
            Json::array({std::string(app::settings::couponMarker), "GOLD50"}));
  EXPECT_EQ(grantedReports("GOLD50"), 1);
  EXPECT_TRUE(aches.has("unlock coupon"));

  r = check("GOLD50");
  EXPECT_EQ(r.status, CouponStatus::WrongCode);
  EXPECT_EQ(r.str, coupon_text::used);
  EXPECT_EQ(wallet(), before + 50);
  EXPECT_EQ(grantedReports("GOLD50"), 1);

  // A new run of the game remembers it.
  open();
  r = check("GOLD50");
  EXPECT_EQ(r.str, coupon_text::used);
}

TEST_F(CouponsTest, EveryFailureOfTheHostIsTheConnectionMessageWithNothingPaid) {
  const Json doc = list({{{"id", "GOLD50"}, {"prize", 50}}});
  struct Case {
    const char* what;
    Fault fault;
    bool refused;
  } cases[] = {
      {"404", Fault::NotFound, false},
      {"500", Fault::ServerError, false},
      {"an HTML page instead of the list", Fault::Plain, false},
      {"a truncated list", Fault::Truncated, false},
      {"the list itself with a status that is no success", Fault::Status300, false},
      {"a refused connection", Fault::None, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    serve(doc, c.fault);
    // A list an earlier run downloaded is still in the file, but its time has passed.
    setSetting(app::settings::couponUsed, kMarkerOnly);
    open();
    const std::string kept = platform::scrambled::encodeEncrypt(doc.dump());
    ctx().io->writeToFile(kept, Coupons::kFile);
    if (c.refused) config.set(app::conf::couponsLink, "http://127.0.0.1:1/coupons.txt");
    const long before = wallet();
    CouponReport r = check("GOLD50");
    EXPECT_EQ(r.status, CouponStatus::FailConnection);
    EXPECT_EQ(r.str, coupon_text::failConnection);
    EXPECT_EQ(wallet(), before);
    EXPECT_FALSE(form().coupons().list());
    EXPECT_FALSE(ctx().recorder->hasOccurred(Coupons::kDownloadedEvent));
    EXPECT_EQ(ctx().settings->get(app::settings::couponUsed), kMarkerOnly);
    // A failed answer, one that came whole as something else included, replaces nothing kept.
    EXPECT_EQ(ctx().io->readFile(Coupons::kFile), kept);
    // The next check downloads again, and a host that works again pays.
    config.set(app::conf::couponsLink, url());
    setFault(Fault::None);
    const int hitsBefore = hits;
    r = check("GOLD50");
    EXPECT_EQ(hits, hitsBefore + 1);
    EXPECT_EQ(r.status, CouponStatus::Success);
    EXPECT_EQ(wallet(), before + 50);
    std::filesystem::remove(dir_ / "docs" / "EventRecorder");
  }
}

TEST_F(CouponsTest, TheListIsKeptForItsCacheTimeAlsoAcrossARestart) {
  config.set(app::conf::couponCacheTime, 200);
  serve(list({{{"id", "GOLD50"}, {"prize", 50}}, {{"id", "SILVER"}, {"prize", 5}}}));
  open();
  EXPECT_EQ(check("NOPE").str, coupon_text::wrong);
  EXPECT_EQ(hits, 1);
  // A list changed on the host is not seen while the cached one is fresh...
  serve(list({{{"id", "NEW10"}, {"prize", 10}}}));
  EXPECT_EQ(check("NEW10").str, coupon_text::wrong);
  EXPECT_EQ(hits, 1);
  // ...nor after a restart, which reads the file.
  wall_.advance(150);
  open();
  EXPECT_EQ(check("SILVER").status, CouponStatus::Success);
  EXPECT_EQ(hits, 1);
  // Once the time has passed, the list is downloaded again.
  wall_.advance(60);
  EXPECT_EQ(check("NEW10").status, CouponStatus::Success);
  EXPECT_EQ(hits, 2);
  EXPECT_EQ(wallet(), 15);
}

TEST_F(CouponsTest, WithoutTheNetworkClockNothingIsCheckedAndTheFormSaysSo) {
  serve(list({{{"id", "GOLD50"}, {"prize", 50}}}));
  synced = false;
  open();
  CouponReport r = check("GOLD50");
  EXPECT_EQ(r.status, CouponStatus::NotSynced);
  EXPECT_EQ(hits, 0);
  form().createForm();
  eng().advance(600);
  form().field()->insert("GOLD50");
  form().confirm();
  eng().advance(400);
  EXPECT_EQ(popupTitle(), "خطأ في الإتصال");
  EXPECT_EQ(popupText(), CouponFormView::kNoClockText);
  EXPECT_TRUE(form().isOpen());
  EXPECT_EQ(form().status()->text(), "");
  EXPECT_EQ(wallet(), 0);
}

}  // namespace
}  // namespace velkoro::economy
