// Texts inside what holds them on every screen shape the game supports: the intro's clue in its
// circle (a timed one above its stopwatch), the header's title and level number between the
// back button and the coin count, the celebration's praise between the header and the circle. Each
// shape is played with the catalogue's longest clue, its longest timed clue and its last (longest)
// level number. The dialogs with the longest texts the game shows, on each shape too: the
// common dialog (whose width follows the screen's) and the congratulation dialog.
#include <gtest/gtest.h>

#include "comm/text_fit.h"
#include "level/level_header.h"
#include "screens/popup_dialog.h"
#include "screens/tada.h"
#include "tests/level/framing_fixture.h"

namespace velkoro::level::testing {
namespace {

struct Shape {
  const char* name;
  const char* model;
  int width, height;
  double inchesW, inchesH;
};

// Phones from 720 x 1280 to 1080 x 2400 and the two tablet sizes, as Android and as iOS
// devices, and the desktop simulator.
const Shape kShapes[] = {
    {"android_720x1280", "Pixel 7", 720, 1280, 2.7, 4.8},
    {"android_1080x1920", "Pixel 7", 1080, 1920, 2.7, 4.8},
    {"android_1080x2400", "Pixel 7", 1080, 2400, 2.7, 5.9},
    {"android_1536x2048", "SM-T870", 1536, 2048, 6.2, 8.3},
    {"android_2048x2732", "SM-X900", 2048, 2732, 7.6, 10.1},
    {"ios_720x1280", "iPhone14,2", 720, 1280, 2.5, 4.4},
    {"ios_1080x2400", "iPhone14,2", 1080, 2400, 2.5, 5.4},
    {"ios_1536x2048", "iPad13,4", 1536, 2048, 5.8, 7.8},
    {"ios_2048x2732", "iPad13,4", 2048, 2732, 7.8, 10.3},
    {"simulator_900x1600", "Desktop", 900, 1600, 0, 0},
};

class TextFitTest : public FramingTest, public ::testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override {
    FramingTest::SetUp();
    const Shape& s = GetParam();
    device_.model = s.model;
    device_.environment = std::string(s.model) == "Desktop" ? "simulator" : "device";
    device_.pixelWidth = s.width;
    device_.pixelHeight = s.height;
    device_.displayWidthInches = s.inchesW;
    device_.displayHeightInches = s.inchesH;
  }

  // The level with the longest clue, among the timed levels or among all (word clues only: a
  // picture clue shows no text in its circle).
  int longestClue(bool timed) {
    start();
    const auto& levels = catalogue_->get().levels();
    int best = 0;
    size_t longest = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
      const Json& r = *levels[i];
      const std::string clue = platform::getString(r, "clue").value_or("");
      if (clue.find(".png") != std::string::npos || r.contains("imgRes")) continue;
      if (timed && !r.contains("timer")) continue;
      if (clue.size() > longest) {
        longest = clue.size();
        best = static_cast<int>(i) + 1;
      }
    }
    return best;
  }
  int lastLevel() {
    start();
    return static_cast<int>(catalogue_->get().levels().size());
  }

  // Every line of the text within the circle image's rim.
  void expectInCircle(const std::shared_ptr<engine::TextObject>& text, const char* what) {
    ASSERT_TRUE(text);
    if (!text->isVisible || text->text().empty()) return;
    const auto& group = intro_->intro().group();
    ASSERT_TRUE(group);
    engine::DisplayObject* circle = nullptr;
    for (const auto& child : group->children())
      if (child->name == "introCircle") circle = child.get();
    ASSERT_NE(circle, nullptr);
    const engine::Bounds c = circle->contentBounds();
    const engine::Bounds b = comm::linesBounds(*text);
    EXPECT_TRUE(comm::insideCircle(b, (c.xMin + c.xMax) / 2, (c.yMin + c.yMax) / 2, c.width() / 2))
        << what << " \"" << text->text() << "\" spans " << b.xMin << ".." << b.xMax << " x "
        << b.yMin << ".." << b.yMax << ", the circle " << c.xMin << ".." << c.xMax << " x "
        << c.yMin << ".." << c.yMax;
  }

  // The title (and the number when shown) between the back button and the coin count, and
  // inside the header bar.
  void expectHeaderFits(const char* when) {
    LevelHeader& h = scene().header();
    const double left = h.backButton->contentBounds().xMax;
    const double right = h.coinsGroup->contentBounds().xMin;
    const double top = h.headerGroup->localToContent({0, 0}).y;
    const double bottom = top + LevelHeader::kHeight;
    std::vector<std::shared_ptr<engine::TextObject>> texts = {h.levelTitle};
    if (h.levelTitleNum->isVisible) texts.push_back(h.levelTitleNum);
    for (const auto& t : texts) {
      const engine::Bounds b = comm::linesBounds(*t);
      EXPECT_GE(b.xMin, left) << when << ": \"" << t->text() << "\" reaches the back button";
      EXPECT_LE(b.xMax, right) << when << ": \"" << t->text() << "\" reaches the coin count";
      EXPECT_GE(b.yMin, top) << when << ": \"" << t->text() << "\" above the header";
      EXPECT_LE(b.yMax, bottom) << when << ": \"" << t->text() << "\" below the header";
    }
    if (h.levelTitleNum->isVisible) {
      EXPECT_LE(comm::linesBounds(*h.levelTitleNum).xMax, comm::linesBounds(*h.levelTitle).xMin)
          << when << ": the number runs into the title";
    }
  }
};

TEST_P(TextFitTest, LongestClueStaysInTheIntroCircleAndTheHeader) {
  const int level = longestClue(false);
  ASSERT_GT(level, 0);
  start({{"levelIndex", level}});
  eng().advance(2500);
  expectInCircle(intro_->intro().clueText(), "the clue");
  expectInCircle(intro_->intro().noteText(), "the note");
  expectHeaderFits("the intro");
  passIntro();
  expectHeaderFits("the level");
}

TEST_P(TextFitTest, LongestTimedClueStaysAboveItsStopwatchInTheCircle) {
  const int level = longestClue(true);
  ASSERT_GT(level, 0);
  start({{"levelIndex", level}});
  eng().advance(3500);
  const auto& clue = intro_->intro().clueText();
  expectInCircle(clue, "the timed clue");
  expectInCircle(intro_->intro().noticeText(), "the timed notice");
  engine::DisplayObject* timer = nullptr;
  for (const auto& child : intro_->intro().group()->children())
    if (child->name == "introTimer") timer = child.get();
  ASSERT_NE(timer, nullptr);
  EXPECT_LE(comm::linesBounds(*clue).yMax, timer->contentBounds().yMin)
      << "the clue runs into the stopwatch";
  // The first-time bubble does not cover the clue.
  if (const auto& bubble = scene().bubbles().bubble()) {
    EXPECT_LE(bubble->contentBounds().yMax, comm::linesBounds(*clue).yMin)
        << "the bubble covers the clue";
  }
}

TEST_P(TextFitTest, LastLevelNumberAndAnyCoinCountLeaveTheTitleRoom) {
  start({{"levelIndex", lastLevel()}});
  eng().advance(2500);
  expectHeaderFits("the intro");
  // A rich player: the coin count grows to the left.
  ctx().wallet->update(999940, "test", true);
  eng().advance(100);
  expectHeaderFits("with six-figure coins");
}

TEST_P(TextFitTest, CelebrationPraiseStaysBetweenTheHeaderAndTheCircle) {
  start({{"levelIndex", 2}});
  passIntro();
  scene().hooks().completion->levelCompleted(scene(), false);
  eng().advance(3000);
  const engine::ContentArea& area = eng().display().area();
  const double W = area.width, H = area.height, C = 0.85 * W;
  const double headerBottom =
      scene().header().headerGroup->localToContent({0, 0}).y + LevelHeader::kHeight;
  const auto& praise = completion_->praiseText();
  ASSERT_TRUE(praise);
  const engine::Bounds p = comm::linesBounds(*praise);
  EXPECT_GE(p.yMin, headerBottom + completion::textMargin - 0.5)
      << "\"" << praise->text() << "\" runs under the header";
  EXPECT_LE(p.yMax, 0.5 * H - 0.5 * C - completion::textMargin + 0.5)
      << "\"" << praise->text() << "\" runs into the circle";
  EXPECT_GE(p.xMin, 0);
  EXPECT_LE(p.xMax, W);
  const engine::Bounds n = comm::linesBounds(*completion_->nextText());
  EXPECT_GE(n.yMin, 0.5 * H + 0.5 * C) << "\"next\" runs into the circle";
  EXPECT_LE(n.yMax, area.screenOriginY() + area.actualHeight()) << "\"next\" leaves the screen";
}

// Each line of `text` inside the box of `width` x `height` centred on `centre`.
void expectInBox(const std::shared_ptr<engine::TextObject>& text, engine::Point centre,
                 double width, double height, const std::string& what) {
  ASSERT_TRUE(text) << what;
  const engine::Bounds b = comm::linesBounds(*text);
  EXPECT_GE(b.xMin, centre.x - width / 2) << what << " \"" << text->text() << "\" spills left";
  EXPECT_LE(b.xMax, centre.x + width / 2) << what << " \"" << text->text() << "\" spills right";
  EXPECT_GE(b.yMin, centre.y - height / 2) << what << " \"" << text->text() << "\" spills above";
  EXPECT_LE(b.yMax, centre.y + height / 2) << what << " \"" << text->text() << "\" spills below";
}

TEST_P(TextFitTest, DialogTextsStayInsideTheirFrames) {
  const int last = lastLevel();
  start({{"levelIndex", 2}});
  passIntro();
  const double W = eng().display().area().width;
  // The game's longest dialog titles and texts, sized as their screens size them.
  struct Dialog {
    const char* title;
    const char* text;
    double widthShare;
    std::optional<double> height;
  };
  const Dialog dialogs[] = {
      {"استعادة تقدمك في اللعبة",
       "إذا كنت قد لعبت برنقوز من قبل ووصلت إلى مرحلة متقدمة أكثر سيتم نقلك إليها", 0.9, 400},
      {"تسجيل الدخول غير إلزامي!", "ولكن يمنحك ميزات إضافية،\nيمكنك التسجيل عبر الصفحة الرئيسية",
       0.8, 400},
      {"المجموعة مغلقة !", "عليك اجتياز جميع المراحل السابقة", 550 / W, std::nullopt},
  };
  for (const Dialog& d : dialogs) {
    screens::Popup(ctx()).show({.title = d.title,
                                .text = d.text,
                                .width = d.widthShare * W,
                                .height = d.height,
                                .positiveText = "موافق"});
    eng().advance(600);
    screens::PopupScene* popup = screens::Popup::onScreen(eng().scenes());
    ASSERT_NE(popup, nullptr) << d.title;
    const engine::Point c = popup->dialog()->localToContent({0, 0});
    const double w = popup->frameWidth(), h = popup->frameHeight();
    expectInBox(popup->titleObject(), c, w, h, "the title");
    expectInBox(popup->textObject(), c, w, h, "the text");
    popup->dismissPopup();
    eng().advance(600);
  }

  // The congratulation dialog's title with the catalogue's last level count.
  {
    auto tada = screens::Tada(ctx()).show({.levelCompleted = last});
    eng().advance(1000);
    ASSERT_TRUE(tada->group());
    const engine::Point c = tada->group()->localToContent({0, 0});
    expectInBox(tada->title(), c, screens::tada::width, tada->height(), "the congratulation");
    tada->removeDialog();
    eng().advance(600);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, TextFitTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velkoro::level::testing
