// The browser build of the game: the same start-up as the desktop program over SDL's browser
// backend, with the page's animation frames driving the engine one frame at a time (a page
// cannot loop on its own thread). The page (index.html, shell.js) mounts the browser's storage
// at /data before main() runs and passes the screen's size in device pixels as arguments.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/device.h"
#include "app/launch_options.h"
#include "engine/core/engine.h"
#include "engine/platform/wall_clock.h"
#include "engine/sdl/sdl_backend.h"
#include "engine/sdl/sdl_native.h"
#include "game/scenes.h"
#include "game/services.h"
#include "game/startup.h"
#include "level/level_catalogue.h"
#include "storage.h"
#include "web_native.h"
#include "web_services.h"

using namespace velkoro;

namespace {

struct Game {
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<web::WebNative> native;
  platform::SystemWallClock wallClock;
  std::unique_ptr<game::Startup> startup;
  std::shared_ptr<level::LevelCatalogue> catalogue;
};

Game* theGame = nullptr;

engine::SystemFacts systemFacts(const app::DeviceFacts& d) {
  engine::SystemFacts f;
  f.model = d.model;
  f.environment = d.environment;
  f.platform = "android";
  f.appVersion = d.version;
  f.pixelWidth = d.pixelWidth;
  f.pixelHeight = d.pixelHeight;
  f.displayWidthInches = d.displayWidthInches;
  f.displayHeightInches = d.displayHeightInches;
  f.servicesVersion = 12451000;
  return f;
}

// Stores are written in the page's memory as on a disk; they reach IndexedDB through a copy of
// what changed, asked for after the background writer's writes and, for every other write, at
// least every two seconds of game time (a copy with nothing changed costs a look at the files).
constexpr int64_t kCopyEveryMs = 2000;

void oneFrame() {
  theGame->engine->frame();
  static int64_t lastCopy = 0;
  const int64_t now = theGame->engine->now();
  if (now - lastCopy >= kCopyEveryMs) {
    lastCopy = now;
    web::storageChanged();
  }
}

}  // namespace

// What the page (and the browser test through it) may ask of the running game: the scene and the
// overlay in front, the game time, and a screenshot of the next frame into the page's memory.
extern "C" {
EMSCRIPTEN_KEEPALIVE const char* velkoro_scene() {
  static std::string name;
  name = theGame ? theGame->engine->scenes().currentName() : std::string();
  return name.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* velkoro_overlay() {
  static std::string name;
  name = theGame ? theGame->engine->scenes().overlayName() : std::string();
  return name.c_str();
}
EMSCRIPTEN_KEEPALIVE double velkoro_game_time() {
  return theGame ? static_cast<double>(theGame->engine->now()) : -1;
}
// Pixels per content unit and the content origin in pixels: where a content point is on screen.
EMSCRIPTEN_KEEPALIVE const double* velkoro_content_area() {
  static double a[3];
  if (!theGame) return nullptr;
  const engine::ContentArea& area = theGame->engine->display().area();
  a[0] = area.scale;
  a[1] = area.offsetX;
  a[2] = area.offsetY;
  return a;
}
// A key by the engine's name ("back", "escape" ...), down or up: the browser's back button.
EMSCRIPTEN_KEEPALIVE void velkoro_key(const char* name, int down) {
  if (!theGame) return;
  engine::RawEvent e;
  e.type = engine::RawEvent::Type::Key;
  e.key = name;
  e.keyPhase = down ? engine::KeyPhase::Down : engine::KeyPhase::Up;
  theGame->engine->feed(e);
}
// Text the phone's keyboard typed into the page's input element, for the focused field.
EMSCRIPTEN_KEEPALIVE void velkoro_type(const char* text) {
  if (!theGame) return;
  engine::RawEvent e;
  e.type = engine::RawEvent::Type::Text;
  e.text.kind = engine::TextEdit::Insert;
  e.text.text = text;
  theGame->engine->feed(e);
}
EMSCRIPTEN_KEEPALIVE void velkoro_screenshot(const char* path) {
  if (theGame) theGame->engine->requestScreenshot(path);
}
}

int main(int argc, char** argv) {
  app::ParseResult parsed =
      app::parseLaunchOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "velkoro: %s\n", parsed.error.c_str());
    return 2;
  }
  const app::LaunchOptions& opts = parsed.options;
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
  eopts.holdTimeForHttp = false;

  engine::BackendOptions b;
  b.headless = false;
  b.pixelWidth = opts.screenW;
  b.pixelHeight = opts.screenH;
  b.renderer = "opengles2";
  b.sound = true;
  auto backend = std::make_unique<engine::sdl::SdlBackend>(b);
  if (!backend->ok()) {
    std::fprintf(stderr, "velkoro: no WebGL renderer in this browser\n");
    return 2;
  }

  auto* g = new Game;  // lives as long as the page
  theGame = g;
  platform::Files files = platform::Files::desktop(opts.resDir, opts.dataDir, opts.tmpDir);
  g->engine = std::make_unique<engine::Engine>(std::move(backend), std::move(files), eopts);
  g->native = std::make_unique<web::WebNative>(systemFacts(facts));

  game::StartupOptions so;
  so.device = facts;
  so.seed = opts.seed;
  if (!opts.start.empty()) so.firstScene = opts.start;
  if (opts.level > 0) so.firstSceneParams["level"] = opts.level;
  g->startup = std::make_unique<game::Startup>(*g->engine, *g->native, g->wallClock, so,
                                               game::productionServices(web::platformServices()));
  g->catalogue = game::registerScenes(g->engine->scenes(), g->startup->context());
  if (!g->startup->run()) return 2;
  if (g->catalogue->get().size() == 0) {
    std::fprintf(stderr, "velkoro: cannot start: no puzzle catalogue\n");
    return 2;
  }
  std::puts("velkoro: started");
  // The browser calls oneFrame at its display's rate; the engine's clock keeps game time.
  emscripten_set_main_loop(oneFrame, 0, false);
  return 0;
}
