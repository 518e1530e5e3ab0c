#pragma once
// Hands links to the desktop's opener (xdg-open). Links come from configuration that a server can
// change, so only web links and the few app link schemes the game itself uses get through, and the
// opener is started directly with an argument list, never through a shell.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velkoro::platform {

// The schemes that may be opened besides http and https: the apps the game links to for following
// and sharing.
const std::vector<std::string>& appLinkSchemes();

// True for an http, https or app link scheme link (the scheme in any case) with something after
// the scheme and no blanks or control characters anywhere.
bool isOpenableUrl(std::string_view url);

// Starts argv[0] (looked up on PATH) with the arguments, without waiting for it to finish; true
// when it started. The child is reaped in the background.
bool spawnDetached(const std::vector<std::string>& argv);

class UrlOpener {
 public:
  using Spawn = std::function<bool(const std::vector<std::string>& argv)>;
  // Tests pass a spawn function of their own, so that no browser opens.
  explicit UrlOpener(Spawn spawn = spawnDetached, std::string program = "xdg-open")
      : spawn_(std::move(spawn)), program_(std::move(program)) {}

  // False, starting nothing, for a link that is not openable or when the opener cannot start.
  bool open(std::string_view url) const;

 private:
  Spawn spawn_;
  std::string program_;
};

}  // namespace velkoro::platform
