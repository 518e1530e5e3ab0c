#pragma once
// The link opener of the game. A link that is not set ("" or "xxx") opens nothing. On Android an
// Instagram link opens in the Instagram app when it is installed and nowhere otherwise (the web
// page would only ask the player to install the app); every other link goes to the platform's URL
// opener, which takes only the schemes it knows and never runs a shell.
#include <string>
#include <string_view>

#include "app/device.h"
#include "app/link_opener.h"
#include "comm/systemshare.h"
#include "engine/core/native.h"

namespace velkoro::screens {

// Whether a link holds a value at all.
bool linkIsSet(std::string_view link);

class Browser : public app::LinkOpener {
 public:
  Browser(engine::Native& native, comm::SystemShare& share, const app::Device& device)
      : native_(native), share_(share), device_(device) {}
  bool openURL(const std::string& link) override;

 private:
  engine::Native& native_;
  comm::SystemShare& share_;
  const app::Device& device_;
};

}  // namespace velkoro::screens
