#include "desktop/blocks_demo_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/input_script.h"
#include "tests/puzzle/view_fixture.h"

using namespace velkoro;
using namespace velkoro::engine;
using velkoro::testing::BlockViewTest;

namespace {

// The committed touch script of the blocks demo, replayed headless: it drags the two word
// blocks together and puts the picture's pieces in place.
TEST_F(BlockViewTest, BlocksDemoScriptJoinsTheWordAndThePicture) {
  std::vector<std::string> played;
  eng().scenes().registerScene("blocks-demo", [&played] {
    return std::make_unique<desktop::BlocksDemoScene>(
        [&played](std::string_view s) { played.emplace_back(s); });
  });
  std::ifstream in(std::string(VELKORO_SOURCE_DIR) + "/tests/desktop/blocks_demo.script");
  ASSERT_TRUE(in) << "the script is committed beside this test";
  std::stringstream text;
  text << in.rdbuf();
  ScriptParse script = parseInputScript(text.str());
  ASSERT_TRUE(script.ok()) << script.error << " at line " << script.errorLine;
  ScriptPlayer player(eng(), script.actions);
  player.attach();
  ASSERT_TRUE(eng().scenes().gotoScene("blocks-demo"));

  eng().advance(1100);
  auto* scene = dynamic_cast<desktop::BlocksDemoScene*>(eng().scenes().current());
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(scene->wordBlocks().size(), 2u);
  ASSERT_EQ(scene->pictureBlocks().size(), 3u);

  eng().advance(5000 - 1100);
  EXPECT_TRUE(player.finished());
  // One word block spelling the word, under the id of the first block of the join.
  ASSERT_EQ(scene->wordBlocks().size(), 1u);
  const puzzle::Block& word = *scene->wordBlocks().front();
  EXPECT_EQ(word.getWordLetters("قلم"), "قلم");
  EXPECT_EQ(word.getPositions().size(), 3u);
  EXPECT_TRUE(scene->remainingWords().empty());
  // One picture block holding the six frames.
  ASSERT_EQ(scene->pictureBlocks().size(), 1u);
  const puzzle::Block& picture = *scene->pictureBlocks().front();
  for (int f = 1; f <= 6; ++f) EXPECT_TRUE(picture.hasValue(f)) << f;
  EXPECT_EQ(picture.rows, 2);
  EXPECT_EQ(picture.cols, 3);
  // A lift sound for each drag and the correct sound for each join.
  EXPECT_EQ(std::count(played.begin(), played.end(), "res/sounds/partCorrect5.mp3"), 3);
  EXPECT_EQ(std::count(played.begin(), played.end(), "res/sounds/correct3.mp3"), 3);
}

}  // namespace
