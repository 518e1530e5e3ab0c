/*
 * Offers two ways past a level, a video or coins, as two buttons in a popup. showSkipLevel builds
 * the buttons and wires each to its tap handler, and the handlers test the video or the balance
 * afresh at the tap, since either may have changed while the dialog stood open. The video path
 * only announces the expected reward and starts playback, while the coin path charges and
 * completes the level itself once the dialog has closed.
 */
#include "level/skip_level.h"

#include "ads/mediators.h"

#include "app/colors.h"
#include "app/configuration.h"
#include "app/consts.h"
#include "app/services.h"
#include "app/settings.h"
#include "comm/text_fit.h"
#include "level/level_hooks.h"
#include "level/level_screen.h"
#include "screens/popup_dialog.h"
#include "screens/press_feedback.h"

namespace velkoro::level {

std::int64_t SkipLevel::price() const {
  return ctx_.config->getInt(app::conf::skipPrice, skip::defaultPrice);
}

std::shared_ptr<engine::Group> SkipLevel::option(engine::Group& parent, double y,
                                                 const char* colour, const char* icon,
                                                 const std::string& text) {
  engine::Display& d = ctx_.engine->display();
  auto group = d.newGroup(&parent);
  group->y = y;
  auto bg = d.newImage(group.get(), skip::buttonImage);
  // Without the background picture the layout works from a width of 520: the icon's left edge
  // lands at -260 + 20 = -240 and the label is fitted into 520 - 160 = 360.
  const double w = bg ? bg->width() : 520;
  if (bg) bg->fill = ctx_.colors->toRGB(colour);
  if (auto i = d.newImage(group.get(), icon)) i->x = -w / 2 + 20 + i->width() / 2;
  text::TextStyle style;
  style.family = ctx_.consts->text(app::consts::rounded2);
  style.size = skip::textSize;
  style.align = text::Align::Center;
  auto label = d.newText(group.get(), text, 40, 0, style);
  label->fill = ctx_.colors->toRGB(app::colors::white);
  comm::fixTextSize(*label, skip::textSize, w - 160, bg ? 0.8 * bg->height() : 100);
  ctx_.pressFeedback->addTouchEffects(group);
  return group;
}

void SkipLevel::showSkipLevel(LevelScreen& scene) {
  // Not on the stage: the popup takes it in.
  auto content = std::make_shared<engine::Group>();
  content->name = "skipOptions";
  watch_ =
      option(*content, skip::watchY, app::colors::red.data(), skip::watchIcon, skip::watchText);
  watch_->name = "skipWatch";
  pay_ = option(*content, skip::payY, app::colors::orange.data(), skip::buyIcon,
                std::string(skip::payBefore) + std::to_string(price()) + skip::payAfter);
  pay_->name = "skipPay";
  // This only dims the button; its tap listener is still attached, and watchTapped does the
  // refusing.
  if (!ctx_.video->isAvailable()) watch_->alpha = 0.6;

  // The listeners keep plain pointers to the scene and to this object, so both must outlive the
  // buttons.
  LevelScreen* sp = &scene;
  watch_->addTapListener([this, sp](engine::TapEvent&) {
    watchTapped(*sp);
    return true;
  });
  pay_->addTapListener([this, sp](engine::TapEvent&) {
    payTapped(*sp);
    return true;
  });

  screens::PopupParams p;
  p.title = skip::title;
  p.titleSize = skip::titleSize;
  p.width = skip::width;
  p.height = skip::height;
  p.contentGroup = content;
  p.closeable = true;
  screens::Popup(ctx_).show(std::move(p));
}

void SkipLevel::dismiss(std::function<void()> then) {
  if (auto* popup = screens::Popup::onScreen(ctx_.engine->scenes())) {
    popup->dismissPopup(std::move(then));
  } else if (then) {
    // With no popup up there is no closing to wait for, so the follow-up runs at once.
    then();
  }
}

void SkipLevel::watchTapped(LevelScreen& scene) {
  if (!ctx_.video->isAvailable()) {
    if (watch_) watch_->alpha = 0.6;
    return;
  }
  // The reward is announced and its purpose stored before playback starts, so both are in place
  // whenever the video reports back.
  scene.expectVideoReward();
  ctx_.settings->set(app::settings::videoWatchedFor, "skip");
  ads::VideoMediator* video = &*ctx_.video;
  dismiss(nullptr);
  video->show();
}

void SkipLevel::payTapped(LevelScreen& scene) {
  // One reading of the price serves both balance checks and the charge, so a configuration change
  // in between cannot alter the amount taken.
  const std::int64_t cost = price();
  if (ctx_.wallet->coins() < cost) {
    ctx_.engine->scenes().showOverlay(skip::hintShop, {.isModal = true,
                                                       .effect = engine::Effect::None,
                                                       .time = 0,
                                                       .params = {{"method", "all"}}});
    return;
  }
  // A destroyed scene has its view removed: the callback must not touch it then.
  std::weak_ptr<engine::Group> view = scene.layerPtr();
  LevelScreen* sp = &scene;
  // The callback takes the context by itself instead of this, so it does not depend on the
  // SkipLevel object.
  app::Context* ctx = &ctx_;
  dismiss([view, sp, ctx, cost] {
    auto v = view.lock();
    if (!v || v->removed()) return;
    // Checked again: the balance may have moved while the dialog closed.
    if (ctx->wallet->coins() < cost) return;
    // The coins go first, so the completion already sees the reduced balance; a balance of exactly
    // 30 passes a price of 30 and leaves 0.
    ctx->wallet->update(-cost);
    sp->hooks().completion->levelCompleted(*sp, true);
  });
}

}  // namespace velkoro::level
