// Links in the browser open in a new tab of its own, and only web links: the page cannot start
// the phone's other apps the way the desktop's opener hands on their schemes.
#include <emscripten.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/platform/url_opener.h"

namespace velkoro::platform {

namespace {

// Without an opener the new tab cannot reach back into the game's page; window.open then gives
// no handle either, so a link handed to the browser counts as opened.
// The JavaScript inside is not C++: the formatter leaves it alone.
// clang-format off
EM_JS(void, velkoro_open_tab, (const char* url), {
  window.open(UTF8ToString(url), "_blank", "noopener");
});
// clang-format on

}  // namespace

// argv is {opener, link}, as UrlOpener hands it on.
bool spawnDetached(const std::vector<std::string>& argv) {
  if (argv.size() != 2) return false;
  const std::string& url = argv[1];
  // UrlOpener has checked the link; of its schemes only the web's two open here.
  const size_t colon = url.find(':');
  std::string scheme = url.substr(0, colon == std::string::npos ? 0 : colon);
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme != "http" && scheme != "https") return false;
  velkoro_open_tab(url.c_str());
  return true;
}

}  // namespace velkoro::platform
