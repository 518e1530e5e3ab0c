// The backend tests run without a display or a sound card wherever they are started from (CTest,
// a shell, a debugger): SDL is pointed at its offscreen video and dummy audio drivers unless the
// environment already chose others.
#include <cstdlib>

namespace {
const bool kHeadless = [] {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  return true;
}();
}  // namespace
