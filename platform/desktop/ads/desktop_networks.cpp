/*
 * Simulates the ad networks: each one answers load requests after its configured delay, with an ad
 * or a failure, and leaves the drawing to one DesktopAdViews shared by them all. DesktopNetworks
 * builds a network for each row of kinds(), owns it, and lists it in the video, banner and
 * fullscreen tables its flags call for. Videos load themselves once started and again after
 * closing, fullscreen units must be loaded before they are shown, and a banner request both loads
 * and shows.
 */
#include "ads/desktop_networks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/device.h"
#include "engine/core/engine.h"
#include "engine/platform/log.h"

namespace velkoro::ads {

DesktopNetwork::DesktopNetwork(engine::Engine& engine, DesktopAdViews& views,
                               DesktopNetworkKind kind, NetworkBehaviour behaviour,
                               double bannerPixels, bool reportsHeight)
    : engine_(engine),
      views_(views),
      kind_(std::move(kind)),
      behaviour_(behaviour),
      bannerPixels_(bannerPixels),
      reportsHeight_(reportsHeight) {}

DesktopNetwork::~DesktopNetwork() {
  *alive_ = false;
  // These callbacks capture this. Those handed to the views cannot be cancelled here, so they test
  // alive_ instead.
  for (engine::TimerId id : timers_) engine_.timers().cancel(id);
}

void DesktopNetwork::say(const std::string& what) const {
  platform::log::info("desktop ad: %s %s", kind_.reportedName.c_str(), what.c_str());
}

void DesktopNetwork::later(std::function<void()> fn) {
  // Forget the timers that have fired.
  std::erase_if(timers_, [this](engine::TimerId id) { return !engine_.timers().active(id); });
  // The id is kept so that pause(), resume() and the destructor can reach the pending answer.
  timers_.push_back(engine_.timers().performWithDelay(
      behaviour_.afterMs, [fn = std::move(fn)](const engine::TimerEvent&) { fn(); }));
}

void DesktopNetwork::pause() {
  for (engine::TimerId id : timers_) engine_.timers().pause(id);
  views_.pause();
}

void DesktopNetwork::resume() {
  for (engine::TimerId id : timers_) engine_.timers().resume(id);
  views_.resume();
}

// ---- Rewarded video ----------------------------------------------------------------------------

void DesktopNetwork::start(std::function<void()> onCompleted) {
  // The callback is kept for the whole run of videos, not for one: each video watched to its end
  // calls it again.
  onVideoCompleted_ = std::move(onCompleted);
  videoStarted_ = true;
  loadVideo();
}

void DesktopNetwork::loadVideo() {
  // At most one request is pending and one video in stock, so repeated calls are harmless.
  if (!videoStarted_ || videoLoading_ || videoLoaded_) return;
  videoLoading_ = true;
  // A network without a video stays without one for the run: asking again would answer the same.
  later([this] {
    videoLoading_ = false;
    videoLoaded_ = behaviour_.fills;
    // Only a video is news: a network without one stays quiet, as it does for the whole run.
    if (videoLoaded_) say("has a video");
  });
}

bool DesktopNetwork::isAvailable() {
  // The views are shared, so an interstitial or video from any network makes this one unavailable
  // until it closes.
  return videoLoaded_ && !views_.fullscreenShown();
}

void DesktopNetwork::show() {
  if (!isAvailable()) return;
  // The video is used up when shown, not when finished; the next one is requested when this one
  // closes.
  videoLoaded_ = false;
  std::weak_ptr<bool> alive = alive_;
  views_.showVideo(
      kind_.reportedName,
      [this, alive] {
        if (alive.expired() || !*alive.lock()) return;
        if (onVideoCompleted_) onVideoCompleted_();
      },
      [this, alive] {
        if (alive.expired() || !*alive.lock()) return;
        // Closing early or after the end both lead here. After stop() the call returns at once,
        // because videoStarted_ is false.
        loadVideo();
      });
}

void DesktopNetwork::stop() {
  videoStarted_ = false;
  videoLoaded_ = false;
  // A video still on screen can run to its end, but then there is no callback left to pay.
  onVideoCompleted_ = nullptr;
}

// ---- Banner ------------------------------------------------------------------------------------

void DesktopNetwork::showBanner(const std::string& unitId,
                                std::function<void(const std::string&)> onFailed,
                                const std::string& position) {
  // A new request replaces one still waiting, whose onFailed is then never called.
  if (bannerTimer_) engine_.timers().cancel(*bannerTimer_);
  const std::string where = position.empty() ? "bottom" : position;
  bannerTimer_ = engine_.timers().performWithDelay(
      behaviour_.afterMs, [this, unitId, where, onFailed](const engine::TimerEvent&) {
        bannerTimer_.reset();
        if (!behaviour_.fills) {
          say("has no banner for " + unitId);
          if (onFailed) onFailed(name());
          return;
        }
        say("shows a banner of " + unitId + " at the " + where);
        // The views take content units, so the pixel height is divided by the scale: 150 pixels at
        // a scale of 2 make a strip of 75.
        views_.showBanner(kind_.reportedName, unitId, where,
                          bannerPixels_ / engine_.display().area().scale, kind_.bannerColour);
        bannerShown_ = true;
      });
  // Also listed with the other timers, so that suspending the app and destroying the network cover
  // the banner's delay too.
  timers_.push_back(*bannerTimer_);
}

void DesktopNetwork::hideBanner() {
  if (bannerTimer_) engine_.timers().cancel(*bannerTimer_);
  bannerTimer_.reset();
  // The strip is shared, so a network that has shown no banner leaves it alone. A request still
  // waiting has been cancelled above.
  if (bannerShown_) views_.hideBanner();
  bannerShown_ = false;
}

std::optional<double> DesktopNetwork::heightInPixels() const {
  // A network that does not report its height gives no value, though its banner is drawn at the
  // same size.
  if (!reportsHeight_) return std::nullopt;
  return bannerPixels_;
}

// ---- Fullscreen --------------------------------------------------------------------------------

void DesktopNetwork::init(std::function<void(const FullscreenEvent&)> onEvent) {
  onEvent_ = std::move(onEvent);
}

void DesktopNetwork::report(const char* type, const std::string& unitId) {
  if (onEvent_) onEvent_({type, kind_.provider, unitId});
}

void DesktopNetwork::loadFullscreen(const std::string& unitId) {
  later([this, unitId] {
    if (behaviour_.fills) {
      say("loaded " + unitId);
      loadedUnits_.insert(unitId);
      report("loaded", unitId);
    } else {
      say("has no ad for " + unitId);
      report("fail", unitId);
    }
  });
}

void DesktopNetwork::showFullscreen(const std::string& unitId) {
  // erase comes first, so the loaded unit is spent even when the screen turns out to be taken; it
  // must be loaded again before another try.
  if (!loadedUnits_.erase(unitId) || views_.fullscreenShown()) {
    // Nothing loaded for that unit (or the screen is taken): the show fails, as a network's does.
    engine_.timers().performWithDelay(
        0, [this, unitId, alive = std::weak_ptr<bool>(alive_)](const engine::TimerEvent&) {
          // This timer is not in timers_, so the destructor does not cancel it; the alive flag
          // keeps it from touching a network that has gone.
          if (!alive.expired() && *alive.lock()) report("fail", unitId);
        });
    return;
  }
  say("shows " + unitId);
  // No closing callback is passed, so the player closing the interstitial sends no event.
  views_.showInterstitial(kind_.reportedName, unitId, nullptr);
  report("shown", unitId);
}

bool DesktopNetwork::onBackPressed() {
  // The views do not ask which network put the cover up, so any network can pass the key on.
  return views_.takeBackKey();
}

// ---- The run's networks ------------------------------------------------------------------------

const std::vector<DesktopNetworkKind>& DesktopNetworks::kinds() {
  // Built on the first call and kept, so the returned reference stays valid. Configuration names
  // must differ from row to row: they key the tables, and network() returns the first match.
  static const std::vector<DesktopNetworkKind> all = {
      {"admobVideo", "AdmobVideo", "admob", true, false, false},
      {"adcolony", "AdColony", "adcolony", true, false, false},
      {"applovin", "Applovin", "applovin", true, false, true},
      {"vungle", "Vungle", "vungle", true, false, false},
      {"unityAds", "UnityAds", "unityads", true, false, false},
      {"admob", "Comm_AdMob", "admob", false, true, true, {0.16f, 0.2f, 0.27f, 1}},
      {"maddict", "MaddictNetwork", "maddict", false, true, true, {0.4f, 0.13f, 0.36f, 1}},
  };
  return all;
}

double DesktopNetworks::bannerPixelsFor(const app::Device& device) {
  const bool tablet = device.is_iPad || device.isAndroidTablet;
  const double across = device.isiOS ? (tablet ? 768 : 375) : (tablet ? 800 : 360);
  const double points = tablet ? 90 : 50;
  // Scales the banner's height in points by the screen's pixels per point. An Android phone 1080
  // pixels wide gives 50 * 1080 / 360 = 150; an iPad 1536 wide gives 90 * 1536 / 768 = 180.
  return std::round(points * device.facts().pixelWidth / across);
}

DesktopNetworks::DesktopNetworks(engine::Engine& engine, const app::Device& device,
                                 std::string font, Behaviours behaviours)
    : views_(std::make_unique<DesktopAdViews>(engine, std::move(font))) {
  const double bannerPixels = bannerPixelsFor(device);
  for (const DesktopNetworkKind& k : kinds()) {
    // Without a Behaviours function the struct's defaults apply: an ad each time, after 800 ms.
    // That differs from fromEnvironment(), which falls back to no ad.
    NetworkBehaviour b = behaviours ? behaviours(k.configName) : NetworkBehaviour{};
    auto n = std::make_unique<DesktopNetwork>(engine, *views_, k, b, bannerPixels,
                                              k.configName == "admob");
    // The tables hold plain pointers, and one network may stand in several. Moving the unique_ptr
    // into networks_ does not move the network, so they stay valid.
    if (k.video) table_.video[k.configName] = n.get();
    if (k.banner) table_.banner[k.configName] = n.get();
    if (k.fullscreen) table_.fullscreen[k.configName] = n.get();
    networks_.push_back(std::move(n));
  }
}

DesktopNetwork* DesktopNetworks::network(std::string_view configName) const {
  for (const auto& n : networks_) {
    if (n->kind().configName == configName) return n.get();
  }
  // Null for an unknown name, so callers must check. A network that is found remains owned by
  // networks_.
  return nullptr;
}

}  // namespace velkoro::ads
