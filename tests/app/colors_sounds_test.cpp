// Colour conversion and the sound switch.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "app/colors.h"
#include "app/sounds.h"
#include "tests/app/frame_fixture.h"

namespace velkoro::app {
namespace {

// Checks two small services: `Colors`, which turns "#XXXXXX" text into components and remembers
// the result, and `Sounds`, which plays files through a player unless the setting is off. The
// colour tests compare components with byte values divided by 255 and watch `memoSize()` to see
// what was kept. The sound tests put a recording player under `Sounds`, so each load and play
// leaves a path behind. Loading happens at the first play of a file, which is why the loads and
// plays are compared separately.
TEST(ColorsTest, ConvertsHexTextToComponents) {
  Colors c;
  engine::Color y = c.toRGB(colors::yellow);
  EXPECT_FLOAT_EQ(y.r, 1.0f);
  EXPECT_NEAR(y.g, 0.871, 0.001);
  EXPECT_NEAR(y.b, 0.275, 0.001);
  EXPECT_FLOAT_EQ(y.a, 1.0f);
  EXPECT_FLOAT_EQ(c.toRGB("#ffde46", 0.5f).a, 0.5f);
  EXPECT_EQ(c.toRGB("#FFDE46"), y);  // either case of digits
  EXPECT_EQ(c.toRGB("#000000"), (engine::Color{0, 0, 0, 1}));
  EXPECT_EQ(c.headerTextColor(), (engine::Color{1, 1, 1, 1}));

  // Expected bytes as written in the hex text: green's 0x4e is 78, so its red component must be 78
  // / 255, about 0.306.
  const std::vector<std::pair<std::string_view, std::array<int, 3>>> palette = {
      {colors::green, {0x4e, 0xce, 0x75}},     {colors::red, {0xe1, 0x4b, 0x59}},
      {colors::darkBlue, {0x23, 0x73, 0x9d}},  {colors::purple, {0xb6, 0x56, 0xcf}},
      {colors::white, {0xff, 0xff, 0xff}},     {colors::orange, {0xf7, 0x87, 0x2d}},
      {colors::textColor, {0x48, 0x48, 0x48}},
  };
  for (auto& [hex, rgb] : palette) {
    engine::Color col = c.toRGB(hex);
    EXPECT_FLOAT_EQ(col.r, rgb[0] / 255.0f) << hex;
    EXPECT_FLOAT_EQ(col.g, rgb[1] / 255.0f) << hex;
    EXPECT_FLOAT_EQ(col.b, rgb[2] / 255.0f) << hex;
  }
}

TEST(ColorsTest, RejectsTextsNotOfTheFormWithTheMessage) {
  Colors c;
  // Checking the length alone would not do: "ffde46X" and "#12345 " have the right seven
  // characters but lack the hash or end in a space.
  for (const char* bad : {"ffde46", "#fff", "#ffde466", "", "ffde46X", "#gg0000", "#12345 "}) {
    try {
      c.toRGB(bad);
      ADD_FAILURE() << "accepted " << bad;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "The hex value must be passed in the form of #XXXXXX") << bad;
    }
  }
  EXPECT_EQ(c.memoSize(), 0u);  // failures are not remembered
}

TEST(ColorsTest, RemembersEachTextOnce) {
  Colors c;
  for (int i = 0; i < 3; ++i) {
    c.toRGB(colors::green);
    c.toRGB(colors::green, 0.3f);  // alpha is not part of what is remembered
    c.toRGB(colors::red);
  }
  // Nine calls leave two entries, green and red. Were alpha part of the key, there would be three.
  EXPECT_EQ(c.memoSize(), 2u);
  EXPECT_FLOAT_EQ(c.toRGB(colors::green).a, 1.0f);
}

// Remembers what it was asked to load and play; paths in `missing` fail to load.
class RecordingPlayer : public engine::SoundPlayer {
 public:
  // The path is noted before the result is known, so failed attempts count as loads too.
  bool load(const std::string& path) override {
    loads.push_back(path);
    return !missing.count(path);
  }
  void play(const std::string& path) override { plays.push_back(path); }
  std::vector<std::string> loads, plays;
  std::set<std::string> missing;
};

class SoundsTest : public testing::DocsTest {
 protected:
  // The player gets the root joined with the resource path: "res/sounds/tap10.mp3" becomes
  // "/res/root/res/sounds/tap10.mp3".
  std::string full(std::string_view path) const { return "/res/root/" + std::string(path); }
  // C++ builds members in the order they are declared, so the settings and the player must stand
  // before `sounds_`, which is built from them.
  Settings settings_{io_};
  RecordingPlayer player_;
  Sounds sounds_{settings_, player_, "/res/root"};
};

TEST_F(SoundsTest, PlaysAndLoadsEachFileOnce) {
  sounds_.init();
  sounds_.play(sounds::correct);
  sounds_.play(sounds::correct);
  sounds_.play(sounds::tada);
  // Only the played files appear here: `init()` loads nothing ahead of time.
  EXPECT_EQ(player_.loads, (std::vector<std::string>{full(sounds::correct), full(sounds::tada)}));
  EXPECT_EQ(player_.plays, (std::vector<std::string>{full(sounds::correct), full(sounds::correct),
                                                     full(sounds::tada)}));
}

TEST_F(SoundsTest, SoundOffNeitherLoadsNorPlaysAndTheSwitchActsAtOnce) {
  settings_.set(settings::soundOn, false);
  sounds_.play(sounds::tap);
  sounds_.play(sounds::levelFinished);
  EXPECT_TRUE(player_.loads.empty());
  EXPECT_TRUE(player_.plays.empty());

  // The setting is looked at on each play. Sounds asked for while it was off are dropped, not made
  // up for later.
  settings_.set(settings::soundOn, true);
  sounds_.play(sounds::tap);
  EXPECT_EQ(player_.plays, (std::vector<std::string>{full(sounds::tap)}));
  settings_.set(settings::soundOn, false);
  sounds_.play(sounds::tap);
  EXPECT_EQ(player_.plays.size(), 1u);
}

TEST_F(SoundsTest, SoundOffFromAnEarlierRunIsHonoured) {
  settings_.set(settings::soundOn, false);
  // A second `Settings` over the same `io_` plays the next run and must find the switch as the
  // first one left it.
  Settings nextRun(io_);
  Sounds sounds(nextRun, player_, "/res/root");
  sounds.play(sounds::logo);
  EXPECT_TRUE(player_.loads.empty());
}

TEST_F(SoundsTest, AFileThatDoesNotLoadIsTriedOnceAndNeverPlayed) {
  player_.missing.insert(full(sounds::hint));
  sounds_.play(sounds::hint);
  sounds_.play(sounds::hint);
  // A failed load is remembered like a successful one, so the second play does not go back to the
  // file.
  EXPECT_EQ(player_.loads, (std::vector<std::string>{full(sounds::hint)}));
  EXPECT_TRUE(player_.plays.empty());
}

TEST_F(SoundsTest, TapSoundOnEveryTapWithoutTakingTheTap) {
  auto buttonPtr = std::make_shared<engine::Group>();  // display objects live in shared_ptrs
  engine::Group& button = *buttonPtr;
  sounds_.setTapSound(button);
  bool laterListenerRan = false;
  // Added after the sound's listener, so it runs only if that one lets the tap through. The
  // assignment doubles as the return value, true.
  button.addTapListener([&](engine::TapEvent&) { return laterListenerRan = true; });
  engine::TapEvent tap;
  button.dispatchTap(tap);
  button.dispatchTap(tap);
  EXPECT_EQ(player_.plays, (std::vector<std::string>{full(sounds::tap), full(sounds::tap)}));
  EXPECT_TRUE(laterListenerRan);
  EXPECT_EQ(sounds::tap, "res/sounds/tap10.mp3");
}

}  // namespace
}  // namespace velkoro::app
