/*
 * Turns the command line into LaunchOptions, and those options into the device facts the game is
 * shown. The parser walks the arguments once from left to right and returns at the first one it
 * cannot accept; a repeated option overwrites its earlier value. Rules that tie two options
 * together are checked after the walk, because the options may come in any order. deviceFacts then
 * settles the model name before anything that is looked up by it.
 */
#include "app/launch_options.h"
#include "app/phone_models.h"
#include "engine/platform/number_text.h"

#include <charconv>
#include <cstdio>
#include <type_traits>

#include "engine/core/input_script.h"
#include "engine/platform/datetime.h"

namespace velkoro::app {

const char* usage() {
  return "usage: velkoro [options]\n"
         "  --headless              draw offscreen, run as fast as possible\n"
         "  --skip-frames           headless: draw only the frames a screenshot keeps\n"
         "  --sound                 headless: play sounds through the sound device\n"
         "  --report-first-frame    print when the first frame is drawn (benchmarks)\n"
         "  --data-dir DIR          documents folder (saved state)\n"
         "  --res-dir DIR           resources folder\n"
         "  --tmp-dir DIR           temporary folder\n"
         "  --platform P            simulator | android | ios (device facts to imitate)\n"
         "  --screen WxH            device pixels (default 900x1600)\n"
         "  --start SCENE           open SCENE first\n"
         "  --level N               level to open with --start scene_level\n"
         "  --run-ms N              run N ms of game time, then exit\n"
         "  --screenshot FILE       with --run-ms: save the last frame as a PNG\n"
         "  --input FILE            replay a timed script of touches and keys\n"
         "  --bot                   a player bot plays the game from the main menu through the\n"
         "                          touch path and writes a report into DATA-DIR/bot\n"
         "  --seed N                fix the random generator\n"
         "  --start-time WHEN       headless: the date the run starts on, \"2027-01-04 10:00:00\"\n"
         "                          (UTC) or seconds since 1970; the game time moves it on\n"
         "                          (default 2027-01-04 10:00:00)\n"
         "  --renderer R            opengles2 | opengl | software\n"
         "  --model NAME            device model name to imitate (iPad..., iPhone..., Pixel 7)\n"
         "  --inches WxH            display size in inches (for example 2.7x5.9)\n"
         "  --app-version TEXT      application version text (default 1.0)\n"
         "  --services-version N    version of the platform's services library to imitate\n"
         "                          (default 12451000; iOS has none)\n"
         "  --version               print the version and the build's git revision\n"
         "  --verbose               print the information lines too (by default only warnings\n"
         "                          and errors)\n";
}

const char* toString(Platform p) {
  switch (p) {
    case Platform::Simulator:
      return "simulator";
    case Platform::Android:
      return "android";
    case Platform::Ios:
      return "ios";
  }
  // Reached only by a value outside the enumerators. The switch has no default, so compilers can
  // warn when a new platform is not handled.
  return "?";
}

namespace {
// True only when the whole text is a number, so "12px" and "" are refused. In the integer branch
// out may already hold 12 after "12px" fails, so callers must look at the result before they use
// it. An unsigned T refuses a minus sign.
template <class T>
bool number(const std::string& s, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    const auto v = platform::wholeNumber(s);
    if (v) out = static_cast<T>(*v);
    return v.has_value();
  } else {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
  }
}
}  // namespace

// Expects the arguments without the program name, since a word that is no option is an error. When
// error is set, options holds just what was read before it, so callers must check error first.
ParseResult parseLaunchOptions(const std::vector<std::string>& args) {
  ParseResult r;
  LaunchOptions& o = r.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument whatever it looks like, so "--model --bot" names a model "--bot".
    // Moving i on keeps the loop from reading the value as an option; a still refers to the option
    // itself, for the messages.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        r.error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--bot") {
      o.bot = true;
    } else if (a == "--skip-frames") {
      o.skipFrames = true;
    } else if (a == "--sound") {
      o.sound = true;
    } else if (a == "--report-first-frame") {
      o.reportFirstFrame = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--data-dir" || a == "--res-dir" || a == "--tmp-dir") {
      if (!value(v)) return r;
      // An empty folder name would put the saved state in whatever folder the program runs in.
      if (v.empty()) {
        r.error = a + " needs a folder name";
        return r;
      }
      (a == "--data-dir" ? o.dataDir : a == "--res-dir" ? o.resDir : o.tmpDir) = v;
    } else if (a == "--platform") {
      if (!value(v)) return r;
      if (v == "simulator")
        o.platform = Platform::Simulator;
      else if (v == "android")
        o.platform = Platform::Android;
      else if (v == "ios")
        o.platform = Platform::Ios;
      else {
        r.error = "--platform must be simulator, android or ios";
        return r;
      }
    } else if (a == "--screen") {
      if (!value(v)) return r;
      // "900x1600" splits at index 3 into 900 and 1600. The npos test must come first, as npos + 1
      // wraps to 0. In "900x1600x2" the second part is "1600x2", which is not a number. Each side
      // must lie from 64 to 8192.
      auto x = v.find('x');
      if (x == std::string::npos || !number(v.substr(0, x), o.screenW) ||
          !number(v.substr(x + 1), o.screenH) || o.screenW < 64 || o.screenH < 64 ||
          o.screenW > 8192 || o.screenH > 8192) {
        r.error = "--screen must be WxH, for example 900x1600";
        return r;
      }
    } else if (a == "--start") {
      if (!value(o.start)) return r;
      if (o.start.empty()) {
        r.error = "--start needs a scene name";
        return r;
      }
    } else if (a == "--level") {
      if (!value(v)) return r;
      // Refusing 0 keeps it free to mean that no level was given, which the check after the loop
      // relies on.
      if (!number(v, o.level) || o.level < 1) {
        r.error = "--level must be a level number from 1";
        return r;
      }
    } else if (a == "--run-ms") {
      if (!value(v)) return r;
      // Negative values are refused, so the default of -1 still means no time limit was given when
      // --screenshot is checked below.
      if (!number(v, o.runMs) || o.runMs < 0 || o.runMs > engine::kMaxScriptTimeMs) {
        r.error = "--run-ms must be a whole number of ms, at most " +
                  std::to_string(engine::kMaxScriptTimeMs);
        return r;
      }
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return r;
      if (o.screenshot.empty()) {
        r.error = "--screenshot needs a file name";
        return r;
      }
    } else if (a == "--input") {
      if (!value(o.input)) return r;
      if (o.input.empty()) {
        r.error = "--input needs a file name";
        return r;
      }
    } else if (a == "--seed") {
      if (!value(v)) return r;
      // Has no starting value: it is read only after number() has succeeded and filled it.
      uint64_t s;
      if (!number(v, s)) {
        r.error = "--seed must be a whole number";
        return r;
      }
      o.seed = s;
    } else if (a == "--start-time") {
      if (!value(v)) return r;
      std::time_t t = 0;
      // Seconds are tried first. The text "2027-01-04 10:00:00" stops at the first dash, so it is
      // no whole number and goes on to the date parser, while a bare "2027" is taken as 2027
      // seconds after 1970.
      if (number(v, t) && t >= 0) {
        o.startTime = t;
      } else if (std::optional<std::time_t> d = platform::parseDateTime(v, false)) {
        o.startTime = *d;
      } else {
        r.error =
            "--start-time must be a date such as \"2027-01-04 10:00:00\" or seconds since 1970";
        return r;
      }
    } else if (a == "--renderer") {
      if (!value(o.renderer)) return r;
    } else if (a == "--model") {
      if (!value(o.model)) return r;
      if (o.model.empty()) {
        r.error = "--model needs a name";
        return r;
      }
    } else if (a == "--inches") {
      if (!value(v)) return r;
      auto x = v.find('x');
      double w = 0, h = 0;
      // The ranges are written as negated conditions so that a NaN, for which every comparison is
      // false, is refused too. A side of exactly 0.5 is refused and one of 40 is accepted. The
      // options are set only once both sides have passed.
      if (x == std::string::npos || !number(v.substr(0, x), w) || !number(v.substr(x + 1), h) ||
          !(w > 0.5 && w <= 40) || !(h > 0.5 && h <= 40)) {
        r.error = "--inches must be WxH in inches, for example 2.7x5.9";
        return r;
      }
      o.inchesW = w;
      o.inchesH = h;
    } else if (a == "--app-version") {
      if (!value(o.appVersion)) return r;
    } else if (a == "--services-version") {
      if (!value(v)) return r;
      long n = 0;
      if (!number(v, n) || n < 0) {
        r.error = "--services-version must be a whole number";
        return r;
      }
      o.servicesVersion = n;
    } else {
      r.error = "unknown option " + a;
      return r;
    }
  }
  // These checks do not return, so when several fail the last one gives the message: --bot with
  // both --input and --start reports --start.
  if (!o.screenshot.empty() && o.runMs < 0) r.error = "--screenshot needs --run-ms";
  // The level is a parameter of the level screen; alone it would be dropped without a word.
  if (o.level > 0 && o.start != "scene_level") r.error = "--level needs --start scene_level";
  // The bot is the only finger of its run, and it starts where a player starts.
  if (o.bot && !o.input.empty()) r.error = "--bot plays alone: it cannot take --input";
  if (o.bot && !o.start.empty()) r.error = "--bot starts on the main menu: it cannot take --start";
  if (o.skipFrames && !o.headless) r.error = "--skip-frames needs --headless";
  // Tests whether a time was given, not its value, so --start-time 0 counts as given.
  if (o.startTime && !o.headless) r.error = "--start-time needs --headless";
  return r;
}

const char* defaultModel(Platform p) {
  switch (p) {
    case Platform::Simulator:
      return "Desktop Simulator";
    case Platform::Android:
      return "Pixel 7";
    case Platform::Ios:
      return "iPhone14,2";
  }
  return "Desktop Simulator";
}

// The model is the one named, else the first listed phone with this screen, else the platform's
// default. Android at 1080x2340 gives SM-A505F; at 900x1600 no listed phone fits and Pixel 7
// stays.
DeviceFacts deviceFacts(const LaunchOptions& o) {
  DeviceFacts f;
  f.model = o.model.empty() ? defaultModel(o.platform) : o.model;
  // Without a model named, a phone's screen is imitated as the listed phone that has it.
  if (o.model.empty() && o.platform != Platform::Simulator)
    if (auto phone = phoneWithScreen(o.platform == Platform::Ios, o.screenW, o.screenH))
      f.model = phone->model;
  f.environment = o.platform == Platform::Simulator ? "simulator" : "device";
  f.pixelWidth = o.screenW;
  f.pixelHeight = o.screenH;
  const bool android = o.platform == Platform::Android;
  // Each side falls back separately, and the simulator shares the iOS sizes.
  f.displayWidthInches = o.inchesW.value_or(android ? 2.7 : 2.5);
  f.displayHeightInches = o.inchesH.value_or(android ? 5.9 : 5.4);
  f.version = o.appVersion;
  // Needs the final f.model. Android at 1080x2340 gets a top inset of 80, while Pixel 7 at
  // 900x1600 gets none because its listed screen is 1080x2400. The simulator keeps the default
  // insets even when a listed phone is named.
  if (o.platform != Platform::Simulator) f.safeInsets = safeInsetsOf(f.model, o.screenW, o.screenH);
  return f;
}

}  // namespace velkoro::app
