#include "comm/notifications_handler.h"
#include "engine/platform/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/platform/log.h"

namespace velkoro::comm {

namespace {

using platform::Json;

// A number, or a text that is exactly one (push payloads often carry numbers as text).
std::optional<double> readNumber(const Json* v) {
  if (!v) return std::nullopt;
  if (auto n = platform::asNumber(*v)) {
    if (std::isfinite(*n)) return n;
    return std::nullopt;
  }
  auto s = platform::asString(*v);
  if (!s || s->empty()) return std::nullopt;
  const auto n = platform::wholeNumber(*s);
  if (!n || !std::isfinite(*n)) return std::nullopt;
  return n;
}

}  // namespace

std::optional<double> NotificationsHandler::installedReleaseFor(const app::Device& device,
                                                                std::int64_t androidVersionCode) {
  if (device.isSimulator) return 0.0;
  if (device.isiOS) return device.getMyReleaseNumber();
  return static_cast<double>(androidVersionCode);
}

NotificationsHandler::NotificationsHandler(app::IoUtils& io, const platform::WallClock& clock,
                                           engine::Native& native, const app::Configuration& config,
                                           std::optional<double> installedRelease)
    : io_(io), clock_(clock), native_(native), config_(config), installed_(installedRelease) {
  io_.files().removeInterruptedWrites(kFile, platform::Folder::Documents);
  app::SavedRead read = io_.readSaved(kFile);
  std::optional<Json> saved;
  if (read.state == app::SavedState::Value && read.value.is_object()) {
    saved = std::move(read.value);
  } else if (read.state != app::SavedState::Missing) {
    // Unreadable, undecodable, beyond the reader's limits or not an object: kept aside for a
    // look, as a damaged store is, and the schedule starts empty.
    const char* why = read.state == app::SavedState::Unreadable ? "unreadable" : "undecodable";
    if (std::optional<std::string> aside = io_.setAside(kFile)) {
      io_.report(std::string("notifications ") + kFile + ": " + why + " file kept as " + *aside +
                 ", starting with none scheduled");
    } else {
      held_ = true;
      io_.report(std::string("notifications ") + kFile + ": " + why +
                 " file cannot be moved aside; it is left as it is and this run keeps the "
                 "notifications in memory only");
    }
  }
  if (saved) {
    if (const Json* list = platform::getArray(*saved, "scheduled")) {
      for (const Json& n : *list) {
        if (platform::getInt(n, "id") && platform::getNumber(n, "fireAt")) scheduled_.push_back(n);
      }
    }
    // Ids count up from the saved one; a saved one near the top of its type (an edited file)
    // starts them again rather than overflow.
    const std::int64_t next = platform::getInt(*saved, "nextId").value_or(1);
    nextId_ = next >= 1 && next < INT32_MAX ? next : 1;
  }
  const size_t before = scheduled_.size();
  dropPast();
  if (scheduled_.size() != before) save();
}

Json NotificationsHandler::scheduleNotification(double delaySec, const Json& options) {
  dropPast();
  if (!std::isfinite(delaySec) || delaySec < 0) delaySec = 0;
  Json n = {{"id", nextId_++}, {"fireAt", clock_.now() + delaySec}};
  if (auto alert = platform::getString(options, "alert")) n["alert"] = *alert;
  if (auto badge = platform::getNumber(options, "badge")) n["badge"] = *badge;
  if (auto sound = platform::getString(options, "sound")) n["sound"] = *sound;
  scheduled_.push_back(n);
  save();
  return n["id"];
}

void NotificationsHandler::cancelNotification() {
  scheduled_ = Json::array();
  save();
}

void NotificationsHandler::handleMsg(const Json& msg) {
  if (platform::getString(msg, "type") == "new release") releaseCheck(msg);
}

void NotificationsHandler::releaseCheck(const Json& msg) {
  const std::optional<double> offered = readNumber(platform::member(msg, "releaseNumber"));
  // Without a number on either side there is nothing to compare: nothing is offered.
  if (!offered || !installed_ || !(*installed_ < *offered)) return;
  std::string body = platform::getString(msg, "dialogBody").value_or("");
  if (body.empty()) body = kUpdateBody;
  native_.showAlert(kUpdateTitle, body, {kLater, kYes}, [this](int button) {
    if (button != 2) return;
    const std::string link = config_.getString(app::conf::appPageLinkKey);
    if (link.empty() || link == "xxx") return;
    if (openLink_)
      openLink_(link);
    else
      native_.openUrl(link);
  });
}

void NotificationsHandler::dropPast() {
  const double now = clock_.now();
  Json kept = Json::array();
  for (const Json& n : scheduled_) {
    if (platform::getNumber(n, "fireAt").value_or(0) > now) {
      kept.push_back(n);
    } else {
      platform::log::info("notification due: %s",
                          platform::getString(n, "alert").value_or("").c_str());
    }
  }
  scheduled_ = std::move(kept);
}

void NotificationsHandler::save() {
  if (held_) return;
  // Handed to the background writer: a join reschedules the reminders four times in a row,
  // and only the last content needs to reach the disk (a newer write replaces a queued one).
  if (!io_.writeObjToFileLater(Json{{"nextId", nextId_}, {"scheduled", scheduled_}}, kFile)) {
    platform::log::warning("notifications: cannot write %s", kFile);
  }
}

}  // namespace velkoro::comm
