// The hint shop: which ways of earning coins it offers and where their buttons stand (as rules),
// and the running shop opened from the level screen's coin counter: paying once for rating, a
// delayed reward after the shop has gone, closing on a coin change with no video left, the back
// key, and the desktop offer wall's credit with its reason.
#include <gtest/gtest.h>

#include "ads/desktop_offer_wall.h"
#include "ads/offer_wall_scene.h"
#include "app/services.h"
#include "app/sounds.h"
#include "economy/hint_offers.h"
#include "economy/hint_shop.h"
#include "economy/hint_store.h"
#include "tests/doubles/network_clock_double.h"
#include "tests/level/level_screen_fixture.h"

namespace velkoro::economy {
namespace {

using K = std::vector<std::string>;

// Each row copies the online facts and changes a few, so a difference in its list comes from those
// changes. The lists are compared as vectors, so the order of the kinds is checked along with
// their presence.
TEST(HintOffers, EachKindShowsExactlyWhenItsConditionsHold) {
  ShopFacts online;
  online.clockSynced = true;
  online.hasFollowLink = true;
  struct Case {
    const char* what;
    ShopFacts facts;
    K kinds;
  };
  // The plain online facts have neither a video nor an offer wall, so this copy is the one row
  // that can show "watch" and "download".
  ShopFacts all = online;
  all.videoAvailable = true;
  all.offerWall = true;
  // Default facts, with no synced clock, leave the coupon alone: it needs neither the clock, a
  // video nor the wall.
  ShopFacts offline;
  // The two review windows hide different buttons. Window 1 keeps rate and coupon, while window 2
  // keeps share and follow and drops even the coupon.
  ShopFacts window1 = online;
  window1.reviewWindow1 = true;
  ShopFacts window2 = online;
  window2.reviewWindow2 = true;
  ShopFacts used = online;
  used.rateTimes = 2;
  used.shareTimes = 1;
  used.followUsCount = 1;
  ShopFacts noLink = online;
  noLink.hasFollowLink = false;
  const Case cases[] = {
      {"everything", all, {"rate", "share", "follow", "watch", "download", "coupon"}},
      {"offline, no video, no offer wall", offline, {"coupon"}},
      {"review window 1", window1, {"rate", "coupon"}},
      {"review window 2", window2, {"share", "follow"}},
      {"each once in a lifetime", used, {"coupon"}},
      {"no follow link", noLink, {"rate", "share", "coupon"}},
  };
  for (const Case& c : cases) EXPECT_EQ(offeredKinds(c.facts), c.kinds) << c.what;
}

// The arguments are the button count, the y of the first row and the step between rows. Buttons
// stand at x -130 and 130, and a last one without a partner moves to 0. With three buttons the
// third opens row two, at y 195 + 200 = 395.
TEST(HintOffers, TwoButtonsARowAndAnOddLastOneCentred) {
  const auto three = buttonSlots(3, 195, 200);
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[0].x, -130);
  EXPECT_EQ(three[1].x, 130);
  EXPECT_EQ(three[0].y, 195);
  EXPECT_EQ(three[1].y, 195);
  EXPECT_EQ(three[2].x, 0);
  EXPECT_EQ(three[2].y, 395);
  EXPECT_EQ(buttonSlots(4, 195, 200)[3].x, 130);
  // The height counts rows, not buttons: three buttons fill two rows, giving 400 + 195 - 40 = 555.
  // With no buttons the row part is zero and 155 remains.
  EXPECT_EQ(shopHeight(3, 195, 200), 2 * 200 + 195 - 40);
  EXPECT_EQ(shopHeight(0, 195, 200), 195 - 40) << "only the title and the close cross";
}

class HintShopTest : public level::testing::LevelScreenTest {
 protected:
  void SetUp() override {
    LevelScreenTest::SetUp();
    // The lambda reads online when it runs, not when it is stored here. A test can therefore still
    // switch the clock after SetUp, as long as it does so before open().
    adjustServices = [this](game::ServiceTable& f) {
      if (online)
        f.replace(&app::Context::clock, [](app::Context&) {
          return std::make_unique<velkoro::testing::SettableNetworkClock>();
        });
    };
  }
  // Taps the middle of the coin counter's bounds as a player would, then lets 600 ms pass for the
  // shop to appear.
  void openShop() {
    const engine::Bounds b = scene().header().coinsGroup->contentBounds();
    tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    eng().advance(600);
  }
  // The overlay's name is checked before the cast, since another scene such as the offer wall can
  // be the overlay. Null means the shop is not on top, which the tests use as the sign that it has
  // closed.
  HintShopScene* shop() {
    return eng().scenes().overlayName() == "popup_GetHints"
               ? static_cast<HintShopScene*>(eng().scenes().overlay())
               : nullptr;
  }
  K kinds() {
    K out;
    for (const auto& b : shop()->buttons()) out.push_back(b.kind);
    return out;
  }
  // The shop must be open, as its buttons are read without a null check. The button's own origin
  // is converted to content coordinates for the tap. FAIL leaves this helper only, so the calling
  // test runs on after a missing button.
  void tapKind(const std::string& k) {
    for (const auto& b : shop()->buttons()) {
      if (b.kind != k) continue;
      const engine::Point p = b.group->localToContent({0, 0});
      tap(p.x, p.y);
      return;
    }
    FAIL() << "no " << k << " button";
  }
  void back() {
    eng().input().key("back", engine::KeyPhase::Down);
    eng().input().key("back", engine::KeyPhase::Up);
    eng().advance(800);
  }
  // Every coin change's reason, in order.
  std::vector<std::string> reasons;
  // Changes made before this call are not recorded. A change without a "src" field is kept as an
  // empty string, so it still counts in the order.
  void listen() {
    eng().bus().add("OnCoinsChanged", [this](const engine::BusEvent& e) {
      reasons.push_back(platform::getString(e.fields, "src").value_or(""));
    });
  }
  bool online = false;
};

TEST_F(HintShopTest, TheCoinCounterOpensTheShopWithTheButtonsOfAnOfflineDesktop) {
  open({{"level", 1}});
  openShop();
  ASSERT_TRUE(shop());
  // The simulator imitates Android: its offer wall is there and shown by default.
  EXPECT_EQ(kinds(), (K{"download", "coupon"}));
  EXPECT_EQ(shop()->buttons()[0].group->x, -130);
  EXPECT_EQ(shop()->buttons()[1].group->x, 130);
  // Two buttons make one row: 200 + 195 - 40 = 355.
  EXPECT_EQ(shop()->dialogHeight(), 200 + 195 - 40);
  EXPECT_TRUE(played(app::sounds::dialogAppear));
  back();
  EXPECT_FALSE(shop()) << "the back key closes it";
}

// Both taps open the rating page and are counted, but only one reward is paid. The payment must
// not depend on the shop scene, which is closed before the delay ends.
TEST_F(HintShopTest, RateTappedTwicePaysOnceAfterItsDelayEvenWithTheShopGone) {
  online = true;
  open({{"level", 1}});
  listen();
  openShop();
  ASSERT_TRUE(shop());
  EXPECT_EQ(kinds(), (K{"rate", "share", "download", "coupon"}));
  tapKind("rate");
  eng().advance(300);
  tapKind("rate");
  eng().advance(300);
  EXPECT_EQ(native_.openedUrls.size(), 2u);
  EXPECT_TRUE(shop()) << "rating leaves the shop open";
  back();
  ASSERT_FALSE(shop());
  // Only the advances of 300, 300 and 800 ms have passed since the first tap, so the reward is
  // still waiting.
  EXPECT_EQ(ctx().wallet->coins(), 0);
  eng().advance(6000);
  EXPECT_EQ(ctx().wallet->coins(), 30) << "paid once, after the shop had closed";
  EXPECT_EQ(ctx().hintStore->rateTimes(), 2);
  openShop();
  // With two ratings counted the "rate" button is gone, matching the used-up row of the offer
  // rules.
  EXPECT_EQ(kinds(), (K{"share", "download", "coupon"}));
}

TEST_F(HintShopTest, ACoinChangeClosesTheShopWhenNoVideoIsLeft) {
  open({{"level", 1}});
  openShop();
  ASSERT_TRUE(shop());
  // The wallet is changed directly, without a button, so the closing can come only from the coin
  // change itself.
  ctx().wallet->update(5, std::string("video"));
  eng().advance(800);
  EXPECT_FALSE(shop());
}

// After a coin change the shop stays while another video can still be watched from it, and
// closes once none is left; coins that come from elsewhere follow the same rule.
TEST_F(HintShopTest, ACoinChangeKeepsTheShopWhileAnotherVideoIsOffered) {
  // A video network whose fill the test sets.
  class SetVideo : public ads::NoFillAds {
   public:
    explicit SetVideo(bool& available) : available_(available) {}
    bool isAvailable() override { return available_; }

   private:
    bool& available_;
  };
  struct Case {
    bool videoLeft;
    const char* reason;
    bool shopStays;
  };
  const Case cases[] = {{true, "video", true},
                        {true, "fyber", true},
                        {false, "video", false},
                        {false, "share", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.reason) + (c.videoLeft ? ", a video left" : ", no video left"));
    // A video is on offer while the shop opens. The row's own value is set afterwards, so the shop
    // has to ask again at the coin change instead of relying on what it saw when it opened.
    bool available = true;
    // The fixture's own adjustment still runs first inside the new one. It is put back at the end
    // of each row, otherwise the wrappers would pile up from row to row.
    auto base = adjustServices;
    adjustServices = [&available, base](game::ServiceTable& f) {
      if (base) base(f);
      f.replace(&app::Context::video,
                [&available](app::Context&) { return std::make_unique<SetVideo>(available); });
    };
    open({{"level", 1}});
    openShop();
    ASSERT_TRUE(shop());
    available = c.videoLeft;
    ctx().wallet->update(10, std::string(c.reason));
    eng().advance(800);
    EXPECT_EQ(shop() != nullptr, c.shopStays);
    adjustServices = base;
  }
}

TEST_F(HintShopTest, ShareAndCouponCloseTheShopAndLeadToTheirDialogs) {
  // Records what the shop asks for instead of opening the real dialogs, so a share or coupon tap
  // shows up as an amount or a count.
  struct Leads : ShopLeads {
    std::optional<std::string> followLink() override { return "https://example.com/maker"; }
    void openRewardShare(long amount) override { shared.push_back(amount); }
    void openCouponForm() override { ++coupons; }
    std::vector<long> shared;
    int coupons = 0;
  };
  // Only this test's leads: registered over the game's own before the run starts.
  online = true;
  open({{"level", 1}});
  auto leads = std::make_shared<Leads>();
  // The factory holds the shared pointer by value, which keeps the leads alive for each shop it
  // makes; the scene itself receives only a reference. It must be registered before openShop(),
  // which creates the scene by this name.
  eng().scenes().registerScene(
      "popup_GetHints", [this, leads] { return std::make_unique<HintShopScene>(ctx(), *leads); });
  openShop();
  EXPECT_EQ(kinds(), (K{"rate", "share", "follow", "download", "coupon"}));
  tapKind("follow");
  eng().advance(300);
  EXPECT_EQ(native_.openedUrls.back(), "https://example.com/maker");
  tapKind("share");
  eng().advance(800);
  EXPECT_FALSE(shop());
  EXPECT_EQ(leads->shared, (std::vector<long>{30}));
  openShop();
  tapKind("coupon");
  eng().advance(800);
  EXPECT_FALSE(shop());
  EXPECT_EQ(leads->coupons, 1);
  eng().advance(10000);
  // The share's 30 was only recorded by the leads, so these 30 coins come from following alone.
  EXPECT_EQ(ctx().wallet->coins(), 30) << "following pays after its delay";
}

TEST_F(HintShopTest, ACompletedDesktopOfferIsCreditedOnceWithTheWallsReasonWhenTheShopAppears) {
  open({{"level", 1}});
  listen();
  openShop();
  tapKind("download");
  eng().advance(600);
  ASSERT_EQ(eng().scenes().overlayName(), "offer_wall");
  auto* wall = static_cast<screens::OfferWallScene*>(eng().scenes().overlay());
  ASSERT_EQ(wall->buttons().size(), 3u);
  // The button's position is taken once, and both taps use it while the wall stays open.
  const engine::Point p = wall->buttons()[0]->localToContent({0, 0});
  tap(p.x, p.y);
  tap(p.x, p.y);  // a completed offer pays once
  ASSERT_EQ(eng().scenes().overlayName(), "offer_wall");
  back();
  EXPECT_EQ(eng().scenes().overlayName(), "") << "the back key closes the wall";
  EXPECT_EQ(ctx().wallet->coins(), 0) << "the wall reports on the next asking";
  // The credit is collected by opening the shop, not by closing the wall, so the balance goes from
  // 0 to 40 only here.
  openShop();
  EXPECT_EQ(ctx().wallet->coins(), 40);
  EXPECT_EQ(reasons, (std::vector<std::string>{"fyber"}));
  eng().advance(800);
  EXPECT_FALSE(shop()) << "with no video left, the credit's coin change closes the shop";
  openShop();
  EXPECT_EQ(ctx().wallet->coins(), 40) << "reported once";
}

TEST_F(HintShopTest, AnIPhoneHasNoOfferWall) {
  // Set before open(), so the run starts as this device. It is offline like the first shop test,
  // and the only difference in the list is the missing "download".
  model = "iPhone14,2";
  open({{"level", 1}});
  openShop();
  ASSERT_TRUE(shop());
  EXPECT_EQ(kinds(), (K{"coupon"}));
}

}  // namespace
}  // namespace velkoro::economy
