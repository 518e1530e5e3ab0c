/*
 * Shows a celebration dialog, either for a number of completed levels or for the finished game,
 * and shares a picture of it. Tada::show creates the dialog and build stacks the title, rays and
 * share row, then fits a frame around them. A tap on a network captures the dialog to a file, and
 * a timer then passes text and picture to the share service. The frame's callback and the back key
 * both close it through removeDialog, which acts once.
 */
#include "screens/tada.h"

#include <cstdio>

#include "app/colors.h"
#include "app/configuration.h"
#include "app/consts.h"
#include "app/services.h"
#include "app/settings.h"
#include "app/sounds.h"
#include "comm/systemshare.h"
#include "engine/platform/log.h"
#include "screens/popups.h"
#include "screens/share_icons.h"

namespace velkoro::screens {

using engine::Prop;

namespace tada {

// The last two digits choose the word: 7 and 103 take the plural, while 2, 11 and 111 take the
// singular. Adding 100 before the second remainder keeps a negative count in 0..99. The leading
// space is part of the word.
std::string levelWord(int count) {
  const int r = ((count % 100) + 100) % 100;
  return r >= 3 && r <= 10 ? " مراحل" : " مرحلة";
}

std::string defaultTitle(int count) {
  return std::string(passedTitle) + std::to_string(count) + levelWord(count);
}

}  // namespace tada

namespace {

constexpr double kTitleSize = 65;
constexpr double kTitleGap = 20;
constexpr double kRowGap = 40;
constexpr double kButtonSide = 120;
constexpr double kFramePadding = 40;
constexpr double kDefaultBurst = 520;

// The dialog's back handler, a named type so that the dialog can tell whether the handler
// installed is still its own.
struct BackHandler {
  // Weak, so that a handler left on the back-key stack does not keep the dialog alive.
  std::weak_ptr<TadaDialog> owner;
  bool operator()() const {
    auto d = owner.lock();
    if (!d || !d->group() || d->group()->removed()) {
      // The dialog went with its screen; the key belongs to whatever is in front now.
      if (d) d->removeDialog();
      return false;
    }
    d->removeDialog();
    return true;
  }
};

}  // namespace

std::shared_ptr<TadaDialog> Tada::show(TadaOptions options) const {
  // Building is a separate step because build takes shared and weak references to the dialog,
  // which don't work until a shared_ptr owns it.
  auto dialog = std::make_shared<TadaDialog>(ctx_, std::move(options));
  dialog->build();
  ctx_.sounds->play(app::sounds::tada);
  return dialog;
}

TadaDialog::TadaDialog(app::Context& ctx, TadaOptions options)
    : ctx_(ctx), options_(std::move(options)) {
  // Only a missing title is filled in. A caller can pass an empty one to have no title, since
  // build skips it and starts the rays at the top.
  if (isProgress() && !options_.title)
    options_.title = tada::defaultTitle(*options_.levelCompleted);
}

TadaDialog::~TadaDialog() = default;

void TadaDialog::build() {
  engine::Display& d = ctx_.engine->display();
  const engine::ContentArea& area = d.area();
  engine::Group* parent = options_.parent ? options_.parent : &d.stage();
  std::weak_ptr<TadaDialog> weak = weak_from_this();

  dim_ = ctx_.popups->createBgOverlay(parent, 0.3, tada::dimDelayMs);
  if (dim_) dim_->name = "tadaDim";

  auto group = d.newGroup(parent);
  // The dialog refers to its group weakly, while the group's listener holds the dialog strongly.
  // That is what keeps the dialog alive after show returns, without a cycle.
  group_ = group;
  group->name = "tada";
  group->x = area.centerX();
  group->y = area.centerY();
  // The drawing keeps the dialog: it goes when its screen goes, whether closed or not.
  group->addTapListener([keep = shared_from_this()](engine::TapEvent&) { return false; });
  content_ = d.newGroup(group.get());
  content_->name = "tadaContent";

  const std::string& font2 = ctx_.consts->text(app::consts::rounded2);
  const engine::Color blue = ctx_.colors->toRGB(app::colors::darkBlue);
  auto style = [](std::string family, double size) {
    text::TextStyle s;
    s.family = std::move(family);
    s.size = size;
    s.align = text::Align::Center;
    return s;
  };

  double cursor = 0;
  if (options_.title && !options_.title->empty()) {
    title_ = d.newText(content_.get(), *options_.title, 0, 0, style(font2, kTitleSize));
    title_->name = "tadaTitle";
    title_->fill = blue;
    // A long title (a three-figure count, a caller's own text) is made smaller rather than let
    // out of the frame.
    for (double size = kTitleSize; title_->width() > tada::width - 2 * kFramePadding && size > 20;)
      title_->setSize(size -= 2);
    title_->y = title_->height() / 2;
    cursor = title_->height() + kTitleGap;
  }

  // The burst of rays, and what stands on it.
  burst_ = d.newGroup(content_.get());
  burst_->name = "tadaBurst";
  auto back = d.newImage(burst_.get(), tada::backRays);
  auto front = d.newImage(burst_.get(), tada::frontRays);
  double side = kDefaultBurst;
  if (back) {
    back->alpha = 0.5;
    side = back->height();
    pulse(back, -30, 1.12, true);
  }
  if (front) {
    front->alpha = 0.9;
    pulse(front, 30, 0.9, true);
  }
  burst_->y = cursor + side / 2;
  cursor += side + kRowGap;

  // Stays hidden on screen; capture shows it just for the picture.
  badge_ = d.newImage(burst_.get(), tada::badge);
  if (badge_) {
    badge_->name = "tadaBadge";
    badge_->y = 20;
    badge_->isVisible = false;
  }
  if (isProgress()) {
    auto number = d.newText(burst_.get(), std::to_string(*options_.levelCompleted), 0, -15,
                            style(ctx_.consts->text(app::consts::numFont), 70));
    number->name = "tadaNumber";
    number->fill = ctx_.colors->toRGB(app::colors::orange);
    auto unit = d.newText(burst_.get(), tada::levelUnit, 0, 0,
                          style(ctx_.consts->text(app::consts::font), 30));
    unit->name = "tadaUnit";
    unit->fill = blue;
    unit->y = number->y + number->height() / 2 + 15 + unit->height() / 2;
  } else {
    auto done = d.newText(burst_.get(), tada::finished, 0, -25, style(font2, 70));
    done->name = "tadaFinished";
    done->fill = blue;
    auto game = d.newText(burst_.get(), tada::theGame, 0, 30, style(font2, 70));
    game->name = "tadaGame";
    game->fill = blue;
  }

  // The dialog owns this row, and the row's listeners own the callback, so a strong reference here
  // would be a cycle.
  row_ = ctx_.shareIcons->getShareIcons(*content_, cursor + kButtonSide / 2, tada::shareRowWidth,
                                        100, [weak](engine::Group&, const std::string& network) {
                                          if (auto self = weak.lock()) self->share(network);
                                        });
  cursor += kButtonSide;

  // The content stands centred on the frame.
  content_->y = -cursor / 2;
  // Known only once everything is stacked, which is why the frame is built last and then sent
  // behind the content. With no title and the default burst, the stack is 520 + 40 + 120 = 680, so
  // the content starts at -340 and the frame is 760 high.
  height_ = cursor + 2 * kFramePadding;
  frame_ =
      ctx_.popups->buildDialogBg(group.get(), tada::width, height_, true, [weak](engine::Group&) {
        if (auto self = weak.lock()) self->removeDialog();
      });
  if (frame_.group) frame_.group->toBack();

  back_ = ctx_.engine->scenes().backKeys().push(engine::BackLayer::Screen, BackHandler{weak});
  ctx_.popups->addShowupTransition(group);
}

// Each leg starts the next with the scale direction reversed, while the turn keeps adding up. The
// back rays go to -30 degrees at 1.12, then -60 at 1.0, and so on. The chain stops once the dialog
// or the image is gone.
void TadaDialog::pulse(const std::shared_ptr<engine::ImageObject>& image, double turn, double scale,
                       bool out) {
  std::weak_ptr<engine::ImageObject> weakImage = image;
  std::weak_ptr<TadaDialog> weak = weak_from_this();
  ctx_.engine->tweens().to(
      image, {.props = {{Prop::Rotation, image->rotation + turn},
                        {Prop::XScale, out ? scale : 1.0},
                        {Prop::YScale, out ? scale : 1.0}},
              .time = tada::pulseMs,
              .easing = engine::easing::linear,
              .onComplete = [weak, weakImage, turn, scale, out](engine::DisplayObject*) {
                auto self = weak.lock();
                auto img = weakImage.lock();
                if (self && img && !img->removed()) {
                  self->pulse(img, turn, scale, !out);
                }
              }});
}

std::string TadaDialog::shareText() const {
  if (!isProgress()) return tada::completedText;
  const int count = *options_.levelCompleted;
  std::string tags = ctx_.config->getString(app::conf::shareHashTagsShort, tada::defaultHashTags);
  std::string links = ctx_.config->getString(app::conf::socialPostLinks, "");
  if (links == "xxx") links.clear();
  return std::string(tada::passedTitle) + std::to_string(count) + " " + tada::levelWord(count) +
         tada::gameTag + tags + links;
}

// Rearranges the live dialog for the picture and puts it back before returning: badge shown, share
// row and frame hidden, title white. The earlier visibility of row and frame is saved, not
// assumed. A failed capture is logged, and sharing carries on.
void TadaDialog::capture() {
  const bool rowShown = row_.group && row_.group->isVisible;
  const bool frameShown = frame_.group && frame_.group->isVisible;
  engine::Color titleColor;
  if (badge_) badge_->isVisible = true;
  if (row_.group) row_.group->isVisible = false;
  if (frame_.group) frame_.group->isVisible = false;
  if (title_) {
    titleColor = title_->fill;
    title_->fill = ctx_.colors->toRGB(app::colors::white);
  }
  engine::Engine& eng = *ctx_.engine;
  if (auto path = eng.files().path(tada::shareFile, platform::Folder::Documents)) {
    auto group = group_.lock();
    if (group && !eng.backend().capture(*group, eng.display().area(), *path)) {
      platform::log::warning("tada: could not capture the dialog to %s", tada::shareFile);
    }
  }
  if (badge_) badge_->isVisible = false;
  if (row_.group) row_.group->isVisible = rowShown;
  if (frame_.group) frame_.group->isVisible = frameShown;
  if (title_) title_->fill = titleColor;
}

void TadaDialog::share(const std::string& network) {
  if (closing_) return;
  capture();
  const std::string text = shareText();
  app::Context* ctx = &ctx_;
  engine::Timers& timers = ctx_.engine->timers();
  if (isProgress()) {
    const int count = *options_.levelCompleted;
    // The setting keeps the highest count that has earned a coin. After sharing 40, sharing 40 or
    // 35 again earns nothing, but 41 does. It is stored before the delayed payment, so another
    // share during the delay is not paid twice.
    if (count > ctx_.settings->getInt(app::settings::hintForProgShare)) {
      ctx_.settings->set(app::settings::hintForProgShare, count);
      // The coin comes whether or not the dialog is still up.
      timers.performWithDelay(tada::coinDelayMs,
                              [ctx](const engine::TimerEvent&) { ctx->wallet->update(1); });
    }
  }
  const std::string picture =
      ctx_.engine->files().path(tada::shareFile, platform::Folder::Documents).value_or("");
  // Text and picture path are copied in and the dialog is not referenced, so the share goes ahead
  // even if it closes during the delay.
  timers.performWithDelay(tada::shareDelayMs,
                          [ctx, network, text, picture](const engine::TimerEvent&) {
                            if (network == "other") {
                              ctx->share->systemSharePanel(text, picture);
                            } else {
                              ctx->share->share(network, text, picture);
                            }
                          });
}

// The flag makes repeated calls harmless and also stops share during the closing animation. The
// dim and the back key are released even when the group has already gone, but onCancel runs only
// after a full closing animation.
void TadaDialog::removeDialog() {
  if (closing_) return;
  closing_ = true;
  back_.reset();
  if (dim_) dim_->removeSelf();
  // Removing the group drops the listener that keeps the dialog, so the callback below holds its
  // own reference until onCancel has run.
  std::shared_ptr<TadaDialog> self = shared_from_this();
  auto group = group_.lock();
  // Torn down with its screen: nobody is left to tell.
  if (!group || group->removed()) return;
  engine::Tweens& tw = ctx_.engine->tweens();
  tw.cancel(group.get());
  tw.to(group, {.props = {{Prop::XScale, 0.02}, {Prop::YScale, 0.02}, {Prop::Alpha, 0}},
                .time = tada::closeMs,
                .easing = engine::easing::inBack,
                .onComplete = [self](engine::DisplayObject* g) {
                  if (self->options_.onCancel) self->options_.onCancel(*self);
                  g->removeSelf();
                }});
}

}  // namespace velkoro::screens
