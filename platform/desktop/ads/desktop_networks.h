#pragma once
// The desktop's ad networks: one simulated network for each network the mediators know, each
// with the kinds of ad its real counterpart offers. What a network answers (an ad, or none) and
// how long it takes is its desktop setting (ads/desktop_behaviour.h); what it shows is drawn by
// DesktopAdViews. Time is the game clock's, so a headless run gives the same ads on any machine.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ads/adapters.h"
#include "ads/desktop_ad_views.h"
#include "ads/desktop_behaviour.h"

namespace velkoro::app {
class Device;
}

namespace velkoro::ads {

// One network: its configuration name, the name its adapter reports, the provider name its
// fullscreen events carry, the kinds of ad it has, and the colour of its banner strip (each
// banner network its own, so that a screenshot tells which one served).
struct DesktopNetworkKind {
  std::string configName, reportedName, provider;
  bool video = false, banner = false, fullscreen = false;
  engine::Color bannerColour{0.16f, 0.2f, 0.27f, 1};
};

class DesktopNetwork : public VideoAdapter, public BannerAdapter, public FullscreenAdapter {
 public:
  // bannerPixels: the height of its banner in device pixels; reportsHeight: whether it tells it.
  DesktopNetwork(engine::Engine& engine, DesktopAdViews& views, DesktopNetworkKind kind,
                 NetworkBehaviour behaviour, double bannerPixels, bool reportsHeight);
  ~DesktopNetwork() override;

  std::string name() const override { return kind_.reportedName; }
  const DesktopNetworkKind& kind() const { return kind_; }
  const NetworkBehaviour& behaviour() const { return behaviour_; }

  // Rewarded video: loads when started and again after each showing.
  void start(std::function<void()> onCompleted) override;
  bool isAvailable() override;
  void show() override;
  void pause() override;
  void resume() override;
  void stop() override;

  void showBanner(const std::string& unitId, std::function<void(const std::string&)> onFailed,
                  const std::string& position) override;
  void hideBanner() override;
  void pauseBanner() override { pause(); }
  void resumeBanner() override { resume(); }
  std::optional<double> heightInPixels() const override;
  bool bannerShown() const { return bannerShown_; }

  void init(std::function<void(const FullscreenEvent&)> onEvent) override;
  void loadFullscreen(const std::string& unitId) override;
  void showFullscreen(const std::string& unitId) override;
  bool onBackPressed() override;
  void pauseFullscreen() override { pause(); }
  void resumeFullscreen() override { resume(); }

 private:
  // Runs fn after the network's answer time; cancelled with the network.
  void later(std::function<void()> fn);
  void loadVideo();
  void report(const char* type, const std::string& unitId);
  // A line on the console, as the networks' libraries write theirs.
  void say(const std::string& what) const;

  engine::Engine& engine_;
  DesktopAdViews& views_;
  DesktopNetworkKind kind_;
  NetworkBehaviour behaviour_;
  double bannerPixels_ = 0;
  bool reportsHeight_ = false;
  std::vector<engine::TimerId> timers_;
  std::function<void()> onVideoCompleted_;
  bool videoStarted_ = false, videoLoading_ = false, videoLoaded_ = false;
  std::optional<engine::TimerId> bannerTimer_;
  bool bannerShown_ = false;
  std::function<void(const FullscreenEvent&)> onEvent_;
  std::set<std::string> loadedUnits_;
  // Outlives the network for the callbacks the views keep.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The seven networks of a run, their views and the table the mediators look them up in.
class DesktopNetworks {
 public:
  using Behaviours = std::function<NetworkBehaviour(std::string_view configName)>;
  // font: the family of the ads' texts. behaviours: each network's setting (the environment's
  // by default).
  DesktopNetworks(engine::Engine& engine, const app::Device& device, std::string font,
                  Behaviours behaviours = NetworkBehaviour::fromEnvironment);

  static const std::vector<DesktopNetworkKind>& kinds();
  // A banner's height in device pixels on this device: 50 points across a phone's width of 360
  // (Android) or 375 (iOS) points, 90 across a tablet's 800 or 768.
  static double bannerPixelsFor(const app::Device& device);

  const AdapterTable& table() const { return table_; }
  DesktopNetwork* network(std::string_view configName) const;
  DesktopAdViews& views() { return *views_; }

 private:
  std::unique_ptr<DesktopAdViews> views_;
  std::vector<std::unique_ptr<DesktopNetwork>> networks_;
  AdapterTable table_;
};

}  // namespace velkoro::ads
