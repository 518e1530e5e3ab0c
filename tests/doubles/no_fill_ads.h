#pragma once
// Ad mediators for tests that watch the calls: no network ever fills, so nothing is ever shown or
// available, and every call is logged.
#include "ads/mediators.h"
#include "tests/doubles/call_log.h"

namespace velkoro::ads {

class NoFillAds : public BannerMediator, public FullscreenMediator, public VideoMediator {
 public:
  void show(const std::string& placementOrPosition) override {
    log.add("show " + placementOrPosition);
  }
  void hide() override { log.add("banner hide"); }
  void init(std::function<void(const std::string&)>) override { log.add("fullscreen init"); }
  void load(const std::string& placement) override { log.add("load " + placement); }
  bool onBackPressed() override { return false; }
  void start(std::function<void()>) override { log.add("video start"); }
  bool isAvailable() override { return false; }
  void show() override { log.add("video show"); }
  void stop() override { log.add("video stop"); }
  std::optional<double> getHeightInPixels() override { return std::nullopt; }
  // The banner is never refused here: the screens keep its room as when a network is slow.
  BannerState state() const override { return BannerState::Hidden; }
  void setStateListener(std::function<void(BannerState)>) override {}
  void pause() override { log.add("pause"); }
  void resume() override { log.add("resume"); }
  app::CallLog log;
};

class NoOfferWall : public OfferWall {
 public:
  void configure(const std::string&, const std::string&) override { log.add("configure"); }
  void open() override { log.add("open"); }
  long creditedCoins() override { return 0; }
  app::CallLog log;
};

}  // namespace velkoro::ads
