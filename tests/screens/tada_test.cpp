// The congratulation dialog: its two forms, the level word, sharing and its coin, closing.
#include "screens/tada.h"

#include <gtest/gtest.h>

#include "tests/level/framing_fixture.h"

namespace velkoro::screens {
namespace {

using level::testing::FramingTest;

TEST(TadaLevelWord, PluralFromThreeToTenOfEachHundred) {
  // The last two digits decide: 103 counts as 3 and 110 as 10, both within 3 to 10, while 111
  // counts as 11 and 100 as 0, both outside.
  for (int n : {3, 4, 10, 103, 110, 203}) EXPECT_EQ(tada::levelWord(n), " مراحل") << n;
  for (int n : {1, 2, 11, 12, 24, 100, 111}) EXPECT_EQ(tada::levelWord(n), " مرحلة") << n;
  EXPECT_EQ(tada::defaultTitle(5), "قمت بإجتياز 5 مراحل");
  EXPECT_EQ(tada::defaultTitle(24), "قمت بإجتياز 24 مرحلة");
}

// Opens the dialog over a running level screen, with sound on so that played sounds can be
// counted.
class TadaTest : public FramingTest {
 protected:
  void SetUp() override {
    FramingTest::SetUp();
    start();
    soundOn();
  }
  // Puts the dialog into the current scene's view and lets 600 ms pass, so tests look at it after
  // its entrance. The Tada object is a temporary; the returned pointer keeps the dialog reachable.
  std::shared_ptr<TadaDialog> show(TadaOptions o) {
    o.parent = &eng().scenes().current()->view();
    auto d = Tada(ctx()).show(std::move(o));
    eng().advance(600);
    return d;
  }
  // Depth-first search that tests an object before its children and returns the first match, or
  // null if there is none.
  static const engine::DisplayObject* named(const engine::DisplayObject& root,
                                            const std::string& name) {
    if (root.name == name) return &root;
    // Only groups have children, and this check is what makes the cast below valid.
    if (root.kind() != engine::Kind::Group) return nullptr;
    for (const auto& c : static_cast<const engine::Group&>(root).children()) {
      if (const auto* hit = named(*c, name)) return hit;
    }
    return nullptr;
  }
};

TEST_F(TadaTest, ProgressFormShowsTheCountUnderItsTitle) {
  auto d = show({.levelCompleted = 24});
  ASSERT_TRUE(d->title());
  EXPECT_EQ(d->title()->text(), "قمت بإجتياز 24 مرحلة");
  const auto* number = named(*d->group(), "tadaNumber");
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(static_cast<const engine::TextObject*>(number)->text(), "24");
  EXPECT_NE(named(*d->group(), "tadaUnit"), nullptr);
  // Title, burst, share row, top to bottom.
  EXPECT_LT(d->title()->y, d->burst()->y);
  EXPECT_LT(d->burst()->y, d->shareRow().group->y);
  EXPECT_EQ(played(app::sounds::tada), 1);
  // The rays keep pulsing.
  const double turned = d->burst()->child(0)->rotation;
  eng().advance(1000);
  EXPECT_NE(d->burst()->child(0)->rotation, turned);
}

TEST_F(TadaTest, SharingANewCountPaysOneCoinOnceAfterSixSeconds) {
  const long before = coins();
  auto d = show({.levelCompleted = 24});
  // rfind with position 0 can match only at the very start, so this tests for a prefix; what
  // follows it is left open.
  EXPECT_EQ(d->shareText().rfind("قمت بإجتياز 24  مرحلة#لعبة ", 0), 0u) << d->shareText();
  d->share("other");
  // The picture is taken as it would be posted, then the dialog is put back.
  EXPECT_FALSE(d->badge()->isVisible);
  EXPECT_TRUE(d->shareRow().group->isVisible);
  EXPECT_EQ(d->title()->fill, ctx().colors->toRGB(app::colors::darkBlue));
  // The coin is still missing after 5900 ms and has arrived by 6100, which brackets the six
  // seconds.
  eng().advance(5900);
  EXPECT_EQ(coins(), before);
  eng().advance(200);
  EXPECT_EQ(coins(), before + 1);
  // The rewarded count is stored. Sharing 24 again finds it there and pays nothing, while 36
  // further down is a new count and earns a second coin.
  EXPECT_EQ(ctx().settings->getInt(app::settings::hintForProgShare), 24);
  d->share("other");
  eng().advance(7000);
  EXPECT_EQ(coins(), before + 1);
  d->removeDialog();
  eng().advance(500);
  auto later = show({.levelCompleted = 36});
  later->share("whatsapp");
  eng().advance(7000);
  EXPECT_EQ(coins(), before + 2);
}

TEST_F(TadaTest, GameCompletedFormHasNoNumberAndPaysNothing) {
  const long before = coins();
  // The title is supplied here instead of being derived from a level count.
  auto d = show({.title = std::string("250 مبــــروك"), .gameCompleted = true});
  EXPECT_EQ(named(*d->group(), "tadaNumber"), nullptr);
  EXPECT_NE(named(*d->group(), "tadaFinished"), nullptr);
  EXPECT_EQ(d->shareText(), tada::completedText);
  d->share("other");
  eng().advance(7000);
  EXPECT_EQ(coins(), before);
  // The stored count must stay untouched too, or finishing the game could affect later rewards for
  // progress.
  EXPECT_EQ(ctx().settings->getInt(app::settings::hintForProgShare), 0);
}

TEST_F(TadaTest, BackKeyClosesItAndCallsOnCancel) {
  int cancelled = 0;
  auto d = show({.levelCompleted = 5, .onCancel = [&cancelled](TadaDialog&) { ++cancelled; }});
  backKey();
  // Closing has two stages: the state, the dimming and the back key handler are settled at once,
  // while onCancel has run by the end of the 300 ms that follow.
  EXPECT_TRUE(d->closed());
  EXPECT_TRUE(d->dim()->removed());
  EXPECT_FALSE(eng().scenes().backKeys().has(engine::BackLayer::Screen));
  eng().advance(300);
  EXPECT_EQ(cancelled, 1);
  const auto group = d->group();
  // Either outcome counts as gone: the dialog may have let go of its group, or still hold one that
  // is off the stage.
  EXPECT_TRUE(!group || group->removed());
  // The key is back to its usual work afterwards, and a second close does nothing.
  d->removeDialog();
  eng().advance(300);
  EXPECT_EQ(cancelled, 1);
}

TEST_F(TadaTest, LevelScreenPastTheLastLevelCongratulatesTheFinish) {
  const int last = static_cast<int>(catalogue_->get().size());
  ASSERT_GT(last, 0);
  // Asks for a level one beyond the number in the catalogue, which leads the level screen to open
  // the dialog by itself.
  start({{"levelIndex", last + 1}});
  eng().advance(600);
  const auto* dialog = named(scene().view(), "tada");
  ASSERT_NE(dialog, nullptr);
  EXPECT_NEAR(dialog->y, eng().display().area().centerY() - 150, 0.01);
  const auto* title = named(*dialog, "tadaTitle");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(static_cast<const engine::TextObject*>(title)->text(),
            std::to_string(last) + " مبــــروك");
  EXPECT_NE(named(*dialog, "tadaFinished"), nullptr);
}

}  // namespace
}  // namespace velkoro::screens
