// The popup dialog as the player meets it: its frame, texts and buttons, the answers, the close
// cross and the back key, the opening sound, and dialogs that follow or replace each other.
#include "screens/popup_dialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/colors.h"
#include "tests/screens/chrome_fixture.h"

namespace velkoro::screens {
namespace {

using engine::Bounds;

// Fixture for the dialog tests. GoogleTest builds a fresh object for each TEST_F, so the recorded
// answers and cancels start empty in every test, and time moves only when a test advances the
// engine.
class PopupTest : public testing::ChromeTest {
 protected:
  // Takes the parameters by value, so a test can pass a named set and keep its own copy. The 600
  // ms wait puts the dialog at rest, which the geometry checks need; a test that wants the dialog
  // mid-fade must call show itself. Callers check the result for null before using it.
  PopupScene* open(PopupParams p) {
    Popup(ctx()).show(std::move(p));
    eng().advance(600);  // faded in and popped in
    return Popup::onScreen(eng().scenes());
  }
  PopupScene* onScreen() { return Popup::onScreen(eng().scenes()); }
  // Bounds in the dialog group's coordinates (the dialog is at rest: no rotation or scale).
  static Bounds inDialog(const PopupScene& s, const engine::DisplayObject& o) {
    // Two opposite corners are enough only because the dialog is unrotated; a rotated box would
    // need all four. Working in dialog coordinates puts the frame's centre at 0,0, so expected
    // positions can be written as plus or minus half a width or height.
    Bounds b = o.contentBounds();
    engine::Point a = s.dialog()->contentToLocal({b.xMin, b.yMin});
    engine::Point z = s.dialog()->contentToLocal({b.xMax, b.yMax});
    Bounds r;
    r.add(a);
    r.add(z);
    return r;
  }

  // Answer ids in the order they arrived. A test that opens several dialogs keeps adding to the
  // same list, so its expectation covers all of them.
  std::vector<std::string> answers;
  int cancels = 0;
  // Both callbacks capture the fixture, so they stay valid for the whole test even when the dialog
  // that held them has closed. Closeable and hasCancel are left unset, which gives a dialog with a
  // cross that the back key can close.
  PopupParams yesNo() {
    return {.title = "بداية جديدة",
            .text = "ابدأ هذه المرحلة من جديد؟",
            .positiveText = "طبعاً",
            .negativeText = "لا",
            .onComplete = [this](const std::string& a,
                                 const engine::TapEvent&) { answers.push_back(a); },
            .onCancel = [this] { ++cancels; }};
  }
};

// Walks from the left inner edge to the right one, collecting the space before each circle and
// after the last, then requires all gaps to be equal. At width 550 the inner width is 508: one 120
// wide circle leaves two gaps of 194, two circles leave three gaps of about 89.33.
TEST_F(PopupTest, ButtonsShareTheInnerWidthWithEqualGaps) {
  struct Case {
    const char* what;
    double width;
    bool no, yes;
    std::vector<std::string> ids;  // left to right
  };
  const Case cases[] = {
      {"yes alone", 550, false, true, {"positive"}},
      {"no alone", 550, true, false, {"negative"}},
      {"no then yes", 550, true, true, {"negative", "positive"}},
      {"no then yes, wide", 700, true, true, {"negative", "positive"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PopupParams p{.text = "نص", .width = c.width, .height = 400};
    if (c.yes) p.positiveText = "نعم";
    if (c.no) p.negativeText = "لا";
    PopupScene* s = open(p);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->buttons().size(), c.ids.size());
    // The same 42 is taken off in the ButtonFormula test; the two must change together if the
    // inner margin does.
    const double inner = c.width - 42;
    double edge = -inner / 2;
    std::vector<double> gaps;
    for (size_t i = 0; i < c.ids.size(); ++i) {
      const auto& b = s->buttons()[i];
      EXPECT_EQ(b->name, c.ids[i]);
      Bounds r = inDialog(*s, *b->child(0));  // the circle
      EXPECT_NEAR(r.width(), 120, 1e-6);
      // Y grows downwards from the frame's centre, so with a height of 400 the circles are centred
      // at 102, which is 98 above the bottom edge.
      EXPECT_NEAR((r.yMin + r.yMax) / 2, 400 / 2.0 - 98, 1e-6);
      gaps.push_back(r.xMin - edge);
      // The next gap is measured from this circle's right side, so the buttons must be listed from
      // left to right.
      edge = r.xMax;
      const engine::Color want =
          ctx().colors->toRGB(c.ids[i] == "positive" ? app::colors::green : app::colors::red);
      EXPECT_EQ(b->child(0)->fill, want);
    }
    gaps.push_back(inner / 2 - edge);
    for (double g : gaps) EXPECT_NEAR(g, gaps.front(), 1e-6);
    if (c.ids.size() == 1) {
      EXPECT_NEAR(s->buttons()[0]->x, 0, 1e-9) << "a lone button is centred";
    }
    // Closes this dialog before the next case opens one, so that each case starts from an empty
    // overlay and not from a replacement.
    backKey();
    eng().advance(400);
  }
}

// Covers the sources of the frame height in turn: measured from the text, fixed by the caller, and
// the bare 190 when there is no text, where a title alone adds nothing.
TEST_F(PopupTest, HeightFollowsTheText) {
  PopupScene* s = open({.text = "سطر واحد"});
  ASSERT_NE(s, nullptr);
  const double one = s->frameHeight();
  EXPECT_GT(one, 190);
  // The frame is drawn at that height.
  ASSERT_EQ(s->dialog()->child(0)->name, "dialogBg");
  // The background is a group of several parts, so the tallest visible rectangle is taken as the
  // drawn height. The cast relies on that first child being a group, hence the name check before
  // it.
  double drawn = 0;
  for (const auto& part : static_cast<engine::Group&>(*s->dialog()->child(0)).children())
    if (part->kind() == engine::Kind::Rect && part->isVisible)
      drawn = std::max(drawn, part->height());
  EXPECT_NEAR(drawn, one, 1e-6);
  backKey();
  eng().advance(400);

  s = open({.text = "سطر أول طويل جداً يلتف على عرض النافذة\nوسطر ثان\nوسطر ثالث"});
  ASSERT_NE(s, nullptr);
  EXPECT_GT(s->frameHeight(), one + 80) << "three lines and more stand taller than one";
  backKey();
  eng().advance(400);

  s = open({.text = "سطر واحد", .height = 480});
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->frameHeight(), 480) << "a given height wins";
  backKey();
  eng().advance(400);

  s = open({.title = "عنوان"});
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->frameHeight(), 190) << "no text: only the padding";
}

// With a height of 400 the frame's top is at -200. The title's top edge lies 5 below that, and the
// text is centred at -40, the middle of what remains above an 80 high strip at the bottom.
TEST_F(PopupTest, TitleAndTextStandWhereTheyBelong) {
  PopupScene* s = open({.title = "عنوان", .text = "نص", .width = 600, .height = 400});
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(s->titleObject() && s->textObject());
  const double th = s->titleObject()->height();
  EXPECT_NEAR(s->titleObject()->y, -200 + th / 2 + 5, 1e-9);
  EXPECT_NEAR(s->textObject()->y, -200 + (400 - 80) / 2.0, 1e-9);
  EXPECT_EQ(s->textObject()->style().boxWidth, 0.9 * 600);
  EXPECT_EQ(s->titleObject()->size(), 54);
  EXPECT_EQ(s->textObject()->size(), 43);
  const engine::Color blue = ctx().colors->toRGB(app::colors::darkBlue);
  EXPECT_EQ(s->titleObject()->fill, blue);
  EXPECT_EQ(s->textObject()->fill, blue);
  EXPECT_NEAR(s->dialog()->x, 400, 1e-9);
  EXPECT_NEAR(s->dialog()->y, 0.4 * 1422, 1e-9);
}

TEST_F(PopupTest, AnAnswerComesOnceAfterTheDialogHasGone) {
  PopupParams p = yesNo();
  // Starts as a value no check expects, so a callback that never ran cannot pass for one that ran
  // with the overlay already empty.
  std::string overlayWhenAnswered = "?";
  // This replaces the recording callback from yesNo, so it has to store the answer itself.
  p.onComplete = [&](const std::string& a, const engine::TapEvent& e) {
    answers.push_back(a);
    overlayWhenAnswered = eng().scenes().overlayName();
    // The answer is delivered after the button's dialog has gone, so the event names no target.
    EXPECT_EQ(e.target, nullptr);
  };
  PopupScene* s = open(p);
  ASSERT_NE(s, nullptr);
  auto yes = s->button("positive");
  tap(*yes);
  tap(*yes);  // a second fast tap
  EXPECT_TRUE(answers.empty()) << "nothing before the dialog has gone";
  // Popped out 250 ms after the first tap, faded out 200 ms later, answered 205 ms after that
  // fade began.
  eng().advance(250 + 150 - 33);
  EXPECT_EQ(eng().scenes().overlayName(), kPopupScene) << "still fading out";
  EXPECT_TRUE(answers.empty());
  eng().advance(100);
  EXPECT_EQ(answers, std::vector<std::string>{"positive"});
  EXPECT_EQ(overlayWhenAnswered, "");
  EXPECT_EQ(cancels, 0);
  // A long extra wait, so that a late answer from the second tap would show up as a second entry.
  eng().advance(2000);
  EXPECT_EQ(answers.size(), 1u);
}

TEST_F(PopupTest, NoIsAnsweredAsNegative) {
  PopupScene* s = open(yesNo());
  ASSERT_NE(s, nullptr);
  tap(*s->button("negative"));
  eng().advance(800);
  EXPECT_EQ(answers, std::vector<std::string>{"negative"});
}

TEST_F(PopupTest, TheCrossCancelsAfterTheDialogHasGone) {
  PopupScene* s = open(yesNo());
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(s->closeIcon());
  tap(*s->closeIcon());
  // 300 ms is still inside the closing animation, so the cancel must not have been reported yet;
  // the following 500 ms go well past its end.
  eng().advance(300);
  EXPECT_EQ(cancels, 0);
  eng().advance(500);
  EXPECT_EQ(cancels, 1);
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(onScreen(), nullptr);
  EXPECT_EQ(eng().scenes().overlayName(), "");
}

TEST_F(PopupTest, BackKeyClosesACloseableDialogWithoutAnswering) {
  PopupScene* s = open(yesNo());
  ASSERT_NE(s, nullptr);
  backKey();
  // The back key's way out is shorter than a button's: the overlay is already empty after 250 ms,
  // when a tapped button would only be starting the fade. Neither onComplete nor onCancel is
  // called on this path.
  eng().advance(250);
  EXPECT_EQ(eng().scenes().overlayName(), "");
  eng().advance(1000);
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(cancels, 0);
  EXPECT_EQ(eng().scenes().currentName(), "host") << "the key went no further";
  EXPECT_EQ(native_.exitRequests, 0);
  EXPECT_FALSE(eng().scenes().backKeys().has(engine::BackLayer::Overlay))
      << "the dialog's handler went with it";
}

// Calls show directly because open would wait until the fade-in is over. The key arrives 33 ms in
// and must neither be lost nor reach the host scene behind.
TEST_F(PopupTest, BackKeyDuringTheFadeInClosesTheDialogOnly) {
  Popup(ctx()).show(yesNo());
  eng().advance(33);
  backKey();
  eng().advance(1000);
  EXPECT_EQ(eng().scenes().overlayName(), "");
  EXPECT_EQ(eng().scenes().currentName(), "host");
  EXPECT_EQ(native_.exitRequests, 0);
}

TEST_F(PopupTest, ADialogThatIsNotCloseableSwallowsTheBackKey) {
  struct Case {
    const char* what;
    // Unset lets the dialog decide, which for one that is not closeable means no cross; an
    // explicit true shows the cross anyway.
    std::optional<bool> hasCancel;
    bool crossShown;
  };
  for (const Case& c : {Case{"no cross", std::nullopt, false}, Case{"with a cross", true, true}}) {
    SCOPED_TRACE(c.what);
    PopupParams p = yesNo();
    p.closeable = false;
    p.hasCancel = c.hasCancel;
    PopupScene* s = open(p);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->closeIcon() != nullptr, c.crossShown);
    backKey();
    backKey();
    eng().advance(1000);
    EXPECT_EQ(onScreen(), s) << "still up";
    EXPECT_EQ(native_.exitRequests, 0) << "and the key did nothing else";
    EXPECT_EQ(eng().scenes().currentName(), "host");
    // With the back key swallowed, the dialog is ended through its button, which also proves that
    // the ignored keys left it working. Each case adds one negative, hence two at the end.
    tap(*s->button("negative"));
    eng().advance(800);
  }
  EXPECT_EQ(answers, (std::vector<std::string>{"negative", "negative"}));
  EXPECT_EQ(cancels, 0);
}

TEST_F(PopupTest, OpeningSound) {
  soundOn();
  open({.text = "نص"});
  EXPECT_EQ(played(app::sounds::dialogAppear), 1);
  backKey();
  eng().advance(400);
  open({.text = "نص", .sound = std::nullopt});
  // The count runs over the whole test, so staying at 1 means the second dialog played nothing.
  EXPECT_EQ(played(app::sounds::dialogAppear), 1) << "silenced";
}

// The first dialog's closing must not take down a scene or back handler that its own answer
// callback has just installed.
TEST_F(PopupTest, ADialogOpenedFromAnAnswerStays) {
  PopupParams first = yesNo();
  first.onComplete = [this](const std::string& a, const engine::TapEvent&) {
    answers.push_back(a);
    // The second dialog gets the plain recording callback, so answering it ends the chain and
    // opens no third one.
    PopupParams second = yesNo();
    second.title = "الثانية";
    Popup(ctx()).show(std::move(second));
  };
  PopupScene* s = open(first);
  ASSERT_NE(s, nullptr);
  tap(*s->button("positive"));
  // The first answer comes about 455 ms after the tap, which leaves the second dialog more than
  // the 600 ms it needs to settle.
  eng().advance(1200);
  PopupScene* next = onScreen();
  ASSERT_NE(next, nullptr);
  ASSERT_TRUE(next->titleObject());
  EXPECT_EQ(next->titleObject()->text(), "الثانية");
  EXPECT_TRUE(eng().scenes().backKeys().has(engine::BackLayer::Overlay))
      << "the second dialog has the back key";
  tap(*next->button("negative"));
  eng().advance(800);
  EXPECT_EQ(answers, (std::vector<std::string>{"positive", "negative"}));
  EXPECT_EQ(onScreen(), nullptr);
}

TEST_F(PopupTest, ASecondDialogReplacesTheFirstAndGivesBackTheBackHandler) {
  int earlier = 0;
  // The token is kept in a local so that this registration outlives both dialogs; the last key
  // press depends on it.
  engine::BackKeys::Token before =
      eng().scenes().backKeys().push(engine::BackLayer::Overlay, [&earlier] {
        ++earlier;
        return true;
      });
  PopupScene* a = open(yesNo());
  ASSERT_NE(a, nullptr);
  // Copied out before the second open, since the first scene may not be touched after it is
  // replaced. Serials are compared because a new scene could reuse the old one's address.
  const std::uint64_t first = a->serial();
  PopupScene* b = open({.title = "ب", .positiveText = "نعم"});
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b->serial(), first) << "a new dialog, not the first one retitled";
  EXPECT_EQ(b->titleObject()->text(), "ب");
  // This key belongs to the second dialog and closes it, so the earlier handler still counts 0.
  // Only the next press reaches that handler.
  backKey();
  eng().advance(1000);
  EXPECT_EQ(onScreen(), nullptr);
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(cancels, 0) << "the replaced dialog says nothing";
  EXPECT_EQ(earlier, 0);
  backKey();
  EXPECT_EQ(earlier, 1) << "the handler from before the dialogs is back";
}

// The content is asked on every tap, before any closing starts. A refusal must leave the buttons
// live, unlike an accepted tap, after which further taps are ignored.
TEST_F(PopupTest, TheContentCanRefuseAnAnswer) {
  bool ready = false;
  int asked = 0;
  auto content = eng().display().newGroup();
  eng().display().newRect(content.get(), 0, 0, 200, 60);
  PopupScene* s = open({.title = "قيّم",
                        .contentGroup = content,
                        .onAnswered =
                            [&](const std::string&) {
                              ++asked;
                              // True means the content has dealt with the tap and the dialog
                              // stays; false lets it close and report the answer. The flag is
                              // captured by reference, so setting it later changes the next reply.
                              return !ready;
                            },
                        .positiveText = "حسناً",
                        .onComplete = [this](const std::string& a,
                                             const engine::TapEvent&) { answers.push_back(a); }});
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(content->parent(), s->dialog().get());
  const double titleH = s->titleObject()->height();
  EXPECT_NEAR(content->y, -30 + titleH / 2, 1e-6);
  tap(*s->button("positive"));
  eng().advance(1000);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(onScreen(), s) << "refused: the dialog stays";
  ready = true;
  tap(*s->button("positive"));
  eng().advance(1000);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(answers, std::vector<std::string>{"positive"});
}

TEST_F(PopupTest, DismissPopupClosesWithoutAnswering) {
  int dismissed = 0;
  bool goneWhenCalled = false;
  PopupScene* s = open(yesNo());
  ASSERT_NE(s, nullptr);
  // Dismissal takes the same timed way out as a button, but calls only the function given here. At
  // 400 ms the fade is still running, and by 600 ms the callback has run with the overlay empty.
  s->dismissPopup([&] {
    ++dismissed;
    goneWhenCalled = eng().scenes().overlayName().empty();
  });
  tap(*s->button("positive"));  // too late: it is on its way out
  eng().advance(250 + 150);
  EXPECT_EQ(dismissed, 0);
  eng().advance(200);
  EXPECT_EQ(dismissed, 1);
  EXPECT_TRUE(goneWhenCalled);
  eng().advance(1000);
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(cancels, 0);
}

// Goes through a button, the cross, the back key and replacement by another dialog, expecting
// exactly one more call each time.
TEST_F(PopupTest, OnClosedHearsEveryWayOut) {
  int closed = 0;
  auto withClosed = [&](PopupParams p) {
    p.onClosed = [&closed] { ++closed; };
    return p;
  };
  PopupScene* s = open(withClosed(yesNo()));
  tap(*s->button("positive"));
  eng().advance(800);
  EXPECT_EQ(closed, 1);
  s = open(withClosed(yesNo()));
  tap(*s->closeIcon());
  eng().advance(800);
  EXPECT_EQ(closed, 2);
  open(withClosed(yesNo()));
  backKey();
  eng().advance(800);
  EXPECT_EQ(closed, 3);
  open(withClosed(yesNo()));
  // The replacing dialog carries no onClosed of its own, so the fourth call can only come from the
  // one it replaced.
  open(yesNo());  // replaced
  eng().advance(100);
  EXPECT_EQ(closed, 4);
}

// Checks the pure position formula without a scene. The index counts from 1, then come the number
// of buttons and the dialog width. For 550 the two centres lie at about -104.67 and 104.67.
TEST(PopupLayout, ButtonFormula) {
  // One button is centred; two stand symmetric with the same gap on all three sides.
  EXPECT_DOUBLE_EQ(PopupScene::buttonX(1, 1, 550), 0);
  // 240 is two circles of 120, and the 60 below is one radius, which turns a circle's edge into
  // its centre.
  const double W = 550 - 42, gap = (W - 240) / 3;
  EXPECT_DOUBLE_EQ(PopupScene::buttonX(1, 2, 550), -W / 2 + gap + 60);
  EXPECT_DOUBLE_EQ(PopupScene::buttonX(2, 2, 550), W / 2 - gap - 60);
}

}  // namespace
}  // namespace velkoro::screens
