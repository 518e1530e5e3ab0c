// What the player bot reads from the screen and from the documents folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "desktop/bot_report.h"
#include "desktop/bot_view.h"

using namespace velkoro;
using namespace velkoro::engine;
namespace view = velkoro::desktop::botview;

namespace {

// Inserts the new group as the parent's last child, so later calls give objects further in front.
// The returned pointer shares ownership, so a test can still read a group after it has left the
// tree.
std::shared_ptr<Group> group(Group* parent, const std::string& name) {
  auto g = std::make_shared<Group>();
  g->name = name;
  if (parent) parent->insert(g);
  return g;
}

TEST(BotView, FindsTheFrontMostShownObjectByName) {
  auto root = group(nullptr, "root");
  auto back = group(root.get(), "button");
  auto hidden = group(root.get(), "button");
  auto front = group(root.get(), "holder");
  auto inner = group(front.get(), "button");
  // This one stands in front of `back`, so a search that ignored isVisible would return three
  // buttons instead of two.
  hidden->isVisible = false;
  // Drawn last is in front: the button inside the last group comes first.
  EXPECT_EQ(view::find(*root, "button"), inner.get());
  const auto all = view::findAll(*root, "button");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], inner.get());
  EXPECT_EQ(all[1], back.get());
  // A see-through group hides what is in it; named() still finds it.
  front->alpha = 0;
  // The inner button's own alpha is untouched; only its parent's is 0, so the search and shown()
  // have to take the ancestors into account.
  EXPECT_EQ(view::find(*root, "button"), back.get());
  EXPECT_FALSE(view::shown(inner.get()));
  EXPECT_EQ(view::named(*root, "holder"), front.get());
  // What remains is one button with isVisible false and one inside the see-through holder, so
  // nothing shown is left to find.
  back->removeSelf();
  EXPECT_EQ(view::find(*root, "button"), nullptr);
}

TEST(BotView, FindsByPrefixAndReadsScaleAndOpacityThroughTheGroups) {
  auto root = group(nullptr, "root");
  auto list = group(root.get(), "list");
  group(list.get(), "level1");
  group(list.get(), "level12");
  group(list.get(), "background");
  // The third argument turns the name into a prefix: "level1" and "level12" match, "background"
  // does not.
  EXPECT_EQ(view::findAll(*root, "level", true).size(), 2u);
  list->alpha = 0.5;
  list->xScale = 0.5;
  // Without the prefix flag the name must match whole, or "level1" and "level12" could be
  // confused.
  auto row = view::find(*root, "level12");
  row->alpha = 0.5;
  row->xScale = 3;
  // Both values multiply down the tree: opacity 0.5 * 0.5 = 0.25, scale 0.5 * 3 = 1.5.
  EXPECT_DOUBLE_EQ(view::opacity(*row), 0.25);
  EXPECT_DOUBLE_EQ(view::scale(*row), 1.5);
}

// Reading stops at the first character after the digits, so "3/12" gives 3. A text with no digit
// gives -1, which keeps it apart from a real 0.
TEST(BotView, ReadsTheFirstWholeNumberOfAText) {
  const std::vector<std::pair<std::string, long>> cases = {
      {"60", 60},
      {"3/12", 3},
      {"level12", 12},
      {"سيتم فتح المجموعة مقابل 500 قطعة؟", 500},
      {"\xD9\xA1\xD9\xA2\xD9\xA3", 123},  // Arabic-Indic digits
      {"مرحلة", -1},
      {"", -1},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(view::number(text), want) << text;
}

// Gives each test its own folder under the system's temporary one, named by gtest's seed and the
// test's name.
class BotStores : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("bot-stores-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The same seed and test name give the same path again, so whatever an interrupted run left
    // there is cleared first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // The temporary stream closes at the end of the statement, so the text is written out before
  // checkStores() reads it.
  void put(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
  std::filesystem::path dir;
};

TEST_F(BotStores, AFolderOfSoundStoresHasNoFault) {
  put("settings1", R"({"maxSolvedLevelKey": 4})");
  put("coins", R"({"a": 1})");
  // A stored level equal to the one passed is sound, and the call with 0 below shows that a higher
  // stored level is too.
  EXPECT_TRUE(desktop::checkStores(dir.string(), 4).empty());
  // Absent stores are fine too: the game makes them when it first needs them.
  EXPECT_TRUE(desktop::checkStores(dir.string(), 0).empty());
}

TEST_F(BotStores, EachKindOfDamageIsNamed) {
  put("settings1", R"({"maxSolvedLevelKey": 2})");
  // The string is cut off before its closing quote, so this does not parse, while the array in the
  // next store parses but is not an object.
  put("progress", "{\"cut");
  put("aches", "[1, 2]");
  put("coins.corrupt-1", "x");
  const auto faults = desktop::checkStores(dir.string(), 3);
  auto has = [&](const std::string& part) {
    return std::any_of(faults.begin(), faults.end(),
                       [&](const std::string& f) { return f.find(part) != std::string::npos; });
  };
  // The exact count shows that each damaged store gives one fault: the "x" inside the moved file
  // is not reported a second time as bad JSON.
  EXPECT_EQ(faults.size(), 4u);
  EXPECT_TRUE(has("maxSolvedLevelKey 2 after level 3"));
  EXPECT_TRUE(has("progress is not a JSON object"));
  EXPECT_TRUE(has("aches is not a JSON object"));
  EXPECT_TRUE(has("coins.corrupt-1 was moved aside"));
}

TEST(BotReport, CoinsBalanceOnlyWhenEveryCoinIsAccounted) {
  desktop::BotCoins c;
  EXPECT_FALSE(c.balanced()) << "nothing seen yet";
  c.start = 60;
  c.earnedLevels = 30;
  c.earnedElsewhere = 10;
  c.spent = 100;
  c.final = 0;
  // 60 + 30 + 10 - 100 = 0, which equals the final balance; a final 3 leaves three coins
  // unexplained.
  EXPECT_TRUE(c.balanced());
  c.final = 3;
  EXPECT_FALSE(c.balanced());
}

TEST(BotReport, MoveHandlerTimesSpreadOverTheWholeRun) {
  struct Case {
    std::vector<double> times;
    desktop::TimeSpread want;
  };
  // The wanted values stand in the order count, median, p90, max.
  const Case cases[] = {
      {{}, {0, 0, 0, 0}},
      {{0.4}, {1, 0.4, 0.4, 0.4}},
      {{0.3, 0.1}, {2, 0.2, 0.3, 0.3}},  // even: the middle two's mean; the p90 of two is the top
      // Nearest rank: the 9th of ten, whatever order they come in.
      {{1, 10, 2, 9, 3, 8, 4, 7, 5, 6}, {10, 5.5, 9, 10}},
      {{5, 1, 3, 2, 4, 6, 7, 8, 9, 10, 11}, {11, 6, 10, 11}},  // 90 % of 11 rounds up to 10
  };
  for (const Case& c : cases) {
    const desktop::TimeSpread got = desktop::spreadOf(c.times);
    SCOPED_TRACE(::testing::PrintToString(c.times));
    EXPECT_EQ(got.count, c.want.count);
    EXPECT_DOUBLE_EQ(got.median, c.want.median);
    EXPECT_DOUBLE_EQ(got.p90, c.want.p90);
    EXPECT_DOUBLE_EQ(got.max, c.want.max);
  }
  // The report's spreads are over every level's moves, or the joining ones alone.
  desktop::BotReport r;
  // All moves sorted are 0.1, 0.2, 0.5, 0.7, 0.9, with median 0.5; the joining ones are 0.5, 0.7,
  // 0.9, with median 0.7.
  r.levels.resize(2);
  r.levels[0].moveTimes = {{0.5, true}, {0.1, false}};
  r.levels[1].moveTimes = {{0.7, true}, {0.2, false}, {0.9, true}};
  EXPECT_EQ(r.moveHandler(false).count, 5);
  EXPECT_DOUBLE_EQ(r.moveHandler(false).median, 0.5);
  EXPECT_EQ(r.moveHandler(true).count, 3);
  EXPECT_DOUBLE_EQ(r.moveHandler(true).median, 0.7);
  EXPECT_DOUBLE_EQ(r.moveHandler(true).max, 0.9);
  EXPECT_EQ(r.toJson()["levels"][1]["moveTimes"].size(), 3u);
  // 90 % of three rounds up to rank 3, so the p90 is the largest joining time.
  EXPECT_DOUBLE_EQ(r.toJson()["moveHandler"]["joining"]["p90Ms"].get<double>(), 0.9);
}

}  // namespace
