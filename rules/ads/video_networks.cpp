/*
 * Passes the rewarded-video calls on to the listed networks in list order. The adapters are
 * borrowed from the table and must outlive this object. start has to come first for a reward to be
 * paid, since it stores the callback and gives each network its completion handler.
 */
#include "ads/video_networks.h"

#include "app/configuration.h"

namespace velkoro::ads {

VideoNetworks::VideoNetworks(const AdapterTable& table, app::Configuration& config,
                             MediationLog log)
    : log_(std::move(log)) {
  for (const std::string& name : networkNames(config, app::conf::videoNetworks)) {
    auto it = table.video.find(name);
    if (it != table.video.end() && it->second) networks_.push_back(it->second);
  }
}

void VideoNetworks::start(std::function<void()> onReward) {
  onReward_ = std::move(onReward);
  for (VideoAdapter* n : networks_) {
    // The handler captures this and reads onReward_ only when it runs, so it pays through the
    // callback of the latest start.
    n->start([this, n] {
      log_.toCrash("showed a video " + n->name());
      if (onReward_) onReward_();
    });
  }
}

bool VideoNetworks::isAvailable() {
  for (VideoAdapter* n : networks_) {
    const bool has = n->isAvailable();
    log_.toCrash("is " + n->name() + " available? " + (has ? "yes" : "no"));
    // Networks after the first one with a video are neither asked nor logged.
    if (has) return true;
  }
  return false;
}

void VideoNetworks::show() {
  for (VideoAdapter* n : networks_) {
    // Asks afresh, whatever isAvailable said earlier; when no network has a video, nothing is
    // shown or logged.
    if (!n->isAvailable()) continue;
    log_.toCrash("show a video of " + n->name());
    n->show();
    return;
  }
}

void VideoNetworks::pause() {
  for (VideoAdapter* n : networks_) n->pause();
}

void VideoNetworks::resume() {
  for (VideoAdapter* n : networks_) n->resume();
}

void VideoNetworks::stop() {
  for (VideoAdapter* n : networks_) n->stop();
}

}  // namespace velkoro::ads
