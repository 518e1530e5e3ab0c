// File functions, key-value stores and settings: what survives a restart, what a damaged file
// turns into.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/data_saver.h"
#include "app/settings.h"
#include "tests/app/frame_fixture.h"

namespace velkoro::app {
namespace {

using testing::DocsTest;

// Checks how files, key-value stores and settings behave on a scratch documents folder, both by
// the values they return and by the text left on disk. A restart is played by building a second
// store or settings object over the same io_: the first object passes nothing to it, so what it
// returns has come through the file. The store tests fix the rules for removal, delayed writes and
// damaged files; the settings tests add defaults and typed readers on top of them.
class IoUtilsTest : public DocsTest {};

TEST_F(IoUtilsTest, ReadsWhatWasWrittenAndNothingForMissingFiles) {
  EXPECT_EQ(io_.readFile("nothere"), std::nullopt);
  EXPECT_EQ(io_.readObjFromFile("nothere"), std::nullopt);

  ASSERT_TRUE(io_.writeToFile("first", "note"));
  ASSERT_TRUE(io_.writeToFile("second", "note"));  // replaces, does not append
  EXPECT_EQ(io_.readFile("note"), "second");

  // Non-ASCII text, a nested list and a false are compared twice: once through the reader and once
  // by parsing the raw file, so an error that writer and reader share would still show.
  const Json value = {{"clue", "حيوانات"}, {"list", {1, 2, 3}}, {"flag", false}};
  ASSERT_TRUE(io_.writeObjToFile(value, "obj"));
  EXPECT_EQ(io_.readObjFromFile("obj"), value);
  EXPECT_EQ(Json::parse(readDoc("obj")), value);  // plain JSON text on disk
}

TEST_F(IoUtilsTest, UndecodableContentReadsAsNothing) {
  // The object is not closed, so the text is there but does not parse. The object reader then
  // answers as it does for a missing file; a caller that must tell the two apart has to read the
  // text as well.
  writeDoc("broken", "{\"a\": 1,");
  EXPECT_EQ(io_.readFile("broken"), "{\"a\": 1,");
  EXPECT_EQ(io_.readObjFromFile("broken"), std::nullopt);
}

TEST_F(IoUtilsTest, NamesCannotLeaveTheDocumentsFolder) {
  EXPECT_FALSE(io_.writeToFile("x", "../escaped"));
  // A false return alone would not show that nothing was written, so the place the name points to
  // is checked on disk too.
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/escaped"));
  EXPECT_FALSE(io_.writeToFile("x", ""));
  EXPECT_EQ(io_.readFile("../docs/../escaped"), std::nullopt);
}

class DataSaverTest : public DocsTest {};

TEST_F(DataSaverTest, GetSetRemoveAndRestart) {
  {
    DataSaver s(io_, "coins");
    EXPECT_EQ(s.get("coins", 7), 7);
    EXPECT_TRUE(s.get("missing").is_null());
    EXPECT_FALSE(docExists("coins"));  // reading creates nothing

    s.set("coins", 40);
    s.set("seen", false);
    s.set("gone", "soon");
    // Null is not stored as a value: it removes the key, so the comparison of the whole file below
    // finds two keys and not three.
    s.set("gone", nullptr);
    EXPECT_EQ(s.get("seen", true), false);  // a stored false is a value
    EXPECT_FALSE(s.has("gone"));
  }
  EXPECT_EQ(Json::parse(readDoc("coins")), (Json{{"coins", 40}, {"seen", false}}));

  DataSaver again(io_, "coins");
  EXPECT_EQ(again.get("coins"), 40);
  EXPECT_EQ(again.get("seen", true), false);
  EXPECT_EQ(again.keptAside(), std::nullopt);
}

TEST_F(DataSaverTest, DeferredSetsReachTheFileWithTheNextWrite) {
  DataSaver s(io_, "coins");
  // A deferred set leaves the disk alone. The next ordinary set writes the whole table, so the
  // file goes from absent to holding a, b and c in one step.
  s.set("a", 1, /*deferSave=*/true);
  s.set("b", 2, /*deferSave=*/true);
  EXPECT_FALSE(docExists("coins"));
  s.set("c", 3);
  EXPECT_EQ(Json::parse(readDoc("coins")), (Json{{"a", 1}, {"b", 2}, {"c", 3}}));
  s.set("d", 4, true);
  EXPECT_TRUE(s.save());
  EXPECT_EQ(DataSaver(io_, "coins").data(), (Json{{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}}));
}

TEST_F(DataSaverTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
  const std::string whole =
      R"({"maxSolvedLevelKey": 57, "soundKey": false, "packImages": {"1": 2}})";
  // The last entry passes its length, 3 raw bytes plus 7 letters, because its leading zero byte
  // would otherwise end the text at once.
  const std::vector<std::string> damaged = {
      whole.substr(0, whole.size() / 2),  // cut in the middle by a crash
      "",                                 // created but never written
      "[1, 2, 3]",                        // JSON, but not a table
      "42",
      std::string("\x00\xff\x13garbage", 10),
  };
  for (const std::string& content : damaged) {
    SCOPED_TRACE(::testing::PrintToString(content));
    // The copy kept in the previous round must go first, or this round's copy would be named
    // corrupt-2 and the check of the name would fail.
    clearDocs();
    writeDoc("settings1", content);

    DataSaver s(io_, "settings1");
    EXPECT_EQ(s.data(), Json::object());
    ASSERT_EQ(s.keptAside(), "settings1.corrupt-1");
    EXPECT_EQ(readDoc("settings1.corrupt-1"), content);

    s.set("lastViewPack", 3);  // the next write replaces the damaged file
    EXPECT_EQ(Json::parse(readDoc("settings1")), (Json{{"lastViewPack", 3}}));
    EXPECT_EQ(readDoc("settings1.corrupt-1"), content);
  }
}

TEST_F(DataSaverTest, EachDamagedFileGetsItsOwnName) {
  writeDoc("aches", "{oops");
  EXPECT_EQ(DataSaver(io_, "aches").keptAside(), "aches.corrupt-1");
  // Damaged again before the next start: kept again, not over the first copy.
  writeDoc("aches", "{oops again");
  // The name corrupt-1 is taken by now, so the number goes up to 2 and the first copy keeps its
  // text.
  EXPECT_EQ(DataSaver(io_, "aches").keptAside(), "aches.corrupt-2");
  EXPECT_EQ(readDoc("aches.corrupt-1"), "{oops");
  EXPECT_EQ(readDoc("aches.corrupt-2"), "{oops again");
  // The damaged file was moved, not copied, so the third start finds no file at all and begins
  // with an empty store.
  EXPECT_FALSE(docExists("aches"));
  EXPECT_EQ(DataSaver(io_, "aches").keptAside(), std::nullopt) << "nothing left to keep aside";
}

TEST_F(DataSaverTest, UnwritableFileKeepsValuesInMemoryWithoutRaising) {
  // The name leads out of the documents folder, so the write is refused. The set must not throw,
  // save reports the failure by returning false, and the value stays readable in this object.
  DataSaver s(io_, "../outside");
  s.set("k", 1);
  EXPECT_FALSE(s.save());
  EXPECT_EQ(s.get("k"), 1);
}

TEST(NumberKeys, OneKeyPerNumber) {
  EXPECT_EQ(intKey(21), "21");
  EXPECT_EQ(intKey(-3), "-3");
  // A text counts as a number key only if intKey would produce exactly that text. Were "07"
  // accepted beside "7", or "-0" beside "0", two entries of a map could stand for the same number.
  const std::vector<std::pair<std::string, std::optional<std::int64_t>>> cases = {
      {"21", 21},
      {"0", 0},
      {"-3", -3},
      {"07", std::nullopt},
      {"+7", std::nullopt},
      {"", std::nullopt},
      {"1e2", std::nullopt},
      {"3 ", std::nullopt},
      {"x", std::nullopt},
      {"-0", std::nullopt},
  };
  for (auto& [key, n] : cases) EXPECT_EQ(keyAsInt(key), n) << key;

  const Json map = {{"21", "a"}, {"3", "b"}};
  ASSERT_NE(atIntKey(map, 21), nullptr);
  EXPECT_EQ(*atIntKey(map, 21), "a");
  EXPECT_EQ(atIntKey(map, 4), nullptr);
  // Index 1 exists in this list and holds 2, so a lookup that fell back to positions would return
  // it.
  EXPECT_EQ(atIntKey(Json::array({1, 2}), 1), nullptr);  // not a map
}

class SettingsTest : public DocsTest {};

TEST_F(SettingsTest, FirstStartReadsEveryDefaultAndWritesNothing) {
  namespace k = settings;
  Settings s(io_);
  const std::vector<std::pair<std::string_view, Json>> table = {
      {k::maxSolvedLevelKey, 0},
      {k::soundOn, true},
      {k::promosShown, 0},
      {k::headersShown, 0},
      {k::progressShared, 0},
      {k::hintForProgShare, 0},
      {k::appRatingAskedOn, 0},
      {k::rateTimes, 0},
      {k::followUsCount, 0},
      {k::shareTimes, 0},
      {k::configSrc, "firebase"},
      {k::googleServiceCheckCount, 0},
      {k::appOpens, 1},
      {k::playVersion, nullptr},
      {k::rankNum, 0},
      {k::rankNumDaily, 0},
      {k::rankOnLevel, -10},
      {k::skipExplained, false},
      {k::videoWatchedFor, "hint"},
      {k::dailyNotiOn, true},
      {k::couponUsed, Json::array({std::string(k::couponMarker)})},
      {k::rateLvlShift, 0},
      {k::prevRateFreq, 0},
      {k::lastOpenedDay, 0},
      {k::aggregateOpens, 0},
      {k::madFailCount, 0},
      {k::hintLevel, 0},
      {k::hintWord, nullptr},
      {k::hintBlock, 0},
      {k::almostFoundPopup, 0},
      {k::lastViewPack, 1},
      {k::Ach_submitedLvls, 0},
      {k::Ach_submitedLvlsDaily, 0},
      {k::lastPlayedLevel, 0},
      {k::timedExp, false},
      {k::imageClueExp, false},
      {k::imageHintExp, 0},
      {k::imagePairExp, false},
      {k::mysExp, false},
      {k::packImages, Json::object()},
      {k::purchasedPacks, Json::object()},
  };
  for (auto& [key, expected] : table) EXPECT_EQ(s.get(key), expected) << key;
  // The count catches a default added without a row above. The two extra rows are playVersion and
  // hintWord, which have no default and read as null.
  EXPECT_EQ(settings::defaults().size() + 2, table.size());  // all but the two without default
  EXPECT_FALSE(docExists("settings1"));
}

// A constant's name and its stored text can differ, as soundOn and soundKey do. Renaming the
// constant costs nothing, but changing the text would leave values in existing files unread.
TEST_F(SettingsTest, StoredKeysAreTheConstantsTexts) {
  EXPECT_EQ(settings::soundOn, "soundKey");
  EXPECT_EQ(settings::couponMarker.size(), 7u);
  Settings s(io_);
  s.set(settings::soundOn, false);
  s.set(settings::maxSolvedLevelKey, 12);
  EXPECT_EQ(Json::parse(readDoc("settings1")),
            (Json{{"soundKey", false}, {"maxSolvedLevelKey", 12}}));
}

TEST_F(SettingsTest, SoundOffSurvivesARestart) {
  // The temporary is gone at the end of the statement, so the value has to be on disk by then.
  Settings(io_).set(settings::soundOn, false);
  Settings after(io_);
  EXPECT_EQ(after.get(settings::soundOn), false);
  // The default is true, so a typed reader that took a stored false for a missing value would turn
  // the sound back on.
  EXPECT_FALSE(after.getBool(settings::soundOn));
}

TEST_F(SettingsTest, SettingNothingRemovesTheKey) {
  Settings s(io_);
  s.set(settings::hintLevel, 31);
  s.set(settings::hintBlock, 2);
  s.set(settings::hintLevel, nullptr);
  EXPECT_EQ(Json::parse(readDoc("settings1")), (Json{{"hintBlock", 2}}));
  // Removing the key brings back the default 0, neither null nor the earlier 31.
  EXPECT_EQ(Settings(io_).get(settings::hintLevel), 0);
}

TEST_F(SettingsTest, NumberAndTextKeyedMapsAndListsSurviveARestart) {
  {
    Settings s(io_);
    Json packImages = s.get(settings::packImages);
    // Keys of a JSON object are texts, so the number goes through intKey. The edit changes this
    // local value alone until set hands it back to the store.
    packImages[intKey(1)] = 2;
    packImages[intKey(2)] = 3;
    s.set(settings::packImages, packImages);

    Json purchased = s.get(settings::purchasedPacks);
    purchased["3"] = true;
    s.set(settings::purchasedPacks, purchased);

    Json used = s.get(settings::couponUsed);  // starts from the default, marker included
    used.push_back("WELCOME50");
    s.set(settings::couponUsed, used);
  }
  Settings s(io_);
  const Json packImages = s.get(settings::packImages);
  ASSERT_NE(atIntKey(packImages, 1), nullptr);
  ASSERT_NE(atIntKey(packImages, 2), nullptr);
  EXPECT_EQ(*atIntKey(packImages, 1), 2);
  EXPECT_EQ(*atIntKey(packImages, 2), 3);
  EXPECT_EQ(atIntKey(packImages, 3), nullptr);
  for (auto& [key, v] : packImages.items()) EXPECT_TRUE(keyAsInt(key)) << key;

  EXPECT_EQ(s.get(settings::purchasedPacks).value("3", false), true);
  EXPECT_EQ(s.get(settings::couponUsed),
            Json::array({std::string(settings::couponMarker), "WELCOME50"}));
}

TEST_F(SettingsTest, TypedReadersTreatOtherTypesAsTheDefault) {
  writeDoc("settings1",
           R"({"maxSolvedLevelKey": "12", "soundKey": "no", "lastViewPack": 4.0,
               "VidwatchedFor": 7, "rankOnLevel": 2.5})");
  Settings s(io_);
  EXPECT_EQ(s.getInt(settings::maxSolvedLevelKey), 0);
  EXPECT_TRUE(s.getBool(settings::soundOn));
  // 4.0 is a whole number and reads as 4, whereas the 2.5 below has no integer value: getInt falls
  // back to -10 for it and getNumber returns it as it stands.
  EXPECT_EQ(s.getInt(settings::lastViewPack), 4);
  EXPECT_EQ(s.getString(settings::videoWatchedFor), "hint");
  EXPECT_EQ(s.getInt(settings::rankOnLevel), -10);
  EXPECT_DOUBLE_EQ(s.getNumber(settings::rankOnLevel), 2.5);
  EXPECT_EQ(s.getString(settings::hintWord), "");       // no default at all
  EXPECT_EQ(s.get(settings::maxSolvedLevelKey), "12");  // get itself converts nothing
}

TEST_F(SettingsTest, CutSettingsFileStartsWithDefaults) {
  // The text breaks off inside false. The complete 57 before the break is not rescued either: the
  // whole file is set aside and the level reads as 0.
  writeDoc("settings1", R"({"maxSolvedLevelKey": 57, "soundKey": fal)");
  Settings s(io_);
  EXPECT_EQ(s.getInt(settings::maxSolvedLevelKey), 0);
  EXPECT_TRUE(s.getBool(settings::soundOn));
  EXPECT_EQ(s.store().keptAside(), "settings1.corrupt-1");
}

}  // namespace
}  // namespace velkoro::app
