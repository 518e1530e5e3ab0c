#pragma once
// The one way the game opens a link: store pages, the maker's pages and accounts, promotion
// links. Whatever a caller holds (a configuration value, a list entry) goes through here, so the
// rules about links that are not set and links that need an app are in one place.
#include <string>

namespace velkoro::app {

class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // True when something was opened; "" and "xxx" (a link that is not set) open nothing.
  virtual bool openURL(const std::string& link) = 0;
};

}  // namespace velkoro::app
