/*
 * Drives the analytics reporter against real files in a scratch directory and checks what it wrote
 * by reading the log back from disk. A test sends reports, then decodes the log line by line, so a
 * record counts only once it is in the file. The event recorder, the reporter and a hand-moved
 * clock serve a test's steps together, and restart() replaces the first two over the same files to
 * show what outlives a process.
 */
#include "comm/analytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/event_recorder.h"
#include "app/io_utils.h"
#include "engine/platform/json.h"
#include "tests/core/engine_fixture.h"

using velkoro::app::EventRecorder;
using velkoro::app::IoUtils;
using velkoro::comm::Analytics;
using velkoro::platform::Files;
using velkoro::platform::Folder;
using velkoro::platform::Json;

namespace {

class AnalyticsTest : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // A fresh process: the recorder and the reporter read their files again.
  void restart(bool isAndroid = true) {
    // The reporter goes first because it was built on the recorder that the next line destroys.
    // The clock and the files stay, so time and disk carry over.
    analytics.reset();
    recorder = std::make_unique<EventRecorder>(io, clock);
    analytics = std::make_unique<Analytics>(files, *recorder, clock, isAndroid);
  }
  std::vector<std::string> rawLines() {
    std::vector<std::string> out;
    // A log that does not exist yet reads as no lines. A last line without a newline still counts
    // as one.
    std::istringstream in(files.read(Analytics::kFile, Folder::Documents).value_or(""));
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
  // Every line, decoded; a line that does not parse fails the test.
  std::vector<Json> events() {
    std::vector<Json> out;
    for (const std::string& l : rawLines()) {
      auto j = velkoro::platform::parse(l);
      EXPECT_TRUE(j.has_value()) << l;
      if (j) out.push_back(*j);
    }
    return out;
  }

  // Declaration order matters from here on: each member's initializer uses the ones above it.
  std::filesystem::path dir_ = velkoro::testing::freshDir("analytics");
  Files files{(dir_ / "res").string(), (dir_ / "docs").string(), (dir_ / "tmp").string()};
  IoUtils io{files};
  velkoro::platform::ManualWallClock clock{1800000000};
  std::unique_ptr<EventRecorder> recorder = std::make_unique<EventRecorder>(io, clock);
  std::unique_ptr<Analytics> analytics = std::make_unique<Analytics>(files, *recorder, clock, true);
};

}  // namespace

TEST_F(AnalyticsTest, ReportsAreOneJsonLineEachWithAbsentArgumentsLeftOut) {
  analytics->report("system", "ConfigSrc", "farse");
  clock.advance(5);
  analytics->report("Progress", "Completed", "12", 3);
  // The raw newline in the label has to be escaped in the file; otherwise this report would take
  // two lines and the count of five below would fail.
  analytics->report("Coupons", std::nullopt, "عربي \"quoted\"\nline");
  analytics->reportEvent("custom", Json{{"a", 1}, {"b", {1, 2}}});
  analytics->reportEvent("not a table", Json::array({1}));
  std::vector<Json> ev = events();
  ASSERT_EQ(ev.size(), 5u);
  EXPECT_EQ(
      ev[0],
      (Json{{"t", 1800000000},
            {"event", "ga_analytics"},
            {"params", {{"category", "system"}, {"action", "ConfigSrc"}, {"label", "farse"}}}}));
  EXPECT_EQ(ev[1]["t"], 1800000005);
  EXPECT_EQ(ev[1]["params"]["num"], 3.0);
  EXPECT_EQ(ev[2]["params"], (Json{{"category", "Coupons"}, {"label", "عربي \"quoted\"\nline"}}));
  EXPECT_EQ(ev[3]["event"], "custom");
  EXPECT_EQ(ev[3]["params"]["b"], Json::array({1, 2}));
  EXPECT_EQ(ev[4]["params"], Json::object());
}

TEST_F(AnalyticsTest, ReportOnceSendsOnceEvenAcrossRestartsAndAgainForAnotherSecondArgument) {
  analytics->reportOnce("system", "PlayVersionUpdated");
  analytics->reportOnce("system", "PlayVersionUpdated");
  // With a second argument nothing separates it from the closing "analytics", while without one a
  // space remains, as the last check shows. The recorder keeps this key on disk, so another
  // spelling would send old events again.
  EXPECT_TRUE(recorder->hasOccurred("report_once system PlayVersionUpdatedanalytics"));
  restart();
  analytics->reportOnce("system", "PlayVersionUpdated");
  analytics->reportOnce("system", "Other");
  analytics->reportOnce("No-coins");
  analytics->reportOnce("No-coins");
  restart();
  analytics->reportOnce("No-coins");
  std::vector<Json> ev = events();
  // Seven calls leave three events, one for each distinct key.
  ASSERT_EQ(ev.size(), 3u);
  EXPECT_EQ(
      ev[0]["params"],
      (Json{{"category", "report_once"}, {"action", "system"}, {"label", "PlayVersionUpdated"}}));
  EXPECT_EQ(ev[1]["params"]["label"], "Other");
  EXPECT_EQ(ev[2]["params"], (Json{{"category", "report_once"}, {"action", "No-coins"}}));
  EXPECT_EQ(Analytics::onceKey("No-coins", std::nullopt), "report_once No-coins analytics");
}

TEST_F(AnalyticsTest, ATornLastLineSpoilsNoOtherLine) {
  analytics->report("a");
  std::string before = files.read(Analytics::kFile, Folder::Documents).value();
  // The fragment has no newline, so the restarted reporter must end that line before it writes
  // "b".
  files.write(Analytics::kFile, Folder::Documents, before + R"({"t":18000,"event":"ga_an)");
  restart();
  analytics->report("b");
  // Raw lines are used because events() would fail the test on the torn one.
  std::vector<std::string> lines = rawLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_FALSE(velkoro::platform::parse(lines[1]).has_value());
  EXPECT_EQ(velkoro::platform::parse(lines[2]).value()["params"]["category"], "b");
}

TEST_F(AnalyticsTest, ScreenNamesOnAndroidOnlyAndInitOnce) {
  analytics->showScene("scene_level");
  analytics->hideScene("scene_level");
  restart(/*isAndroid=*/false);
  analytics->showScene("scene_packs");
  std::vector<Json> ev = events();
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0]["event"], "screen_view");
  EXPECT_EQ(ev[0]["params"]["screen_name"], "scene_level");

  EXPECT_FALSE(analytics->initialized());
  analytics->init("android-id");
  analytics->init("second-id");
  EXPECT_EQ(analytics->analyticsId(), "android-id");
  ev = events();
  // The earlier screen_view is still in the file, so the session start is the second event.
  ASSERT_EQ(ev.size(), 2u) << "one session start, for the first init only";
  EXPECT_EQ(ev[1]["event"], "session_start");
  EXPECT_EQ(ev[1]["params"]["id"], "android-id");
}

TEST_F(AnalyticsTest, AFullFileMovesAsideAndANewOneBegins) {
  const std::string big(200 * 1024, 'x');
  // The labels alone take 204800 bytes each: five make 1024000, six 1228800. The test holds only
  // while the rotation limit fits five such lines but not six.
  for (int i = 0; i < 6; ++i) analytics->report("big", std::to_string(i), big);
  ASSERT_TRUE(files.exists(Analytics::kOldFile, Folder::Documents));
  std::vector<Json> ev = events();
  ASSERT_EQ(ev.size(), 1u);  // five lines of 200 KiB filled the first file
  EXPECT_EQ(ev[0]["params"]["action"], "5");
  EXPECT_LE(files.read(Analytics::kOldFile, Folder::Documents)->size(), Analytics::kRotateBytes);
}
