// The toast: how long it stays, where it stands, and how toasts shown together stack.
#include "level/toast.h"

#include <gtest/gtest.h>

#include "tests/core/engine_fixture.h"

namespace velkoro::level {
namespace {

// Shows toasts on a test engine whose clock moves only when a test advances it, then checks their
// alpha, place and number at chosen moments. The fixture makes one Toast on the engine after the
// base set-up and lets it go before the base tear-down, because it is built on that engine. Tests
// keep the group that show() returns as a shared pointer, so they can still examine it once it has
// left the display.
class ToastTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    made = std::make_unique<Toast>(eng());
  }
  void TearDown() override {
    made.reset();
    EngineTest::TearDown();
  }
  Toast& toast() { return *made; }
  std::unique_ptr<Toast> made;
  bool gone(const std::shared_ptr<engine::Group>& g) { return g->removed() && !g->parent(); }
};

TEST_F(ToastTest, StaysForItsDurationBetweenTheFades) {
  struct Case {
    const char* what;
    std::optional<ToastOptions> options;
    int64_t stays;
  };
  const Case cases[] = {
      {"no options", std::nullopt, 500},
      {"options without a duration", ToastOptions{}, 1000},
      {"a duration", ToastOptions{.duration = 2000}, 2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto t = toast().show("تم", c.options);
    EXPECT_EQ(t->alpha, 0);
    eng().advance(150);
    EXPECT_NEAR(t->alpha, 0.5, 0.05) << "fading in";
    eng().advance(150);
    EXPECT_EQ(t->alpha, 1);
    // With a stay of 500 the clock now reads 790; the next step takes it to 850, halfway through
    // the fade from 800 to 900, and the last to 910.
    eng().advance(c.stays - 10);
    EXPECT_EQ(t->alpha, 1) << "still there just before the fade-out";
    eng().advance(10 + 50);
    EXPECT_NEAR(t->alpha, 0.5, 0.05) << "fading out over 100 ms";
    EXPECT_FALSE(gone(t));
    eng().advance(60);
    EXPECT_TRUE(gone(t));
    EXPECT_EQ(toast().onScreen(), 0);
  }
}

TEST_F(ToastTest, StandsCentredAQuarterDownOnABandAroundTheText) {
  auto t = toast().show("رسالة قصيرة");
  EXPECT_EQ(t->x, 400);
  EXPECT_EQ(t->y, 0.25 * 1422);
  ASSERT_EQ(t->numChildren(), 2);
  const auto& band = static_cast<const engine::RoundedRectObject&>(*t->child(0));
  const auto& text = static_cast<const engine::TextObject&>(*t->child(1));
  EXPECT_EQ(band.kind(), engine::Kind::RoundedRect);
  EXPECT_EQ(text.style().boxWidth, 0.95 * 800);
  EXPECT_NEAR(band.height(), 1.8 * text.height(), 1e-9);
  // A radius of half the height makes the ends of the band full half circles.
  EXPECT_NEAR(band.radius, band.height() / 2, 1e-9);
  EXPECT_NEAR(band.width(), text.layout().lines.at(0).width + 100, 1e-9);
  EXPECT_LT(band.width(), 800) << "a short message gets a short band";
  EXPECT_EQ(text.fill, (engine::Color{0.7f, 0.7f, 0.7f, 1}));
  EXPECT_EQ(band.fill, (engine::Color{0.1f, 0.1f, 0.1f, 1}));
}

TEST_F(ToastTest, ParentAndOffsetAreTheCallers) {
  auto parent = display().newGroup();
  auto t = toast().show("هنا", ToastOptions{.parent = parent.get(), .yOffset = 900});
  EXPECT_EQ(t->parent(), parent.get());
  EXPECT_EQ(t->y, 900);
}

TEST_F(ToastTest, ToastsUpTogetherStackAHundredApart) {
  auto a = toast().show("أول");
  auto b = toast().show("ثان");
  EXPECT_EQ(b->y - a->y, 100);
  EXPECT_EQ(toast().onScreen(), 2);
  eng().advance(300 + 500 + 100 + 10);
  EXPECT_TRUE(gone(a) && gone(b));
  EXPECT_EQ(toast().onScreen(), 0);
  auto c = toast().show("ثالث");
  EXPECT_EQ(c->y, a->y) << "with the others gone the next one takes the first place";
}

TEST_F(ToastTest, ALongerToastBelowKeepsItsPlaceWhenTheFirstGoes) {
  auto a = toast().show("قصير");
  auto b = toast().show("طويل", ToastOptions{.duration = 3000});
  // The first toast ended at 300 + 500 + 100 = 900 ms, while the second lasts until 3400.
  eng().advance(1000);
  EXPECT_TRUE(gone(a));
  EXPECT_FALSE(gone(b));
  EXPECT_EQ(toast().onScreen(), 1);
  // One toast is still up, so a place worked out from the count alone would put this one 100 down,
  // right on top of it.
  auto c = toast().show("جديد");
  EXPECT_EQ(c->y, a->y) << "the first place is free again";
  EXPECT_EQ(b->y, a->y + 100);
  auto d = toast().show("آخر");
  EXPECT_EQ(d->y, a->y + 200) << "not on top of the one still up";
}

}  // namespace
}  // namespace velkoro::level
