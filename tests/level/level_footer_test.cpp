// The level footer: where it rests and hides, its buttons, which centre button a level gets,
// the skip explanation shown once ever, and the restart question.
#include "level/level_footer.h"

#include <gtest/gtest.h>

#include "app/colors.h"
#include "app/settings.h"
#include "screens/popup_dialog.h"
#include "tests/level/chrome_parts.h"

namespace velkoro::level {
namespace {

class FooterTest : public testing::LevelChromeTest {
 protected:
  // Null while no popup is on screen, which the tests use to check that none has opened.
  screens::PopupScene* popup() { return screens::Popup::onScreen(eng().scenes()); }
  // Shows the footer and lets it arrive.
  void showFooter() {
    footer->show(0, 300);
    // 100 ms more than the slide takes, so the footer is at rest afterwards.
    eng().advance(400);
  }
};

TEST_F(FooterTest, SlidesBetweenItsRestingAndHiddenPlaces) {
  // 105 is the banner's height. On a screen 1422 high the footer rests at 1422 - 105 - 80 = 1237
  // and hides 300 below the bottom edge, at 1722.
  build(105);
  EXPECT_EQ(footer->footerGroup->y, 1422 + 300) << "built out of sight";
  footer->show(200, 500);
  eng().advance(200);
  EXPECT_EQ(footer->footerGroup->y, 1422 + 300) << "waits for its delay";
  eng().advance(500);
  EXPECT_EQ(footer->footerGroup->y, 1422 - 105 - 80);
  footer->hide(0, 300);
  eng().advance(100);
  // If the hide were left running, the two slides would pull the footer to different places.
  footer->show(0, 300);  // a show cancels the hide under way
  eng().advance(400);
  EXPECT_EQ(footer->footerGroup->y, 1422 - 105 - 80);
  footer->hide(0, 300);
  eng().advance(300);
  EXPECT_EQ(footer->footerGroup->y, 1422 + 300);
}

TEST_F(FooterTest, TheBannersRoomGivenBackBringsTheFooterDownToTheBottom) {
  build(105);
  // The resting place moves from 1237 to 1342, but a footer out of sight must take note of this
  // without sliding in.
  footer->setBannerAdHeight(0);
  eng().advance(400);
  EXPECT_EQ(footer->footerGroup->y, 1422 + 300) << "a footer not yet shown stays out of sight";
  showFooter();
  EXPECT_EQ(footer->footerGroup->y, 1422 - 80) << "and rests at the bottom once shown";

  build(105);
  showFooter();
  footer->setBannerAdHeight(0);
  // 100 ms in, the footer must be strictly between the two resting places, which shows that it
  // slides and does not jump.
  eng().advance(100);
  EXPECT_GT(footer->footerGroup->y, 1422 - 105 - 80);
  EXPECT_LT(footer->footerGroup->y, 1422 - 80) << "on its way down";
  eng().advance(300);
  EXPECT_EQ(footer->footerGroup->y, 1422 - 80);
  footer->hide(0, 300);
  eng().advance(400);
  footer->setBannerAdHeight(0);
  eng().advance(400);
  EXPECT_EQ(footer->footerGroup->y, 1422 + 300) << "a hidden footer stays hidden";
}

TEST_F(FooterTest, ButtonsStandLeftCentreAndRight) {
  build();
  // On a screen 800 wide this is 170 and the hint button stands at 630, each 230 from the centre
  // at 400. The skip and ask-a-friend buttons share the centre, as one of them shows at a time.
  EXPECT_EQ(footer->restartButton->x, (400 - 60) / 2.0);
  EXPECT_EQ(footer->skipButton->x, 400);
  EXPECT_EQ(footer->sendQuestion->x, 400);
  EXPECT_EQ(footer->hintButton->x, 400 + (800 - 400 + 60) / 2.0);
  struct Want {
    // A reference to the footer's own pointer, so the footer must not be rebuilt while the list is
    // in use.
    const std::shared_ptr<engine::Group>& button;
    std::string_view colour;
  };
  for (const Want& w : {Want{footer->restartButton, app::colors::darkBlue},
                        Want{footer->skipButton, app::colors::purple},
                        Want{footer->sendQuestion, app::colors::purple},
                        Want{footer->hintButton, app::colors::green}}) {
    SCOPED_TRACE(w.button->name);
    EXPECT_EQ(w.button->xScale, 0.9);
    EXPECT_EQ(w.button->child(0)->fill, ctx().colors->toRGB(w.colour, 0.75f));
  }
  // The three icons share one button, and at rest the plain hint icon is the one to be seen.
  ASSERT_TRUE(footer->hintFlashIcon && footer->hintCloseIcon);
  EXPECT_EQ(footer->hintIcon->alpha, 1);
  EXPECT_EQ(footer->hintFlashIcon->alpha, 0);
  EXPECT_EQ(footer->hintCloseIcon->alpha, 0);
}

TEST_F(FooterTest, TheCentreButtonFollowsTheLevel) {
  // Without this the first level that offers skipping would hold its button back for the
  // explanation, and the visibility checks below would fail.
  ctx().settings->set(app::settings::skipExplained, true);
  struct Case {
    const char* what;
    FooterLevel level;
    bool skip;
  };
  // The word puzzles test both sides of the limit at 1000. The daily picture shows that being
  // daily outweighs being a picture.
  const Case cases[] = {
      {"a word puzzle below 1000", {.levelIndex = 999}, false},
      {"a word puzzle at 1000", {.levelIndex = 1000}, true},
      {"a picture puzzle", {.isPicturePuzzle = true, .levelIndex = 1}, true},
      {"the daily picture puzzle", {.isDaily = true, .isPicturePuzzle = true}, false},
  };
  // Built once for all the cases: the footer looks at the level again at each show, so changing it
  // needs no rebuild.
  build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    level = c.level;
    showFooter();
    EXPECT_EQ(footer->skipOffered(), c.skip);
    EXPECT_EQ(footer->skipButton->isVisible, c.skip);
    EXPECT_EQ(footer->sendQuestion->isVisible, !c.skip);
  }
  level = {.isPicturePuzzle = true};
  showFooter();
  tap(*footer->skipButton);
  EXPECT_EQ(skips, 1);
  EXPECT_EQ(popup(), nullptr) << "explained already";
}

TEST_F(FooterTest, SkippingIsExplainedOnceEver) {
  build();
  level = {.isPicturePuzzle = true, .levelIndex = 3};
  showFooter();
  // Saved as soon as the footer is shown, before the dialog is up, so the explanation counts as
  // given even if the player leaves first.
  EXPECT_TRUE(ctx().settings->getBool(app::settings::skipExplained));
  EXPECT_FALSE(footer->skipButton->isVisible) << "it waits for the dialog to close";
  EXPECT_EQ(popup(), nullptr);
  // showFooter() has used 400 ms already, so this ends 200 ms after the dialog's delay of 1500 ms.
  eng().advance(1500 - 400 + 200);
  screens::PopupScene* p = popup();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->titleObject()->text(), LevelFooter::kSkipTitle);
  EXPECT_EQ(p->titleObject()->size(), 48);
  EXPECT_EQ(p->textObject()->text(), LevelFooter::kSkipText);
  EXPECT_EQ(p->frameWidth(), 600);
  EXPECT_EQ(p->frameHeight(), 450);
  EXPECT_EQ(p->buttons().size(), 1u);

  backKey();  // the back key closes it as well as its button
  eng().advance(250);
  EXPECT_EQ(popup(), nullptr);
  // The button flies down from mid-screen, growing from a tenth of its size.
  EXPECT_TRUE(footer->skipButton->isVisible);
  // y is relative to the footer, so half a screen up is -711. The starting scale is a tenth of the
  // button's normal 0.9, which gives 0.09.
  EXPECT_NEAR(footer->skipButton->y, -0.5 * 1422, 1e-9);
  EXPECT_NEAR(footer->skipButton->xScale, 0.09, 1e-9);
  // Stops in mid-flight to show that the button travels; the 600 ms further down let it land.
  eng().advance(150 + 600);
  EXPECT_GT(footer->skipButton->y, -0.5 * 1422);
  EXPECT_LT(footer->skipButton->y, 0);
  eng().advance(600);
  EXPECT_EQ(footer->skipButton->y, 0);
  EXPECT_EQ(footer->skipButton->xScale, 0.9);
  ASSERT_TRUE(bubbles->bubble()) << "then the skip bubble";
  // The bubble's second child is its text object; the cast is unchecked and relies on that order.
  EXPECT_EQ(static_cast<const engine::TextObject&>(*bubbles->bubble()->child(1)).text(),
            Bubbles::kSkipText);

  // Another level, and another run of the game: no more explaining.
  build();
  showFooter();
  // Longer than the dialog's delay, so a second explanation would be up by now.
  eng().advance(2000);
  EXPECT_EQ(popup(), nullptr);
  // A new run on the same saved settings: the explanation must stay away because it was saved, not
  // merely remembered by the old footer.
  restartGame();
  build();
  showFooter();
  eng().advance(2000);
  EXPECT_EQ(popup(), nullptr);
  EXPECT_TRUE(footer->skipButton->isVisible);
}

TEST_F(FooterTest, RestartAsksFirst) {
  // Sounds have to be on for the tap to be counted as played.
  soundOn();
  build();
  showFooter();
  tap(*footer->restartButton);
  EXPECT_EQ(played(app::sounds::tap), 1) << "the button's own sound, once";
  eng().advance(600);
  screens::PopupScene* p = popup();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->titleObject()->text(), LevelFooter::kRestartTitle);
  EXPECT_EQ(p->textObject()->text(), LevelFooter::kRestartText);
  EXPECT_EQ(p->frameHeight(), 400);
  EXPECT_FALSE(p->closeIcon()) << "not closeable: no cross";
  backKey();
  eng().advance(500);
  EXPECT_EQ(popup(), p) << "nor does the back key close it";
  // Refusing closes the question without a restart, and the button must then work again for the
  // second round.
  tap(*p->button("negative"));
  eng().advance(800);
  EXPECT_EQ(restarts, 0);
  // A finished full turn is set back to 0, so the next turn starts from the same angle.
  EXPECT_EQ(footer->restartButton->child(1)->rotation, 0) << "the icon turned a full turn";

  tap(*footer->restartButton);
  eng().advance(600);
  ASSERT_NE(popup(), nullptr);
  tap(*popup()->button("positive"));
  eng().advance(800);
  EXPECT_EQ(restarts, 1);
}

TEST_F(FooterTest, AskAFriendOpensTheViewAndPulsesItsIcon) {
  soundOn();
  build();
  showFooter();
  tap(*footer->sendQuestion);
  EXPECT_TRUE(footer->askFriend().showing());
  EXPECT_EQ(played(app::sounds::tap), 1);
  const auto& icon = footer->sendQuestion->child(1);
  // The icon has shrunk to 0.3 after 1300 ms and is back at full size 500 ms later.
  eng().advance(800 + 500);
  EXPECT_NEAR(icon->xScale, 0.3, 1e-9);
  eng().advance(500);
  EXPECT_EQ(icon->xScale, 1);
  // Calls the handler directly, so the check does not depend on the button being within reach
  // while the view is open.
  footer->askFriendTapped();
  EXPECT_TRUE(footer->askFriend().showing()) << "a second tap changes nothing";
  EXPECT_EQ(completions, 0);
}

TEST_F(FooterTest, InDebugModeAskAFriendCompletesTheLevel) {
  // Set before build(), so that the footer is made in debug mode.
  debug = true;
  build();
  showFooter();
  tap(*footer->sendQuestion);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(footer->askFriend().showing());
}

TEST_F(FooterTest, NoSubjectNoView) {
  // With nothing to share, the tap must be harmless and leave the view closed.
  shareable = false;
  build();
  showFooter();
  tap(*footer->sendQuestion);
  EXPECT_FALSE(footer->askFriend().showing());
}

}  // namespace
}  // namespace velkoro::level
