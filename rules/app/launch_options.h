#pragma once
// The command line of the desktop build.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "app/device.h"

namespace velkoro::app {

enum class Platform { Simulator, Android, Ios };

// The calendar date a headless run starts on unless --start-time gives another (2027-01-04
// 10:00:00 UTC): its clock then moves with the game time only, so two runs repeat exactly.
constexpr std::time_t kHeadlessStartTime = 1799056800;

struct LaunchOptions {
  bool headless = false;
  bool skipFrames = false;        // headless: draw only the frames that are kept
  bool sound = false;             // headless: sound through the device, not SDL's dummy driver
  bool reportFirstFrame = false;  // print the first frame's time and scene on stdout
  std::optional<std::string> dataDir, resDir, tmpDir;
  Platform platform = Platform::Simulator;
  int screenW = 900, screenH = 1600;
  std::string start;       // scene to open instead of the main menu
  int level = 0;           // with --start scene_level
  int64_t runMs = -1;      // stop after this much game time
  std::string screenshot;  // with runMs: the last frame
  std::string input;       // timed input script
  std::optional<uint64_t> seed;
  // Headless: the calendar time when the run starts (seconds since 1970 UTC); a window keeps
  // the system's clock.
  std::optional<std::time_t> startTime;
  std::string renderer;  // force a renderer: opengles2, opengl, software
  // Device facts to imitate; empty / unset means the platform's default (see deviceFacts).
  std::string model;
  std::optional<double> inchesW, inchesH;  // display size in inches
  std::string appVersion = "1.0";
  // The platform's services library (Android and the simulator); 12451000 when not given.
  std::optional<long> servicesVersion;
  // A player bot drives the game through the touch path (desktop/bot.h).
  bool bot = false;
  bool help = false;
  bool version = false;
  bool verbose = false;  // information lines too, not only warnings and errors
};

struct ParseResult {
  LaunchOptions options;
  std::string error;  // empty when fine
};

ParseResult parseLaunchOptions(const std::vector<std::string>& args);
const char* usage();
const char* toString(Platform p);

// The model name imitated by default: a desktop name (not beginning with "iP") for the
// simulator, "Pixel 7" for android, "iPhone14,2" for ios.
const char* defaultModel(Platform p);

// What the platform would report for these options: the model (--model, or the listed phone of
// that screen (app/phone_models.h), or the default), its safe insets on that screen, the
// environment ("simulator" for the simulator, else "device"), the screen pixels, the display
// inches (--inches, or a phone of the platform's usual size: 2.7x5.9 for android, 2.5x5.4 for ios
// and the simulator) and the version text.
DeviceFacts deviceFacts(const LaunchOptions& o);

}  // namespace velkoro::app
