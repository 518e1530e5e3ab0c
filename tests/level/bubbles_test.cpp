// The speech bubbles: where each stands, how it comes in and goes, the one-bubble rule, taps.
#include "level/bubbles.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/colors.h"
#include "tests/level/chrome_parts.h"

namespace velkoro::level {
namespace {

using engine::Bounds;

// Shows title, hint and skip bubbles on the fixture's header and footer and checks their place,
// text, timing and taps. One bubble at a time is current: a title bubble is refused while another
// is up, hint and skip bubbles replace it, and hiding drops the reference at once while the old
// group is still shrinking. Tests therefore keep their own pointer and advance the clock before
// asking whether a bubble is gone. The checks rely on the image being child 0 of the bubble and
// the text child 1.
class BubblesTest : public testing::LevelChromeTest {
 protected:
  void SetUp() override {
    LevelChromeTest::SetUp();
    build();
  }
  // The bubble image's drawn box in its parent group's coordinates.
  static Bounds imageBox(const engine::Group& bubble) {
    // Only the image is measured, so the text cannot widen the box. Its bounds are in screen
    // coordinates; turning two opposite corners back into the parent's is enough as long as the
    // parent is not rotated.
    const engine::DisplayObject& image = *bubble.child(0);
    Bounds b = image.contentBounds();
    const engine::Group& parent = *bubble.parent();
    Bounds r;
    r.add(parent.contentToLocal({b.xMin, b.yMin}));
    r.add(parent.contentToLocal({b.xMax, b.yMax}));
    return r;
  }
  static const engine::TextObject& textOf(const engine::Group& bubble) {
    return static_cast<const engine::TextObject&>(*bubble.child(1));
  }
  bool gone(const std::shared_ptr<engine::Group>& g) { return g->removed(); }
};

TEST_F(BubblesTest, TitleBubbleHangsBelowTheHeaderAndComesIn) {
  ASSERT_TRUE(bubbles->showTitleBubble(300, "نص الفقاعة"));
  auto b = bubbles->bubble();
  ASSERT_TRUE(b);
  EXPECT_EQ(b->parent(), header->headerGroup.get());
  EXPECT_EQ(b->child(0)->rotation, 180);
  EXPECT_EQ(b->x, 400);
  // 68.5 + 180 + 41.1 = 289.6, in the header group's coordinates.
  EXPECT_NEAR(b->y, 137 / 2.0 + 360 / 2.0 + 0.3 * 137, 1e-9);
  const auto& t = textOf(*b);
  EXPECT_EQ(t.text(), "نص الفقاعة");
  EXPECT_EQ(t.size(), 42);
  EXPECT_NEAR(t.style().boxWidth, 0.74 * 620, 1e-9);
  // The tail takes the top 0.28 of a title bubble, so the middle of the body lies half of that,
  // 0.14 of the height, below the image's centre: 50.4 for 360.
  EXPECT_NEAR(t.y, 0.14 * 360, 1e-9);
  EXPECT_EQ(t.fill, ctx().colors->toRGB(app::colors::darkBlue));
  // Small and transparent until the delay has passed, whole 400 ms later.
  eng().advance(250);
  EXPECT_EQ(b->alpha, 0);
  EXPECT_NEAR(b->xScale, 0.4, 1e-9);
  EXPECT_NEAR(b->yScale, 0.1, 1e-9);
  // The 250 ms already passed and these 50 make up the delay of 300; the other 400 are the whole
  // growth, so the final values are due exactly now.
  eng().advance(50 + 400);
  EXPECT_EQ(b->alpha, 1);
  EXPECT_EQ(b->xScale, 1);
  EXPECT_EQ(b->yScale, 1);
}

// However long its text, a bubble keeps it clear of the edges of its body (the bubble without
// its tail): the text is made smaller until it does.
TEST_F(BubblesTest, ALongTextKeepsClearOfTheBodyEdges) {
  const std::string text = "رمز المجموعة غامض !\nحاول إيجاد كلمات وأعرف العلاقة بينها (سهلة !)";
  struct Case {
    const char* what;
    std::function<void()> show;
    bool tailOnTop;
    double tailShare;
  };
  const Case cases[] = {
      {"title", [&] { bubbles->showTitleBubble(0, text); }, true, 0.28},
      {"hint", [&] { bubbles->showHintBubble(0, text); }, false, 0.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.show();
    auto b = bubbles->bubble();
    ASSERT_TRUE(b);
    const double h = b->child(0)->height(), tail = c.tailShare * h;
    // Measured from the image's centre. With h = 360 and the tail on top, the tail is 100.8 and
    // the body runs from -79.2 to 180; with h = 300 and the tail below, it runs from -150 to 90.
    const double bodyTop = -h / 2 + (c.tailOnTop ? tail : 0);
    const double bodyBottom = h / 2 - (c.tailOnTop ? 0 : tail);
    const auto& t = textOf(*b);
    EXPECT_LT(t.size(), 42) << "made smaller";
    EXPECT_GE(t.y - t.height() / 2, bodyTop + 5);
    EXPECT_LE(t.y + t.height() / 2, bodyBottom - 5);
    bubbles->hideBubble();
  }
}

TEST_F(BubblesTest, ASecondTitleBubbleIsRefusedWhileOneIsUp) {
  ASSERT_TRUE(bubbles->showTitleBubble(0, "الأولى"));
  auto first = bubbles->bubble();
  // Set while the first bubble is up, to show that a refused call leaves the subject alone too;
  // hideBubble() then clears it.
  bubbles->setSubject("imageClue");
  EXPECT_FALSE(bubbles->showTitleBubble(0, "الثانية"));
  EXPECT_EQ(bubbles->bubble(), first);
  EXPECT_EQ(bubbles->subject(), "imageClue");
  bubbles->hideBubble();
  EXPECT_FALSE(bubbles->bubble()) << "the reference goes at once";
  EXPECT_EQ(bubbles->subject(), "");
  EXPECT_FALSE(gone(first)) << "while the bubble shrinks away";
  // Accepted although the first bubble is still on screen: the rule looks at the current
  // reference, not at what is still shrinking.
  EXPECT_TRUE(bubbles->showTitleBubble(0, "الثانية"));
  eng().advance(450);
  EXPECT_TRUE(gone(first));
  EXPECT_EQ(textOf(*bubbles->bubble()).text(), "الثانية");
}

TEST_F(BubblesTest, ATappableTitleBubbleHidesOnATapThenActs) {
  int tapped = 0;
  bool goneFirst = false;
  ASSERT_TRUE(bubbles->showTitleBubble(0, "اضغط", true, [&] {
    ++tapped;
    // Read inside the callback, because after the tap the bubble is gone in either order and the
    // order could no longer be told.
    goneFirst = !bubbles->bubble();
  }));
  auto b = bubbles->bubble();
  eng().advance(500);
  tap(*b->child(0));
  EXPECT_EQ(tapped, 1);
  EXPECT_TRUE(goneFirst);
  eng().advance(500);
  EXPECT_TRUE(gone(b));
}

TEST_F(BubblesTest, APlainTitleBubbleIgnoresTaps) {
  ASSERT_TRUE(bubbles->showTitleBubble(0, "للقراءة فقط"));
  auto b = bubbles->bubble();
  eng().advance(500);
  tap(*b->child(0));
  // Gives a hide started by the tap time to finish, so that it would show in the checks below.
  eng().advance(500);
  EXPECT_EQ(bubbles->bubble(), b);
  EXPECT_FALSE(gone(b));
}

TEST_F(BubblesTest, HintBubbleStandsOverTheHintButton) {
  int tapped = 0;
  // No text given, so the default one is expected. The bubble takes taps without the flag a title
  // bubble needs.
  bubbles->showHintBubble(0, std::nullopt, [&] { ++tapped; });
  auto b = bubbles->bubble();
  ASSERT_TRUE(b);
  EXPECT_EQ(b->parent(), footer->footerGroup.get());
  EXPECT_EQ(textOf(*b).text(), Bubbles::kDefaultHintText);
  EXPECT_EQ(textOf(*b).size(), 40);
  EXPECT_NEAR(textOf(*b).style().boxWidth, 0.7 * 480, 1e-9);
  // The box is measured only once the bubble has grown in, as its scale while growing would change
  // the edges.
  eng().advance(500);
  Bounds box = imageBox(*b);
  // The right edge is 48 past the hint button's x, and the bottom edge is at -90 in the footer
  // group.
  EXPECT_NEAR(box.xMax, footer->hintButton->x + 0.1 * 480, 1e-6) << "right edge";
  EXPECT_NEAR(box.yMax, -0.3 * 300, 1e-6) << "bottom edge above the footer's centre line";
  tap(*b->child(0));
  EXPECT_EQ(tapped, 1);
  EXPECT_FALSE(bubbles->bubble());
}

// The hint bubble comes up over the board's lower part when the player is stuck: a block under it
// must still follow the finger, so a bubble lets touches through to what lies beneath it.
TEST_F(BubblesTest, ABlockUnderABubbleCanStillBeDragged) {
  bubbles->showHintBubble(0);
  auto b = bubbles->bubble();
  ASSERT_TRUE(b);
  eng().advance(500);
  const engine::Point at = centreOf(*b->child(0));
  auto block = eng().display().newRect(nullptr, at.x, at.y, 72, 72);
  // A new rect would lie in front of the bubble and take the touch directly; at the back, it gets
  // one only if the bubble lets it through.
  block->toBack();
  std::vector<engine::TouchPhase> seen;
  block->addTouchListener([&](engine::TouchEvent& e) {
    seen.push_back(e.phase);
    // The move goes 100 left and 200 up, well outside a block reaching 36 from its centre. Focus
    // keeps the later phases coming to it.
    if (e.phase == engine::TouchPhase::Began) eng().input().setFocus(block.get(), e.id);
    return true;
  });
  eng().input().touch(engine::TouchPhase::Began, 1, at.x, at.y);
  eng().advance(33);
  eng().input().touch(engine::TouchPhase::Moved, 1, at.x - 100, at.y - 200);
  eng().advance(33);
  eng().input().touch(engine::TouchPhase::Ended, 1, at.x - 100, at.y - 200);
  EXPECT_EQ(seen,
            (std::vector<engine::TouchPhase>{engine::TouchPhase::Began, engine::TouchPhase::Moved,
                                             engine::TouchPhase::Ended}));
}

TEST_F(BubblesTest, HintAndSkipBubblesTakeThePlaceOfTheOneUp) {
  ASSERT_TRUE(bubbles->showTitleBubble(0, "عنوان"));
  auto title = bubbles->bubble();
  bubbles->showHintBubble(0, "استخدم المساعدة");
  auto hint = bubbles->bubble();
  EXPECT_NE(hint, title);
  EXPECT_EQ(textOf(*hint).text(), "استخدم المساعدة");
  // As long as the first bubble needed to shrink away in the refusal test. A title bubble merely
  // dropped from the reference would still be on screen.
  eng().advance(450);
  EXPECT_TRUE(gone(title)) << "the title bubble did not stay behind unreferenced";
  bubbles->showSkipBubble(0);
  auto skip = bubbles->bubble();
  eng().advance(450);
  EXPECT_TRUE(gone(hint));
  EXPECT_EQ(textOf(*skip).text(), Bubbles::kSkipText);
  EXPECT_NEAR(textOf(*skip).style().boxWidth, 0.75 * 480, 1e-9);
  Bounds box = imageBox(*skip);
  // The skip bubble is centred on the screen's middle, unlike the hint bubble, which is placed by
  // its right edge; both share the bottom edge at -90.
  EXPECT_NEAR((box.xMin + box.xMax) / 2, 400, 1e-6);
  EXPECT_NEAR(box.yMax, -0.3 * 300, 1e-6);
  tap(*skip->child(0));
  EXPECT_FALSE(bubbles->bubble());
}

TEST_F(BubblesTest, TheHintButtonHidesTheBubble) {
  ASSERT_TRUE(bubbles->showTitleBubble(0, "عنوان"));
  // build() makes the footer without showing it, and the hint button has to be in place before it
  // can be tapped.
  footer->show(0, 0);
  eng().advance(500);
  tap(*footer->hintButton);
  EXPECT_FALSE(bubbles->bubble());
  // The button still does its own work: hiding the bubble does not use up the tap, and the
  // footer's onHintButton callback runs once.
  EXPECT_EQ(hints, 1);
}

}  // namespace
}  // namespace velkoro::level
