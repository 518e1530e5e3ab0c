/*
 * Slides a panel with two hint buttons up out of the footer and back again. The constructor builds
 * everything once, hidden below a masked window; after that toggle() picks open() or close() by
 * the up_ flag, and the back key also leads to close(). Both start tweens and return at once, so
 * up_ tells where the panel is heading, not whether it has arrived. A back-key registration is
 * held while the drawer is up. The hint, flash and cross icons are the footer's own and may be
 * absent.
 */
#include "level/hint_drawer.h"

#include "app/colors.h"
#include "app/configuration.h"
#include "app/consts.h"
#include "app/sounds.h"
#include "engine/text/text_layout.h"
#include "level/level_footer.h"
#include "screens/animations.h"
#include "screens/curves.h"
#include "screens/share_icons.h"

namespace velkoro::level {

using engine::Prop;

namespace {

// A green round button: the circle and whatever the caller puts on it.
std::shared_ptr<engine::Group> roundButton(app::Context& ctx, engine::Group* parent, double y,
                                           std::shared_ptr<engine::ImageObject>& circle) {
  engine::Display& d = ctx.engine->display();
  auto g = d.newGroup(parent);
  g->y = y;
  circle = d.newImage(g.get(), screens::ShareIcons::kCircleImage);
  if (circle) circle->fill = ctx.colors->toRGB(app::colors::green);
  return g;
}

void onTap(const std::shared_ptr<engine::Group>& g, std::function<void()> fn) {
  g->addTapListener([fn = std::move(fn)](engine::TapEvent&) {
    if (fn) fn();
    return true;
  });
}

}  // namespace

HintDrawer::HintDrawer(app::Context& ctx, LevelFooter& footer, std::function<void()> onPaid,
                       std::function<void()> onVideo)
    : ctx_(ctx), footer_(footer) {
  engine::Display& d = ctx_.engine->display();
  engine::Group* fg = footer_.footerGroup.get();
  const double x = footer_.hintButton ? footer_.hintButton->x : d.area().width * 0.8;
  // The window stands on the footer's top edge and opens upward; the panel rests below it,
  // inside the footer, until the drawer opens.
  window_ = d.newGroup();
  window_->name = "hintDrawer";
  fg->insert(0, window_);
  window_->x = x;
  // The window's centre lies half its height above the footer's top edge: 300 above it for a
  // window 600 high. This counts on the footer group's origin being at the middle of its height.
  window_->y = -LevelFooter::kHeight / 2 - kWindowHeight / 2;
  if (auto mask = d.newMask(kMaskImage)) {
    window_->mask = mask;
    // Stretches the mask to the window's 200 by 600 whatever the image's own size; the lower bound
    // of 1 keeps a zero size from dividing by zero.
    window_->mask->xScale = kWindowWidth / std::max(1, mask->width);
    window_->mask->yScale = kWindowHeight / std::max(1, mask->height);
  }
  panel_ = d.newGroup(window_.get());
  panel_->name = "hintPanel";
  // A whole window height down puts the panel just outside the mask, so it is hidden without
  // touching its visibility; open() only has to bring y to 0.
  panel_->y = kWindowHeight;
  if (auto bg = d.newImageRect(panel_.get(), kPanelImage, kWindowWidth - 10, kWindowHeight - 10))
    bg->alpha = 0.8;

  paid_ = roundButton(ctx_, panel_.get(), kPaidY, paidCircle);
  paid_->name = "hintPaidButton";
  paidCoin = d.newImageRect(paid_.get(), kCoinImage, 44, 44);
  if (paidCoin) {
    paidCoin->x = 22;
    paidCoin->y = -12;
    paidCoin->fill = ctx_.colors->toRGB(app::colors::yellow);
  }
  const auto cost = ctx_.config->getInt(app::conf::revealSylCost, 10);
  price = d.newText(paid_.get(), std::to_string(cost), -18, -12,
                    text::centred(ctx_.consts->text(app::consts::numFont), 44));
  price->name = "hintPrice";
  addCoins = d.newImage(paid_.get(), kAddCoinsImage);
  if (addCoins) {
    addCoins->y = 32;
    addCoins->isVisible = false;
  }
  onTap(paid_, std::move(onPaid));

  video_ = roundButton(ctx_, panel_.get(), kVideoY, videoCircle);
  video_->name = "hintVideoButton";
  videoIcon = d.newImage(video_.get(), kVideoIcon);
  video_->alpha = 0;
  onTap(video_, std::move(onVideo));
}

// Clears the shared pointer first, so a back-key handler that still holds it finds null instead of
// a dead drawer. Removing the window takes the panel and the buttons with it.
HintDrawer::~HintDrawer() {
  *self_ = nullptr;
  back_.reset();
  if (window_) window_->removeSelf();
}

void HintDrawer::takeBackKey() {
  if (back_.active()) return;
  std::weak_ptr<HintDrawer*> weak = self_;
  // The handler holds only a weak pointer and returns false when the drawer is gone or already
  // down, so it claims the key only when it really closes something.
  back_ = ctx_.engine->scenes().backKeys().push(engine::BackLayer::Screen, [weak] {
    auto s = weak.lock();
    if (!s || !*s || !(*s)->up_) return false;
    (*s)->close();
    return true;
  });
}

bool HintDrawer::toggle(const DrawerButtonsState& state) {
  if (up_) {
    close();
  } else {
    open(state);
  }
  return up_;
}

void HintDrawer::open(const DrawerButtonsState& state) {
  engine::Tweens& tw = ctx_.engine->tweens();
  up_ = true;
  takeBackKey();
  ctx_.sounds->play(app::sounds::hintAreaShow);
  // A slide still running from close() must go first, or two tweens would pull y in different
  // directions; the new one starts from wherever the panel is.
  tw.cancel(panel_.get());
  tw.to(panel_, {.props = {{Prop::Y, 0}}, .time = kSlideMs, .easing = screens::overShoot});

  // The video button is bright only while a video can be shown; the paid one only while the
  // player can pay, and otherwise shows the add-coins sign, which beats twice.
  if (videoIcon) videoIcon->alpha = state.videoAvailable ? 1 : 0.6;
  if (videoCircle) videoCircle->alpha = state.videoAvailable ? 1 : 0.75;
  const double dim = state.canAfford ? 1 : 0.5;
  if (paidCoin) paidCoin->alpha = dim;
  if (price) price->alpha = dim;
  if (paidCircle) paidCircle->alpha = state.canAfford ? 1 : 0.8;
  if (addCoins) {
    addCoins->isVisible = !state.canAfford;
    if (!state.canAfford) ctx_.animations->beatTransition(addCoins, 300, kSlideMs, 2);
  }
  paid_->rotation = 100;
  tw.to(paid_, {.props = {{Prop::Rotation, 0}}, .time = kSlideMs, .easing = screens::overShoot});
  video_->rotation = 180;
  video_->alpha = 0;
  tw.to(video_, {.props = {{Prop::Rotation, 0}, {Prop::Alpha, 1}},
                 .time = kSlideMs,
                 .easing = screens::overShoot});

  // The hint icon blinks off, on and off while the flash blinks once; the cross comes in.
  if (footer_.hintIcon) {
    auto icon = footer_.hintIcon;
    tw.cancel(icon.get());
    icon->alpha = 0;
    // The delays make the sequence: dark at once, fading in from 100 to 200 ms, out again from 200
    // to 300 ms, just when the cross starts to appear.
    tw.to(icon, {.props = {{Prop::Alpha, 1}}, .time = 100, .delay = 100});
    tw.to(icon, {.props = {{Prop::Alpha, 0}}, .time = 100, .delay = 200});
  }
  if (footer_.hintFlashIcon) {
    auto flash = footer_.hintFlashIcon;
    tw.cancel(flash.get());
    flash->alpha = 0;
    tw.to(flash, {.props = {{Prop::Alpha, 1}}, .time = 100, .delay = 100});
    tw.to(flash, {.props = {{Prop::Alpha, 0}}, .time = 100, .delay = 200});
  }
  if (footer_.hintCloseIcon) {
    tw.cancel(footer_.hintCloseIcon.get());
    tw.to(footer_.hintCloseIcon, {.props = {{Prop::Alpha, 1}}, .time = 300, .delay = 300});
  }
}

void HintDrawer::close() {
  engine::Tweens& tw = ctx_.engine->tweens();
  up_ = false;
  back_.reset();
  ctx_.sounds->play(app::sounds::hintAreaHide);
  tw.cancel(panel_.get());
  tw.to(
      panel_,
      {.props = {{Prop::Y, kWindowHeight}}, .time = kSlideMs, .easing = engine::easing::inOutSine});
  tw.cancel(paid_.get());
  tw.to(paid_, {.props = {{Prop::Rotation, 100}}, .time = kSlideMs});
  tw.cancel(video_.get());
  tw.to(video_, {.props = {{Prop::Rotation, 180}, {Prop::Alpha, 0}}, .time = kSlideMs});
  if (footer_.hintIcon) {
    tw.cancel(footer_.hintIcon.get());
    // The icon waits 400 ms, the length of the slide, and is fully back at 1000 ms; the cross
    // starts fading at once and is gone at 900 ms.
    tw.to(footer_.hintIcon, {.props = {{Prop::Alpha, 1}}, .time = 600, .delay = 400});
  }
  if (footer_.hintFlashIcon) {
    tw.cancel(footer_.hintFlashIcon.get());
    // Cancelling may stop the blink halfway, so the flash is put out by hand.
    footer_.hintFlashIcon->alpha = 0;
  }
  if (footer_.hintCloseIcon) {
    tw.cancel(footer_.hintCloseIcon.get());
    tw.to(footer_.hintCloseIcon, {.props = {{Prop::Alpha, 0}}, .time = 900});
  }
}

}  // namespace velkoro::level
