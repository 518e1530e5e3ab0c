/*
 * Runs the coin shop as a modal overlay, from the animated entrance to the hand-over to another
 * dialog. Creation builds the buttons and fits the frame to them; showing hooks up the coin
 * listener, then the back key, and collects offer-wall earnings. All ways out that start in the
 * shop meet in close, which unhooks both, animates the dialog away and only then removes the
 * overlay and runs the follow-up.
 */
#include "economy/hint_shop.h"

#include "ads/mediators.h"
#include "app/colors.h"
#include "app/consts.h"
#include "app/scene_names.h"
#include "app/services.h"
#include "app/sounds.h"
#include "comm/analytics.h"
#include "engine/text/text_layout.h"
#include "screens/popups.h"

namespace velkoro::economy {

// The overlay itself has no effect or duration because create gives the dialog its own entrance
// transition.
void openHintShop(engine::Engine& eng, const char* lookfor) {
  nlohmann::json params = {{"method", "all"}};
  if (lookfor) params["lookfor"] = lookfor;
  eng.scenes().showOverlay(
      app::scene::hintShop,
      {.isModal = true, .effect = engine::Effect::None, .time = 0, .params = std::move(params)});
}

using engine::Prop;

HintShopScene::HintShopScene(app::Context& ctx, ShopLeads& leads)
    : ctx_(ctx), leads_(leads), utils_(ctx, leads) {}

// Covers a scene destroyed without passing through hide or close, which otherwise drop the
// listener.
HintShopScene::~HintShopScene() {
  if (coinsListener_) ctx_.engine->bus().remove(*coinsListener_);
}

void HintShopScene::create(const nlohmann::json&) {
  ctx_.analytics->reportOnce("Get-Coins-opened");
  engine::Display& d = ctx_.engine->display();
  ctx_.popups->createBgOverlay(&view(), 0.4);
  dialog_ = d.newGroup(&view());
  dialog_->name = "hintShop";
  dialog_->x = d.area().width / 2;
  dialog_->y = d.area().height / 2;
  // The buttons decide the height; the frame goes behind them.
  auto buttons = d.newGroup();
  buttons_ = utils_.getAllHintButtons(
      *buttons, [this](const std::string& k, long amount) { chosen(k, amount); }, kFirstRowY,
      kRowHeight, height_);
  ctx_.popups->buildDialogBg(dialog_.get(), kWidth, height_, true,
                             [this](engine::Group&) { close(); });
  // Inserted after the frame so that the buttons draw on top of it.
  dialog_->insert(buttons);
  // For a height of 600 the title sits at -230, clear of the first row at -105.
  auto title = d.newText(dialog_.get(), kTitle, 0, -height_ / 2 + 70,
                         text::centred(ctx_.consts->text(app::consts::font), 52));
  title->name = "title";
  title->fill = ctx_.colors->toRGB(app::colors::darkBlue);
  ctx_.popups->addShowupTransition(dialog_);
}

void HintShopScene::show(engine::Phase phase, const nlohmann::json&) {
  engine::SceneManager& scenes = ctx_.engine->scenes();
  if (phase == engine::Phase::Will) {
    std::weak_ptr<HintShopScene*> self = self_;
    coinsListener_ = ctx_.engine->bus().add("OnCoinsChanged", [self](const engine::BusEvent&) {
      auto s = self.lock();
      if (!s || !*s) return;
      // The player may watch one video after another; with none left the shop has done its job.
      if (!(*s)->ctx_.video->isAvailable()) (*s)->close();
    });
    ctx_.sounds->play(app::sounds::dialogAppear);
    return;
  }
  back_ = scenes.backKeys().push(engine::BackLayer::Overlay, [this] {
    close();
    return true;
  });
  if (ctx_.offerWall) {
    // The wall reports what was credited since it was last asked, so the answer is kept in earned;
    // a second call would not return the same coins.
    if (const long earned = ctx_.offerWall->creditedCoins(); earned > 0)
      ctx_.wallet->update(earned, std::string("fyber"));
  }
}

void HintShopScene::hide(engine::Phase phase) {
  if (phase != engine::Phase::Will) return;
  // After close the optional is already empty, so this does nothing then.
  if (coinsListener_) ctx_.engine->bus().remove(*coinsListener_);
  coinsListener_.reset();
  back_.reset();
}

// The first call wins: closing_ is never cleared, so a later call returns at once and its `then`
// is dropped. Quick taps on share and coupon therefore open one dialog, not two.
void HintShopScene::close(std::function<void()> then) {
  if (closing_) return;
  closing_ = true;
  // Dropped before the animation starts, so neither a coin change nor the back key acts on a shop
  // that is already leaving.
  if (coinsListener_) ctx_.engine->bus().remove(*coinsListener_);
  coinsListener_.reset();
  back_.reset();
  engine::SceneManager* scenes = &ctx_.engine->scenes();
  engine::Timers* timers = &ctx_.engine->timers();
  // Kept only to compare addresses when the tween ends; it is not dereferenced there.
  Scene* me = this;
  ctx_.engine->tweens().to(
      dialog_,
      {.props =
           {{Prop::Rotation, 20}, {Prop::XScale, 0.2}, {Prop::YScale, 0.2}, {Prop::Alpha, 0.05}},
       .time = kCloseMs,
       .easing = engine::easing::inBack,
       .onComplete = [scenes, timers, me, then = std::move(then)](engine::DisplayObject*) {
         // Only this shop's overlay goes: another may have taken its place meanwhile.
         if (scenes->overlay() == me) scenes->hideOverlay(engine::Effect::Fade, kFadeMs);
         // Waits 1 ms longer than the 200 ms fade, so the next dialog opens about 451 ms after
         // close was called, with the overlay gone.
         if (then) {
           timers->performWithDelay(kFadeMs + 1, [then](const engine::TimerEvent&) { then(); });
         }
       }});
}

void HintShopScene::chosen(const std::string& k, long amount) {
  ctx_.analytics->reportOnce("Get-Coins-" + k);
  // The follow-up runs after the overlay is removed, so it captures the leads and not the scene.
  // Other kinds leave the shop open.
  ShopLeads* leads = &leads_;
  if (k == kind::share) {
    close([leads, amount] { leads->openRewardShare(amount); });
  } else if (k == kind::coupon) {
    close([leads] { leads->openCouponForm(); });
  }
}

}  // namespace velkoro::economy
