/*
 * Takes the level's question area off the screen, puts it in a snapshot inside a framed share
 * dialog, and saves that frame as a picture for a social network. open() keeps the area's place
 * and scale before changing them, and close() must hand the area back through restore() before the
 * dialog holding it is removed. onNetwork() captures the picture at once but shares it from a
 * timer. Button, back-key and timer callbacks reach the view through a weak pointer to self_, so
 * they leave a view that is gone alone.
 */
#include "level/ask_friend_view.h"

#include "achievements/achievements.h"

#include <algorithm>

#include "app/colors.h"
#include "app/configuration.h"
#include "app/consts.h"
#include "app/device.h"
#include "app/services.h"
#include "app/sounds.h"
#include "comm/image_util.h"
#include "comm/systemshare.h"
#include "comm/text_fit.h"
#include "engine/platform/log.h"
#include "screens/popups.h"
#include "screens/share_icons.h"

namespace velkoro::level {

using engine::Group;
using engine::Prop;

namespace {

text::TextStyle style(const app::Context& ctx, std::string_view family, double size) {
  return text::centred(ctx.consts->text(family), size);
}

}  // namespace

AskFriendView::AskFriendView(app::Context& ctx, Group& scene, std::function<Group*()> header,
                             std::function<Group*()> footer)
    : ctx_(ctx), scene_(scene), header_(std::move(header)), footer_(std::move(footer)) {}

// Callbacks test both the weak pointer and the pointer it leads to, so clearing the slot also
// stops one that holds it locked while the view is destroyed.
AskFriendView::~AskFriendView() {
  *self_ = nullptr;
}

void AskFriendView::open(const ShareSubject& subject) {
  // The area must be a direct child of the scene, since restore() gives it back there and its
  // saved x and y count in the scene's coordinates.
  if (showingShare_ || !subject.qAreaGroup || !subject.blocksGroup ||
      subject.qAreaGroup->parent() != &scene_)
    return;
  engine::Engine& eng = *ctx_.engine;
  engine::Display& d = eng.display();
  const engine::ContentArea& area = d.area();
  subject_ = subject;
  Group& qArea = *subject_.qAreaGroup;
  Group& blocks = *subject_.blocksGroup;
  std::weak_ptr<AskFriendView*> self = self_;

  // The question area is about to move into the snapshot: a copy of the background stands in
  // for it.
  comm::ScaledImage bg = ctx_.imageUtil->scaleFill("res/ui/bg_" + subject_.bgColor, 1600, 2844,
                                                   2 * area.width, 2 * area.height, &scene_);
  bgCopy_ = bg.image;
  if (bgCopy_) {
    bgCopy_->name = "shareBackground";
    bgCopy_->x = qArea.x;
    bgCopy_->y = qArea.y;
    scene_.insert(scene_.indexOf(&qArea) + 2, bgCopy_);
  }
  if (Group* h = header_ ? header_() : nullptr) h->toFront();
  if (Group* f = footer_ ? footer_() : nullptr) f->toFront();
  // Made after the header and footer have come forward, so the dim layer and the dialog lie over
  // them too.
  shareGroup_ = d.newGroup(&scene_);
  shareGroup_->name = "shareGroup";
  dim_ = ctx_.popups->createBgOverlay(shareGroup_.get(), 0.5);
  showingShare_ = true;

  const BlocksBox& box = subject_.box;
  // The longer side plus 60 leaves 30 units free at both ends: a 540 by 400 box gives a square of
  // 600.
  const double side = std::max(box.w + 60, box.h + 60);
  const double k =
      comm::ImageUtil::calcFitScale(side, side, 0.85 * area.width, 0.85 * area.width - 160);
  // Kept before the scale below is overwritten; restore() has no other source for these values.
  b4_x = qArea.x;
  b4_y = qArea.y;
  b4_xScale = qArea.xScale;
  b4_yScale = qArea.yScale;
  blocksX_ = blocks.x;
  blocksY_ = blocks.y;
  qArea.xScale = qArea.yScale = k;
  S_ = side * k;
  const double S = S_;

  dialog_ = d.newGroup(shareGroup_.get());
  dialog_->name = "shareDialog";
  dialog_->x = area.centerX();
  dialog_->y = area.centerY();
  ctx_.popups->buildDialogBg(dialog_.get(), 1.06 * S, S + 360, true, [self](Group&) {
    if (auto s = self.lock(); s && *s) (*s)->close();
  });
  back_ = eng.scenes().backKeys().push(engine::BackLayer::Overlay, [self] {
    if (auto s = self.lock(); s && *s && (*s)->showing()) {
      (*s)->close();
      return true;
    }
    return false;
  });

  // A picture clue shows behind the blocks, filling the square.
  if (subject_.isPictureClue && !subject_.clueImageFile.empty()) {
    // Sized in the area's own units: side times the scale k gives S, the width of the snapshot.
    cluePicture_ =
        d.newImageRect(&qArea, subject_.clueImageFile, side, side, subject_.clueImageFolder);
    if (cluePicture_) {
      cluePicture_->name = "shareCluePicture";
      cluePicture_->alpha = 0.75;
      qArea.insert(qArea.indexOf(&blocks) + 1, cluePicture_);
    }
  }

  // The square and its band on top, cut out by the mask.
  const double T = 72 * S / 532;
  masked_ = d.newGroup(dialog_.get());
  masked_->name = "shareMasked";
  if (std::optional<engine::Mask> mask = d.newMask(kMaskImage)) {
    // Stretched to S + T high and moved up by T / 2, the mask takes in both square and band: for S
    // = 532 and T = 72 it runs from -338 to 266.
    mask->xScale = S / 531;
    mask->yScale = (S + T) / 532;
    mask->y = -T / 2;
    masked_->mask = mask;
  }
  shareSnap_ = d.newSnapshot(masked_.get(), S, S);
  shareSnap_->name = "shareSnap";
  shareSnap_->group().insert(subject_.qAreaGroup);
  // The box's centre comes to the area's origin, and that origin to the snapshot's middle, so the
  // blocks are centred wherever they stood on the board.
  blocks.x = -box.cx;
  blocks.y = -box.cy;
  qArea.x = 0;
  qArea.y = 0;
  shareSnap_->invalidate();

  const engine::Color blue = ctx_.colors->toRGB(app::colors::darkBlue);
  auto title =
      d.newText(dialog_.get(), kTitle, 10, -(S / 2 + 130), style(ctx_, app::consts::font, 42));
  title->fill = blue;
  title->name = "shareTitle";

  const double bandTop = -S / 2 - T, bandMid = -S / 2 - T / 2;
  // The band's top edge sits at bandTop. With S = 532 that is -338; the band is 86 high and
  // centred at -295, so it ends at -252, 14 units inside the square.
  if (auto band = d.newImageRect(masked_.get(), kBandImage, S, 86 * S / 532)) {
    band->name = "shareBand";
    band->y = bandTop + 43 * S / 532;
  }
  // With an area 1000 wide and S = 690, the clue is centred at 120 and may be 690 - 240 - 180 =
  // 270 wide, from -15 to 255, while the logo ends near -195.
  auto clue = d.newText(masked_.get(), subject_.isPictureClue ? kPictureClueText : subject_.clue,
                        0.12 * area.width, bandMid, style(ctx_, app::consts::levelTitleFont, 53));
  clue->name = "shareClue";
  clue->fill = blue;
  // Long clues shrink to the band, clear of the logo at its left end.
  comm::fixTextSize(*clue, 53, S - 2 * (0.12 * area.width) - 180, T);
  const double logoX = -S / 2 + 75;
  auto logo =
      d.newText(masked_.get(), kGameName, logoX, bandMid, style(ctx_, app::consts::font, 56));
  logo->fill = blue;
  logo->rotation = -3;
  // A white copy, one size smaller and turned one degree less, lies over the blue one, whose edge
  // stays visible around it.
  auto logoTop = d.newText(masked_.get(), kGameName, logoX + 2, bandMid - 2,
                           style(ctx_, app::consts::font, 55));
  logoTop->fill = ctx_.colors->toRGB(app::colors::white);
  logoTop->rotation = -2;
  for (auto* t : {logo.get(), logoTop.get()}) comm::fixTextSize(*t, t->size(), 150, T);

  ctx_.shareIcons->getShareIcons(*dialog_, S / 2 + 95, S, 0,
                                 [self](Group&, const std::string& network) {
                                   if (auto s = self.lock(); s && *s) (*s)->onNetwork(network);
                                 });
}

// Only "instagram" gets socialTextNoLink as its tail; every other name, "other" included, gets
// socialPostLinks.
std::string AskFriendView::shareText(const std::string& network) const {
  const std::string tail = ctx_.config->getString(
      network == "instagram" ? app::conf::socialTextNoLink : app::conf::socialPostLinks);
  return std::string(kShareText) + tail;
}

// masked_ is what gets captured, so a tap that arrives after close() has released it is ignored.
void AskFriendView::onNetwork(const std::string& network) {
  if (!showingShare_ || !masked_) return;
  engine::Engine& eng = *ctx_.engine;
  engine::Display& d = eng.display();
  // The maker's tag goes into the picture's bottom-left corner for the saved copy only.
  auto tag = d.newImageRect(masked_.get(), kTagImage, 130, 130);
  if (tag) {
    tag->name = "makerTag";
    tag->x = -S_ / 2 + 65;
    tag->y = S_ / 2 - 65;
  }
  // Stays empty when there is no path or the capture fails; the share still goes ahead, with the
  // text and an empty picture path.
  std::string picture;
  if (std::optional<std::string> path =
          eng.files().path(kPictureFile, platform::Folder::Documents)) {
    if (eng.backend().capture(*masked_, d.area(), *path)) picture = *path;
  }
  if (tag) tag->removeSelf();
  if (picture.empty()) platform::log::warning("askFriend: the picture could not be saved");

  const std::string text = shareText(network);
  std::weak_ptr<AskFriendView*> self = self_;
  app::Context* ctx = &ctx_;
  // The context is captured apart from self, so the share still happens if the view is closed
  // during the 1200 ms; only the closing on Android needs the view.
  eng.timers().performWithDelay(kShareDelayMs,
                                [ctx, self, network, text, picture](const engine::TimerEvent&) {
                                  if (network == "other") {
                                    ctx->share->systemSharePanel(text, picture);
                                  } else {
                                    ctx->share->share(network, text, picture);
                                  }
                                  if (ctx->device->isAndroid) {
                                    if (auto s = self.lock(); s && *s) (*s)->close();
                                  }
                                });
  // Runs 200 ms before the share starts, so it depends on neither the picture nor the share's
  // outcome.
  eng.timers().performWithDelay(
      kAchievementDelayMs, [ctx](const engine::TimerEvent&) { ctx->aches->unlock("askFriend"); });
}

// Called from close() while the view is open, so subject_.qAreaGroup is set; groups removed in the
// meantime are left alone.
void AskFriendView::restore() {
  showingShare_ = false;
  Group& qArea = *subject_.qAreaGroup;
  if (!qArea.removed()) {
    scene_.insert(1, subject_.qAreaGroup);
    qArea.x = b4_x;
    qArea.y = b4_y;
    qArea.xScale = b4_xScale;
    qArea.yScale = b4_yScale;
  }
  if (subject_.blocksGroup && !subject_.blocksGroup->removed()) {
    subject_.blocksGroup->x = blocksX_;
    subject_.blocksGroup->y = blocksY_;
  }
}

void AskFriendView::close() {
  if (!showingShare_) return;
  engine::Engine& eng = *ctx_.engine;
  back_.reset();
  // The area has to leave the snapshot before the dialog goes, or it would be removed along with
  // it.
  restore();
  if (dim_) {
    eng.tweens().to(dim_, {.props = {{Prop::Alpha, 0}},
                           .time = 300,
                           .delay = 400,
                           .onComplete = [](engine::DisplayObject* o) { o->removeSelf(); }});
  }
  // The group goes with the dim layer; the dialog, the background copy and the clue picture as
  // soon as the dialog has popped out.
  std::shared_ptr<Group> group = std::move(shareGroup_);
  // The background copy is a child of the scene and the clue picture one of the question area, so
  // removing the dialog would leave both on screen.
  std::vector<engine::ObjectPtr> leftovers = {dialog_, bgCopy_, cluePicture_};
  ctx_.popups->addDismissTransition(dialog_, {.onComplete = [leftovers, group] {
                                      for (const auto& o : leftovers)
                                        if (o) o->removeSelf();
                                    }});
  // The dim layer's fade ends at 400 + 300 = 700 ms, so its parent can go at 800.
  eng.timers().performWithDelay(800, [group](const engine::TimerEvent&) {
    if (group) group->removeSelf();
  });
  // The callbacks above hold their own references, so a new open() can fill these fields while the
  // old dialog is still on its way out.
  shareGroup_.reset();
  dialog_.reset();
  masked_.reset();
  shareSnap_.reset();
  dim_.reset();
  bgCopy_.reset();
  cluePicture_.reset();
}

}  // namespace velkoro::level
