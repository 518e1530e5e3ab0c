/*
 * Builds a tag image with a number over it in one hidden group, then lets setNumber() decide when
 * that group shows. The text on display doubles as state: a pop-in starts only from a hidden group
 * whose text reads "0".
 */
#include "screens/badge.h"

#include <string>

#include "app/colors.h"
#include "app/consts.h"
#include "comm/text_fit.h"
#include "engine/core/engine.h"
#include "screens/curves.h"

namespace velkoro::screens {

std::shared_ptr<Badge> Badge::make(app::Context& ctx, engine::Group& parent, double x, double y,
                                   double size, int number, std::int64_t delay) {
  // The constructor is private, so std::make_shared cannot reach it.
  std::shared_ptr<Badge> b(new Badge(ctx, delay));
  engine::Display& d = ctx.engine->display();
  b->size_ = size;
  b->group_ = d.newGroup(&parent);
  b->group_->name = "badge";
  b->group_->x = x;
  b->group_->y = y;
  b->group_->isVisible = false;
  if (auto img = d.newImageRect(b->group_.get(), kBadgeImage, 2 * size, 2 * size))
    img->name = "badgeImage";
  b->text_ = d.newText(b->group_.get(), "0", 0, 0,
                       text::centred(ctx.consts->text(app::consts::numFont), size));
  b->text_->name = "badgeNumber";
  b->text_->fill = ctx.colors->toRGB(app::colors::white);
  b->setNumber(number);
  return b;
}

void Badge::setNumber(int n) {
  engine::Engine& eng = *ctx_.engine;
  // This must run before setText() below, as it reads the old text. Going from 3 to 5 only
  // rewrites the number, while 0 to 5 starts the pop-in.
  if (n > 0 && !group_->isVisible && text_->text() == "0") {
    group_->isVisible = true;
    group_->alpha = 0;
    group_->xScale = group_->yScale = 0.1;
    eng.tweens().to(
        group_,
        {.props = {{engine::Prop::XScale, 1}, {engine::Prop::YScale, 1}, {engine::Prop::Alpha, 1}},
         .delay = delay_,
         .easing = screens::inOutCubicOvershoot});
  } else if (n <= 0) {
    // A pop-in still waiting or running is stopped before the group is hidden.
    eng.tweens().cancel(group_.get());
    group_->isVisible = false;
  }
  number_ = n;
  text_->setText(std::to_string(n));
  comm::fixTextSize(*text_, size_, 2 * size_, 2 * size_);
}

}  // namespace velkoro::screens
