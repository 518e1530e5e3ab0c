#pragma once
// The command line of the desktop build.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velkoro::app {

enum class Platform { Simulator, Android, Ios };

struct LaunchOptions {
  bool headless = false;
  std::optional<std::string> dataDir, resDir, tmpDir;
  Platform platform = Platform::Simulator;
  int screenW = 900, screenH = 1600;
  std::string start;       // scene to open instead of the main menu
  int level = 0;           // with --start scene_level
  int64_t runMs = -1;      // stop after this much game time
  std::string screenshot;  // with runMs: the last frame
  std::string input;       // timed input script
  std::optional<uint64_t> seed;
  std::string renderer;  // force a renderer: opengles2, opengl, software
  bool help = false;
};

struct ParseResult {
  LaunchOptions options;
  std::string error;  // empty when fine
};

ParseResult parseLaunchOptions(const std::vector<std::string>& args);
const char* usage();
const char* toString(Platform p);

}  // namespace velkoro::app
