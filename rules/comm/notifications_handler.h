#pragma once
// Local notifications and the push messages the game reacts to. The desktop has no notification
// centre: scheduled notifications are kept in "notifications.json" in the documents folder (what
// a phone's system would hold), and those whose time passed while the game was closed are
// dropped when the game starts again. A "new release" message offers the update in an alert.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/configuration.h"
#include "app/device.h"
#include "app/io_utils.h"
#include "engine/core/native.h"
#include "engine/platform/json.h"
#include "engine/platform/wall_clock.h"

namespace velkoro::comm {

class NotificationsHandler {
 public:
  static constexpr const char* kFile = "notifications.json";
  static constexpr const char* kUpdateTitle = "يتوفر تحديث للتطبيق";
  static constexpr const char* kUpdateBody = "يحوي تحسينات وإضافات. هل تريد التحديث الان ؟";
  static constexpr const char* kLater = "لاحقا";
  static constexpr const char* kYes = "نعم";

  // The installed release number: the version code on Android, the version text as a number on
  // iOS (nothing when it is not one), 0 in the simulator.
  static std::optional<double> installedReleaseFor(const app::Device& device,
                                                   std::int64_t androidVersionCode);

  NotificationsHandler(app::IoUtils& io, const platform::WallClock& clock, engine::Native& native,
                       const app::Configuration& config, std::optional<double> installedRelease);

  // Schedules a notification `delaySec` from now. Options: `alert` (the text), `badge` (a
  // number), `sound` (a sound file name); members of other types are left out. Returns the
  // notification's handle.
  platform::Json scheduleNotification(double delaySec, const platform::Json& options);
  // Cancels every scheduled notification.
  void cancelNotification();
  // Reacts to a push or notification table: "new release" runs the release check, every other
  // type is ignored.
  void handleMsg(const platform::Json& msg);

  // The scheduled notifications, each {"id", "fireAt" (seconds since the epoch), and the options}.
  const platform::Json& scheduled() const { return scheduled_; }

  // The game's link opener, once it is loaded; until then links go to the platform's opener.
  void setLinkOpener(std::function<bool(const std::string&)> open) { openLink_ = std::move(open); }

 private:
  void releaseCheck(const platform::Json& msg);
  void dropPast();
  void save();

  app::IoUtils& io_;
  const platform::WallClock& clock_;
  engine::Native& native_;
  const app::Configuration& config_;
  std::optional<double> installed_;
  std::function<bool(const std::string&)> openLink_;
  platform::Json scheduled_ = platform::Json::array();
  std::int64_t nextId_ = 1;
  // The saved file could not be read and could not be moved aside either: it is left as it is,
  // and this run keeps its notifications in memory.
  bool held_ = false;
};

}  // namespace velkoro::comm
