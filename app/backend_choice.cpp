/*
 * Builds a windowless backend of the requested screen size for every launch; the headless option
 * only silences the notice.
 */
#include "app/backend_choice.h"

#include <cstdio>

namespace velkoro::app {

std::unique_ptr<engine::Backend> makeBackend(const LaunchOptions& opts) {
  if (!opts.headless) std::fprintf(stderr, "velkoro: no window backend yet, running headless\n");
  return std::make_unique<engine::NullBackend>(opts.screenW, opts.screenH);
}

}  // namespace velkoro::app
