// The shipped level 1 played by the committed touch script, as the desktop program replays it
// with --start scene_level --level 1 --input tests/level/level1_word.script: one drag spells
// السبت across two blocks, and the arrangement survives a restart of the game.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/sounds.h"
#include "level/level_intro.h"
#include "tests/level/level_screen_fixture.h"

namespace velkoro::level::testing {
namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Every block as its board cells, for comparing arrangements.
std::set<std::vector<puzzle::Pos>> arrangement(const std::vector<puzzle::BlockPtr>& blocks) {
  std::set<std::vector<puzzle::Pos>> out;
  for (const auto& b : blocks) out.insert(b->getPositions());
  return out;
}

class LevelOneScriptTest : public LevelScreenTest {
 protected:
  void SetUp() override {
    LevelScreenTest::SetUp();
    auto shipped =
        platform::parse(readFile(std::string(VELKORO_TEST_RES_DIR) + "/data/puzzles.json"));
    if (!shipped) GTEST_SKIP() << "no shipped catalogue in the generated resources";
    catalogue = *shipped;
    makeIntro = [](app::Context& ctx) { return std::make_shared<FramingIntro>(ctx); };
  }
};

TEST_F(LevelOneScriptTest, TheScriptSpellsAWordOfLevelOneAndReopeningRestoresIt) {
  script = readFile(std::string(VELKORO_SOURCE_DIR) + "/tests/level/level1_word.script");
  ASSERT_FALSE(script.empty());
  open({{"level", 1}}, 7000);
  SceneLevel& s = scene();
  EXPECT_EQ(s.header().levelTitle->text(), "أيام الأسبوع");
  ASSERT_EQ(blocks().size(), 3u);
  puzzle::BlockPtr joined;
  for (const auto& b : blocks())
    if (b->getWordLetters("السبت") == "السبت") joined = b;
  ASSERT_TRUE(joined) << "one block spells السبت";
  EXPECT_EQ(s.state().remainWords.count("السبت"), 0u);
  EXPECT_TRUE(played(app::sounds::correct));
  for (const auto& p : *joined->getWordPositions("السبت")) {
    const auto* tile = puzzle::drawingOf(*joined)->tileAt(p.r, p.c);
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->color, s.blockStyle().targetColor());
  }
  EXPECT_NEAR(s.footer().footerGroup->y, s.footer().restingY(), 0.5);
  EXPECT_EQ(s.header().coinsTextView->text(), std::to_string(ctx().wallet->coins()));
  ASSERT_TRUE(progressFile().contains("1"));

  const auto before = arrangement(blocks());
  script = "3200 tap 400 1150\n";  // past the intro
  open({{"level", 1}}, 5000);
  EXPECT_EQ(arrangement(blocks()), before);
  EXPECT_EQ(scene().state().remainWords.count("السبت"), 0u);
}

}  // namespace
}  // namespace velkoro::level::testing
