// The desktop build of the game: a window, or a headless run for tests and screenshots.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/device.h"
#include "app/launch_options.h"
#include "app/scene_names.h"
#include "desktop/backend_choice.h"
#include "desktop/blocks_demo_scene.h"
#include "desktop/bot.h"
#include "desktop/chrome_demo_scene.h"
#include "desktop/demo_scene.h"
#include "desktop/gallery_scene.h"
#include "desktop_services.h"
#include "engine/core/engine.h"
#include "engine/core/game_wall_clock.h"
#include "engine/core/input_script.h"
#include "engine/platform/build_version.h"
#include "engine/platform/log.h"
#include "engine/platform/wall_clock.h"
#include "engine/sdl/sdl_native.h"
#include "game/scenes.h"
#include "game/services.h"
#include "game/startup.h"
#include "level/level_catalogue.h"

using namespace velkoro;

namespace {

engine::SystemFacts systemFacts(const app::DeviceFacts& d, const app::LaunchOptions& o) {
  engine::SystemFacts f;
  f.model = d.model;
  f.environment = d.environment;
  f.platform = o.platform == app::Platform::Ios ? "ios" : "android";
  f.appVersion = d.version;
  f.pixelWidth = d.pixelWidth;
  f.pixelHeight = d.pixelHeight;
  f.displayWidthInches = d.displayWidthInches;
  f.displayHeightInches = d.displayHeightInches;
  f.servicesVersion = o.platform == app::Platform::Ios ? 0 : o.servicesVersion.value_or(12451000);
  return f;
}

bool readScript(const std::string& path, std::vector<engine::ScriptAction>& out) {
  std::error_code ec;
  // A folder opens as a stream too, and would read as an empty script.
  std::ifstream in(path);
  if (!std::filesystem::is_regular_file(path, ec) || !in) {
    platform::log::error("velkoro: cannot read input script %s", path.c_str());
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  engine::ScriptParse p = engine::parseInputScript(ss.str());
  if (!p.ok()) {
    platform::log::error("velkoro: %s:%d: %s", path.c_str(), p.errorLine, p.error.c_str());
    return false;
  }
  out = std::move(p.actions);
  return true;
}

// The folders the options name, checked before anything runs: a resources folder must be there,
// and the documents and temporary folders must be folders or be made (a file in the documents'
// place would leave nothing of the run saved, one in the temporary folder's every download of the
// run, a promotion's picture among them, with nowhere to go). A documents folder that is there
// but cannot be written (read-only, full) is not refused: the game says so and plays on in memory.
bool foldersUsable(const app::LaunchOptions& o) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (o.resDir && !fs::is_directory(*o.resDir, ec)) {
    platform::log::error("velkoro: --res-dir %s is not a folder", o.resDir->c_str());
    return false;
  }
  auto madeFolder = [&ec](const char* option, const std::string& dir) {
    if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) {
      platform::log::error("velkoro: %s %s is not a folder", option, dir.c_str());
      return false;
    }
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) {
      platform::log::error("velkoro: %s %s cannot be made: %s", option, dir.c_str(),
                           ec ? ec.message().c_str() : "not a folder");
      return false;
    }
    return true;
  };
  if (o.dataDir && !madeFolder("--data-dir", *o.dataDir)) return false;
  return !o.tmpDir || madeFolder("--tmp-dir", *o.tmpDir);
}

// The resources of an installed game: share/velkoro beside the bin/ folder the program is in
// (as the install rules place them), wherever the tree was installed. Nothing there (a program run
// from its build folder): the folder the build generated.
std::optional<std::string> installedResources() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  const std::filesystem::path res = (exe.parent_path() / VELKORO_INSTALLED_RES).lexically_normal();
  if (!std::filesystem::is_regular_file(res / "data" / "puzzles.json", ec)) return std::nullopt;
  return res.string();
}

// The window's icon, among the desktop icons the build draws into the resources.
constexpr const char* kWindowIcon = "icons/hicolor/128x128/apps/com.velkoro.wordblocks.png";

}  // namespace

int main(int argc, char** argv) {
  app::ParseResult parsed =
      app::parseLaunchOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    platform::log::error("velkoro: %s (velkoro --help lists the options)", parsed.error.c_str());
    return 2;
  }
  const app::LaunchOptions& opts = parsed.options;
  if (opts.help) {
    std::fputs(app::usage(), stdout);
    return 0;
  }
  if (opts.version) {
    std::puts(platform::versionLine("velkoro").c_str());
    return 0;
  }
  if (opts.verbose) platform::log::setLevel(platform::log::Level::Info);

  if (!foldersUsable(opts)) return 2;
  std::vector<engine::ScriptAction> script;
  if (!opts.input.empty() && !readScript(opts.input, script)) return 2;

  app::DeviceFacts facts = app::deviceFacts(opts);
  app::ContentSize content = app::Device(facts).contentSize();
  engine::EngineOptions eopts;
  eopts.contentWidth = content.width;
  eopts.contentHeight = content.height;
  eopts.seed = opts.seed.value_or(1);
  const app::SafeInsets& in = facts.safeInsets;
  eopts.safeInsets = {.top = static_cast<double>(in.top),
                      .bottom = static_cast<double>(in.bottom),
                      .left = static_cast<double>(in.left),
                      .right = static_cast<double>(in.right)};
  eopts.skipFrames = opts.skipFrames;
  eopts.reportFirstFrame = opts.reportFirstFrame;
  platform::Files files = platform::Files::desktop(opts.resDir ? opts.resDir : installedResources(),
                                                   opts.dataDir, opts.tmpDir);
  platform::log::info("velkoro: resources from %s", files.root(platform::Folder::Resource).c_str());
  const std::string icon = files.root(platform::Folder::Resource) + "/" + kWindowIcon;
  engine::Engine eng(desktop::makeBackend(opts, icon), std::move(files), eopts);
  engine::sdl::SdlNative native(systemFacts(facts, opts), opts.headless);
  // A window lives on the system's calendar and uptime. A headless run lives on the game's
  // clock from a fixed start date, so the same touches give the same game however fast the
  // machine runs it: the dates in the stores and analytics, the ad and review windows and the
  // network clock's uptime all follow the game time.
  platform::SystemWallClock systemClock;
  engine::GameWallClock gameClock(
      eng.clock(), static_cast<double>(opts.startTime.value_or(app::kHeadlessStartTime)));
  const platform::WallClock& wallClock =
      opts.headless ? static_cast<const platform::WallClock&>(gameClock) : systemClock;

  game::StartupOptions so;
  so.device = facts;
  // A window seeds its random numbers from the time; a headless run repeats exactly unless told
  // otherwise with --seed.
  so.seed = opts.seed;
  if (opts.headless && !so.seed) so.seed = 1;
  if (opts.headless) so.uptimeMs = [&gameClock] { return gameClock.uptimeMs(); };
  if (!opts.start.empty()) so.firstScene = opts.start;
  if (opts.level > 0) so.firstSceneParams["level"] = opts.level;
  game::Startup startup(eng, native, wallClock, so,
                        game::productionServices(desktop::platformServices()));
  app::Context& ctx = startup.context();

  // The game's screens, then the demo screens only the desktop opens. Each gets the context;
  // the services in it are loaded by startup.run().
  std::shared_ptr<level::LevelCatalogue> catalogue = game::registerScenes(eng.scenes(), ctx);
  eng.scenes().registerScene("demo", [] { return std::make_unique<desktop::DemoScene>(); });
  eng.scenes().registerScene("demo_dialog", [] { return std::make_unique<desktop::DemoDialog>(); });
  eng.scenes().registerScene("gallery", [] { return std::make_unique<desktop::GalleryScene>(); });
  eng.scenes().registerScene("chrome-demo",
                             [&ctx] { return std::make_unique<desktop::ChromeDemoScene>(ctx); });
  eng.scenes().registerScene(
      "blocks-demo", [&ctx] { return std::make_unique<desktop::BlocksDemoScene>(&*ctx.sounds); });

  engine::ScriptPlayer player(eng, std::move(script));
  player.attach();
  std::unique_ptr<desktop::Bot> bot;
  if (opts.bot) {
    desktop::BotOptions bo;
    bo.platform = app::toString(opts.platform);
    bo.documents = eng.files().root(platform::Folder::Documents);
    bo.reportDir = bo.documents + "/bot";
    if (const char* n = std::getenv("VELKORO_BOT_LEVELS")) bo.levelsPerRun = std::atoi(n);
    bo.packLockFacts = [&ctx] { return economy::packLockFacts(ctx); };
    // The same run with a script in the bot's place: its fault scripts replay through it.
    for (int i = 0; i < argc; ++i) {
      const std::string a = argv[i];
      if (a == "--bot") continue;
      if (!bo.replay.empty()) bo.replay += " ";
      bo.replay += a;
    }
    bot = std::make_unique<desktop::Bot>(eng, *catalogue, bo);
    bot->attach();
  }
  if (!startup.run()) return 2;
  // Without its puzzles there is no game: said now, rather than a dialog that all is solved.
  if (catalogue->get().size() == 0) {
    platform::log::error("velkoro: cannot start: no puzzle catalogue in %s/data/puzzles.json",
                         eng.files().root(platform::Folder::Resource).c_str());
    eng.scenes().destroyAll();
    return 2;
  }

  eng.run(opts.runMs);
  if (bot) bot->finish();
  bool shot = opts.screenshot.empty() || eng.backend().saveScreenshot(opts.screenshot);
  // The screens use the services start-up owns, so they go before start-up does.
  eng.scenes().destroyAll();
  if (!shot) {
    platform::log::error("velkoro: could not write the screenshot %s", opts.screenshot.c_str());
    return 1;
  }
  if (eng.failedScreenshots() > 0) {
    platform::log::error("velkoro: %d screenshot(s) of the input script could not be written",
                         eng.failedScreenshots());
    return 1;
  }
  // The game played on in memory; the run still reports that what it did was not kept.
  if (ctx.io->failedWrites() > 0) {
    platform::log::error("velkoro: %d save(s) of this run failed", ctx.io->failedWrites());
    return 1;
  }
  return 0;
}
