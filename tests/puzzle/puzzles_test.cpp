#include "puzzle/puzzles.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "puzzle/block.h"
#include "puzzle/board.h"

namespace velkoro::puzzle {
namespace {

using platform::Json;

// A folder of this run's own: the sanitizer and plain suites run side by side, and a fixed name
// would let one run's files meet another's.
std::filesystem::path freshDir() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "velkoro-puzzles-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

// Word puzzles get ids 1..., picture-clue puzzles 1001..., picture puzzles 2001....
SourceLists lists(int words, int clues, int images) {
  SourceLists s;
  for (int i = 1; i <= words; ++i) s.words.push_back({{"id", i}, {"clue", "w"}});
  for (int i = 1; i <= clues; ++i) s.imageClues.push_back({{"id", 1000 + i}, {"clue", "c.png"}});
  for (int i = 1; i <= images; ++i) s.images.push_back({{"id", 2000 + i}, {"clue", "p"}});
  return s;
}

// An Android player past level 2, so the word list keeps its order, with the given configuration
// values (anything else has none).
CatalogueInputs inputs(std::map<std::string, Json> config = {},
                       std::map<int, double> packImages = {}) {
  CatalogueInputs in;
  in.lastPlayedLevel = 10;
  in.config = [config](std::string_view key) {
    auto it = config.find(std::string(key));
    return it == config.end() ? Json() : it->second;
  };
  in.packImages = [packImages](int pack) -> std::optional<double> {
    auto it = packImages.find(pack);
    if (it == packImages.end()) return std::nullopt;
    return it->second;
  };
  return in;
}

std::vector<int> ids(const Catalogue& c, int from, int to) {
  std::vector<int> out;
  for (int level = from; level <= to; ++level) {
    auto r = c.at(level);
    out.push_back(r ? static_cast<int>(platform::getInt(*r, "id").value_or(-1)) : -1);
  }
  return out;
}

Json timerOf(const Catalogue& c, int id) {
  for (const auto& r : c.levels()) {
    if (platform::getInt(*r, "id") == id) return r->contains("timer") ? (*r)["timer"] : Json();
  }
  ADD_FAILURE() << "no puzzle " << id;
  return Json();
}

TEST(CatalogueBuild, PackPatterns) {
  struct Case {
    Json imagesInPack;
    std::map<int, double> packImages;
    std::vector<int> pack1, pack2;
  };
  const std::vector<int> onePicture1{1, 2, 3, 4, 5, 1001, 6, 7, 8, 9, 10, 2001};
  const std::vector<int> twoPictures1{1, 2, 3, 2001, 4, 5, 6, 1001, 7, 8, 9, 2002};
  const std::vector<Case> cases = {
      {2, {}, twoPictures1, {10, 11, 12, 2003, 13, 14, 15, 1002, 16, 17, 18, 2004}},
      {1, {}, onePicture1, {11, 12, 13, 14, 15, 1002, 16, 17, 18, 19, 20, 2002}},
      // 1.5: odd packs one picture, even packs two.
      {1.5, {}, onePicture1, {11, 12, 13, 2002, 14, 15, 16, 1002, 17, 18, 19, 2003}},
      // A pack's own value wins over the configuration; pack 2 has none.
      {2, {{1, 1}}, onePicture1, {11, 12, 13, 2002, 14, 15, 16, 1002, 17, 18, 19, 2003}},
      {1, {{2, 2}}, onePicture1, {11, 12, 13, 2002, 14, 15, 16, 1002, 17, 18, 19, 2003}},
      {1, {{2, 1.5}}, onePicture1, {11, 12, 13, 2002, 14, 15, 16, 1002, 17, 18, 19, 2003}},
      // No value (or one of the wrong type) is the built-in 2; any other number one picture.
      {Json(), {}, twoPictures1, {10, 11, 12, 2003, 13, 14, 15, 1002, 16, 17, 18, 2004}},
      {"1", {}, twoPictures1, {10, 11, 12, 2003, 13, 14, 15, 1002, 16, 17, 18, 2004}},
      {3, {}, onePicture1, {11, 12, 13, 14, 15, 1002, 16, 17, 18, 19, 20, 2002}},
  };
  for (const Case& c : cases) {
    std::map<std::string, Json> config;
    if (!c.imagesInPack.is_null()) config["imagesInPack"] = c.imagesInPack;
    Catalogue cat(lists(40, 5, 5), inputs(config, c.packImages));
    EXPECT_EQ(ids(cat, 1, 12), c.pack1) << c.imagesInPack.dump();
    EXPECT_EQ(ids(cat, 13, 24), c.pack2) << c.imagesInPack.dump();
  }
}

TEST(CatalogueBuild, APacksOwnPictureCountShapesThatPackAlone) {
  // Late packs as well as the first ones: pack 20 (levels 229 to 240) asks for one picture.
  Catalogue cat(lists(400, 40, 80), inputs({{"imagesInPack", 2}}, {{20, 1}, {1, 1}}));
  auto pictures = [&](int pack) {
    const std::vector<int> in = ids(cat, 12 * (pack - 1) + 1, 12 * pack);
    return std::count_if(in.begin(), in.end(), [](int id) { return id > 2000; });
  };
  for (auto [pack, count] : {std::pair{1, 1}, std::pair{2, 2}, std::pair{11, 2}, std::pair{12, 2},
                             std::pair{19, 2}, std::pair{20, 1}, std::pair{21, 2}}) {
    EXPECT_EQ(pictures(pack), count) << "pack " << pack;
  }
}

TEST(CatalogueBuild, ThirdAndFourthWordPuzzlesSwapForNewPlayersAndOnIos) {
  struct Case {
    bool isiOS;
    int lastPlayedLevel;
    std::vector<int> firstFive;
  };
  const std::vector<Case> cases = {
      {false, 3, {1, 2, 3, 2001, 4}},
      {false, 2, {1, 2, 4, 2001, 3}},
      {false, 0, {1, 2, 4, 2001, 3}},
      {true, 50, {1, 2, 4, 2001, 3}},
  };
  for (const Case& c : cases) {
    CatalogueInputs in = inputs();
    in.isiOS = c.isiOS;
    in.lastPlayedLevel = c.lastPlayedLevel;
    Catalogue cat(lists(20, 2, 2), in);
    EXPECT_EQ(ids(cat, 1, 5), c.firstFive) << c.isiOS << " " << c.lastPlayedLevel;
  }
  // Fewer than four word puzzles: nothing to swap.
  CatalogueInputs in = inputs();
  in.isiOS = true;
  EXPECT_EQ(ids(Catalogue(lists(3, 0, 0), in), 1, 3), (std::vector<int>{1, 2, 3}));
}

TEST(CatalogueBuild, RunningOutOfPuzzles) {
  // Pictures run out: their places take word puzzles.
  Catalogue fewPictures(lists(20, 0, 1), inputs());
  EXPECT_EQ(fewPictures.size(), 21u);
  EXPECT_EQ(ids(fewPictures, 1, 13),
            (std::vector<int>{1, 2, 3, 2001, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  // Word puzzles run out: the catalogue ends although pictures remain.
  Catalogue fewWords(lists(3, 4, 5), inputs());
  EXPECT_EQ(ids(fewWords, 1, 4), (std::vector<int>{1, 2, 3, 2001}));
  EXPECT_EQ(fewWords.size(), 4u);
  EXPECT_EQ(fewWords.at(5), nullptr);
  EXPECT_EQ(fewWords.at(0), nullptr);
  EXPECT_EQ(Catalogue(lists(0, 3, 3), inputs()).size(), 0u);
}

TEST(CatalogueBuild, BuiltInTimersAndHiddenClues) {
  Catalogue cat(lists(44, 6, 8), inputs({{"defTimer", 90}}));
  EXPECT_EQ(timerOf(cat, 14), 100);
  EXPECT_EQ(timerOf(cat, 21), 90);  // 1 stands for the default timer
  EXPECT_EQ(timerOf(cat, 13), Json());
  EXPECT_EQ(timerOf(cat, 2006), 200);
  EXPECT_EQ(timerOf(cat, 2005), Json());
  EXPECT_EQ(timerOf(cat, 1005), 90);
  EXPECT_EQ(timerOf(cat, 1004), Json());
  for (const auto& r : cat.levels()) {
    const auto id = platform::getInt(*r, "id").value_or(0);
    EXPECT_EQ(r->contains("mys"), id == 31) << id;
  }
  // Without a configured default timer the built-in 180 seconds apply.
  Catalogue plain(lists(44, 6, 8), inputs({{"defTimer", "abc"}}));
  EXPECT_EQ(timerOf(plain, 21), 180);
}

TEST(CatalogueBuild, EveryBuiltInTimerGivesAtLeastAMinute) {
  // A value stands for the default timer (1) or for seconds; no built-in level is meant to be
  // untimed by its entry or over in a few seconds.
  for (const TimerMap* map :
       {&builtInTextTimers(), &builtInJigsawTimers(), &builtInImgClueTimers()}) {
    ASSERT_FALSE(map->empty());
    int last = 0;
    for (const auto& [position, value] : *map) {
      SCOPED_TRACE(position);
      EXPECT_GT(position, last) << "in order, each position once";
      last = position;
      EXPECT_TRUE(value == 1 || value >= 60) << value;
    }
  }
}

TEST(CatalogueBuild, ConfiguredMapsReplaceTheBuiltInOnesWhole) {
  const Json textTimed = Json::parse(R"({"3": 1, "21": 50, " 7 ": 30, "x": 5, "9": "60"})");
  Catalogue cat(lists(44, 6, 8), inputs({{"Pz_textTimed", textTimed},
                                         {"Pz_jigsawTimed", Json::object()},
                                         {"Pz_imgClueTimed", "xxx"},
                                         {"Pz_textMys", Json::parse(R"([2, "5", "x", 0])")}}));
  EXPECT_EQ(timerOf(cat, 14), Json());  // gone with the built-in map
  EXPECT_EQ(timerOf(cat, 3), 180);
  EXPECT_EQ(timerOf(cat, 21), 50);
  EXPECT_EQ(timerOf(cat, 7), 30);
  EXPECT_EQ(timerOf(cat, 9), Json());
  EXPECT_EQ(timerOf(cat, 2006), Json());  // an empty map times nothing
  EXPECT_EQ(timerOf(cat, 1005), 180);     // "xxx" is no value: the built-in map applies
  std::vector<int> hidden;
  for (const auto& r : cat.levels()) {
    if (platform::getBool(*r, "mys") == true) hidden.push_back(*platform::getInt(*r, "id"));
  }
  EXPECT_EQ(hidden, (std::vector<int>{2, 5}));
}

TEST(CatalogueBuild, TimerMapForms) {
  EXPECT_EQ(readTimerMap(Json::parse(R"({"14": 100, "2.0": 1, "-1": 5, "0": 5})")),
            (TimerMap{{14, 100}, {2, 1}}));
  EXPECT_EQ(readTimerMap(Json::parse(R"([null, 100, "x", 1])")), (TimerMap{{2, 100}, {4, 1}}));
  EXPECT_EQ(readTimerMap(Json(5)), std::nullopt);
  EXPECT_EQ(readPositions(Json::parse(R"([31, "45", 2.5, null])")), (std::vector<int>{31, 45}));
  EXPECT_EQ(readPositions(Json::object()), std::nullopt);
  // Time values that are no time leave the puzzle untimed.
  Catalogue cat(lists(5, 0, 0), inputs({{"Pz_textTimed", Json::parse(R"({"1": 0, "2": -3})")}}));
  EXPECT_EQ(timerOf(cat, 1), Json());
  EXPECT_EQ(timerOf(cat, 2), Json());
}

TEST(CatalogueBuild, RecordsAreShared) {
  Catalogue cat(lists(5, 0, 0), inputs());
  (*cat.at(2))["remainWords"] = Json::array({"x"});
  EXPECT_EQ((*cat.at(2))["remainWords"], Json::array({"x"}));
  EXPECT_EQ(cat.at(2).get(), cat.levels()[1].get());
}

std::string fixtureDir() {
  return std::string(VELKORO_SOURCE_DIR) + "/tests/puzzle/fixtures";
}

TEST(CatalogueFile, LoadsTheFixtureAndItsBlocksSpellTheirWords) {
  auto sources = loadSourceLists(fixtureDir());
  ASSERT_TRUE(sources);
  EXPECT_EQ(sources->words.size(), 2u);  // the entry that is no record is dropped
  EXPECT_EQ(sources->imageClues.size(), 1u);
  EXPECT_EQ(sources->images.size(), 1u);
  Catalogue cat(*std::move(sources), inputs());
  // Two word puzzles only: the catalogue ends at the third level.
  EXPECT_EQ(ids(cat, 1, 2), (std::vector<int>{1, 2}));
  EXPECT_EQ(cat.size(), 2u);

  // Puzzle 2 (its grids written as objects) laid out in its solution: "موز" along a row,
  // "تين" down a column.
  const Json& record = *cat.at(2);
  auto words = std::make_shared<const std::vector<std::string>>(
      record["words"].get<std::vector<std::string>>());
  std::vector<BlockPtr> blocks;
  for (const Json& b : record["blocks"]) {
    BlockParams p = blockParamsFromRecord(b);
    p.puzzWords = words;
    blocks.push_back(std::make_shared<Block>(std::move(p)));
    blocks.back()->id = static_cast<int>(blocks.size());
  }
  ASSERT_EQ(blocks.size(), 4u);
  EXPECT_EQ(blocks[0]->getWordLetters("موز"), "مو");
  EXPECT_EQ(blocks[3]->getWordLetters("تين"), "ن");
  const std::vector<std::pair<int, int>> solution{{1, 2}, {1, 1}, {3, 5}, {5, 5}};
  Board board;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    blocks[i]->setPlace(solution[i].first, solution[i].second, false);
    board.place(*blocks[i]);
  }
  EXPECT_EQ(board.getWords(), (std::vector<std::string>{"موزv", "تينv"}));
}

// The file is read straight into its lists: the same records as parsing it whole and picking the
// lists out, for the game's own catalogue and for files shaped every other way a list can be.
TEST(CatalogueFile, ReadingStraightIntoTheListsGivesWhatParsingWholeGives) {
  const auto dir = freshDir();
  std::filesystem::create_directories(dir / "data");
  auto check = [&](const std::string& text) {
    SCOPED_TRACE(text.substr(0, 120));
    { std::ofstream(dir / "data" / "puzzles.json", std::ios::binary) << text; }
    auto lists = loadSourceLists(dir.string());
    ASSERT_TRUE(lists);
    SourceLists whole = sourceListsFromJson(*platform::parse(text));
    EXPECT_EQ(lists->words, whole.words);
    EXPECT_EQ(lists->imageClues, whole.imageClues);
    EXPECT_EQ(lists->images, whole.images);
  };
  std::ifstream game(std::string(VELKORO_SOURCE_DIR) + "/content/puzzles.json", std::ios::binary);
  check(std::string(std::istreambuf_iterator<char>(game), std::istreambuf_iterator<char>()));
  check(R"({"words": [{"id": 1, "blocks": [{"letters": [[["ب", [1, 2]], null], {"2": 7}]}],
            "f": 1.5, "u": 18446744073709551615, "n": -3, "t": true, "z": null, "e": {}},
            3, "x", [{"id": 9}], null, {"id": 2, "id": 4}],
            "extra": {"words": [{"id": 5}], "images": [[{"id": 6}]]},
            "images": [{"id": 2001, "imgRes": "a.png"}], "imageClues": [],
            "images": [{"id": 2002}, [1], {"nested": [[[]], [{}]]}]})");
  check(R"({"words": {"id": 1}, "imageClues": 5, "images": [3]})");
  check(R"([{"words": [{"id": 1}]}])");
  check(R"("just text")");
  std::filesystem::remove_all(dir);
}

TEST(CatalogueFile, MissingOrDamagedFile) {
  const auto dir = freshDir();
  EXPECT_EQ(loadSourceLists(dir.string()), std::nullopt);
  std::filesystem::create_directories(dir / "data");
  { std::ofstream(dir / "data" / "puzzles.json") << R"({"words": [{"id": 1}], "images": )"; }
  EXPECT_EQ(loadSourceLists(dir.string()), std::nullopt);
  { std::ofstream(dir / "data" / "puzzles.json") << R"({"words": {"id": 1}, "images": [3]})"; }
  auto lists = loadSourceLists(dir.string());
  ASSERT_TRUE(lists);
  EXPECT_TRUE(lists->words.empty());
  EXPECT_TRUE(lists->images.empty());
  std::filesystem::remove_all(dir);
}

// Past the JSON reader's limits the file is refused as a whole, as parsing it whole refused it:
// inside a record, in a part that is passed over, and by its size alone.
TEST(CatalogueFile, BeyondTheReadersLimits) {
  const auto dir = freshDir();
  std::filesystem::create_directories(dir / "data");
  const platform::JsonLimits limits;
  auto deep = [](int n) { return std::string(n, '[') + std::string(n, ']'); };
  std::string many = "[";
  for (std::size_t i = 0; i <= limits.maxValues; ++i) many += "0,";
  many.back() = ']';
  const std::vector<std::pair<std::string, bool>> cases = {
      {R"({"words": [{"id": 1, "b": )" + deep(limits.maxDepth - 3) + "}]}", true},
      {R"({"words": [{"id": 1, "b": )" + deep(limits.maxDepth - 2) + "}]}", false},
      {R"({"other": )" + deep(100000) + "}", false},
      {R"({"other": )" + many + "}", false},
      {R"({"words": [{"id": 1}], "pad": ")" + std::string(limits.maxBytes, ' ') + "\"}", false},
  };
  for (const auto& [text, ok] : cases) {
    SCOPED_TRACE(text.substr(0, 60));
    { std::ofstream(dir / "data" / "puzzles.json", std::ios::binary) << text; }
    EXPECT_EQ(loadSourceLists(dir.string()).has_value(), ok);
    EXPECT_EQ(platform::parse(text).has_value(), ok) << "the same verdict as the whole reader";
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace velkoro::puzzle
