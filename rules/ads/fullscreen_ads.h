#pragma once
// The fullscreen mediator: the placements of the run (ads/placement.h) over their networks, a
// busy flag while an ad has been asked to show and has neither shown nor run out of networks,
// and a queue of the placements asked for meanwhile. Each placement loads its slots one after
// the other until one has an ad; a show waits for the load.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "ads/adapters.h"
#include "ads/mediation_log.h"
#include "ads/mediators.h"
#include "ads/placement.h"

namespace velkoro::app {
class Settings;
}

namespace velkoro::ads {

class FullscreenAds : public FullscreenMediator {
 public:
  // The settings keep the maddict network's failure count.
  FullscreenAds(const PlacementInputs& in, app::Settings& settings, MediationLog log);

  void init(std::function<void(const std::string&)> onShown) override;
  void load(const std::string& placement) override;
  void show(const std::string& placement) override;
  bool onBackPressed() override;
  void pause() override;
  void resume() override;

  // What the networks report (init gives it to every network).
  void onEvent(const FullscreenEvent& e);

  const Placement* placement(const std::string& name) const;
  const std::vector<FullscreenAdapter*>& networks() const { return networks_; }
  bool busy() const { return busy_; }
  const std::deque<std::string>& queue() const { return queue_; }

 private:
  void runOut(Placement& p);

  std::map<std::string, Placement, std::less<>> placements_;
  std::vector<FullscreenAdapter*> networks_;
  app::Settings& settings_;
  MediationLog log_;
  std::function<void(const std::string&)> onShown_;
  bool busy_ = false;
  std::deque<std::string> queue_;
};

}  // namespace velkoro::ads
