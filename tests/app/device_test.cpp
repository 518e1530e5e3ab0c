// Device facts, the content area, the imitated devices of the desktop build and the constants.
#include "app/device.h"

#include <gtest/gtest.h>

#include "app/consts.h"
#include "app/launch_options.h"

namespace velkoro::app {
namespace {

// Builds the facts for one imitated device. Inches left out stay 0, as for the iPod row; the
// version and safe insets keep their defaults, so a test that depends on them sets the field on
// the result before making a Device from it.
DeviceFacts facts(std::string model, std::string env, int pw, int ph, double wIn = 0,
                  double hIn = 0) {
  DeviceFacts f;
  f.model = std::move(model);
  f.environment = std::move(env);
  f.pixelWidth = pw;
  f.pixelHeight = ph;
  f.displayWidthInches = wIn;
  f.displayHeightInches = hIn;
  return f;
}

TEST(DeviceTest, FactsPerDevice) {
  struct Row {
    const char* what;
    DeviceFacts in;
    bool sim, ios, ipad, android, iphone4, tablet;
    double heightInches;
    // Expected size in content units. Either the width is 800 and the height follows unrounded, or
    // the height is 1422 and the width is rounded: for the Android tablet 1422 * 1200 / 1920 =
    // 888.75 becomes 889.
    ContentSize content;
  };
  // Several rows sit on a limit. 2.5 x 6 has a diagonal of sqrt(6.25 + 36) = 6.5 and is not yet a
  // tablet, while 5.4 x 8.6, about 10.15, is. An Android phone 3.9 inches high already keeps 1422
  // units of height; one of 2.4 inches keeps the width of 800. A simulator with an iPad model
  // counts as iOS, but under its own name as Android, with a height of 0 inches although 12 were
  // given.
  const std::vector<Row> rows = {
      {"iPad",
       facts("iPad13,4", "device", 2048, 2732, 8.2, 11),
       false,
       true,
       true,
       false,
       false,
       false,
       0,
       {1066, 1422}},
      {"iPhone 4 size",
       facts("iPhone3,1", "device", 640, 960, 2, 3),
       false,
       true,
       false,
       false,
       true,
       false,
       0,
       {800, 1200}},
      {"iPhone",
       facts("iPhone14,2", "device", 1170, 2532, 2.5, 5.4),
       false,
       true,
       false,
       false,
       false,
       false,
       0,
       {800, 800.0 * 2532 / 1170}},
      {"iPod",
       facts("iPod9,1", "device", 640, 1136),
       false,
       true,
       false,
       false,
       false,
       false,
       0,
       {800, 800.0 * 1136 / 640}},
      {"Android 2.5 x 6.0: diagonal 6.5 exactly",
       facts("SM-G960F", "device", 1080, 2220, 2.5, 6),
       false,
       false,
       false,
       true,
       false,
       false,
       6,
       {std::round(1422 * 1080 / 2220.0), 1422}},
      {"Android tablet",
       facts("SM-T510", "device", 1200, 1920, 5.4, 8.6),
       false,
       false,
       false,
       true,
       false,
       true,
       8.6,
       {889, 1422}},
      {"small Android",
       facts("GT-S5360", "device", 240, 320, 1.8, 2.4),
       false,
       false,
       false,
       true,
       false,
       false,
       2.4,
       {800, 800.0 * 320 / 240}},
      {"Android 3.9 high",
       facts("Moto", "device", 480, 854, 2.2, 3.9),
       false,
       false,
       false,
       true,
       false,
       false,
       3.9,
       {std::round(1422 * 480 / 854.0), 1422}},
      {"Android at 640 x 960",
       facts("Nexus", "device", 640, 960, 2.2, 3.3),
       false,
       false,
       false,
       true,
       true,
       false,
       3.3,
       {800, 1200}},
      {"simulator",
       facts("Desktop Simulator", "simulator", 900, 1600, 8, 12),
       true,
       false,
       false,
       true,
       false,
       false,
       0,
       {800, 1422}},
      {"simulator as iPad",
       facts("iPad13,4", "simulator", 1536, 2048),
       true,
       true,
       true,
       false,
       false,
       false,
       0,
       {1067, 1422}},
      {"lower-case iphone is not iOS",
       facts("iphone", "device", 750, 1334, 2.3, 4.1),
       false,
       false,
       false,
       true,
       false,
       false,
       4.1,
       {std::round(1422 * 750 / 1334.0), 1422}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Device d(r.in);
    EXPECT_EQ(d.isSimulator, r.sim);
    EXPECT_EQ(d.isiOS, r.ios);
    EXPECT_EQ(d.is_iPad, r.ipad);
    EXPECT_EQ(d.isAndroid, r.android);
    EXPECT_EQ(d.isIphone4Size, r.iphone4);
    EXPECT_EQ(d.isAndroidTablet, r.tablet);
    EXPECT_DOUBLE_EQ(d.androidHeightInches, r.heightInches);
    // Heights such as 800 * 2532 / 1170 are not whole, so sizes are compared within a tolerance
    // that forgives the last digits but not a missing std::round.
    EXPECT_NEAR(d.contentSize().width, r.content.width, 1e-9);
    EXPECT_NEAR(d.contentSize().height, r.content.height, 1e-9);
  }
}

TEST(DeviceTest, ReleaseNumber) {
  // A simulator answers 1.0 whatever its version says. On a device the whole text must be one
  // finite number: "2.5.1" has a second point, " 2" starts with a space and "inf" is not finite,
  // so each gives no value rather than a partial one.
  const std::vector<std::tuple<std::string, std::string, std::optional<double>>> cases = {
      {"simulator", "whatever", 1.0},
      {"simulator", "7", 1.0},
      {"device", "2", 2.0},
      {"device", "2.5", 2.5},
      {"device", "2.5.1", std::nullopt},
      {"device", "", std::nullopt},
      {"device", " 2", std::nullopt},
      {"device", "inf", std::nullopt},
      {"device", "v3", std::nullopt},
  };
  for (auto& [env, version, expected] : cases) {
    DeviceFacts f = facts("iPhone14,2", env, 1170, 2532);
    f.version = version;
    EXPECT_EQ(Device(f).getMyReleaseNumber(), expected) << env << " " << version;
  }
}

TEST(DeviceTest, ContentRuleForOtherPixelSizes) {
  // The phone's own 1170 x 2532 must not enter the result: the pixels come from the arguments. As
  // an iPhone it keeps the width of 800, so 750 x 1334 gives a height of about 1422.93, not the
  // fixed 1422 of other devices.
  Device phone(facts("iPhone14,2", "device", 1170, 2532));
  EXPECT_NEAR(contentSizeFor(phone, 750, 1334).height, 800.0 * 1334 / 750, 1e-9);
  EXPECT_EQ(contentSizeFor(phone, 0, 0).width, ContentSize{}.width);  // no division by zero
}

TEST(LaunchDeviceTest, ImitatedDevicesPerPlatform) {
  struct Row {
    std::vector<std::string> args;
    const char* model;
    bool sim, ios, ipad, tablet;
  };
  // Without --platform the environment stays "simulator" even when --model names an iPhone, so the
  // last row is both simulator and iOS. The SM-T510 row gives its inches because their diagonal,
  // about 10.15, is what lifts it over the tablet limit.
  const std::vector<Row> rows = {
      {{}, "Desktop Simulator", true, false, false, false},
      {{"--platform", "android"}, "Pixel 7", false, false, false, false},
      {{"--platform", "ios"}, "iPhone14,2", false, true, false, false},
      {{"--platform", "ios", "--model", "iPad13,4", "--screen", "2048x2732"},
       "iPad13,4",
       false,
       true,
       true,
       false},
      {{"--platform", "android", "--model", "SM-T510", "--inches", "5.4x8.6"},
       "SM-T510",
       false,
       false,
       false,
       true},
      {{"--model", "iPhone3,1", "--screen", "640x960"}, "iPhone3,1", true, true, false, false},
  };
  for (const Row& r : rows) {
    auto parsed = parseLaunchOptions(r.args);
    ASSERT_EQ(parsed.error, "") << r.model;
    DeviceFacts f = deviceFacts(parsed.options);
    EXPECT_EQ(f.model, r.model);
    EXPECT_EQ(f.environment, r.sim ? "simulator" : "device");
    Device d(f);
    EXPECT_EQ(d.isSimulator, r.sim) << r.model;
    EXPECT_EQ(d.isiOS, r.ios) << r.model;
    EXPECT_EQ(d.is_iPad, r.ipad) << r.model;
    EXPECT_EQ(d.isAndroidTablet, r.tablet) << r.model;
  }
  // rfind from position 0 can match only at the start, so it returns 0 exactly when the model
  // begins with "iP". The simulator's default must not, or a run with no options could be taken
  // for an iOS device, as the iPhone3,1 row is.
  EXPECT_NE(std::string(defaultModel(Platform::Simulator)).rfind("iP", 0), 0u);
}

TEST(LaunchDeviceTest, NewOptionsParseAndRejectBadValues) {
  auto ok = parseLaunchOptions({"--platform", "android", "--inches", "2.5x6", "--app-version",
                                "3.2", "--screen", "640x960", "--model", "Moto G"});
  ASSERT_EQ(ok.error, "");
  DeviceFacts f = deviceFacts(ok.options);
  EXPECT_EQ(f.model, "Moto G");
  EXPECT_EQ(f.pixelWidth, 640);
  EXPECT_EQ(f.pixelHeight, 960);
  EXPECT_DOUBLE_EQ(f.displayWidthInches, 2.5);
  EXPECT_DOUBLE_EQ(f.displayHeightInches, 6.0);
  EXPECT_EQ(f.version, "3.2");
  // The version counts here because --platform android makes the environment "device"; in the
  // simulator the answer would be 1.0.
  EXPECT_EQ(Device(f).getMyReleaseNumber(), 3.2);
  EXPECT_EQ(deviceFacts(parseLaunchOptions({}).options).version, "1.0");

  // --inches takes two positive numbers joined by "x": a single number, zeros, letters, a minus
  // sign and a side of 90 are refused. An option that ends the list has no value, and an empty
  // model is refused like a missing one.
  const std::vector<std::vector<std::string>> bad = {
      {"--inches", "6"},    {"--inches", "0x0"}, {"--inches", "ax6"}, {"--inches", "2x-6"},
      {"--inches", "2x90"}, {"--model"},         {"--model", ""},     {"--app-version"},
  };
  for (auto& args : bad) {
    // The count of arguments tells the two --model cases apart in a failure: 1 when the value is
    // missing, 2 when it is empty.
    EXPECT_NE(parseLaunchOptions(args).error, "") << args[0] << " " << args.size();
  }
}

TEST(ConstsTest, ValuesAndPlatformShortKey) {
  Consts ios(Device(facts("iPhone14,2", "device", 1170, 2532)));
  Consts android(Device(facts("Pixel 7", "device", 1080, 2400, 2.7, 5.9)));
  const std::vector<std::pair<std::string_view, platform::Json>> table = {
      {consts::font, "DroidArabicKufi-Bold"},
      {consts::questionText, "DroidArabicKufi-Bold"},
      {consts::bold, "Frutiger LT Arabic"},
      {consts::levelTitleFont, "Boahmed Alhour Thin"},
      {consts::rounded1, "Boahmed Alhour Thin"},
      {consts::rounded2, "AGA Mishmish"},
      {consts::dialogText, "Ara Hamah Homs"},
      {consts::numFont, "Fredoka One"},
      {consts::appName, "velkoro"},
      {consts::allOpen, false},
  };
  for (auto& [name, value] : table) {
    EXPECT_EQ(ios.get(name), value) << name;
    EXPECT_EQ(android.get(name), value) << name;
  }
  EXPECT_EQ(ios.appShortKey(), "velkoroIos_");
  EXPECT_EQ(android.appShortKey(), "velkoroAnd_");
  EXPECT_EQ(ios.get(consts::appShortKey), "velkoroIos_");
  EXPECT_FALSE(ios.allOpen());
  // An unknown name gives a JSON null, and text() gives an empty string for a value that is not a
  // string: allOpen holds the boolean false.
  EXPECT_TRUE(ios.get("noSuchName").is_null());
  EXPECT_EQ(ios.text(consts::allOpen), "");
}

// A phone with a notch or a camera cutout, imitated on its own screen, reports its insets, and
// the content area spans what is left; a model on a screen not its own, an unlisted phone and
// the simulator report none.
TEST(LaunchDeviceTest, NotchedPhonesReportTheirSafeInsets) {
  struct Row {
    std::vector<std::string> args;
    std::string model;
    SafeInsets insets;
    ContentSize content;
  };
  // Insets are in pixels and come off the screen's height before scaling: 2532 - 141 - 102 = 2289,
  // so the content is 800 * 2289 / 1170, about 1565 high. On Android the width changes instead:
  // 1422 * 1080 / 2282 rounds to 673. Without --model the platform and screen pick the model, so
  // 1242x2688 on iOS gives iPhone11,6, while 750x1334 gives iPhone14,2 without insets.
  const std::vector<Row> rows = {
      {{"--platform", "ios", "--screen", "1170x2532"},
       "iPhone14,2",
       {.top = 141, .bottom = 102},
       {800, 800 * 2289 / 1170.0}},
      {{"--platform", "ios", "--screen", "1242x2688"},
       "iPhone11,6",
       {.top = 132, .bottom = 102},
       {800, 800 * 2454 / 1242.0}},
      // An Android phone at least 3.9 inches high keeps 1422 units of height.
      {{"--platform", "android", "--screen", "1080x2400"},
       "Pixel 7",
       {.top = 118},
       {std::round(1422 * 1080 / 2282.0), 1422}},
      {{"--platform", "android", "--screen", "1080x2340"},
       "SM-A505F",
       {.top = 80},
       {std::round(1422 * 1080 / 2260.0), 1422}},
      {{"--platform", "ios", "--screen", "750x1334"}, "iPhone14,2", {}, {800, 800 * 1334 / 750.0}},
      {{"--platform", "ios", "--model", "iPhone14,2", "--screen", "1242x2688"},
       "iPhone14,2",
       {},
       {800, 800 * 2688 / 1242.0}},
      {{"--platform", "android"}, "Pixel 7", {}, {std::round(1422 * 900 / 1600.0), 1422}},
      {{"--screen", "1170x2532"},
       "Desktop Simulator",
       {},
       {std::round(1422 * 1170 / 2532.0), 1422}},
  };
  for (const Row& r : rows) {
    auto parsed = parseLaunchOptions(r.args);
    ASSERT_EQ(parsed.error, "");
    const DeviceFacts f = deviceFacts(parsed.options);
    SCOPED_TRACE(f.model + " " + std::to_string(f.pixelWidth) + "x" +
                 std::to_string(f.pixelHeight));
    EXPECT_EQ(f.model, r.model);
    EXPECT_EQ(f.safeInsets, r.insets);
    const ContentSize c = Device(f).contentSize();
    EXPECT_NEAR(c.width, r.content.width, 1e-9);
    EXPECT_NEAR(c.height, r.content.height, 1e-9);
  }
}

}  // namespace
}  // namespace velkoro::app
