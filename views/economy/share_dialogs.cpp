/*
 * Builds the share dialog, keeps its glow moving, and handles the pick in its rewarded variant.
 * showShareDialog is newDialog with fixed titles and rewardPick as the selection handler; the back
 * key and the close cross both end in removeDialog. The layer, dialog, glow and back-key token
 * describe the one open dialog and are replaced or released together with it. Callbacks that may
 * fire late reach this object through a weak self pointer, while the delayed payment and share
 * hold only the context's wallet and share bridge.
 */
#include "economy/share_dialogs.h"

#include "app/colors.h"
#include "app/configuration.h"
#include "app/consts.h"
#include "app/file_copy.h"
#include "app/services.h"
#include "app/settings.h"
#include "app/sounds.h"
#include "comm/systemshare.h"
#include "comm/text_fit.h"
#include "engine/core/engine.h"
#include "screens/popups.h"
#include "screens/share_icons.h"

namespace velkoro::economy {

using engine::Prop;

// The hashtags belong to both openings, and the parts are joined without a separator, so any space
// before the last line must come from the configured string. "other" gets the long invitation and
// the store links.
std::string gameShareText(const app::Configuration& config, const std::string& network) {
  const std::string tags = config.getString(app::conf::shareHashTags);
  std::string text =
      network == "twitter" ? "انضم إلى " + tags : "لا تفوتكم هذه اللعبة الرائعة " + tags;
  text += config.getString(network == "instagram" ? app::conf::socialTextNoLink
                                                  : app::conf::socialPostLinks);
  return text;
}

ShareDialogs::ShareDialogs(app::Context& ctx) : ctx_(ctx), follow_(*ctx.share, *ctx.config) {}

// The self pointer is cleared first so that callbacks still holding it find null. A dismissal
// already under way is not affected: its completion owns the layer and glow itself.
ShareDialogs::~ShareDialogs() {
  *self_ = nullptr;
  if (glow_) ctx_.engine->tweens().cancel(glow_.get());
  if (layer_) layer_->removeSelf();
}

std::string ShareDialogs::getMyNetworkLink() {
  return follow_.getMyNetworkLink().value_or("");
}

std::string ShareDialogs::getMyNetworkName() {
  return follow_.getMyNetworkName().value_or("");
}

void ShareDialogs::newDialog(const ShareDialogOptions& options,
                             std::function<void(const std::string&)> onSelect) {
  // One at a time: what an earlier dialog left goes at once.
  if (layer_) {
    // Replacing skips the dismissal animation and does not call the earlier dialog's onCancelled.
    if (glow_) ctx_.engine->tweens().cancel(glow_.get());
    layer_->removeSelf();
    layer_.reset();
    back_.reset();
  }
  engine::Engine& eng = *ctx_.engine;
  engine::Display& d = eng.display();
  const engine::ContentArea& area = d.area();
  engine::SceneManager& scenes = eng.scenes();
  engine::Group* parent = options.parent;
  if (!parent) parent = scenes.current() ? &scenes.current()->view() : &d.stage();

  layer_ = d.newGroup(parent);
  layer_->name = "shareDialogLayer";
  ctx_.popups->createBgOverlay(layer_.get(), 0.4);
  dialog_ = d.newGroup(layer_.get());
  dialog_->name = "shareDialog";
  dialog_->x = area.width / 2;
  dialog_->y = area.height * 0.4;
  const double width = 0.6 * area.width, height = options.height;
  std::weak_ptr<ShareDialogs*> weak = self_;
  std::function<void()> cancelled = options.onCancelled;
  // onCancelled is copied because the options may be gone by the time the cross is tapped. It runs
  // while the dialog is still up, and the back key does not call it.
  ctx_.popups->buildDialogBg(dialog_.get(), width, height, true, [weak, cancelled](engine::Group&) {
    if (cancelled) cancelled();
    if (auto s = weak.lock(); s && *s) (*s)->removeDialog();
  });

  const engine::Color blue = ctx_.colors->toRGB(app::colors::darkBlue);
  const std::string font = ctx_.consts->text(app::consts::font);
  double y = -height / 2 + 60;
  auto title = d.newText(dialog_.get(), options.title, 0, y, text::centred(font, 44));
  title->name = "shareTitle";
  title->fill = blue;
  comm::fixTextSize(*title, 44, width - 80, 70);
  y += 50;
  if (!options.title2.empty()) {
    auto title2 = d.newText(dialog_.get(), options.title2, 0, y, text::centred(font, 30));
    title2->name = "shareTitle2";
    title2->fill = blue;
    y += 40;
  }
  // The game's picture, cut to its rounded square, with the glow sweeping over it.
  const double side = std::min(220.0, height - (y + height / 2) - 190);
  auto picture = d.newGroup(dialog_.get());
  picture->name = "sharePicture";
  // At the default height of 600 with both titles, y is -150 here and side is 220, which puts the
  // picture's centre at -30 and the icon row at 175. With two titles the side starts to shrink
  // below a height of 560, keeping room for the icons.
  picture->y = y + side / 2 + 10;
  if (std::optional<engine::Mask> mask = d.newMask("res/ui/sharegame_icon_mask.png")) {
    // The mask is scaled from its own size to the picture's side; the checks avoid dividing by
    // zero.
    if (mask->width > 0) mask->xScale = side / mask->width;
    if (mask->height > 0) mask->yScale = side / mask->height;
    picture->mask = mask;
  }
  d.newImageRect(picture.get(), "res/ui/sharegame_icon.png", side, side);
  if (auto glow = d.newImageRect(picture.get(), "res/ui/sharegame_glow.png", side * 0.6, side)) {
    glow->name = "shareGlow";
    glow->alpha = 0.3;
    // Starts out of sight: with side 220 the glow is 132 wide and spans -286 to -154, while the
    // picture begins at -110.
    glow->x = -side;
    glow_ = glow;
    sweep(glow_, side);
  }

  const double rowY = picture->y + side / 2 + 95;
  // An empty onSelect is allowed; picks then do nothing. A pick does not close the dialog by
  // itself.
  auto select = std::make_shared<std::function<void(const std::string&)>>(std::move(onSelect));
  ctx_.shareIcons->getShareIcons(*dialog_, rowY, 0.9 * width, options.iconDelay,
                                 [select](engine::Group&, const std::string& network) {
                                   if (*select) (*select)(network);
                                 });
  ctx_.popups->addShowupTransition(dialog_);
  ctx_.sounds->play(app::sounds::dialogAppear);

  back_ = scenes.backKeys().push(engine::BackLayer::Screen, [weak] {
    if (auto s = weak.lock(); s && *s) (*s)->removeDialog();
    return true;
  });
}

// Queues one round trip and starts the next when it ends. The way out runs from 500 to 1220 ms and
// the way back from 1220 to 1940 ms, so the glow rests only on its starting side, and each round
// begins where the last one ended.
void ShareDialogs::sweep(const std::shared_ptr<engine::DisplayObject>& glow, double across) {
  std::weak_ptr<engine::DisplayObject> weakGlow = glow;
  std::weak_ptr<ShareDialogs*> weak = self_;
  engine::Tweens& tw = ctx_.engine->tweens();
  tw.to(glow, {.props = {{Prop::X, across}},
               .time = kSweepMs,
               .delay = kSweepPauseMs,
               .easing = engine::easing::inOutSine});
  tw.to(glow, {.props = {{Prop::X, -across}},
               .time = kSweepMs,
               .delay = kSweepPauseMs + kSweepMs,
               .easing = engine::easing::inOutSine,
               .onComplete = [weak, weakGlow, across](engine::DisplayObject*) {
                 // The loop stops once the glow is removed or is no longer the current one, so a
                 // replaced dialog's glow cannot keep itself running.
                 auto s = weak.lock();
                 auto g = weakGlow.lock();
                 if (s && *s && g && !g->removed() && (*s)->glow_ == g) (*s)->sweep(g, across);
               }});
}

// Safe to repeat: the first call empties layer_, so another returns at once.
void ShareDialogs::removeDialog() {
  if (!layer_) return;
  engine::Engine& eng = *ctx_.engine;
  back_.reset();
  // Moving the members into locals frees the object for a new dialog while the old one is still
  // animating; the completion below touches only the old layer and glow.
  std::shared_ptr<engine::Group> layer = std::move(layer_);
  std::shared_ptr<engine::Group> dialog = std::move(dialog_);
  std::shared_ptr<engine::DisplayObject> glow = std::move(glow_);
  // The dim layer fades, the dialog shrinks and turns away; then both go and the glow stops.
  if (layer->numChildren() > 0) {
    // Child 0 is the dim overlay, because newDialog creates it before the dialog.
    eng.tweens().to(layer->child(0), {.props = {{Prop::Alpha, 0}}, .time = 300, .delay = 200});
  }
  engine::Tweens* tweens = &eng.tweens();
  ctx_.popups->addDismissTransition(dialog, {.onComplete = [layer, glow, tweens] {
                                      if (glow) tweens->cancel(glow.get());
                                      layer->removeSelf();
                                    }});
}

void ShareDialogs::showShareDialog(bool reward, long amount) {
  std::weak_ptr<ShareDialogs*> weak = self_;
  newDialog({.title = kRewardTitle, .title2 = kRewardTitle2},
            [weak, reward, amount](const std::string& network) {
              if (auto s = weak.lock(); s && *s) (*s)->rewardPick(reward, amount, network);
            });
}

void ShareDialogs::rewardPick(bool reward, long amount, const std::string& network) {
  engine::Engine& eng = *ctx_.engine;
  // The copy comes before the path lookup below, which needs the picture in the documents folder.
  app::copyFile(eng.files(), kPictureSource, std::nullopt, kPicture, platform::Folder::Documents,
                true);
  app::Settings& settings = *ctx_.settings;
  // Paid for the pick, whether or not the post is made in the other app; once in a lifetime.
  if (reward && settings.getInt(app::settings::shareTimes) == 0) {
    // Marked as paid before the delay starts, so a second pick within those 10 seconds does not
    // earn again.
    settings.set(app::settings::shareTimes, 1);
    app::CoinWallet* wallet = &*ctx_.wallet;
    eng.timers().performWithDelay(
        kRewardDelayMs, [wallet, amount](const engine::TimerEvent&) { wallet->update(amount); });
  }
  const std::string text = gameShareText(*ctx_.config, network);
  // Without a path the share still goes ahead, with an empty picture name.
  const std::string picture = eng.files().path(kPicture, platform::Folder::Documents).value_or("");
  comm::SystemShare* share = &*ctx_.share;
  // Text and picture are captured by value, so the share goes out even if the dialog closes within
  // the 500 ms.
  eng.timers().performWithDelay(kShareDelayMs,
                                [share, network, text, picture](const engine::TimerEvent&) {
                                  if (network == "other")
                                    share->systemSharePanel(text, picture);
                                  else
                                    share->share(network, text, picture);
                                });
}

}  // namespace velkoro::economy
