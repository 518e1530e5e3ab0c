/*
 * Asks the configured banner networks one after another until one does not refuse. show() starts
 * at the first, each refusal comes back through a callback to failed(), which moves on, and hide()
 * ends the request. A request number ties callbacks to the show() they belong to, and setState()
 * tells the listener of changes.
 */
#include "ads/banner_networks.h"

#include "app/configuration.h"

namespace velkoro::ads {

BannerNetworks::BannerNetworks(const AdapterTable& table, app::Configuration& config,
                               const NetworkIds& ids, bool isAndroid)
    : isAndroid_(isAndroid) {
  auto adapter = [&](const char* name) -> BannerAdapter* {
    auto it = table.banner.find(name);
    return it == table.banner.end() ? nullptr : it->second;
  };
  // Kept even when the list leaves admob out, because getHeightInPixels() asks it directly.
  admob_ = adapter("admob");
  for (const std::string& name : networkNames(config, app::conf::bannerNetworks)) {
    if (name == "maddict") {
      if (BannerAdapter* a = adapter("maddict"); a && config.getBool(app::conf::maddict_enabled))
        networks_.emplace_back(a, ids.maddictBannerSite);
    } else if (name == "admob") {
      if (admob_) networks_.emplace_back(admob_, ids.bannerUnit);
    }
  }
}

void BannerNetworks::show(const std::string& position) {
  if (calledShowBanner_) return;
  position_ = position.empty() ? "bottom" : position;
  index_ = 1;
  calledShowBanner_ = true;
  ++request_;
  // Set before asking: a network may refuse within the call, and the resulting NoFill must not be
  // overwritten.
  setState(BannerState::Requested);
  askCurrent();
}

void BannerNetworks::askCurrent() {
  if (index_ > networks_.size()) {
    // No network at all: the request is refused at once.
    setState(BannerState::NoFill);
    return;
  }
  auto& [network, unit] = networks_[index_ - 1];
  const std::size_t request = request_;
  // Together with the request number this makes a second refusal from the same network harmless;
  // it would otherwise skip the next one.
  const std::size_t asked = index_;
  network->showBanner(
      unit,
      [this, request, asked](const std::string& name) {
        // A refusal that comes after hide(), or from a network no longer asked, is stale.
        if (request != request_ || asked != index_ || !calledShowBanner_) return;
        failed(name);
      },
      position_);
}

void BannerNetworks::failed(const std::string&) {
  if (index_ < networks_.size()) {
    ++index_;
    askCurrent();
    return;
  }
  // The request still counts as made, so show() does nothing more until hide().
  setState(BannerState::NoFill);
}

void BannerNetworks::hide() {
  // Just the network asked last is told; the earlier ones have refused.
  if (index_ >= 1 && index_ <= networks_.size()) networks_[index_ - 1].first->hideBanner();
  calledShowBanner_ = false;
  ++request_;
  setState(BannerState::Hidden);
}

void BannerNetworks::pause() {
  for (auto& n : networks_) n.first->pauseBanner();
}

void BannerNetworks::resume() {
  for (auto& n : networks_) n.first->resumeBanner();
}

std::optional<double> BannerNetworks::getHeightInPixels() {
  if (!isAndroid_ || !admob_) return std::nullopt;
  return admob_->heightInPixels();
}

void BannerNetworks::setState(BannerState s) {
  if (s == state_) return;
  // Stored before the listener runs, so that state() already agrees with what it is told.
  state_ = s;
  if (listener_) listener_(s);
}

}  // namespace velkoro::ads
