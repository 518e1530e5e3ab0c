// The level screen's puzzle variants: a disguised clue that comes back with the last join, a
// picture puzzle, a picture clue and the daily puzzle.
#include <gtest/gtest.h>

#include "app/sounds.h"
#include "tests/level/level_screen_fixture.h"

namespace velkoro::level::testing {
namespace {

// An intro that waits until the test dismisses it, so that the screen between the puzzle's load
// and the blocks' build can be looked at.
class HoldingIntro : public StraightIntro {
 public:
  void showIntro(LevelScreen&, std::function<void()> dismissed) override {
    pending = std::move(dismissed);
  }
  void dismiss() {
    auto d = std::move(pending);
    pending = nullptr;
    if (d) d();
  }
  std::function<void()> pending;
};

class FakeDaily : public daily::NoDailyPuzzle {
 public:
  std::optional<Json> getPuzzleData(const std::string& id,
                                    std::function<void(const daily::PuzzleAnswer&)>) override {
    if (id != day) return std::nullopt;
    return puzzle;
  }
  void puzzleOpened(const std::string& id) override { opened.insert(id); }
  bool wasOpened(const std::string& id) override { return opened.count(id) > 0; }
  void puzzleFlush() override { ++flushes; }
  void puzzlePlayed(const std::string& id) override { played.push_back(id); }
  std::string day = "2026-03-05";
  Json puzzle;
  std::set<std::string> opened;
  std::vector<std::string> played;
  int flushes = 0;
};

class LevelVariantsTest : public LevelScreenTest {
 protected:
  void SetUp() override {
    LevelScreenTest::SetUp();
    holding = std::make_shared<HoldingIntro>();
    makeIntro = [this](app::Context&) { return holding; };
  }
  std::shared_ptr<HoldingIntro> holding;
};

TEST_F(LevelVariantsTest, TheHeaderShowsTheLevelNumberUntilTheBlocksAreBuilt) {
  open({{"level", 1}}, 200);
  SceneLevel& s = scene();
  ASSERT_TRUE(holding->pending);
  EXPECT_EQ(s.header().levelTitle->text(), "مرحلة ");
  EXPECT_EQ(s.header().levelTitleNum->text(), "1");
  EXPECT_TRUE(s.header().levelTitleNum->isVisible);
  EXPECT_LT(s.header().levelTitleNum->x, s.header().levelTitle->x) << "the number to its left";
  EXPECT_TRUE(blocks().empty());
  EXPECT_EQ(ctx().settings->getInt(app::settings::lastPlayedLevel), 0);

  holding->dismiss();
  eng().advance(100);
  EXPECT_EQ(s.header().levelTitle->text(), "تحية وكتب");
  EXPECT_FALSE(s.header().levelTitleNum->isVisible);
  EXPECT_EQ(blocks().size(), 4u);
  EXPECT_EQ(ctx().settings->getInt(app::settings::lastPlayedLevel), 1);
  EXPECT_NEAR(s.header().levelTitle->x, 400 - 20, 1e-9);
}

TEST_F(LevelVariantsTest, ADisguisedClueComesBackWithTheLastJoin) {
  Json disguised = crossingPuzzle();
  disguised["orgClue"] = "تقاطع";
  disguised["clue"] = "الرمز الغامض: ت...";
  catalogue["words"] = Json::array({disguised});
  completion = std::make_shared<RecordingCompletion>();
  open({{"level", 1}}, 200);
  holding->dismiss();
  eng().advance(1500);
  EXPECT_EQ(scene().header().levelTitle->text(), "الرمز الغامض: ت...");

  dragBlockTo(blockAt(5, 1), 2, 4);
  eng().advance(500);
  EXPECT_EQ(scene().header().levelTitle->text(), "الرمز الغامض: ت...") << "not before the end";
  dragBlockTo(blockAt(9, 3), 4, 4);
  eng().advance(1600);
  EXPECT_EQ(completion->calls, std::vector<bool>{false});
  EXPECT_EQ(scene().header().levelTitle->text(), "تقاطع");
  EXPECT_NEAR(scene().header().levelTitle->alpha, 1, 1e-9);
  EXPECT_EQ((*scene().record())["clue"], "تقاطع");
  EXPECT_FALSE(scene().record()->contains("orgClue"));
}

TEST_F(LevelVariantsTest, APicturePuzzleIsBuiltFromThePicturesFramesAndOffersTheSkip) {
  // A pack's first picture puzzle is its level 4.
  catalogue["words"] = Json::array({twoWordPuzzle(101), twoWordPuzzle(102), twoWordPuzzle(103)});
  catalogue["images"] = Json::array({picturePuzzle()});
  writeDoc("settings1", {{"skipExplained", true}});  // no explanation popup over the board
  open({{"level", 4}}, 200);
  holding->dismiss();
  eng().advance(2000);
  SceneLevel& s = scene();
  EXPECT_TRUE(s.isPicturePuzzle());
  ASSERT_EQ(blocks().size(), 4u);
  for (const auto& b : blocks()) {
    auto* v = puzzle::drawingOf(*b);
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->isPicture());
    for (const auto& t : v->tiles()) {
      auto img = std::dynamic_pointer_cast<engine::ImageObject>(t.bg);
      ASSERT_TRUE(img) << "frame " << t.frame;
      ASSERT_TRUE(img->sheet());
      EXPECT_EQ(img->frame(), t.frame);
      EXPECT_EQ(img->source().width, 170);
    }
  }
  EXPECT_TRUE(s.skipOffered()) << "a picture puzzle from level skipImage (0) on";
  EXPECT_TRUE(s.state().remainWords.empty());

  // Pieces that continue the picture join.
  dragBlockTo(blockAt(6, 5), 3, 6);
  eng().advance(500);
  EXPECT_EQ(blocks().size(), 3u);
  EXPECT_EQ(blockAt(1, 6), blockAt(3, 6));
  EXPECT_TRUE(played(app::sounds::correct));
}

TEST_F(LevelVariantsTest, APictureClueTitlesThePictureAndShowsItsThumbnail) {
  Json clue = twoWordPuzzle(301);
  clue["clue"] = "fruit.png";
  // A pack with two pictures has its picture clue at level 8.
  catalogue["words"] = Json::array();
  for (int i = 1; i <= 7; ++i) catalogue["words"].push_back(twoWordPuzzle(100 + i));
  catalogue["imageClues"] = Json::array({clue});
  open({{"level", 8}}, 200);
  ASSERT_TRUE(scene().record());
  EXPECT_EQ(scene().puzzleId(), 301);
  SceneLevel& s = scene();
  EXPECT_TRUE(s.isPictureClue());
  EXPECT_EQ(s.clueImageFile(), "y/fruit.png");
  EXPECT_EQ(s.clueImageFolder(), platform::Folder::Resource);
  holding->dismiss();
  eng().advance(100);
  EXPECT_EQ(s.header().levelTitle->text(), "صورة : ");
}

// The thumbnail stands just left of the title as the title is finally drawn, whatever size the
// title had before it was fitted into the header.
TEST_F(LevelVariantsTest, APictureClueThumbnailStandsNextToTheFittedTitle) {
  Json clue = twoWordPuzzle(301);
  clue["clue"] = "fruits.png";
  catalogue["words"] = Json::array();
  for (int i = 1; i <= 7; ++i) catalogue["words"].push_back(twoWordPuzzle(100 + i));
  catalogue["imageClues"] = Json::array({clue});
  open({{"level", 8}}, 200);
  holding->dismiss();
  eng().advance(100);
  LevelHeader& h = scene().header();
  ASSERT_TRUE(h.headerImage);
  ASSERT_TRUE(h.levelTitle);
  EXPECT_DOUBLE_EQ(h.headerImage->x, h.levelTitle->x - h.levelTitle->width());
  // Its right edge comes no closer than the title's left edge.
  EXPECT_LE(h.headerImage->x + h.headerImage->width() / 2,
            h.levelTitle->x - h.levelTitle->width() / 2);
}

TEST_F(LevelVariantsTest, TheDailyPuzzlePlaysUnderItsOwnKeyAndIsTimedOnlyWhenNew) {
  auto daily = std::make_shared<FakeDaily>();
  daily->puzzle = twoWordPuzzle(9001);
  daily->puzzle["timer"] = 60;
  dailyHook = daily;
  const Json params = {{"levelIndex", "2026-03-05"}, {"isDaily", true}};
  open(params, 200);
  SceneLevel& s = scene();
  EXPECT_TRUE(s.isDaily());
  EXPECT_EQ(s.progressKey(), "daily");
  EXPECT_EQ(s.levelLabel(), "5/3");
  EXPECT_EQ(s.header().levelTitle->text(), "لغز يومي: ");
  EXPECT_EQ(s.header().levelTitleNum->text(), "5/3");
  holding->dismiss();
  eng().advance(1500);
  EXPECT_EQ(timer->started, std::vector<double>{60});
  EXPECT_EQ(daily->opened.count("2026-03-05"), 1u);
  EXPECT_EQ(ctx().settings->getInt(app::settings::lastPlayedLevel), 0);

  dragBlockTo(blockAt(5, 1), 2, 4);
  eng().advance(500);
  EXPECT_EQ(daily->played, std::vector<std::string>{"2026-03-05"});
  EXPECT_TRUE(progressFile().contains("daily"));

  // Opened again: restored from its snapshot, and no timer.
  open(params, 200);
  holding->dismiss();
  eng().advance(500);
  EXPECT_EQ(timer->started.size(), 1u);
  EXPECT_EQ(blocks().size(), 3u);

  // A restart of the daily puzzle forgets it and leads back to the main menu.
  scene().levelRestart();
  eng().advance(500);
  EXPECT_EQ(daily->flushes, 1);
  EXPECT_EQ(eng().scenes().currentName(), "scene_main_menu");
  EXPECT_FALSE(progressFile().contains("daily"));
}

}  // namespace
}  // namespace velkoro::level::testing
