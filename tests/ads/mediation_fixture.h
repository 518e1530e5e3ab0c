#pragma once
// The mediators over networks of the test's own: each records what it was asked, in one shared
// list of lines, and answers only when the test makes it (a fill, a failure, a finished video).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ads/adapters.h"
#include "ads/mediation_log.h"
#include "ads/network_ids.h"
#include "app/config_source.h"
#include "app/configuration.h"
#include "app/device.h"
#include "app/settings.h"
#include "tests/app/frame_fixture.h"

namespace velkoro::ads::testing {

using Lines = std::vector<std::string>;

// Matches a whole line wherever it stands, for checks where the lines around it do not matter.
inline bool has(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class FakeVideo : public VideoAdapter {
 public:
  FakeVideo(std::string name, Lines& calls) : name_(std::move(name)), calls_(calls) {}
  std::string name() const override { return name_; }
  void start(std::function<void()> onCompleted) override {
    calls_.push_back(name_ + " start");
    completed_ = std::move(onCompleted);
  }
  // Not recorded, so asking about a video leaves calls untouched and tests can compare that list
  // with just the actions.
  bool isAvailable() override { return available; }
  void show() override { calls_.push_back(name_ + " show"); }
  void pause() override { calls_.push_back(name_ + " pause"); }
  void resume() override { calls_.push_back(name_ + " resume"); }
  void stop() override { calls_.push_back(name_ + " stop"); }
  // The network says a video was watched to its end.
  void complete() {
    // Does nothing when the network was not started or was started with an empty callback.
    if (completed_) completed_();
  }
  bool available = false;

 private:
  std::string name_;
  Lines& calls_;
  std::function<void()> completed_;
};

class FakeBanner : public BannerAdapter {
 public:
  FakeBanner(std::string name, Lines& calls) : name_(std::move(name)), calls_(calls) {}
  std::string name() const override { return name_; }
  void showBanner(const std::string& unitId, std::function<void(const std::string&)> onFailed,
                  const std::string& position) override {
    calls_.push_back(name_ + " showBanner " + unitId + " " + position);
    // Each request keeps its own callback and none is dropped, so a test can let an old request
    // fail after a newer one was made.
    failures_.push_back(std::move(onFailed));
  }
  void hideBanner() override { calls_.push_back(name_ + " hideBanner"); }
  void pauseBanner() override { calls_.push_back(name_ + " pauseBanner"); }
  void resumeBanner() override { calls_.push_back(name_ + " resumeBanner"); }
  std::optional<double> heightInPixels() const override { return height; }
  // The network has no banner for its latest request (or for the one `back` requests earlier).
  void fail(std::size_t back = 0) {
    // With three requests stored, back 0 picks index 2 and back 2 picks index 0. A back of 3 stops
    // here, before the unsigned subtraction would wrap.
    ASSERT_GT(failures_.size(), back);
    failures_[failures_.size() - 1 - back](name_);
  }
  std::optional<double> height;

 private:
  std::string name_;
  Lines& calls_;
  std::vector<std::function<void(const std::string&)>> failures_;
};

// Recorded lines carry the name, such as "Comm_AdMob", while events carry the provider, such as
// "admob"; the two are not interchangeable in expectations.
class FakeFullscreen : public FullscreenAdapter {
 public:
  FakeFullscreen(std::string name, std::string provider, Lines& calls)
      : name_(std::move(name)), provider_(std::move(provider)), calls_(calls) {}
  std::string name() const override { return name_; }
  void init(std::function<void(const FullscreenEvent&)> onEvent) override {
    calls_.push_back(name_ + " init");
    onEvent_ = std::move(onEvent);
  }
  // Loading is only noted; no "loaded" event follows until the test calls report.
  void loadFullscreen(const std::string& unitId) override {
    calls_.push_back(name_ + " load " + unitId);
  }
  void showFullscreen(const std::string& unitId) override {
    calls_.push_back(name_ + " show " + unitId);
  }
  bool onBackPressed() override { return takesBack; }
  void pauseFullscreen() override { calls_.push_back(name_ + " pause"); }
  void resumeFullscreen() override { calls_.push_back(name_ + " resume"); }
  // The network reports: "loaded", "fail" or "shown".
  void report(const std::string& type, const std::string& unitId) {
    // Without init there is no callback, and calling the empty function would throw; the assertion
    // names the network instead.
    ASSERT_TRUE(onEvent_) << name_ << " was never initialised";
    onEvent_({type, provider_, unitId});
  }
  bool takesBack = false;

 private:
  std::string name_, provider_;
  Lines& calls_;
  std::function<void(const FullscreenEvent&)> onEvent_;
};

class MediationTest : public app::testing::DocsTest {
 protected:
  MediationTest() {
    // The keys are the names a configuration lists, not what name() returns. The pointers lead to
    // members of this fixture, so a copy of the table must not outlive the test.
    table.video = {{"admobVideo", &admobVideo},
                   {"adcolony", &adcolony},
                   {"applovin", &applovinVideo},
                   {"vungle", &vungle},
                   {"unityAds", &unityAds}};
    table.banner = {{"admob", &admobBanner}, {"maddict", &maddictBanner}};
    table.fullscreen = {{"admob", &admob}, {"maddict", &maddict}, {"applovin", &applovin}};
    // Every identifier is different, so a recorded line shows both the network and the place that
    // was asked for.
    ids.entranceUnit = "admob-ent";
    ids.p1Unit = "admob-p1";
    ids.bannerUnit = "admob-banner";
    ids.maddictEntranceSite = "mad-ent";
    ids.maddictP1Site = "mad-p1";
    ids.maddictBannerSite = "mad-banner";
  }

  // A configuration whose remote source holds the given values (the rest are built-in).
  app::Configuration& config(bool isiOS = false) {
    app::DeviceFacts f;
    f.model = isiOS ? "iPhone14,2" : "Pixel 7";
    // A second call replaces the device and the configuration, so a reference returned earlier
    // dangles; build a new mediator after each call.
    device_ = std::make_unique<app::Device>(f);
    // The same source fills all three slots, so the test's values are found whichever one is
    // selected.
    config_ = std::make_unique<app::Configuration>(
        settings, *device_, app::ConfigSources{source, source, source}, app::randomFrom(rng_));
    return *config_;
  }

  MediationLog log() {
    // The views are copied into strings because the text behind them may be gone after the call.
    return {.crash = [this](std::string_view l) { crash.emplace_back(l); },
            .console = [this](std::string_view l) { console.emplace_back(l); }};
  }

  Lines calls, crash, console;
  app::Settings settings{io_};
  app::MemoryConfigSource source;
  NetworkIds ids;
  AdapterTable table;
  FakeVideo admobVideo{"AdmobVideo", calls}, adcolony{"AdColony", calls},
      applovinVideo{"Applovin", calls}, vungle{"Vungle", calls}, unityAds{"UnityAds", calls};
  FakeBanner admobBanner{"Comm_AdMob", calls}, maddictBanner{"MaddictNetwork", calls};
  FakeFullscreen admob{"Comm_AdMob", "admob", calls}, maddict{"MaddictNetwork", "maddict", calls},
      applovin{"Applovin", "applovin", calls};

 private:
  // The fixed seed makes weighted picks repeatable. Members are destroyed in reverse, so config_
  // goes before the device and the generator it was built on.
  std::mt19937_64 rng_{7};
  std::unique_ptr<app::Device> device_;
  std::unique_ptr<app::Configuration> config_;
};

}  // namespace velkoro::ads::testing
