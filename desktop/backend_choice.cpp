/*
 * Copies the launch options into the SDL backend's options and starts SDL, falling back to a null
 * backend of the same pixel size when SDL reports it is not ok.
 */
#include "desktop/backend_choice.h"

#include <cstdio>

#include "engine/platform/log.h"
#include "engine/sdl/sdl_backend.h"

namespace velkoro::desktop {

using namespace velkoro::app;

std::unique_ptr<engine::Backend> makeBackend(const LaunchOptions& opts,
                                             const std::string& iconFile) {
  engine::BackendOptions b;
  b.headless = opts.headless;
  b.pixelWidth = opts.screenW;
  b.pixelHeight = opts.screenH;
  b.renderer = opts.renderer;
  // A headless run stays silent unless sound is asked for; otherwise sound is on whatever
  // opts.sound says.
  b.sound = !opts.headless || opts.sound;
  b.title = "برنقوز";
  b.iconFile = iconFile;
  auto sdl = std::make_unique<engine::sdl::SdlBackend>(b);
  if (sdl->ok()) return sdl;
  // No video at all (no display, no renderer): the game still runs, drawing nothing.
  platform::log::warning("velkoro: no renderer; running without drawing");
  sdl.reset();
  return std::make_unique<engine::NullBackend>(opts.screenW, opts.screenH);
}

}  // namespace velkoro::desktop
