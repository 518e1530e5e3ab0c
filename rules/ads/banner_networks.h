#pragma once
// The banner mediator: the networks of the configuration's "bannerNetworks" list, each with its
// banner unit ("maddict" only while "maddict_enabled" is true; names other than "maddict" and
// "admob" are skipped). A banner is asked of the first network; each network that has none
// passes the request to the next, and after the last nothing shows. A second show() while a
// banner is asked for does nothing until hide().
#include <cstddef>
#include <utility>
#include <vector>

#include "ads/adapters.h"
#include "ads/mediation_log.h"
#include "ads/mediators.h"
#include "ads/network_ids.h"

namespace velkoro::ads {

class BannerNetworks : public BannerMediator {
 public:
  // Reads the list once (the configuration's pick). isAndroid: the banner's height comes from
  // the admob network there.
  BannerNetworks(const AdapterTable& table, app::Configuration& config, const NetworkIds& ids,
                 bool isAndroid);

  void show(const std::string& position) override;
  void hide() override;
  void pause() override;
  void resume() override;
  std::optional<double> getHeightInPixels() override;
  BannerState state() const override { return state_; }
  void setStateListener(std::function<void(BannerState)> listener) override {
    listener_ = std::move(listener);
  }

  const std::vector<std::pair<BannerAdapter*, std::string>>& networks() const { return networks_; }
  // The network asked last, from 1.
  std::size_t index() const { return index_; }
  bool calledShowBanner() const { return calledShowBanner_; }
  const std::string& position() const { return position_; }

 private:
  void askCurrent();
  void failed(const std::string& name);
  void setState(BannerState s);

  std::vector<std::pair<BannerAdapter*, std::string>> networks_;
  BannerAdapter* admob_ = nullptr;
  bool isAndroid_ = false;
  std::size_t index_ = 1;
  std::string position_ = "bottom";
  bool calledShowBanner_ = false;
  // Counts the requests, so that a refusal of a request since hidden is not taken for the
  // current one's.
  std::size_t request_ = 0;
  BannerState state_ = BannerState::Hidden;
  std::function<void(BannerState)> listener_;
};

}  // namespace velkoro::ads
