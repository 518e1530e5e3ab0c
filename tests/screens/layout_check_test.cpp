// Every screen, dialog and overlay the game shows, on the phone and tablet shapes players hold,
// as each platform, with the balances a header can show: no text or button off the screen, no
// text cut by its box or off its plate, no two on top of each other (comm/layout_check.h). One
// game is started per balance and walked through the screens in turn; each shape and platform is
// a case of its own, so CTest runs them side by side.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "achievements/achievement_table.h"
#include "achievements/service_screens.h"
#include "ads/desktop_ad_views.h"
#include "app/consts.h"
#include "app/device.h"
#include "app/phone_models.h"
#include "comm/layout_check.h"
#include "economy/coupon_form.h"
#include "economy/coupon_form_view.h"
#include "economy/coupons.h"
#include "economy/hint_shop.h"
#include "level/level_completion.h"
#include "level/scene_level.h"
#include "tests/doubles/network_clock_double.h"
#include "tests/screens/menus_fixture.h"

namespace velkoro::screens::testing {
namespace {

struct Shape {
  const char* platform;  // "simulator", "android" or "ios"
  int width, height;
  bool tablet;
};

std::string shapeName(const ::testing::TestParamInfo<Shape>& info) {
  return std::string(info.param.platform) + "_" + std::to_string(info.param.width) + "x" +
         std::to_string(info.param.height);
}

std::vector<Shape> allShapes() {
  const struct {
    int w, h;
    bool tablet;
  } sizes[] = {{720, 1280, false}, {900, 1600, false},  {1080, 2340, false}, {1080, 2400, false},
               {750, 1334, false}, {1170, 2532, false}, {1242, 2688, false}, {800, 1280, true},
               {1536, 2048, true}, {1668, 2388, true}};
  std::vector<Shape> out;
  for (const char* p : {"simulator", "android", "ios"})
    for (const auto& s : sizes) out.push_back({p, s.w, s.h, s.tablet});
  return out;
}

class LayoutCheck : public MenusTest, public ::testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    const Shape& s = GetParam();
    const std::string platform = s.platform;
    // Phones at about 400 pixels an inch, tablets at about 264.
    const double ppi = s.tablet ? 264 : 400;
    model = platform == "simulator" ? "Desktop"
            : platform == "ios"     ? (s.tablet ? "iPad13,4" : "iPhone14,2")
                                    : (s.tablet ? "SM-T870" : "Pixel 7");
    // A phone whose screen has a notch or a cutout is that phone, with its insets.
    if (platform != "simulator" && !s.tablet)
      if (auto phone = app::phoneWithScreen(platform == "ios", s.width, s.height)) {
        model = phone->model;
        const app::SafeInsets& in = phone->insets;
        safeInsets = {.top = static_cast<double>(in.top),
                      .bottom = static_cast<double>(in.bottom),
                      .left = static_cast<double>(in.left),
                      .right = static_cast<double>(in.right)};
      }
    inchesWidth = platform == "simulator" ? 0 : s.width / ppi;
    inchesHeight = platform == "simulator" ? 0 : s.height / ppi;
    pixelWidth = s.width;
    pixelHeight = s.height;
    app::DeviceFacts facts;
    facts.model = model;
    facts.environment = platform == "simulator" ? "simulator" : "device";
    facts.pixelWidth = s.width;
    facts.pixelHeight = s.height;
    facts.displayWidthInches = inchesWidth;
    facts.displayHeightInches = inchesHeight;
    facts.safeInsets = app::safeInsetsOf(model, s.width, s.height);
    const app::ContentSize content = app::Device(facts).contentSize();
    contentWidth = content.width;
    contentHeight = content.height;
  }

  // The faults of what faces the player now, each prefixed with where it was seen.
  void look(const std::string& where) {
    const engine::ContentArea& a = eng().display().area();
    engine::Bounds screen;
    screen.add(engine::Point{a.screenOriginX(), a.screenOriginY()});
    screen.add(
        engine::Point{a.screenOriginX() + a.actualWidth(), a.screenOriginY() + a.actualHeight()});
    engine::Bounds safe;
    safe.add(engine::Point{a.safeOriginX(), a.safeOriginY()});
    safe.add(engine::Point{a.safeOriginX() + a.safeWidth(), a.safeOriginY() + a.safeHeight()});
    const auto faults =
        comm::checkLayout(eng().display().stage(), {.screen = screen, .safeArea = safe});
    looked_.push_back(where);
    for (const auto& f : faults) faults_.push_back(where + ": " + f.what);
  }
  void expectClean() {
    std::string all;
    for (const auto& f : faults_) all += "  " + f + "\n";
    EXPECT_TRUE(faults_.empty()) << faults_.size() << " faults on " << GetParam().platform << " "
                                 << GetParam().width << "x" << GetParam().height << ":\n"
                                 << all;
  }

  void closeOverlay() {
    eng().scenes().hideOverlay(engine::Effect::None, 0);
    eng().advance(400);
  }
  // A fresh screen of that name (the one on screen is left first, and dropped).
  void goTo(const std::string& scene, Json params = Json::object()) {
    if (current() == scene) {
      eng().scenes().gotoScene(SceneMainMenu::kName, {.effect = engine::Effect::None, .time = 0});
      eng().advance(100);
    }
    eng().scenes().removeScene(scene);
    eng().scenes().gotoScene(scene, {.effect = engine::Effect::None, .time = 0, .params = params});
    eng().advance(1500);
  }

  // The menus: main menu with its tags, the settings panel and what it opens, the hint shop,
  // the packs with a solved, an open and locked packs and the pack dialogs, and the levels of
  // packs with short and long titles.
  void walkMenus(const std::string& b) {
    look(b + " main menu");
    scene<SceneMainMenu>().showSettings();
    eng().advance(800);
    look(b + " settings");
    if (auto* p = popup()) {
      if (auto* restore = find(p->params().contentGroup.get(), "استعد تقدمك")) {
        tap(*restore);
        eng().advance(800);
        look(b + " restore question");
      }
    }
    closeOverlay();
    walkCouponForm(b);
    economy::openHintShop(eng());
    eng().advance(800);
    look(b + " hint shop");
    closeOverlay();

    goTo(ScenePacks::kName);
    look(b + " packs");
    {
      ScenePacks& s = scene<ScenePacks>();
      s.list().scrollToY(s.list().rowTop(s.rowOfPack(21)) - 300, 0);
      eng().advance(400);
      look(b + " packs scrolled");
      tapRow(s.list(), s.rowOfPack(21));
      eng().advance(800);
      look(b + " locked pack question");
      if (auto* p = popup(); p && p->button("positive")) {
        tap(*p->button("positive"));
        eng().advance(800);
        look(b + " pack price question");
      }
      closeOverlay();
    }
    for (int pack : {1, 2, 3, 27}) {
      goTo(SceneLevels::kName, {{"packIndex", pack}});
      look(b + " levels of pack " + std::to_string(pack));
      SceneLevels& s = scene<SceneLevels>();
      s.list().scrollToY(s.list().maxScroll(), 0);
      eng().advance(400);
      look(b + " levels of pack " + std::to_string(pack) + " at the end");
    }
  }

  // The coupon form as it opens, and its status line while a code is checked (the spinner at
  // the line's end) and with each report the check can give.
  void walkCouponForm(const std::string& b) {
    ctx().couponForm->createForm();
    eng().advance(800);
    look(b + " coupon form");
    auto* form = dynamic_cast<economy::CouponFormView*>(&*ctx().couponForm);
    ASSERT_NE(form, nullptr);
    using economy::CouponStatus;
    namespace text = economy::coupon_text;
    const struct {
      CouponStatus status;
      std::string line;
    } reports[] = {{CouponStatus::Checking, text::checking},
                   {CouponStatus::FailConnection, text::failConnection},
                   {CouponStatus::WrongCode, text::wrong},
                   {CouponStatus::WrongCode, text::expired},
                   {CouponStatus::WrongCode, text::used},
                   {CouponStatus::Success, text::success(50)},
                   {CouponStatus::Success, text::success(99999)}};
    for (const auto& r : reports) {
      // Each line follows a check under way, as it does when the player confirms a code.
      form->onReport({.status = CouponStatus::Checking, .str = text::checking});
      form->onReport({.status = r.status, .str = r.line});
      eng().advance(400);
      look(b + " coupon form saying " + r.line);
    }
    closeOverlay();
  }

  // Ads the desktop's simulated networks draw over the screen in front: an interstitial once
  // its close button has come, and a rewarded video counting down.
  void walkFullscreenAds(const std::string& at) {
    ads::DesktopAdViews views(eng(), ctx().consts->text(app::consts::font));
    views.showInterstitial("admob", "ca-app-pub-0000000000000000/0000000000", [] {});
    eng().advance(ads::DesktopAdViews::kCloseDelayMs + 200);
    look(at + ", an interstitial over it");
    views.showVideo(
        "unityAds", [] {}, [] {});
    eng().advance(1200);
    look(at + ", a video over it");
  }

  // A level of each kind: its intro, the board with the footer, the hint drawer open, the hint
  // strip, and the celebration.
  void walkLevels(const std::string& b) {
    for (int level : {1, 5, 18, 33}) {
      const std::string at = b + " level " + std::to_string(level);
      goTo(level::SceneLevel::kName, {{"levelIndex", level}});
      eng().advance(2000);
      look(at + " intro");
      tap(contentWidth / 2, contentHeight * 0.75);
      eng().advance(2500);
      look(at + " board");
      auto* s = dynamic_cast<level::SceneLevel*>(eng().scenes().current());
      ASSERT_NE(s, nullptr);
      tap(*s->footer().hintButton);
      eng().advance(800);
      look(at + " hint drawer");
      tap(*s->footer().hintButton);
      eng().advance(800);
      s->hooks().hints->applyHint(*s, false);
      eng().advance(2500);
      look(at + " hint strip");
      s->hooks().completion->levelCompleted(*s, false);
      // Level 5's celebration shows the games banner for its first five seconds; "next" comes
      // in while it is still there.
      eng().advance(2500);
      look(at + " celebration");
      eng().advance(1800);
      look(at + " celebration with next");
      eng().advance(1700);
      look(at + " celebration, later");
      closeOverlay();
    }
  }

  // The desktop game service's screens: the sign-in dialog, the banner of an unlocked
  // achievement over the levels screen, the leaderboards and the achievements.
  void walkService(const std::string& b) {
    {
      achievements::ServiceScreens signIn(ctx());
      signIn.showSignIn("Google Play Games", [](bool) {});
      eng().advance(800);
      look(b + " sign-in dialog");
    }
    achievements::ServiceScreens screens(ctx());
    goTo(SceneLevels::kName, {{"packIndex", 1}});
    screens.showBanner("تم فتح إنجاز", achievements::allAchievements().front().name);
    eng().advance(1000);
    look(b + " achievement banner over the levels");
    eng().advance(4000);
    std::vector<achievements::BoardView> boards;
    for (const char* title : {"المراحل", "الألغاز اليومية"}) {
      achievements::BoardView v{.boardId = title, .title = title};
      for (long r = 1; r <= 5; ++r)
        v.rows.push_back({.rank = r,
                          .name = r == 3 ? "أنت" : "لاعب رقم " + std::to_string(r),
                          .score = 99999 / r,
                          .player = r == 3});
      boards.push_back(v);
    }
    screens.showLeaderboards(boards, true);
    eng().advance(800);
    look(b + " leaderboards");
    std::vector<achievements::AchievementRow> rows;
    bool odd = false;
    for (const auto& a : achievements::allAchievements()) {
      rows.push_back({.name = a.name,
                      .description = a.description,
                      .unlocked = odd,
                      .progress = odd ? "" : "15/20",
                      .fraction = odd ? 0 : 0.75});
      odd = !odd;
    }
    screens.showAchievements(rows, true);
    eng().advance(800);
    look(b + " achievements");
    screens.hide("achievements");
    screens.showAchievements({}, false);
    eng().advance(800);
    look(b + " achievements signed out");
    screens.hide("achievements");
    eng().advance(100);
  }

  // A run where every ad network fills: a level with its banner, and ads over it and over the
  // main menu.
  void walkAds() {
    ::setenv("VELKORO_ADS", "fill:300", 1);
    coins = 60;
    open();
    ::unsetenv("VELKORO_ADS");
    walkFullscreenAds("ads: main menu");
    goTo(level::SceneLevel::kName, {{"levelIndex", 5}});
    eng().advance(2000);
    tap(contentWidth / 2, contentHeight * 0.75);
    eng().advance(2500);
    // Every iOS phone and tablet shows a level's banner (Android only from a tall enough screen).
    if (std::string(GetParam().platform) == "ios") {
      ASSERT_NE(find(&eng().display().stage(), "adBanner"), nullptr);
    }
    look("ads: level 5 with its banner");
    walkFullscreenAds("ads: level 5");
  }

  void walk() {
    for (long balance : {0L, 60L, 9999L, 99999L}) {
      coins = balance;
      // Half the runs with the network clock synchronised (the hint shop's four rows, the
      // daily tag's weekday), half offline.
      const bool synced = balance == 60 || balance == 99999;
      adjustServices = [synced](game::ServiceTable& f) {
        f.replace(&app::Context::clock, [synced](app::Context&) {
          return std::make_unique<velkoro::testing::SettableNetworkClock>(
              velkoro::testing::SettableNetworkClock::kDefaultTime, synced);
        });
      };
      setSetting(app::settings::maxSolvedLevelKey, 14);
      open();
      const std::string b = std::to_string(balance) + " coins:";
      walkMenus(b);
      walkService(b);
      walkLevels(b);
    }
    walkAds();
  }

  std::vector<std::string> looked_, faults_;
};

TEST_P(LayoutCheck, EveryScreenFitsItsShape) {
  walk();
  expectClean();
}

INSTANTIATE_TEST_SUITE_P(Shapes, LayoutCheck, ::testing::ValuesIn(allShapes()), shapeName);

}  // namespace
}  // namespace velkoro::screens::testing
