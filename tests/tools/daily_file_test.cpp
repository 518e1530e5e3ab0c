// The day's puzzle file the tool writes is what the game reads: the same record back through the
// game's own unscrambling, a local picture copied beside it and named by its web address.
#include "tools/daily_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/json.h"
#include "engine/platform/scrambled.h"
#include "tests/core/engine_fixture.h"
#include "tests/tools/fixtures.h"

namespace fs = std::filesystem;

namespace velkoro::tool {
namespace {

// What the game makes of a downloaded body: the text unscrambled, then JSON.
std::optional<platform::Json> decodePuzzle(const std::string& body) {
  const std::optional<std::string> text = platform::scrambled::decodeEncrypt(body);
  return text ? platform::parse(*text) : std::nullopt;
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class DailyFileTest : public ::testing::Test {
 protected:
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_ = velkoro::testing::freshDir("dailyfile");
};

TEST_F(DailyFileTest, TheGameReadsBackTheRecord) {
  const PuzzleRecord p = testing::fruitPuzzle();
  const DailyFileResult r =
      writeDailyFile({.date = "2027-01-05", .record = p, .outDir = (dir_ / "out").string()});
  ASSERT_EQ(r.error, "");
  ASSERT_EQ(r.written, std::vector<std::string>{(dir_ / "out" / "2027-01-05.txt").string()});
  const std::string body = slurp(dir_ / "out" / "2027-01-05.txt");
  EXPECT_EQ(body.find('{'), std::string::npos) << "scrambled, not plain JSON";
  const std::optional<platform::Json> back = decodePuzzle(body);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, toJson(p));
}

TEST_F(DailyFileTest, ALocalPictureGoesBesideTheFileUnderItsAddress) {
  std::ofstream(dir_ / "cat.png", std::ios::binary) << "PNGDATA";
  PuzzleRecord p = testing::picturePuzzle();
  p.imgRes = (dir_ / "cat.png").string();
  DailyFileRequest req{.date = "2027-02-28",
                       .record = p,
                       .outDir = (dir_ / "out").string(),
                       .baseUrl = "https://files.example/daily/"};
  const DailyFileResult r = writeDailyFile(req);
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(slurp(dir_ / "out" / "2027-02-28.png"), "PNGDATA");
  const auto back = decodePuzzle(slurp(dir_ / "out" / "2027-02-28.txt"));
  ASSERT_TRUE(back);
  EXPECT_EQ((*back)["imgRes"], "https://files.example/daily/2027-02-28.png");

  // Without the folder's address the picture could not be found by the game.
  req.baseUrl = "";
  EXPECT_NE(writeDailyFile(req).error, "");
}

TEST_F(DailyFileTest, OnlyRealDays) {
  for (const char* bad : {"2027-02-30", "2027-1-5", "05-01-2027", "2027-01-05x", ""}) {
    EXPECT_FALSE(isDayId(bad)) << bad;
    EXPECT_NE(
        writeDailyFile(
            {.date = bad, .record = testing::fruitPuzzle(), .outDir = (dir_ / "out").string()})
            .error,
        "")
        << bad;
  }
  EXPECT_TRUE(isDayId("2028-02-29"));
  EXPECT_FALSE(fs::exists(dir_ / "out" / ".txt"));
}

}  // namespace
}  // namespace velkoro::tool
