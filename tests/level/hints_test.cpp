// The level's hints on the running level screen: the drawer's paid and video buttons, the hint
// strip and the lit pieces of a word, the saved hint shown again on the next visit, and a
// picture puzzle's edges and tutorial.
#include <gtest/gtest.h>

#include <map>

#include "app/configuration.h"
#include "app/sounds.h"
#include "economy/hint_store.h"
#include "level/level_hints.h"
#include "screens/popup_dialog.h"
#include "tests/level/level_screen_fixture.h"

namespace velkoro::level::testing {
namespace {

// "كتاب" in three pieces (ك, تا, ب) and "سلام" in two, all apart.
Json threePiecePuzzle(int id = 301) {
  // The last argument ties a piece to its word: 1 for كتاب, 2 for سلام. A row's letters read from
  // right to left, so the piece at row 11, column 6 has س in column 7 and ل in column 6.
  return {{"id", id},
          {"clue", "أشياء"},
          {"words", {"كتاب", "سلام"}},
          {"blocks",
           {rowBlock(2, 8, {"ك"}, 1), rowBlock(5, 1, {"ت", "ا"}, 1), rowBlock(8, 4, {"ب"}, 1),
            rowBlock(11, 6, {"س", "ل"}, 2), rowBlock(13, 1, {"ا", "م"}, 2)}}};
}

// A video that is there whenever the test says so, and pays through start-up's reward handler.
class ReadyVideo : public ads::NoFillAds {
 public:
  // Keeps the handler it is given so that show() can pay through the same route as a real reward.
  void start(std::function<void()> onReward) override { reward = std::move(onReward); }
  bool isAvailable() override { return available; }
  void show() override {
    ++shows;
    // Pays before show() returns, so the reward arrives within the tap itself. Calling an empty
    // std::function throws, hence the test for a handler.
    if (reward) reward();
  }
  std::function<void()> reward;
  bool available = true;
  int shows = 0;
};

class HintsTest : public LevelScreenTest {
 protected:
  // The catalogue and the hints factory have to be in place before a test calls open().
  void SetUp() override {
    LevelScreenTest::SetUp();
    catalogue = {{"words", Json::array({threePiecePuzzle()})}};
    makeHints = [this](app::Context& c) {
      auto h = std::make_shared<LevelHintsFlow>(c);
      // The level owns the flow through the shared pointer; the test keeps a plain pointer to
      // reach the drawer and the strip. Opening the level again points it at the new flow.
      current = h.get();
      return h;
    };
  }

  void giveCoins(long n) { ctx().wallet->update(n, std::nullopt, true); }
  engine::Point onScreen(const engine::ObjectPtr& o) { return o->localToContent({0, 0}); }
  void tapObject(const engine::ObjectPtr& o) {
    const engine::Point p = onScreen(o);
    tap(p.x, p.y);
  }
  void openDrawer() {
    tapObject(scene().footer().hintButton);
    eng().advance(700);
    // A failed ASSERT inside a helper leaves the helper but not the test, so the calling test
    // still runs on after it.
    ASSERT_TRUE(current->hintDrawer() && current->hintDrawer()->isUp());
  }
  // Needs openDrawer() first, since it reaches through the drawer for its button. The wait covers
  // the strip appearing and the pieces lighting up.
  void buy() {
    tapObject(current->hintDrawer()->paidButton());
    eng().advance(1500);
  }
  // The letters the strip shows, box by box ("" for an empty one).
  std::vector<std::string> stripLetters() {
    std::vector<std::string> out;
    for (const auto& b : current->hintHeader()->letterViews()) out.push_back(b.letter->text());
    return out;
  }
  // Finds a piece by exactly the letters of كتاب it holds, so once two pieces are joined neither
  // is found under its old letters. The null result must not go into lit(), which dereferences it.
  puzzle::BlockPtr pieceWith(const std::string& letters) {
    for (const auto& b : blocks())
      if (b->getWordLetters("كتاب") == letters) return b;
    return nullptr;
  }
  // A piece counts as lit when each of its tiles for the word is yellow; a tile without a
  // background makes it unlit. The piece must hold letters of كتاب, as the positions are
  // dereferenced unchecked.
  bool lit(const puzzle::BlockPtr& b) {
    const engine::Color y = ctx().colors->toRGB(app::colors::yellow);
    for (const auto& p : *b->getWordPositions("كتاب")) {
      const auto* t = puzzle::drawingOf(*b)->tileAt(p.r, p.c);
      if (!t || !t->bg || !(t->bg->fill == y)) return false;
    }
    return true;
  }
  Json setting(std::string_view key) { return ctx().settings->get(key); }

  // Not owned, and null until a test opens a level.
  LevelHintsFlow* current = nullptr;
};

TEST_F(HintsTest, AThreePieceWordShowsTwoPiecesThenThreeThenNothingNewForNothing) {
  open({{"level", 1}});
  giveCoins(100);
  openDrawer();
  buy();
  ASSERT_TRUE(current->hintHeader());
  EXPECT_EQ(current->hintHeader()->word(), "كتاب");
  EXPECT_EQ(current->hintHeader()->syllables(), (std::vector<std::string>{"ك", "تا", "ب"}));
  // Two pieces are out but three boxes are filled, because تا is one piece with two letters. The
  // box for ب is there already, empty.
  EXPECT_EQ(stripLetters(), (std::vector<std::string>{"ك", "ت", "ا", ""}));
  EXPECT_EQ(ctx().wallet->coins(), 90);
  EXPECT_TRUE(played(app::sounds::hint));
  EXPECT_TRUE(lit(pieceWith("ك")));
  EXPECT_TRUE(lit(pieceWith("تا")));
  EXPECT_FALSE(lit(pieceWith("ب")));
  // The hint is saved under the puzzle's id, 301, and not under the level number 1 it was opened
  // with.
  EXPECT_EQ(setting(app::settings::hintLevel), 301);
  EXPECT_EQ(setting(app::settings::hintWord), "كتاب");
  // Counts exposed pieces, not letters.
  EXPECT_EQ(setting(app::settings::hintBlock), 2);

  buy();
  EXPECT_EQ(stripLetters(), (std::vector<std::string>{"ك", "ت", "ا", "ب"}));
  EXPECT_TRUE(lit(pieceWith("ب")));
  EXPECT_EQ(ctx().wallet->coins(), 80);
  EXPECT_EQ(setting(app::settings::hintBlock), 3);

  // All three pieces are out by now, so this press has nothing to add: the coins go 100, 90, 80
  // and stay at 80.
  buy();
  EXPECT_EQ(ctx().wallet->coins(), 80) << "nothing new is not charged";
  EXPECT_EQ(setting(app::settings::hintBlock), 3);
}

TEST_F(HintsTest, TheStripRunsRightToLeftWithAGapBetweenSyllablesOverTheFooter) {
  open({{"level", 1}});
  giveCoins(100);
  openDrawer();
  buy();
  const auto& boxes = current->hintHeader()->letterViews();
  ASSERT_EQ(boxes.size(), 4u);
  // ك | ت ا | ب from the right: one letter width apart, 20 more between syllables.
  EXPECT_DOUBLE_EQ(boxes[0].group->x - boxes[1].group->x, HintHeader::kLetterWidth + 20);
  EXPECT_DOUBLE_EQ(boxes[1].group->x - boxes[2].group->x, HintHeader::kLetterWidth);
  EXPECT_DOUBLE_EQ(boxes[2].group->x - boxes[3].group->x, HintHeader::kLetterWidth + 20);
  EXPECT_NEAR((boxes[0].group->x + boxes[3].group->x) / 2, eng().display().area().width / 2, 1e-9);
  const double footerTop = scene().footer().restingY() - LevelFooter::kHeight / 2;
  const auto& strip = current->hintHeader()->group();
  EXPECT_NEAR(strip->y + current->hintHeader()->height() / 2, footerTop + 30, 1e-9);
  EXPECT_EQ(HintHeader::letterOffset("ي"), 15);
  EXPECT_EQ(HintHeader::letterOffset("خ"), 12);
  EXPECT_EQ(HintHeader::letterOffset("ك"), 5);
  EXPECT_EQ(HintHeader::lookOf(HintHeader::placeOf(1, 2)).rotation, 180);
}

TEST_F(HintsTest, ShortOfCoinsThePaidButtonOpensTheShopAndGivesNoHint) {
  open({{"level", 1}});
  // No coins were given, so the wallet stands at 0 against a price of 10.
  openDrawer();
  EXPECT_TRUE(current->hintDrawer()->addCoins->isVisible);
  EXPECT_DOUBLE_EQ(current->hintDrawer()->price->alpha, 0.5);
  EXPECT_DOUBLE_EQ(current->hintDrawer()->videoIcon->alpha, 0.6) << "no video on the desktop";
  buy();
  EXPECT_EQ(eng().scenes().overlayName(), "popup_GetHints");
  EXPECT_FALSE(current->hintHeader());
  // 0 means that no hint is saved; a refused purchase must not leave one to be replayed on the
  // next visit.
  EXPECT_EQ(setting(app::settings::hintLevel), 0);
  EXPECT_EQ(ctx().wallet->coins(), 0);
}

TEST_F(HintsTest, TheSavedHintIsBackFreeASecondAfterTheLevelOpensAgain) {
  open({{"level", 1}});
  giveCoins(100);
  openDrawer();
  buy();
  ASSERT_EQ(ctx().wallet->coins(), 90);

  // Opening again starts a new run on the same saved settings. The 900 ms stop just short of the
  // replay, and the 1200 ms below carry the level past it.
  open({{"level", 1}}, 900);
  EXPECT_FALSE(current->hintHeader()) << "not before the second";
  eng().advance(1200);
  ASSERT_TRUE(current->hintHeader());
  EXPECT_EQ(stripLetters(), (std::vector<std::string>{"ك", "ت", "ا", ""}));
  EXPECT_TRUE(lit(pieceWith("تا")));
  EXPECT_EQ(ctx().wallet->coins(), 0) << "a new run's wallet, never charged for the replay";
}

TEST_F(HintsTest, FindingAWordClearsTheHintAndTakesTheStripAway) {
  open({{"level", 1}});
  giveCoins(100);
  openDrawer();
  buy();
  ASSERT_TRUE(current->hintHeader());
  // "ام" goes to the left of "سل" on row 11: سلام.
  dragBlockTo(blockAt(13, 1), 11, 4);
  eng().advance(1500);
  EXPECT_FALSE(current->hintHeader());
  // The saved copy has to go along with the strip, or the next visit would bring the hint back.
  EXPECT_FALSE(ctx().hintStore->savedFor(301));
}

TEST_F(HintsTest, WithoutAVideoTheVideoButtonSaysSo) {
  open({{"level", 1}});
  openDrawer();
  tapObject(current->hintDrawer()->videoButton());
  // Time for the popup to come up before it is looked for.
  eng().advance(500);
  auto* popup = screens::Popup::onScreen(eng().scenes());
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->titleObject()->text(), hints::noVideoTitle);
  EXPECT_EQ(popup->textObject()->text(), hints::noVideoText);
  EXPECT_DOUBLE_EQ(popup->frameWidth(), 700);
}

TEST_F(HintsTest, AWatchedVideoPaysForTheHintItWasStartedFor) {
  ReadyVideo* video = nullptr;
  adjustServices = [&video](game::ServiceTable& f) {
    f.replace(&app::Context::video, [&video](app::Context&) {
      auto v = std::make_unique<ReadyVideo>();
      video = v.get();
      return v;
    });
  };
  open({{"level", 1}});
  openDrawer();
  EXPECT_DOUBLE_EQ(current->hintDrawer()->videoIcon->alpha, 1);
  tapObject(current->hintDrawer()->videoButton());
  eng().advance(1500);
  ASSERT_TRUE(video);
  EXPECT_EQ(video->shows, 1);
  ASSERT_TRUE(current->hintHeader());
  EXPECT_EQ(current->hintHeader()->exposedBlocks(), 2);
  EXPECT_EQ(ctx().wallet->coins(), 0) << "the video's 10 coins bought the hint";
  EXPECT_FALSE(scene().videoRewardExpected());
}

// The drawer opened short of coins shows the add-coins sign, which beats twice and rests; with
// coins enough the sign stays hidden.
TEST_F(HintsTest, TheAddCoinsSignBeatsTwiceWhenTheHintIsOutOfReach) {
  struct Case {
    long coins;
    bool signShown;
    int beats;
  };
  for (const Case c : {Case{0, true, 2}, Case{9, true, 2}, Case{10, false, 0}}) {
    SCOPED_TRACE(c.coins);
    open({{"level", 1}});
    giveCoins(c.coins);
    tapObject(scene().footer().hintButton);
    auto sign = current->hintDrawer()->addCoins;
    ASSERT_TRUE(sign);
    // A beat swells the sign past 1.05 and brings it back to rest at 1.
    int beats = 0;
    bool swollen = false;
    for (int t = 0; t < 4000; t += 10) {
      eng().advance(10);
      if (sign->xScale > 1.05) swollen = true;
      if (swollen && sign->xScale == 1) {
        ++beats;
        swollen = false;
      }
    }
    EXPECT_EQ(sign->isVisible, c.signShown);
    EXPECT_EQ(beats, c.beats);
  }
}

// The pieces of a hint light one after another, 350 ms apart for each tile lit before them in the
// same hint: ك (one tile) at once, تا (two tiles) 350 ms later; the next hint lights تا again at
// once and ب 700 ms after it.
TEST_F(HintsTest, LitPiecesFollowEachOther350MsATileApart) {
  open({{"level", 1}});
  giveCoins(100);
  openDrawer();
  struct Step {
    std::vector<std::pair<std::string, int64_t>> litAt;  // piece, ms after the tap
  };
  const Step steps[] = {{{{"ك", 0}, {"تا", 350}}}, {{{"تا", 0}, {"ب", 700}}}};
  for (const Step& step : steps) {
    // Each hint starts from pieces unlit, so that the moment each lights up is seen.
    for (const auto& b : blocks()) {
      const auto positions = b->getWordPositions("كتاب");
      if (!positions) continue;
      for (const auto& p : *positions)
        if (auto* t = puzzle::drawingOf(*b)->tileAt(p.r, p.c); t && t->bg) t->bg->fill = {};
    }
    tapObject(current->hintDrawer()->paidButton());
    // A piece's tiles light one by one; the piece's moment is its first tile's.
    auto startsToLight = [&](const puzzle::BlockPtr& b) {
      const engine::Color y = ctx().colors->toRGB(app::colors::yellow);
      for (const auto& p : *b->getWordPositions("كتاب")) {
        const auto* t = puzzle::drawingOf(*b)->tileAt(p.r, p.c);
        if (t && t->bg && t->bg->fill == y) return true;
      }
      return false;
    };
    std::map<std::string, int64_t> first;
    for (int64_t t = -66; t < 1500; t += 10) {
      for (const auto& [piece, at] : step.litAt)
        if (!first.count(piece) && startsToLight(pieceWith(piece))) first[piece] = t;
      eng().advance(10);
    }
    for (const auto& [piece, at] : step.litAt) {
      ASSERT_TRUE(first.count(piece)) << piece;
      // The tap itself takes two frames; the light follows within a frame of its moment.
      EXPECT_NEAR(static_cast<double>(first[piece] - first[step.litAt.front().first]),
                  static_cast<double>(at - step.litAt.front().second), 34)
          << piece;
    }
  }
}

// The back key closes an open drawer and leaves the player on the level; the next one leaves.
TEST_F(HintsTest, BackClosesAnOpenDrawerFirst) {
  open({{"level", 1}});
  eng().scenes().setReturnTo("scene_levels");
  openDrawer();
  auto back = [&] {
    eng().input().key("back", engine::KeyPhase::Down);
    eng().input().key("back", engine::KeyPhase::Up);
    eng().advance(600);
  };
  back();
  ASSERT_EQ(eng().scenes().currentName(), "scene_level");
  EXPECT_FALSE(current->hintDrawer()->isUp());
  EXPECT_TRUE(played(app::sounds::hintAreaHide));
  // Opened and closed by its own button: the back key is the level's again.
  openDrawer();
  tapObject(scene().footer().hintButton);
  eng().advance(700);
  ASSERT_FALSE(current->hintDrawer()->isUp());
  back();
  EXPECT_EQ(eng().scenes().currentName(), "scene_levels");
}

class PictureHintsTest : public HintsTest {
 protected:
  void SetUp() override {
    HintsTest::SetUp();
    catalogue = {
        {"words", Json::array({twoWordPuzzle(101), twoWordPuzzle(102), twoWordPuzzle(103)})},
        {"images", Json::array({picturePuzzle()})}};
  }
  // Edge bars drawn over all the pieces.
  int edgeBars() {
    int n = 0;
    for (const auto& b : blocks())
      for (const auto& t : puzzle::drawingOf(*b)->tiles())
        if (t.edge) n += t.edge->numChildren();
    return n;
  }
};

TEST_F(PictureHintsTest, TheFirstPictureHintEverShowsAllFourEdgesAndTheSavedCountStaysAtFour) {
  // The skip has been explained before: its popup does not stand over the drawer.
  writeDoc("settings1", {{"skipExplained", true}});
  open({{"level", 4}}, 1500);
  giveCoins(100);
  ASSERT_TRUE(scene().isPicturePuzzle());
  openDrawer();
  buy();
  EXPECT_EQ(scene().bubbles().subject(), "imageHint");
  // Four sides of three tiles each give 12 bars.
  EXPECT_EQ(edgeBars(), 12) << "the border of a 3 x 3 picture";
  // For a picture puzzle this setting holds the number of edges shown, where a word puzzle keeps
  // the hinted word in it.
  EXPECT_EQ(setting(app::settings::hintWord), 4);
  EXPECT_EQ(setting(app::settings::imageHintExp), 1);
  EXPECT_EQ(ctx().wallet->coins(), 90);

  scene().bubbles().hideBubble();
  eng().advance(500);
  // The edges are used up, so this purchase points out a pair instead. It is charged, 90 to 80,
  // while the saved edge count stays where it was.
  buy();
  EXPECT_EQ(setting(app::settings::hintWord), 4) << "never above four";
  EXPECT_EQ(setting(app::settings::imagePairExp), true) << "the pair bubble at five";
  EXPECT_EQ(ctx().wallet->coins(), 80) << "a pair was pointed out";
}

// The picture-hint tutorial's bubbles by the stage reached and the edges already out: the first
// ever shows every edge; the second, while edges remain, offers another edge free on a tap.
TEST_F(PictureHintsTest, TheTutorialBubblesFollowTheStageAndTheEdgesLeft) {
  struct Case {
    int stage;           // imageHintExp before the hint
    std::int64_t saved;  // edges out before it
    const char* bubble;  // nullptr: none
    int stageAfter;
    std::int64_t edgesAfter;  // after the hint (and the bubble's tap, when it is tapped)
    bool tapBubble;
  };
  const Case cases[] = {
      {0, 1, hints::edgeBubble, 1, 4, false},
      {1, 1, hints::againBubble, 2, 3, true},
      {1, 2, hints::againBubble, 2, 3, false},
      {1, 3, nullptr, 1, 4, false},
      {2, 1, nullptr, 2, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("stage " + std::to_string(c.stage) + ", edges " + std::to_string(c.saved));
    writeDoc("settings1", {{"skipExplained", true}});
    open({{"level", 4}}, 1500);
    ASSERT_TRUE(scene().isPicturePuzzle());
    giveCoins(100);
    ctx().hintStore->setImageHintExp(c.stage);
    ctx().hintStore->savePictureHint(scene().hintKey(), c.saved);
    openDrawer();
    buy();
    const auto& bubble = scene().bubbles().bubble();
    if (!c.bubble) {
      EXPECT_FALSE(bubble);
    } else {
      ASSERT_TRUE(bubble);
      EXPECT_EQ(static_cast<const engine::TextObject&>(*bubble->child(1)).text(), c.bubble);
      EXPECT_EQ(scene().bubbles().subject(), "imageHint");
      if (c.tapBubble) {
        tapObject(bubble);
        eng().advance(800);
      }
    }
    EXPECT_EQ(setting(app::settings::imageHintExp), c.stageAfter);
    EXPECT_EQ(setting(app::settings::hintWord), c.edgesAfter);
    EXPECT_EQ(ctx().wallet->coins(), 90) << "one hint paid, the bubble's edge free";
  }
}

}  // namespace
}  // namespace velkoro::level::testing
