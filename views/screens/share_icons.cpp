/*
 * Picks which networks to offer, builds a round button for each, and reports the chosen one to the
 * caller. Sharing itself is left to the onSelect callback; the row only spaces, animates and
 * rate-limits its buttons.
 */
#include "screens/share_icons.h"

#include "app/review_window.h"
#include "screens/animations.h"

namespace velkoro::screens {

using engine::DisplayObject;
using engine::Group;
using engine::Prop;

std::string_view ShareIcons::networkColor(std::string_view name) {
  if (name == "facebook") return "#3b5998";
  if (name == "twitter") return "#55acee";
  if (name == "whatsapp") return "#2db540";
  if (name == "instagram") return "#3f729b";
  return "#b65dcf";  // "other": the system's share panel
}

bool ShareIcons::shareNetworkInstalled(const std::string& name) const {
  if (name == "other") return true;
  if (name == "facebook" && device_.isiOS) return true;
  return share_.isServiceInstalled(name);
}

ShareRow ShareIcons::getShareIcons(Group& parent, double y, double rowWidth, int64_t delay,
                                   std::function<void(Group&, const std::string&)> onSelect) {
  ShareRow row;
  const bool ipadReview = device_.is_iPad && inReviewWindow(2);
  // The list order below is the priority: with all four installed, the usual row is facebook,
  // twitter, other.
  const size_t most = ipadReview ? 3 : 2;
  for (const char* n : {"facebook", "twitter", "instagram", "whatsapp"}) {
    if (row.networks.size() < most && shareNetworkInstalled(n)) row.networks.push_back(n);
  }
  if (!ipadReview) row.networks.push_back("other");

  engine::Display& d = engine_.display();
  row.group = d.newGroup(&parent);
  row.group->name = "shareIcons";
  row.group->x = 0;
  row.group->y = y;
  const size_t n = row.networks.size();
  // Spreads the buttons so that the row fills rowWidth. For three in 500 the gap is (500 - 393) /
  // 2 = 53.5, and the centres fall at -184.5, 0 and 184.5. A single button gets no gap and sits at
  // 0.
  const double gap = n > 1 ? (rowWidth - kSharePitch * n) / (n - 1) : 0;
  const double span = n > 0 ? kSharePitch * n + gap * (n - 1) : 0;
  std::weak_ptr<DisplayObject> weakParent = parent.weak_from_this();
  for (size_t i = 0; i < n; ++i) {
    const std::string name = row.networks[i];
    auto button = d.newGroup(row.group.get());
    button->name = "share_" + name;
    button->x = -span / 2 + kSharePitch / 2 + i * (kSharePitch + gap);
    auto circle = d.newImageRect(button.get(), kCircleImage, 120, 120);
    if (circle) circle->fill = colors_.toRGB(networkColor(name));
    auto icon = d.newImage(button.get(), "res/ui/bttn_" + name + ".png");
    press_.addTapTransition(button, circle, icon);
    // All buttons of a row share one flag, so a tap on one also blocks the others until the timer
    // clears it. The parent is held weakly because it contains the button that owns this listener.
    button->addTapListener(
        [this, weakParent, name, onSelect, flag = row.handlingClick](engine::TapEvent&) {
          if (*flag) return true;
          *flag = true;
          engine_.timers().performWithDelay(kShareTapBlockMs,
                                            [flag](const engine::TimerEvent&) { *flag = false; });
          if (auto p = weakParent.lock(); p && onSelect) onSelect(static_cast<Group&>(*p), name);
          return true;
        });
    growFrom(engine_.tweens(), button, {{Prop::XScale, 0.1}, {Prop::Alpha, 0}},
             {.delay = delay + 150 * static_cast<int64_t>(i + 1)});
  }
  return row;
}

// ---- review window ----

bool ShareIcons::inReviewWindow(int n) const {
  return app::inReviewWindow(n, config_, device_, clock_);
}

}  // namespace velkoro::screens
