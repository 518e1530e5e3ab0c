/*
 * Builds a dark rounded band with text over it and lets it take itself down again. show() claims a
 * place number, sets the group's height on the screen from it and queues two alpha tweens. The end
 * of the second gives the place back and removes the group, so the caller has nothing to clean up.
 */
#include "level/toast.h"

#include <algorithm>

#include "engine/text/font_table.h"

namespace velkoro::level {

using engine::Prop;

std::shared_ptr<engine::Group> Toast::show(const std::string& text,
                                           std::optional<ToastOptions> options) {
  engine::Display& d = engine_.display();
  const engine::ContentArea& area = d.area();
  const ToastOptions o = options.value_or(ToastOptions{});
  // The test is on options itself, since o is filled with defaults either way. Bare calls start
  // fading out at 300 + 500 = 800 ms, calls with options but no duration at 300 + 1000 = 1300 ms.
  const int64_t duration = options ? o.duration.value_or(kDefaultDurationMs) : kBareDurationMs;
  // A place left by a toast that went first is taken again, so that a new toast never lands
  // on one still up.
  int position = 0;
  while (taken_->count(position)) ++position;
  taken_->insert(position);

  auto group = d.newGroup(o.parent);
  group->name = "toast";
  group->x = area.centerX();
  group->y = o.yOffset.value_or(0.25 * area.height) + kStackStep * position;

  text::TextStyle style;
  style.family = std::string(text::kDefaultFamily);
  style.size = kTextSize;
  style.boxWidth = 0.95 * area.width;
  style.align = text::Align::Center;
  auto label = d.newText(group.get(), text, 0, 0, style);
  label->fill = engine::Color{0.7f, 0.7f, 0.7f, 1};
  // The band hugs the widest line rather than the whole wrapping box.
  double lineWidth = 0;
  for (const auto& line : label->layout().lines) lineWidth = std::max(lineWidth, line.width);
  if (lineWidth <= 0) lineWidth = label->width();
  const double h = 1.8 * label->height();
  auto band = d.newRoundedRect(group.get(), 0, 0, lineWidth + 100, h, h / 2);
  band->fill = engine::Color{0.1f, 0.1f, 0.1f, 1};
  // The band is made after the label, whose size it needs, so it has to be sent behind it.
  band->toBack();

  group->alpha = 0;
  std::weak_ptr<std::set<int>> taken = taken_;
  engine::Tweens& tw = engine_.tweens();
  tw.to(group, {.props = {{Prop::Alpha, 1}}, .time = kFadeInMs});
  tw.to(group, {.props = {{Prop::Alpha, 0}},
                .time = kFadeOutMs,
                .delay = kFadeInMs + duration,
                .onComplete = [taken, position](engine::DisplayObject* g) {
                  if (auto t = taken.lock()) t->erase(position);
                  g->removeSelf();
                }});
  return group;
}

}  // namespace velkoro::level
