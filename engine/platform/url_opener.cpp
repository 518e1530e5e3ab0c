#include "engine/platform/url_opener.h"

#include <algorithm>
#include <cctype>

namespace velkoro::platform {

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

const std::vector<std::string>& appLinkSchemes() {
  // The apps the game follows the maker on and shares to. Store pages are web links.
  static const std::vector<std::string> schemes{"instagram", "twitter", "fb", "whatsapp"};
  return schemes;
}

bool isOpenableUrl(std::string_view url) {
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) return false;
  }
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  const std::string scheme = lower(url.substr(0, colon));
  std::string_view rest = url.substr(colon + 1);
  if (scheme == "http" || scheme == "https") {
    // A host is required: "https:" or "https:///x" opens nothing useful.
    return rest.size() > 2 && rest.substr(0, 2) == "//" && rest[2] != '/';
  }
  const auto& apps = appLinkSchemes();
  if (std::find(apps.begin(), apps.end(), scheme) == apps.end()) return false;
  return !rest.empty();
}

bool UrlOpener::open(std::string_view url) const {
  if (!isOpenableUrl(url) || !spawn_) return false;
  return spawn_({program_, std::string(url)});
}

}  // namespace velkoro::platform
