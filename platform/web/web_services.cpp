/*
 * Takes the desktop build's service table and clears its push entry.
 */
#include "web_services.h"

#include "desktop_services.h"

namespace velkoro::web {

app::PlatformServices platformServices() {
  app::PlatformServices p = desktop::platformServices();
  p.push = nullptr;
  return p;
}

}  // namespace velkoro::web
