// The daily puzzle over a real loopback server: what is downloaded and when, what is kept, what a
// failure leaves, the records of opened, played and solved days, the streak and the leaderboard.
#include "daily/daily.h"

#include <sstream>

#include "app/io_utils.h"
#include "engine/core/image_info.h"
#include "engine/platform/files.h"
#include "tests/core/png_damage.h"
#include "tests/daily/daily_fixture.h"
#include "tests/doubles/network_clock_double.h"

namespace velkoro::daily::testing {
namespace {

// A whole 2 × 2 PNG, and what a faulty host may serve under a picture's name instead.
const std::string kPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00"
    "\x02\x08\x06\x00\x00\x00\x72\xb6\x0d\x24\x00\x00\x00\x11\x49\x44\x41\x54\x78\x9c\x63\xf8"
    "\xcf\xc0\xf0\x1f\x84\x41\x08\x0c\x01\x45\xcc\x07\xf9\xca\x27\x19\xcf\x00\x00\x00\x00\x49"
    "\x45\x4e\x44\xae\x42\x60\x82",
    74);
// The same file claiming 5000 × 5000 pixels in its header.
std::string hugePng() {
  std::string png = kPng;
  png[18] = png[22] = '\x13';
  png[19] = png[23] = '\x88';
  return png;
}

class DailyPuzzleTest : public DailyTest {
 protected:
  void SetUp() override {
    DailyTest::SetUp();
    serverAt(utcOf("2027-01-05 10:00:00"));
    run().syncClock();
  }
  void nextDay() { uptimeMs_ += 24 * 3600 * 1000.0; }
};

TEST_F(DailyPuzzleTest, TheSameDayIsDownloadedOnceAlsoAfterARestart) {
  publishDay("2027-01-05", wordRecord());
  const auto first = run().ask("2027-01-05");
  EXPECT_FALSE(first.returned);
  EXPECT_FALSE(first.answeredAtOnce);
  ASSERT_TRUE(first.answer && first.answer->record);
  EXPECT_EQ((*first.answer->record)["dailyId"], "2027-01-05");
  EXPECT_EQ((*first.answer->record)["words"], Json::array({"موز"}));
  EXPECT_EQ(server_->requests("/2027-01-05.txt"), 1);
  // The body is kept exactly as it came, still scrambled.
  std::ifstream in(site() / "2027-01-05.txt");
  const std::string served((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(store()["puzzle"], served);
  EXPECT_EQ(store()["dailyId"], "2027-01-05");

  const auto again = run().ask("2027-01-05");
  EXPECT_TRUE(again.returned);
  EXPECT_TRUE(again.answeredAtOnce);
  restart();
  const auto afterRestart = run().ask("2027-01-05");
  ASSERT_TRUE(afterRestart.returned);
  EXPECT_TRUE(afterRestart.answeredAtOnce);
  EXPECT_EQ((*afterRestart.returned)["dailyId"], "2027-01-05");
  EXPECT_EQ(server_->requests("/2027-01-05.txt"), 1);
  const std::string log = analyticsLog();
  EXPECT_NE(log.find("Download_2027-01-05"), std::string::npos);
  EXPECT_NE(log.find("success"), std::string::npos);
}

TEST_F(DailyPuzzleTest, ANewDayReplacesTheOld) {
  publishDay("2027-01-05", wordRecord("أول"));
  publishDay("2027-01-06", wordRecord("ثاني"));
  run().ask("2027-01-05");
  nextDay();
  ASSERT_EQ(run().daily.todayPuzzleId(), "2027-01-06");
  const auto fresh = run().ask("2027-01-06");
  ASSERT_TRUE(fresh.answer && fresh.answer->record);
  EXPECT_EQ((*fresh.answer->record)["clue"], "ثاني");
  EXPECT_EQ(store()["dailyId"], "2027-01-06");
  // Only one day is kept: the previous one is downloaded again.
  run().ask("2027-01-05");
  EXPECT_EQ(server_->requests("/2027-01-05.txt"), 2);
}

TEST_F(DailyPuzzleTest, FailuresGiveTheirTextAndKeepWhatWasStored) {
  publishDay("2027-01-04", wordRecord("أمس"));
  run().ask("2027-01-04");
  const Json before = store();
  ASSERT_EQ(before["dailyId"], "2027-01-04");

  struct Case {
    const char* name;
    std::string body;  // empty: no file at all (404)
    const char* report;
  } cases[] = {
      {"missing", "", "Parse_2027-01-05"},
      {"not scrambled", "<html>oops</html>", "Parse_2027-01-05"},
      {"scrambled but not JSON", platform::scrambled::encodeEncrypt("{\"id\": 1,"),
       "Parse_2027-01-05"},
      {"JSON but no puzzle", platform::scrambled::encodeEncrypt("[1, 2, 3]"), "Parse_2027-01-05"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(site() / "2027-01-05.txt");
    if (!c.body.empty()) publish("2027-01-05.txt", c.body);
    const auto got = run().ask("2027-01-05");
    ASSERT_TRUE(got.answer);
    EXPECT_FALSE(got.answer->record);
    EXPECT_EQ(got.answer->errorMessage, texts::notAvailable);
    EXPECT_EQ(store(), before);
    EXPECT_NE(analyticsLog().find(c.report), std::string::npos);
  }

  // A record that asks for more than a puzzle may: refused as unavailable, with a line on the
  // console and in the crash log that says what it asked for.
  std::vector<std::string> reported;
  run().io.setReporter([&](std::string_view line) { reported.emplace_back(line); });
  struct Beyond {
    const char* key;
    Json value;
    const char* line;
  };
  const Beyond beyond[] = {
      {"imgRows", 10000, "imgRows 10000 (at most 64)"},
      {"clue", std::string(2000, 'x'), "bytes of the clue 2000 (at most 1024)"},
  };
  for (const Beyond& b : beyond) {
    SCOPED_TRACE(b.key);
    reported.clear();
    Json record = wordRecord();
    record[b.key] = b.value;
    publishDay("2027-01-05", record);
    const auto got = run().ask("2027-01-05");
    ASSERT_TRUE(got.answer);
    EXPECT_FALSE(got.answer->record);
    EXPECT_EQ(got.answer->errorMessage, texts::notAvailable);
    EXPECT_EQ(store(), before);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("daily puzzle 2027-01-05: refused"), std::string::npos)
        << reported[0];
    EXPECT_NE(reported[0].find(b.line), std::string::npos) << reported[0];
  }

  // The server gone: the transport failure's text, the store as it was.
  server_->stop();
  const auto refused = run().ask("2027-01-05");
  ASSERT_TRUE(refused.answer);
  EXPECT_EQ(refused.answer->errorMessage, texts::notAvailable);
  EXPECT_EQ(store(), before);
  EXPECT_NE(analyticsLog().find("\"error\""), std::string::npos);
  // Without a day (no clock) nothing is asked.
  const auto noDay = run().ask("");
  ASSERT_TRUE(noDay.answer);
  EXPECT_TRUE(noDay.answeredAtOnce);
  EXPECT_EQ(noDay.answer->errorMessage, texts::checkConnection);
}

TEST_F(DailyPuzzleTest, PicturesAreKeptOnlyWhenTheyAreImages) {
  publish("pic.png", kPng);
  publish("pic.html", kPng);  // the same bytes, answered as text/html
  publish("clue.jpg", kPng);

  // A picture clue: the picture comes in as "dp_im" and the clue points at it.
  Json clued = wordRecord(server_->url("/clue.jpg"));
  publishDay("2027-01-05", clued);
  auto got = run().ask("2027-01-05");
  ASSERT_TRUE(got.answer && got.answer->record);
  EXPECT_EQ((*got.answer->record)["clue"], "dp_im.png");
  EXPECT_TRUE(std::filesystem::exists(docs() / IMG_FILE_NAME));
  restart();
  EXPECT_EQ((*run().daily.getPuzzleData("2027-01-05"))["clue"], "dp_im.png");

  // A picture puzzle with a picture clue too: only its own picture is downloaded.
  Json picture = wordRecord(server_->url("/clue.jpg"));
  picture["imgRes"] = server_->url("/pic.png");
  publishDay("2027-01-06", picture);
  got = run().ask("2027-01-06");
  ASSERT_TRUE(got.answer && got.answer->record);
  EXPECT_EQ(server_->requests("/pic.png"), 1);
  EXPECT_EQ(server_->requests("/clue.jpg"), 1);
  std::ifstream in(docs() / IMG_FILE_NAME, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
            kPng);

  // A picture answered as a web page, not there, random bytes, a file cut short, one too large
  // to draw, or a whole file whose image data is cut short or altered (every chunk's length and
  // check value right, so only decoding it tells): not kept, and the stored puzzle forgotten, so
  // the day is asked again.
  std::string noise(3000, '\0');
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + 13) % 251);
  publish("noise.png", noise);
  publish("cut.png", kPng.substr(0, 50));
  publish("huge.png", hugePng());
  const std::string cutData =
      velkoro::testing::withImageData(kPng, [](std::string d) { return d.substr(0, 8); });
  const std::string badData = velkoro::testing::withImageData(kPng, [](std::string d) {
    d[6] = static_cast<char>(d[6] ^ 0x5A);
    return d;
  });
  for (const std::string* damaged : {&cutData, &badData}) {
    std::istringstream in(*damaged);
    ASSERT_TRUE(engine::readWholeImage(in, 4096));
  }
  publish("cut-data.png", cutData);
  publish("bad-data.png", badData);
  for (const char* path : {"/pic.html", "/nothing.png", "/noise.png", "/cut.png", "/huge.png",
                           "/cut-data.png", "/bad-data.png"}) {
    SCOPED_TRACE(path);
    Json bad = wordRecord();
    bad["imgRes"] = server_->url(path);
    publishDay("2027-01-07", bad);
    got = run().ask("2027-01-07");
    ASSERT_TRUE(got.answer);
    EXPECT_FALSE(got.answer->record);
    EXPECT_EQ(got.answer->errorMessage, texts::checkConnection);
    EXPECT_FALSE(store().contains("puzzle"));
    EXPECT_FALSE(store().contains("dailyId"));
    EXPECT_FALSE(std::filesystem::exists(docs() / "dp_im.download"));
  }
  std::ifstream kept(docs() / IMG_FILE_NAME, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()),
            kPng);

  // Once the host serves a whole picture at that address, the day comes down and it is kept.
  const int before = server_->requests("/2027-01-07.txt");
  // Another picture, 1 pixel high, to tell the files apart.
  const std::string other = velkoro::testing::solidPng(2, 1, 0x3080C0FF);
  publish("noise.png", other);
  Json mendedDay = wordRecord();
  mendedDay["imgRes"] = server_->url("/noise.png");
  publishDay("2027-01-07", mendedDay);
  got = run().ask("2027-01-07");
  ASSERT_TRUE(got.answer && got.answer->record);
  EXPECT_EQ(server_->requests("/2027-01-07.txt"), before + 1);
  EXPECT_EQ(store()["dailyId"], "2027-01-07");
  std::ifstream mended(docs() / IMG_FILE_NAME, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(mended)), std::istreambuf_iterator<char>()),
            other);
}

TEST_F(DailyPuzzleTest, SolvedDaysMakeTheStreakAndTheLeaderboard) {
  auto days = [](int from, int to) {
    std::vector<std::string> out;
    for (int d = from; d <= to; ++d)
      out.push_back("2027-01-" + std::string(d < 10 ? "0" : "") + std::to_string(d));
    return out;
  };
  EXPECT_TRUE(sevenInARow(days(1, 7)));
  EXPECT_TRUE(sevenInARow({"2026-12-26", "2026-12-27", "2026-12-28", "2026-12-29", "2026-12-30",
                           "2026-12-31", "2027-01-01"}));
  EXPECT_FALSE(sevenInARow(days(1, 6)));
  EXPECT_FALSE(sevenInARow({"2027-01-01", "2027-01-02", "2027-01-03", "2027-01-05", "2027-01-06",
                            "2027-01-07", "2027-01-08"}));

  Daily& daily = run().daily;
  run().board.signedIn = true;
  run().source.set(app::conf::dailyLBId, "daily_board");
  run().source.set(app::conf::levelsLBId, "levels_board");
  for (const std::string& d : days(1, 6)) EXPECT_TRUE(daily.puzzleSolved(d));
  EXPECT_TRUE(run().aches.unlocked.empty());
  EXPECT_TRUE(daily.puzzleSolved("2027-01-07"));
  EXPECT_EQ(run().aches.unlocked, std::vector<std::string>({kStreakAchievement}));
  EXPECT_FALSE(daily.puzzleSolved("2027-01-07"));
  EXPECT_EQ(daily.numOfSolved(), 7);
  EXPECT_EQ(run().board.scores.size(), 7u);
  EXPECT_EQ(run().board.scores.back(), std::make_pair(std::string("daily_board"), 7L));

  // One board for both: the solved days plus the highest solved level.
  restart();
  run().board.signedIn = true;
  run().source.set(app::conf::dailyLBId, "daily_board");
  run().source.set(app::conf::levelsLBId, "daily_board");
  run().settings.set(app::settings::maxSolvedLevelKey, 40);
  EXPECT_TRUE(run().daily.isSolved("2027-01-03"));
  // A gap before the last seven: no streak.
  EXPECT_TRUE(run().daily.puzzleSolved("2027-01-09"));
  EXPECT_TRUE(run().aches.unlocked.empty());
  EXPECT_EQ(run().board.scores.back(), std::make_pair(std::string("daily_board"), 48L));
  run().board.signedIn = false;
  EXPECT_TRUE(run().daily.puzzleSolved("2027-01-10"));
  EXPECT_EQ(run().board.scores.size(), 1u);
}

TEST_F(DailyPuzzleTest, OpenedAndPlayedDaysCountWholeDays) {
  Daily& daily = run().daily;
  EXPECT_EQ(daily.sinceFirstOpen(), 10);
  EXPECT_EQ(daily.sinceLastPlay(), 10);
  daily.puzzleOpened("2027-01-03");
  daily.puzzleOpened("2027-01-05");
  daily.puzzlePlayed("2027-01-04");
  EXPECT_TRUE(daily.wasOpened("2027-01-05"));
  EXPECT_FALSE(daily.wasOpened("2027-01-03"));
  EXPECT_EQ(store()["firstOpened"], "2027-01-03");
  EXPECT_EQ(daily.sinceFirstOpen(), 2);
  EXPECT_EQ(daily.sinceLastPlay(), 1);
  // A restart before the clock has a time: the dates are there, the distance is not.
  restart();
  EXPECT_FALSE(run().daily.sinceFirstOpen());
  EXPECT_FALSE(run().daily.todayPuzzleId());
}

// The daily puzzle with nothing but its store and a clock: today is the clock's day, the days
// opened, played and solved are kept across a new puzzle on the same folder, and a day not in
// the store is not available (there is nothing to download it with).
TEST(DailyAlone, KeepsItsDaysWithOnlyItsStoreAndAClock) {
  const std::filesystem::path dir = velkoro::testing::freshDir("daily_alone");
  platform::Files files("", (dir / "docs").string(), (dir / "tmp").string());
  app::IoUtils io(files);
  velkoro::testing::SettableNetworkClock clock;
  const std::string today = *clock.todayDate();
  {
    Daily daily(io, clock);
    EXPECT_EQ(daily.todayPuzzleId(), today);
    EXPECT_EQ(daily.sinceFirstOpen(), 10) << "never opened";
    daily.puzzleOpened(today);
    daily.puzzlePlayed(today);
    EXPECT_TRUE(daily.puzzleSolved(today));
    EXPECT_FALSE(daily.puzzleSolved(today)) << "a day is solved once";
    std::optional<PuzzleAnswer> answer;
    EXPECT_FALSE(daily.getPuzzleData(today, [&](const PuzzleAnswer& a) { answer = a; }));
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->record);
    EXPECT_EQ(answer->errorMessage, texts::notAvailable);
  }
  clock.time += 3 * 86400;
  Daily again(io, clock);
  EXPECT_TRUE(again.wasOpened(today));
  EXPECT_TRUE(again.isSolved(today));
  EXPECT_EQ(again.numOfSolved(), 1);
  EXPECT_EQ(again.sinceFirstOpen(), 3);
  EXPECT_EQ(again.sinceLastPlay(), 3);
  clock.synced = false;
  EXPECT_EQ(again.todayPuzzleId(), std::nullopt);
  EXPECT_EQ(again.sinceLastPlay(), std::nullopt) << "no today before the clock syncs";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace velkoro::daily::testing
