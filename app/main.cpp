// The desktop build of the game: a window, or a headless run for tests and screenshots.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/backend_choice.h"
#include "app/demo_scene.h"
#include "app/launch_options.h"
#include "engine/core/engine.h"
#include "engine/core/input_script.h"

using namespace velkoro;

namespace {
// The logical screen: 1422 units high where the screen is tall enough (tablets, the simulator,
// most phones), else 800 units wide; the other side follows the screen's shape.
engine::EngineOptions contentFor(const app::LaunchOptions& o) {
  engine::EngineOptions e;
  // The cast keeps the fraction: 1600 / 900 gives 1.78, where integer division would give 1.
  double r = static_cast<double>(o.screenH) / o.screenW;
  // Ios fixes the width and derives the height; the other platforms do the reverse. At 900 x 1600
  // both give 800 x 1422: 800 * 1.778 rounds to 1422, and 1422 / 1.778 rounds to 800.
  if (o.platform == app::Platform::Ios) {
    e.contentWidth = 800;
    e.contentHeight = std::round(800 * r);
  } else {
    e.contentHeight = 1422;
    e.contentWidth = std::round(1422 / r);
  }
  return e;
}
}  // namespace

int main(int argc, char** argv) {
  app::ParseResult parsed =
      app::parseLaunchOptions(std::vector<std::string>(argv + 1, argv + argc));
  // The error is looked at before help, so when both are set the exit code is 2.
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "velkoro: %s\n%s", parsed.error.c_str(), app::usage());
    return 2;
  }
  const app::LaunchOptions& opts = parsed.options;
  if (opts.help) {
    std::fputs(app::usage(), stdout);
    return 0;
  }

  // The script is read before the engine exists, so an unreadable or malformed one ends the run
  // before a backend is made.
  std::vector<engine::ScriptAction> script;
  if (!opts.input.empty()) {
    std::ifstream in(opts.input);
    if (!in) {
      std::fprintf(stderr, "velkoro: cannot read input script %s\n", opts.input.c_str());
      return 2;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    engine::ScriptParse p = engine::parseInputScript(ss.str());
    if (!p.ok()) {
      std::fprintf(stderr, "velkoro: %s:%d: %s\n", opts.input.c_str(), p.errorLine,
                   p.error.c_str());
      return 2;
    }
    script = std::move(p.actions);
  }

  platform::Files files = platform::Files::desktop(opts.resDir, opts.dataDir, opts.tmpDir);
  engine::EngineOptions eopts = contentFor(opts);
  // Without a given seed the clock in whole seconds is used, so two runs begun in the same second
  // share one.
  eopts.seed = opts.seed.value_or(static_cast<uint64_t>(std::time(nullptr)));
  engine::Engine eng(app::makeBackend(opts), std::move(files), eopts);

  eng.scenes().registerScene("demo", [] { return std::make_unique<app::DemoScene>(); });
  eng.scenes().registerScene("demo_dialog", [] { return std::make_unique<app::DemoDialog>(); });

  // Declared after eng, so it is destroyed first, while the engine it was given still exists.
  engine::ScriptPlayer player(eng, std::move(script));
  player.attach();

  std::string start = opts.start.empty() ? "demo" : opts.start;
  if (!eng.scenes().gotoScene(start)) return 2;

  eng.run(opts.runMs);
  // run has returned by now, so the picture is of the last frame. A failed write exits with 1,
  // apart from the 2 of start-up errors.
  if (!opts.screenshot.empty() && !eng.backend().saveScreenshot(opts.screenshot)) {
    std::fprintf(stderr, "velkoro: could not write the screenshot %s\n", opts.screenshot.c_str());
    return 1;
  }
  return 0;
}
