/*
 * Checks that script text and command-line arguments turn into the expected actions and options or
 * into an error, then plays such scripts on an engine with no real output. Parsing returns a
 * result whose error must be empty before its contents mean anything, so most tests assert that
 * first. For playback, a ScriptPlayer is attached to the engine and the test moves the clock
 * itself with advance or run. Scenes, positions, the dumped display tree, frame counts or files
 * are then compared with what the script's times and coordinates imply.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "desktop/demo_scene.h"
#include "app/launch_options.h"
#include "engine/core/input_script.h"
#include "engine_fixture.h"

using namespace velkoro;
using namespace velkoro::engine;
using velkoro::testing::EngineTest;

namespace {

// The lines are not in time order: "50 down" is written after "100 tap" but must come out first,
// so the parser has to sort what it reads.
TEST(InputScript, ParsesEveryActionAndExpandsGestures) {
  ScriptParse p = parseInputScript(
      "# a comment line\n"
      "100 tap 400 700\n"
      "50 down 2 10 20   # out of order on purpose\n"
      "200 drag 1 0 0 100 50 100\n"
      "400 key back\n"
      "500 app suspend\n"
      "600 screenshot out.png\n"
      "700 quit\n");
  ASSERT_TRUE(p.ok()) << p.error;
  ASSERT_FALSE(p.actions.empty());
  EXPECT_EQ(p.actions.front().time, 50);
  // Id 2 comes from the down line, so the front action is that touch and not the start of the tap.
  EXPECT_EQ(p.actions.front().id, 2);
  // The drag ends where it was told to, after moves at each frame.
  const ScriptAction* dragEnd = nullptr;
  int moves = 0;
  for (auto& a : p.actions) {
    if (a.kind == ScriptAction::Kind::Touch && a.id == 1 && a.phase == TouchPhase::Moved) ++moves;
    // The drag runs from 200 to 300 ms. The time test keeps out any lift that belongs to the tap
    // at 100, whichever finger that tap uses.
    if (a.kind == ScriptAction::Kind::Touch && a.id == 1 && a.phase == TouchPhase::Ended &&
        a.time > 200)
      dragEnd = &a;
  }
  ASSERT_NE(dragEnd, nullptr);
  EXPECT_EQ(dragEnd->x, 100);
  EXPECT_EQ(dragEnd->y, 50);
  EXPECT_GE(moves, 2);
  // Equal times are allowed, since actions expanded from one gesture or from two lines may fall on
  // the same millisecond.
  for (size_t i = 1; i < p.actions.size(); ++i) EXPECT_LE(p.actions[i - 1].time, p.actions[i].time);
  EXPECT_EQ(p.actions.back().kind, ScriptAction::Kind::Quit);
}

TEST(InputScript, ReportsTheFirstBadLine) {
  struct Case {
    const char* text;
    int line;
  } cases[] = {
      {"100 tap 1\n", 1},         {"100 tap 1 2\nfoo\n", 2}, {"100 jump 1 2\n", 1},
      {"100 down 1 2 3 4\n", 1},  {"-5 quit\n", 1},          {"10 app sleep\n", 1},
      {"10 drag 1 0 0 5 5\n", 1},
      // A gesture of a huge length would expand into millions of moves.
      {"10 tap 1 1\n20 drag 1 0 0 5 5 200000000\n", 2}, {"10 pinch 5 5 10 20 60001\n", 1},
      // Text escapes are \xHH and \\ only; a composition needs its cursor.
      {"10 text a\\qb\n", 1}, {"10 text a\\x4\n", 1}, {"10 compose abc\n", 1},
  };
  for (auto& c : cases) {
    ScriptParse p = parseInputScript(c.text);
    EXPECT_FALSE(p.ok()) << c.text;
    EXPECT_EQ(p.errorLine, c.line) << c.text;
  }
}

// Times, lengths and positions stay within what a run can play: the largest numbers a line can
// hold are refused on their line, never added up into an overflow.
TEST(InputScript, NumbersStayWithinTheRunsLimits) {
  const std::string last = std::to_string(kMaxScriptTimeMs);
  const std::string pastLast = std::to_string(kMaxScriptTimeMs + 1);
  struct Case {
    // Owns its text, because some rows are joined at run time from the limit; a plain char pointer
    // into such a temporary would dangle once the table is built.
    std::string text;
    bool ok;
  };
  // Rows sit on both sides of each edge: a coordinate of 1000000 passes and 1000001 fails, the
  // last start time passes and one more fails. 9223372036854775807 is the largest signed 64-bit
  // value, so the row after it does not even fit the type.
  const std::vector<Case> cases = {
      {"0 quit\n", true},
      {last + " quit\n", true},
      {last + " drag 1 0 0 5 5 60000\n", true},
      {pastLast + " quit\n", false},
      {"2147483648 tap 1 1\n", false},
      {"9223372036854775807 tap 1 1\n", false},
      {"9223372036854775808 tap 1 1\n", false},
      {"-1 tap 1 1\n", false},
      {"1e308 tap 1 1\n", false},
      {"10 tap 1000000 -1000000\n", true},
      {"10 tap 1000001 5\n", false},
      {"10 tap 1e308 5\n", false},
      {"10 down 1 5 -1e308\n", false},
      {"10 drag 1 0 0 1e308 0 100\n", false},
      {"10 drag 1 0 0 5 5 9223372036854775807\n", false},
      {"10 drag 1 0 0 5 5 -1\n", false},
      {"10 pinch 5 5 1e7 2 100\n", false},
      {"10 pinch 5 5 10 20 2147483648\n", false},
      {"10 down 2147483648 5 5\n", false},
  };
  for (const Case& c : cases) {
    ScriptParse p = parseInputScript(c.text);
    EXPECT_EQ(p.ok(), c.ok) << c.text << p.error;
    for (const ScriptAction& a : p.actions) {
      // A gesture may start at the last allowed time and still run for its full 60000 ms, so
      // actions can lie beyond the start limit by that much, with 100 ms of slack. This also
      // covers whatever actions a refused script leaves behind.
      EXPECT_LE(a.time, kMaxScriptTimeMs + 60000 + 100) << c.text;
      EXPECT_TRUE(std::isfinite(a.x) && std::isfinite(a.y)) << c.text;
    }
  }
}

// Spaces around the text are dropped, and \x23 gives a # that would otherwise begin a comment.
TEST(InputScript, TextPasteAndCompositionWithEscapes) {
  ScriptParse p = parseInputScript(
      "100 text   GOLD50  \n"
      "200 text كوبون \\x23 1\n"
      "300 paste a\\x00b\\x0a\\xffc\\\\\n"
      "400 compose 2 كو\n"
      "500 compose 0\n"
      "600 key backspace\n");
  ASSERT_TRUE(p.ok()) << p.error;
  // Six lines give seven actions: the first five lines make one each, and the key line makes the
  // last two. The checks below index by position, so a wrong count must stop the test here.
  ASSERT_EQ(p.actions.size(), 7u);
  auto typed = [&](int i) { return p.actions[i].typed; };
  EXPECT_EQ(p.actions[0].kind, ScriptAction::Kind::Text);
  EXPECT_EQ(typed(0).kind, TextEdit::Insert);
  EXPECT_EQ(typed(0).text, "GOLD50");
  EXPECT_EQ(typed(1).text, "كوبون # 1");
  EXPECT_EQ(typed(2).kind, TextEdit::Paste);
  // The length is given because the zero byte would otherwise end the string after "a": a, 0, b,
  // newline, 0xFF, c and backslash make 7. The literal is split after \xff because c is a hex
  // digit and would be read as part of the escape.
  EXPECT_EQ(typed(2).text, std::string("a\0b\n\xff" "c\\", 7));
  EXPECT_EQ(typed(3).kind, TextEdit::Compose);
  // The cursor stays 2 as written in the script, although the two letters take four bytes in
  // UTF-8.
  EXPECT_EQ(typed(3).cursor, 2);
  EXPECT_EQ(typed(3).text, "كو");
  // A composition may be empty as long as its cursor is given; without the cursor the line is
  // refused, as in "compose abc".
  EXPECT_EQ(typed(4).text, "");
  EXPECT_EQ(p.actions[5].text, "backspace");
}

TEST(LaunchOptions, ParsesAndRejects) {
  auto ok = app::parseLaunchOptions({"--headless", "--platform", "ios", "--screen", "640x960",
                                     "--run-ms", "2000", "--screenshot", "a.png", "--seed", "9",
                                     "--start", "scene_level", "--level", "12"});
  ASSERT_EQ(ok.error, "");
  EXPECT_TRUE(ok.options.headless);
  EXPECT_EQ(ok.options.platform, app::Platform::Ios);
  EXPECT_EQ(ok.options.screenW, 640);
  EXPECT_EQ(ok.options.screenH, 960);
  EXPECT_EQ(ok.options.runMs, 2000);
  EXPECT_EQ(ok.options.seed, 9u);
  EXPECT_EQ(ok.options.level, 12);
  // Headless alone turns on neither frame skipping nor sound; each needs its own flag.
  EXPECT_FALSE(ok.options.skipFrames);
  EXPECT_FALSE(ok.options.sound);
  auto tool = app::parseLaunchOptions({"--headless", "--skip-frames", "--sound"});
  ASSERT_EQ(tool.error, "");
  EXPECT_TRUE(tool.options.skipFrames);
  EXPECT_TRUE(tool.options.sound);
  EXPECT_FALSE(tool.options.bot);
  auto bot = app::parseLaunchOptions({"--headless", "--bot", "--platform", "android"});
  ASSERT_EQ(bot.error, "");
  EXPECT_TRUE(bot.options.bot);
  // Some of these are valid flags in the wrong company: a screenshot and frame skipping are both
  // accepted above together with --headless, and refused here without it.
  const std::vector<std::vector<std::string>> bad = {
      {"--platform", "windows"}, {"--screen", "900"},       {"--screen", "0x0"}, {"--run-ms", "-1"},
      {"--run-ms", "9223372036854775807"}, {"--run-ms", "604800001"},
      {"--level", "0"},          {"--screenshot", "a.png"}, {"--frobnicate"},    {"--data-dir"},
      {"--skip-frames"},  // skipping frames is for headless runs
      // The bot is the run's only finger and starts on the main menu.
      {"--bot", "--input", "a.txt"}, {"--bot", "--start", "scene_packs"},
  };
  for (auto& args : bad) EXPECT_NE(app::parseLaunchOptions(args).error, "") << args[0];
}

// The start date of a headless run, written as a date (UTC) or as seconds; a window keeps the
// system's clock, so it takes none.
TEST(LaunchOptions, StartTime) {
  struct Case {
    std::vector<std::string> args;
    std::optional<std::time_t> startTime;  // empty: no start time given
    bool ok;
  };
  // The two times differ by 30600 seconds, which is 8 h 30 min: a date without a time means
  // midnight UTC. Zero is a real start time and differs from none given, hence the optional.
  // 2027-02-30 is refused rather than carried over into March.
  const std::vector<Case> cases = {
      {{"--headless"}, std::nullopt, true},
      {{"--headless", "--start-time", "2027-02-01 08:30:00"}, 1801470600, true},
      {{"--headless", "--start-time", "2027-02-01T08:30:00"}, 1801470600, true},
      {{"--headless", "--start-time", "1 Feb 2027"}, 1801440000, true},
      {{"--headless", "--start-time", "1801470600"}, 1801470600, true},
      {{"--headless", "--start-time", "0"}, 0, true},
      {{"--headless", "--start-time", "2027-02-30"}, std::nullopt, false},
      {{"--headless", "--start-time", "-5"}, std::nullopt, false},
      {{"--headless", "--start-time", "tomorrow"}, std::nullopt, false},
      {{"--headless", "--start-time"}, std::nullopt, false},
      {{"--start-time", "2027-02-01"}, std::nullopt, false},
  };
  for (const Case& c : cases) {
    app::ParseResult r = app::parseLaunchOptions(c.args);
    EXPECT_EQ(r.error.empty(), c.ok) << c.args.back() << ": " << r.error;
    // Options are compared only after a successful parse; a refused command line promises nothing
    // about their values.
    if (c.ok) {
      EXPECT_EQ(r.options.startTime, c.startTime) << c.args.back();
    }
  }
}

class RunnerTest : public EngineTest {
 protected:
  void SetUp() override {
    // The base fixture goes first, since the registrations below need its engine.
    EngineTest::SetUp();
    eng().scenes().registerScene("demo", [] { return std::make_unique<desktop::DemoScene>(); });
    eng().scenes().registerScene("demo_dialog", [] { return std::make_unique<desktop::DemoDialog>(); });
  }
  // Looks only at the direct children of the demo scene's view and gives null when no name
  // matches. The scene must have been created first, so call it after gotoScene and an advance.
  // The view keeps ownership of what is returned.
  DisplayObject* find(const std::string& name) {
    Scene* s = eng().scenes().find("demo");
    for (auto& c : s->view().children())
      if (c->name == name) return c.get();
    return nullptr;
  }
};

// The clock is advanced in three stages that fit the script: to 1000, past the drag that ends at
// 900; to 1500, past the tap at 1200 that opens the dialog; to 2200, past the tap at 1900 that
// closes it.
TEST_F(RunnerTest, ScriptedDragMovesTheTileAndATapOpensTheDialog) {
  ScriptParse p = parseInputScript(
      "600 drag 1 400 711 200 300 300\n"  // the tile sits at the centre of the content area
      "1200 tap 400 1202\n"               // the button
      "1900 tap 400 811\n");              // the dialog's OK button
  ASSERT_TRUE(p.ok()) << p.error;
  ScriptPlayer player(eng(), p.actions);
  // From here on the engine's own frames drive the player; the test never steps it directly.
  player.attach();
  eng().scenes().gotoScene("demo");
  eng().advance(1000);
  DisplayObject* tile = find("tile");
  ASSERT_NE(tile, nullptr);
  // The drag takes hold of the tile at its centre, so the tile's position ends where the finger
  // does.
  EXPECT_NEAR(tile->x, 200, 1e-6);
  EXPECT_NEAR(tile->y, 300, 1e-6);
  eng().advance(500);
  EXPECT_NEAR(tile->xScale, 1, 1e-9);  // the lift has settled back
  EXPECT_EQ(eng().scenes().overlayName(), "demo_dialog");
  eng().advance(700);
  EXPECT_EQ(eng().scenes().overlayName(), "");
  EXPECT_TRUE(player.finished());
}

TEST(Runner, SameScriptSameFrames) {
  auto run = [] {
    auto dir = velkoro::testing::freshDir("determinism");
    Engine e(std::make_unique<NullBackend>(),
             platform::Files((dir / "r").string(), (dir / "d").string(), (dir / "t").string()),
             EngineOptions{800, 1422, 3, true});
    e.scenes().registerScene("demo", [] { return std::make_unique<desktop::DemoScene>(); });
    e.scenes().registerScene("demo_dialog", [] { return std::make_unique<desktop::DemoDialog>(); });
    ScriptPlayer player(
        e, parseInputScript("100 drag 1 400 711 123 456 250\n400 tap 400 1202\n").actions);
    player.attach();
    e.scenes().gotoScene("demo");
    e.advance(520);  // mid-way through the dialog's fade and the title's growth
    std::string dump = dumpTree(e.display().stage());
    std::filesystem::remove_all(dir);
    return dump;
  };
  // The first run finishes completely before the second begins, so both can use the same
  // directory, which each run removes at its end.
  std::string a = run(), b = run();
  EXPECT_EQ(a, b);
  // Two dumps could also match because nothing happened in either run; the tile at the drag's end
  // point shows that the script was really played.
  EXPECT_NE(a.find("x=123.0 y=456.0"), std::string::npos) << a;
}

// Skipping frames draws only those that are looked at: a screenshot's and a limited run's last
// one; the game itself runs every frame all the same.
TEST(Runner, SkippedFramesDrawOnlyWhatIsKept) {
  auto dir = velkoro::testing::freshDir("skip");
  auto backend = std::make_unique<NullBackend>();
  // Taken before the backend is moved into the engine, which owns it from then on, so the pointer
  // is good only while the engine lives.
  NullBackend* b = backend.get();
  EngineOptions o{800, 1422, 3, true};
  o.skipFrames = true;
  Engine e(std::move(backend),
           platform::Files((dir / "r").string(), (dir / "d").string(), (dir / "t").string()), o);
  int frames = 0;
  e.addFrameListener([&](int64_t) { ++frames; });
  ScriptPlayer player(e, parseInputScript("500 screenshot a.png\n1000 screenshot b.png\n").actions);
  player.attach();
  e.run(2000);
  // The listener counts frames that ran and the backend counts frames that were drawn. 2000 ms in
  // 60 frames is about 33 ms a frame, and only those at 500, at 1000 and at the end are drawn.
  EXPECT_EQ(frames, 60) << "every frame still runs";
  EXPECT_EQ(b->frames, 3) << "two screenshots and the last frame";
  std::filesystem::remove_all(dir);
}

// What the background writer holds is on the disk once the app is told it is suspended or
// quitting, before anything else happens.
TEST_F(EngineTest, SuspendAndExitFlushTheBackgroundWrites) {
  // Writing 8 MiB takes long enough that a missing flush would very likely show as a short or
  // absent file.
  const std::string big(8 << 20, 'x');
  // Reads the file directly instead of asking the engine's file layer, so it sees only what has
  // reached the disk; a file that is not there reads as empty.
  auto onDisk = [&](const char* name) {
    std::ifstream in(dir_ / "docs" / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  ASSERT_TRUE(eng().files().writeLater("a", platform::Folder::Documents, big + "a"));
  // No frame runs between the event and the check, so the flush has to finish inside this call.
  eng().appEvent(AppEventType::Suspend);
  EXPECT_EQ(onDisk("a"), big + "a");
  ASSERT_TRUE(eng().files().writeLater("b", platform::Folder::Documents, big + "b"));
  eng().appEvent(AppEventType::Exit);
  EXPECT_EQ(onDisk("b"), big + "b");
}

}  // namespace
