#pragma once
// The rewarded-video mediator: the video networks of the configuration's "videoNetworks" list, in
// that order (names without a video adapter are skipped). A video is shown by the first network
// that has one; each completed video writes which network showed it to the crash log and pays
// through the reward callback given to start().
#include <vector>

#include "ads/adapters.h"
#include "ads/mediation_log.h"
#include "ads/mediators.h"

namespace velkoro::ads {

class VideoNetworks : public VideoMediator {
 public:
  // Reads the list once (the configuration's pick).
  VideoNetworks(const AdapterTable& table, app::Configuration& config, MediationLog log);

  void start(std::function<void()> onReward) override;
  bool isAvailable() override;
  void show() override;
  void pause() override;
  void resume() override;
  void stop() override;

  const std::vector<VideoAdapter*>& networks() const { return networks_; }

 private:
  std::vector<VideoAdapter*> networks_;
  MediationLog log_;
  std::function<void()> onReward_;
};

}  // namespace velkoro::ads
