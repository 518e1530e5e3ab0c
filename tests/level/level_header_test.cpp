// The level header: its bar, back button, titles and coin counter, the hint shop behind the
// counter, and the picture clue's thumbnail with its enlarged view.
#include "level/level_header.h"

#include <gtest/gtest.h>

#include "app/colors.h"
#include "app/settings.h"
#include "tests/level/chrome_parts.h"

namespace velkoro::level {
namespace {

// The fixture builds the header before each test. A test that leaves the host scene has to call
// build() again, as the back button test does, before it touches the header.
class HeaderTest : public testing::LevelChromeTest {
 protected:
  void SetUp() override {
    LevelChromeTest::SetUp();
    build();
  }
  // Searches the direct children only and returns the first one with that name, or null when none
  // has it, so callers assert the result before using it.
  std::shared_ptr<engine::DisplayObject> named(const engine::Group& g, const std::string& name) {
    for (const auto& c : g.children())
      if (c->name == name) return c;
    return nullptr;
  }
};

TEST_F(HeaderTest, BarTitlesAndCounterStandInTheirPlaces) {
  const engine::Group& g = *header->headerGroup;
  auto bar = named(g, "headerBar");
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->height(), 137);
  EXPECT_GE(bar->width(), 800);
  EXPECT_EQ(bar->y, 137 / 2.0);
  EXPECT_EQ(bar->fill, ctx().colors->toRGB(app::colors::darkBlue));
  ASSERT_TRUE(header->backButton);
  EXPECT_EQ(header->backButton->x, 56) << "one button height from the left edge";
  EXPECT_EQ(header->levelTitle->size(), 70);
  EXPECT_EQ(header->levelTitleNum->size(), 52);
  EXPECT_EQ(header->levelTitle->x, 390);
  EXPECT_EQ(header->levelTitle->fill, ctx().colors->headerTextColor());
  // The coin's right edge stands (137 - 64) / 3 from the screen's right edge.
  const engine::DisplayObject& coin = *header->coinsGroup->child(0);
  // Worked out, (137 - 64) / 3 is 24.33, so the coin's right edge is expected at 775.67 of the 800
  // units.
  EXPECT_NEAR(coin.contentBounds().xMax, 800 - (137 - 64) / 3.0, 1e-9);
  EXPECT_EQ(coin.fill, ctx().colors->toRGB(app::colors::yellow));
  EXPECT_LT(header->coinsTextView->contentBounds().xMax, coin.contentBounds().xMin)
      << "the count stands left of the coin";
  EXPECT_EQ(header->coinsTextView->size(), 55);
}

TEST_F(HeaderTest, TheCountFollowsTheWallet) {
  EXPECT_EQ(header->coinsTextView->text(), "120");
  header->listenForCoins();
  ctx().wallet->update(30, "test");
  EXPECT_EQ(header->coinsTextView->text(), "150");
  // Sent straight over the bus, so the wallet keeps its own 150. That is why the next update of
  // -20 has to show 130.
  eng().bus().dispatch("OnCoinsChanged", {{"coins", "lots"}});
  EXPECT_EQ(header->coinsTextView->text(), "150") << "a count that is not a number is ignored";
  int heard = 0;
  // The second call replaces the first listener. The callback runs beside the header's own text
  // update, hence one call heard and one listener counted.
  header->listenForCoins([&](const engine::BusEvent&) { ++heard; });
  ctx().wallet->update(-20, "hint");
  EXPECT_EQ(header->coinsTextView->text(), "130");
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(eng().bus().listenerCount("OnCoinsChanged"), 1u) << "listening twice adds no second";
  header->stopListeningForCoins();
  ctx().wallet->update(5, "test");
  EXPECT_EQ(header->coinsTextView->text(), "130");
  // The header listens again so that it has a listener to remove when it is destroyed. Without
  // this call the final count of 0 would prove nothing.
  header->listenForCoins();
  footer.reset();  // the footer goes first: it holds the header
  header.reset();
  EXPECT_EQ(eng().bus().listenerCount("OnCoinsChanged"), 0u) << "the header takes its listener";
}

TEST_F(HeaderTest, TheCounterOpensTheHintShop) {
  tap(*header->coinsTextView);
  eng().advance(50);
  EXPECT_EQ(eng().scenes().overlayName(), "popup_GetHints");
  ASSERT_EQ(hintShopShown_.size(), 1u);
  EXPECT_EQ(hintShopShown_[0], (nlohmann::json{{"method", "all"}}));
  // The shop is closed first so that the second tap can be seen to open it again.
  eng().scenes().hideOverlay(engine::Effect::None, 0);
  // Beside the coin, within the touch area's 1.2 times.
  const engine::Bounds b = header->coinsGroup->contentBounds();
  // A touch area of 1.2 times the width, centred on the group, reaches 0.1 of the width past each
  // edge. The tap at 0.05 lies outside the drawing but inside that margin.
  tap(b.xMax + 0.05 * b.width(), (b.yMin + b.yMax) / 2);
  EXPECT_EQ(hintShopShown_.size(), 2u);
}

TEST_F(HeaderTest, BackGoesWhereReturnToSaysOrToTheLevels) {
  struct Case {
    std::string returnTo, want;
  };
  for (const Case& c : {Case{"", "scene_levels"}, Case{"scene_packs", "scene_packs"}}) {
    SCOPED_TRACE(c.want);
    // The first case ends in another scene, so the second goes back to the host and builds a fresh
    // header there.
    if (eng().scenes().currentName() != "host") {
      eng().scenes().gotoScene("host");
      eng().advance(50);
      build();
    }
    eng().scenes().setReturnTo(c.returnTo);
    tap(*header->backButton);
    // The slide must still be running 100 ms after the tap, and the wanted scene must be current
    // by 400 ms.
    eng().advance(100);
    EXPECT_TRUE(eng().scenes().inTransition()) << "a slide";
    eng().advance(300);
    EXPECT_EQ(eng().scenes().currentName(), c.want);
  }
}

TEST_F(HeaderTest, TitleFitsAndNumberSitsToItsLeft) {
  header->levelTitle->setText("مرحلة ");
  header->levelTitleNum->setText("57");
  header->placeTitleAndNumber(400);
  const engine::Bounds t = header->levelTitle->contentBounds(),
                       n = header->levelTitleNum->contentBounds();
  // Arabic reads from right to left, so the number that follows the title has its right edge 14
  // units before the title's left edge.
  EXPECT_NEAR(t.xMin - n.xMax, 14, 1e-6);
  header->levelTitle->setText("أسماء حيوانات البحر");
  header->fitTitle();
  EXPECT_LE(header->levelTitle->width(), 400);
  // The height limit is 76.72 units. The longer title has to shrink below its starting size of 70
  // to keep within both limits.
  EXPECT_LE(header->levelTitle->height(), 0.56 * 137);
  EXPECT_LT(header->levelTitle->size(), 70);
}

TEST_F(HeaderTest, PictureClueThumbnailExplainsItselfOnce) {
  header->levelTitle->setText("صورة : ");
  ASSERT_TRUE(header->showClueImage("y/clue.png", platform::Folder::Resource));
  ASSERT_TRUE(header->headerImage);
  EXPECT_NEAR(header->headerImage->width(), 0.8 * 137, 1e-9);
  // The picture follows the title in reading order: with the title at 390 and 150 wide, it would
  // stand at 240.
  EXPECT_NEAR(header->headerImage->x, header->levelTitle->x - header->levelTitle->width(), 1e-9);
  EXPECT_EQ(header->headerImage->y, 137 / 2.0);
  ASSERT_TRUE(bubbles->bubble()) << "the first time ever, a bubble explains the picture";
  EXPECT_EQ(bubbles->subject(), "imageClue");
  // The setting is stored when the bubble appears, not when it is tapped, so an ignored bubble
  // counts as shown too.
  EXPECT_TRUE(ctx().settings->getBool(app::settings::imageClueExp));

  // Tapping the bubble opens the picture; the bubble goes.
  eng().advance(1500);
  tap(*bubbles->bubble()->child(0));
  EXPECT_FALSE(bubbles->bubble());
  EXPECT_TRUE(header->clueImageOpen());
  backKey();
  EXPECT_FALSE(header->clueImageOpen());
  EXPECT_EQ(eng().scenes().currentName(), "host") << "the back key closed the picture only";
  // Closing must also take the picture's back key handler away, or the next press would still find
  // one in the overlay layer.
  EXPECT_FALSE(eng().scenes().backKeys().has(engine::BackLayer::Overlay));

  header->removeClueImage();
  EXPECT_FALSE(header->headerImage);
  ASSERT_TRUE(header->showClueImage("y/clue.png", platform::Folder::Resource));
  EXPECT_FALSE(bubbles->bubble()) << "explained once";
}

TEST_F(HeaderTest, EnlargedPictureOpensFromTheThumbnailAndClosesOnTheDim) {
  // Marked as explained beforehand, so that no bubble appears and the tap is meant for the
  // thumbnail alone.
  ctx().settings->set(app::settings::imageClueExp, true);
  ASSERT_TRUE(header->showClueImage("y/clue.png", platform::Folder::Resource));
  tap(*header->headerImage);
  ASSERT_TRUE(header->clueImageOpen());
  eng().advance(500);
  std::shared_ptr<engine::DisplayObject> large;
  // The enlarged picture is a child of the host scene's group, not of the header's. The shared
  // pointer keeps the object alive, so it can still be asked about its removal after closing.
  for (const auto& c : host().children())
    if (c->name == "clueImageLarge") large = c;
  ASSERT_TRUE(large);
  EXPECT_NEAR(large->width(), 0.8 * 800, 1e-9);
  EXPECT_EQ(large->xScale, 1);
  EXPECT_EQ(large->x, 400);
  EXPECT_EQ(large->y, 711);
  header->openClueImage();  // while it is open: nothing more
  int large_count = 0;
  for (const auto& c : host().children()) large_count += c->name == "clueImageLarge";
  EXPECT_EQ(large_count, 1);
  tap(40, 1300);  // the dim
  EXPECT_FALSE(header->clueImageOpen());
  // The header reports the picture closed at once, while the object itself may stay until its
  // closing effect ends. Only after this wait must it be gone.
  eng().advance(450);
  EXPECT_TRUE(large->removed());
}

// The explanation has not been shown yet in this test, so a bubble would be due if the picture had
// loaded. A failed load must return false and leave neither thumbnail nor bubble.
TEST_F(HeaderTest, AMissingClueImageShowsNothing) {
  EXPECT_FALSE(header->showClueImage("y/none.png", platform::Folder::Resource));
  EXPECT_FALSE(header->headerImage);
  EXPECT_FALSE(bubbles->bubble());
}

}  // namespace
}  // namespace velkoro::level
