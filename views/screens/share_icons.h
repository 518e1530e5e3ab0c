#pragma once
// The row of share buttons the dialogs offer: the networks installed on the device (at most
// two, then the system's share panel), each a round button in its network's colour.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/colors.h"
#include "app/configuration.h"
#include "app/device.h"
#include "comm/systemshare.h"
#include "engine/core/engine.h"
#include "engine/platform/wall_clock.h"
#include "screens/press_feedback.h"

namespace velkoro::screens {

// The share icon row. While a tap is being handled (3000 ms) further taps are ignored.
struct ShareRow {
  std::shared_ptr<engine::Group> group;
  std::vector<std::string> networks;  // in the order shown, left to right
  std::shared_ptr<bool> handlingClick = std::make_shared<bool>(false);
};

// The listeners made here call back into this object: it lives as long as the screens.
class ShareIcons {
 public:
  static constexpr const char* kCircleImage = "res/ui/bttn_circle.png";
  static constexpr double kSharePitch = 131;
  static constexpr int64_t kShareTapBlockMs = 3000;

  ShareIcons(engine::Engine& engine, app::Colors& colors, const app::Configuration& config,
             const app::Device& device, const platform::WallClock& clock, comm::SystemShare& share,
             PressFeedback& press)
      : engine_(engine),
        colors_(colors),
        config_(config),
        device_(device),
        clock_(clock),
        share_(share),
        press_(press) {}

  // The share buttons of the installed networks (at most two, then "other"; on an iPad during
  // review window 2 at most three and no "other"), centred on x = 0 at y in `parent`.
  // onSelect gets the parent and the network's name.
  ShareRow getShareIcons(engine::Group& parent, double y, double rowWidth, int64_t delay,
                         std::function<void(engine::Group&, const std::string&)> onSelect);
  // Whether the network's button is offered: "facebook" always on iOS, else the share bridge.
  bool shareNetworkInstalled(const std::string& name) const;

  // True while review window n (1, else 2) is in force: never on Android; otherwise while now
  // is before the configured date ("" or "xxx": no window).
  bool inReviewWindow(int n) const;

  // The network colours of the share buttons.
  static std::string_view networkColor(std::string_view name);

 private:
  engine::Engine& engine_;
  app::Colors& colors_;
  const app::Configuration& config_;
  const app::Device& device_;
  const platform::WallClock& clock_;
  comm::SystemShare& share_;
  PressFeedback& press_;
};

}  // namespace velkoro::screens
