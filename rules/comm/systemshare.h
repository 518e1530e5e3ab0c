#pragma once
// The share bridge: whether another app is installed, sharing a text and a picture to one of them
// or to the system's share panel, opening a link inside its app, and the device's uptime.
//
// On the desktop there are no such apps. Which ones count as installed comes from an override
// (setInstalledApps) or else from the environment variable VELKORO_INSTALLED_APPS, a comma
// separated list such as "instagram,whatsapp". A share leaves its picture and its text in the
// folder "shared" of the documents folder ("<network>.png" and "<network>.txt", "panel.*" for the
// share panel), then hands the text and that copy of the picture to the platform's share sheet
// where it has one (the browser's), or else puts the text on the clipboard.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/device.h"
#include "engine/core/native.h"
#include "engine/platform/files.h"

namespace velkoro::comm {

class SystemShare {
 public:
  static constexpr const char* kInstalledEnv = "VELKORO_INSTALLED_APPS";
  static constexpr const char* kFolder = "shared";

  // The uptime is in seconds on an iOS device, in milliseconds elsewhere (the simulator too).
  SystemShare(const platform::Files& files, engine::Native& native, const app::Device& device);

  // "facebook", "twitter", "instagram" or "whatsapp"; any other name is never installed.
  bool isServiceInstalled(std::string_view name) const;
  // Replaces the environment's list; nothing goes back to it.
  void setInstalledApps(std::optional<std::string> commaSeparated) {
    installed_ = std::move(commaSeparated);
  }

  // Hands the text and the picture (a full path inside the documents or temporary folder) to the
  // network's app. Reports nothing back; an unknown network does nothing.
  void share(std::string_view network, std::string_view text, std::string_view picturePath);
  void systemSharePanel(std::string_view text, std::string_view picturePath);
  // Opens the link in its own app; true when it was handed on.
  bool openApp(std::string_view link);
  // A monotonic reading that ignores changes of the wall clock.
  double getUpTime() const;
  // Milliseconds from a monotonic source; tests pass their own.
  void setUptimeSource(std::function<double()> ms) { uptimeMs_ = std::move(ms); }

 private:
  void leave(const std::string& stem, std::string_view text, std::string_view picturePath);

  const platform::Files& files_;
  engine::Native& native_;
  bool uptimeInSeconds_;
  std::optional<std::string> installed_;
  std::function<double()> uptimeMs_;
};

}  // namespace velkoro::comm
