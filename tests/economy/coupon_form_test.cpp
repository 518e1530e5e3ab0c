// The coupon form in the running game: typed through the engine's input as a keyboard types, the
// confirm button and its guards, the status line and its colours, the shake, the back key, one
// form at a time, the get-coupons button, and hostile text from the clipboard.
#include <gtest/gtest.h>

#include "app/colors.h"
#include "comm/systemshare.h"
#include "tests/economy/coupons_fixture.h"

namespace velkoro::economy {
namespace {

using engine::TextEdit;
using engine::TextEvent;
using platform::Json;
using testing::CouponsTest;

class CouponFormTest : public CouponsTest {
 protected:
  void openForm() {
    open();
    ctx().couponForm->createForm();
    eng().advance(600);
    ASSERT_TRUE(form().isOpen());
  }
  void type(const std::string& text, TextEdit kind = TextEdit::Insert) {
    eng().input().text(TextEvent{.kind = kind, .text = text});
  }
  void key(const std::string& name) {
    eng().input().key(name, engine::KeyPhase::Down);
    eng().input().key(name, engine::KeyPhase::Up);
    eng().advance(33);
  }
  engine::Color statusColour() { return form().status()->fill; }
  int layers() {
    int n = 0;
    for (const auto& c : eng().scenes().current()->view().children()) n += c->name == "couponForm";
    return n;
  }
};

TEST_F(CouponFormTest, TypedAndConfirmedWithEnterItPaysAndSaysSoInGreen) {
  serve(list({{{"id", "GOLD50"}, {"prize", 50}}}));
  openForm();
  EXPECT_TRUE(form().field()->focused()) << "the field takes the keyboard at once";
  type("GOLD5");
  type("0");
  EXPECT_EQ(form().field()->text(), "GOLD50");
  key("enter");
  eng().advance(200);
  EXPECT_EQ(form().status()->text(), "مبروك حصلت على 50 قطعة ذهبية!!");
  EXPECT_EQ(statusColour(), ctx().colors->toRGB(app::colors::green));
  EXPECT_FALSE(form().spinning());
  EXPECT_EQ(wallet(), 50);

  // Again: the used message in red, and the get-coupons button rocks.
  key("enter");
  eng().advance(100);
  EXPECT_EQ(form().status()->text(), "خطأ في الكود : تم استخدامه من قبل");
  EXPECT_EQ(statusColour(), ctx().colors->toRGB(app::colors::red));
  EXPECT_NE(form().getCouponsButton()->rotation, 0) << "rocking";
  eng().advance(1000);
  EXPECT_EQ(form().getCouponsButton()->rotation, 0);
  EXPECT_EQ(wallet(), 50);
}

TEST_F(CouponFormTest, ShortCodesAndConfirmsDuringACheckAreIgnored) {
  serve(list({{{"id", "GOLD50"}, {"prize", 50}}}));
  openForm();
  type("GO");
  form().confirm();
  eng().advance(200);
  EXPECT_EQ(hits, 0);
  EXPECT_EQ(form().status()->text(), "");
  // Two Arabic letters are four bytes: enough.
  form().field()->setText("كو");
  form().confirm();
  EXPECT_TRUE(form().spinning());
  form().confirm();
  form().confirm();
  eng().advance(200);
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(form().status()->text(), coupon_text::wrong);
  EXPECT_FALSE(form().spinning());
}

// Whatever the outcome, the player reads "جاري الإتصال..." on the status line while the code is
// checked, with the spinner turning beside the text, not over it; then the outcome replaces it.
TEST_F(CouponFormTest, TheStatusLineSaysItIsConnectingWhileTheCodeIsChecked) {
  struct Case {
    const char* code;
    std::string outcome;
    std::string_view colour;
  };
  const Case cases[] = {
      {"GOLD50", "مبروك حصلت على 50 قطعة ذهبية!!", app::colors::green},
      {"NOPE", coupon_text::wrong, app::colors::red},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    serve(list({{{"id", "GOLD50"}, {"prize", 50}}}));
    // Each check downloads the list: the one of the case before is out of date.
    wall_.advance(3600);
    openForm();
    form().field()->setText(c.code);
    form().confirm();
    ASSERT_TRUE(form().spinning());
    EXPECT_TRUE(form().status()->isVisible);
    EXPECT_EQ(form().status()->text(), "جاري الإتصال...");
    EXPECT_EQ(statusColour(), ctx().colors->toRGB(app::colors::red));
    const engine::Bounds line = form().status()->contentBounds();
    const engine::Bounds spinner = form().spinner()->contentBounds();
    EXPECT_TRUE(spinner.xMax <= line.xMin || spinner.xMin >= line.xMax)
        << "the spinner stands beside the text";
    eng().advance(300);
    EXPECT_FALSE(form().spinning());
    EXPECT_TRUE(form().status()->isVisible);
    EXPECT_EQ(form().status()->text(), c.outcome);
    EXPECT_EQ(statusColour(), ctx().colors->toRGB(c.colour));
  }
}

TEST_F(CouponFormTest, BackKeyClosesItBackspaceErasesAndOnlyOneFormIsOpen) {
  openForm();
  ctx().couponForm->createForm();
  eng().advance(100);
  EXPECT_EQ(layers(), 1);
  type("AB");
  key("backspace");
  EXPECT_EQ(form().field()->text(), "A");
  EXPECT_TRUE(form().isOpen()) << "backspace in the field is no back key";
  key("back");
  eng().advance(400);
  EXPECT_FALSE(form().isOpen());
  EXPECT_EQ(layers(), 0);
  EXPECT_EQ(current(), "scene_main_menu");
  EXPECT_EQ(ctx().native->keyboardFocus(), nullptr);
  // Typing now reaches no field, and a new form can open.
  type("ZZ");
  ctx().couponForm->createForm();
  eng().advance(600);
  EXPECT_EQ(form().field()->text(), "");
  EXPECT_EQ(layers(), 1);
}

TEST_F(CouponFormTest, HostileTextFromTheClipboardIsBoundedAndCleaned) {
  openForm();
  type(std::string(10000, 'A'), TextEdit::Paste);
  EXPECT_EQ(form().field()->text(), std::string(CouponFormView::kMaxChars, 'A'));
  form().field()->setText("");
  type(std::string("CO\x01\x1b[2J\nDE\x7f\xc2\x85"), TextEdit::Paste);
  EXPECT_EQ(form().field()->text(), "CO[2J DE");
  form().field()->setText("");
  type("\xff\xfe\xc3\x28X\xe2\x82\xed\xa0\x80Y\xf0\x9f\x98\x80", TextEdit::Paste);
  // A lead byte without its continuation goes; the "(" after it stays.
  EXPECT_EQ(form().field()->text(), "(XY\xf0\x9f\x98\x80");
  eng().advance(100);
}

TEST_F(CouponFormTest, GetCouponsLeadsToTheFollowLinkOrTheConfiguredOne) {
  config.set(app::conf::followUsLinks,
             Json::array({"xxx", "twitter://user?screen_name=maker", "fb://page/1"}));
  openForm();
  ctx().share->setInstalledApps("twitter");
  tap(*form().getCouponsButton());
  ASSERT_FALSE(native_.openedUrls.empty());
  EXPECT_EQ(native_.openedUrls.back(), "twitter://user?screen_name=maker");
  config.set(app::conf::getCouponLink, "https://example.com/coupons");
  tap(*form().getCouponsButton());
  EXPECT_EQ(native_.openedUrls.back(), "https://example.com/coupons");
}

}  // namespace
}  // namespace velkoro::economy
