#include "level/bubbles.h"

#include <cmath>

#include "app/colors.h"
#include "app/consts.h"
#include "comm/text_fit.h"
#include "screens/curves.h"

namespace velkoro::level {

using engine::Group;
using engine::Prop;

Bubbles::Bubbles(app::Context& ctx) : ctx_(ctx) {}

Bubbles::~Bubbles() {
  *self_ = nullptr;
}

Bubbles::Made Bubbles::make(Group& parent, const Look& look, const std::string& text) {
  engine::Display& d = ctx_.engine->display();
  auto bubble = d.newGroup(&parent);
  bubble->name = "bubble";
  auto image = d.newImage(bubble.get(), look.image);
  const double w = image ? image->width() : 480, h = image ? image->height() : 190;
  if (image) image->rotation = look.rotation;
  text::TextStyle style;
  style.family = ctx_.consts->text(app::consts::rounded2);
  style.size = look.textSize;
  style.boxWidth = look.textWidthShare * w;
  style.align = text::Align::Center;
  auto label = d.newText(bubble.get(), text, 0, look.textYShare * h, style);
  label->name = "bubbleText";
  // A text longer than the bubble's body is made smaller rather than left spilling over its
  // edges. The text stands off the image's centre by half the tail's share of the height.
  const double bodyHeight = h * (1 - 2 * std::abs(look.textYShare)) - 12;
  if (label->height() > bodyHeight) {
    comm::fixTextSize(*label, look.textSize, style.boxWidth, bodyHeight);
  }
  label->fill = ctx_.colors->toRGB(app::colors::darkBlue);
  return {bubble, w, h};
}

void Bubbles::comeIn(const std::shared_ptr<Group>& bubble, int64_t delay) {
  bubble->xScale = 0.4;
  bubble->yScale = 0.1;
  bubble->alpha = 0;
  ctx_.engine->tweens().to(bubble,
                           {.props = {{Prop::XScale, 1}, {Prop::YScale, 1}, {Prop::Alpha, 1}},
                            .time = kComeInMs,
                            .delay = delay,
                            .easing = screens::overShoot});
}

void Bubbles::onTapHide(const std::shared_ptr<Group>& bubble, std::function<void()> onTap) {
  std::weak_ptr<Bubbles*> self = self_;
  Group* raw = bubble.get();
  // Only taps: touches go through to what lies beneath, so that a block the bubble covers (the
  // hint bubble comes up over the board's lower part) can still be dragged.
  bubble->addTapListener([self, raw, onTap = std::move(onTap)](engine::TapEvent&) {
    auto owner = self.lock();
    if (!owner || !*owner) return true;
    Bubbles& b = **owner;
    if (b.bubble_.get() == raw) {
      b.hideBubble();
    } else {
      raw->removeSelf();
    }
    if (onTap) onTap();
    return true;
  });
}

bool Bubbles::showTitleBubble(int64_t delay, const std::string& text, bool tappable,
                              std::function<void()> onTap) {
  if (bubble_ || !header_) return false;
  const engine::ContentArea& area = ctx_.engine->display().area();
  auto [bubble, w, h] = make(*header_, {kTitleImage, 180, 42, 0.74, 0.14}, text);
  bubble->x = area.centerX();
  bubble->y = kHeaderHeight / 2 + h / 2 + 0.3 * kHeaderHeight;
  if (tappable) onTapHide(bubble, std::move(onTap));
  comeIn(bubble, delay);
  bubble_ = bubble;
  subject_.clear();
  return true;
}

void Bubbles::showHintBubble(int64_t delay, std::optional<std::string> text,
                             std::function<void()> onTap) {
  if (!footer_) return;
  // A bubble left unreferenced could never be hidden again, so the one up makes way.
  hideBubble();
  auto [bubble, w, h] =
      make(*footer_, {kHintImage, 0, 40, 0.7, -0.1}, text.value_or(kDefaultHintText));
  // Its bottom-right corner just right of the hint button, above the footer's centre line.
  bubble->x = hintX_ + 0.1 * w - w / 2;
  bubble->y = -0.3 * h - h / 2;
  onTapHide(bubble, std::move(onTap));
  comeIn(bubble, delay);
  bubble_ = bubble;
  subject_.clear();
}

void Bubbles::showSkipBubble(int64_t delay) {
  if (!footer_) return;
  hideBubble();
  const engine::ContentArea& area = ctx_.engine->display().area();
  auto [bubble, w, h] = make(*footer_, {kSkipImage, 0, 40, 0.75, -0.1}, kSkipText);
  bubble->x = area.centerX();
  bubble->y = -0.3 * h - h / 2;
  onTapHide(bubble, nullptr);
  comeIn(bubble, delay);
  bubble_ = bubble;
  subject_.clear();
}

void Bubbles::hideBubble() {
  if (!bubble_) return;
  std::shared_ptr<Group> going = std::move(bubble_);
  bubble_.reset();
  subject_.clear();
  engine::Tweens& tw = ctx_.engine->tweens();
  tw.cancel(going.get());
  tw.to(going, {.props = {{Prop::XScale, 0.1}, {Prop::YScale, 0.1}, {Prop::Alpha, 0}},
                .time = kComeInMs,
                .easing = screens::overShoot,
                .onComplete = [](engine::DisplayObject* o) { o->removeSelf(); }});
}

}  // namespace velkoro::level
