// The hint bought on the shipped level 2 by the committed touch script, as the desktop program
// replays it with --start scene_level --level 2 --input tests/e2e/hint_buy.script on a fresh
// documents folder: the drawer opens, the paid button buys a hint, the strip and the lit pieces
// show; the next run of the level shows the same strip again, and the hint was paid once.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/configuration.h"
#include "app/sounds.h"
#include "level/level_hints.h"
#include "tests/level/framing_fixture.h"

namespace velkoro::level::testing {
namespace {

std::string readScript() {
  std::ifstream in(std::filesystem::path(VELKORO_SOURCE_DIR) / "tests/e2e/hint_buy.script");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class HintBuyTest : public FramingTest {
 protected:
  LevelHintsFlow& hints() { return static_cast<LevelHintsFlow&>(*scene().hooks().hints); }
  std::vector<std::string> stripLetters() {
    std::vector<std::string> out;
    for (const auto& b : hints().hintHeader()->letterViews()) out.push_back(b.letter->text());
    return out;
  }
};

TEST_F(HintBuyTest, TheScriptBuysAHintThatComesBackOnTheNextVisitPaidOnce) {
  const std::string script = readScript();
  ASSERT_FALSE(script.empty());
  start({{"level", 2}}, script);
  soundOn();
  const long before = coins();
  ASSERT_EQ(before, 60) << "a fresh documents folder has the starting grant";
  for (int i = 0; i < 200; ++i) eng().advance(50);
  ASSERT_TRUE(onLevelScreen());
  const engine::Point hb = scene().footer().hintButton->localToContent({0, 0});
  ASSERT_TRUE(hints().hintDrawer())
      << "the script's tap missed the hint button at " << hb.x << "," << hb.y;
  const engine::Point pb = hints().hintDrawer()->paidButton()->localToContent({0, 0});
  ASSERT_TRUE(hints().hintHeader())
      << "the script's tap missed the paid button at " << pb.x << "," << pb.y;
  const long cost = ctx().config->getInt(app::conf::revealSylCost, 10);
  EXPECT_EQ(coins(), before - cost);
  EXPECT_EQ(hints().hintHeader()->exposedBlocks(), 2);
  EXPECT_GE(played(app::sounds::hint), 1);
  const std::vector<std::string> shown = stripLetters();
  const std::string word = hints().hintHeader()->word();

  // The next run of the game on the same documents folder.
  start({{"level", 2}});
  passIntro();
  eng().advance(1200);
  ASSERT_TRUE(hints().hintHeader());
  EXPECT_EQ(hints().hintHeader()->word(), word);
  EXPECT_EQ(stripLetters(), shown);
  EXPECT_EQ(coins(), before - cost) << "shown again free";
}

}  // namespace
}  // namespace velkoro::level::testing
