/*
 * Downloads a picture, checks that it decodes and shows it in a framed overlay, or opens the link
 * when any of that fails. open() starts the request, its answer passes through keep(), and build()
 * draws the result. Callbacks reach the object through a weak pointer to self_, a cell holding its
 * address, so they do nothing once it is gone.
 */
#include "screens/image_promotion.h"

#include <filesystem>

#include "app/link_opener.h"
#include "comm/image_util.h"
#include "engine/core/engine.h"
#include "engine/core/image_decoder.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "screens/front_layer.h"
#include "screens/popups.h"

namespace velkoro::screens {

using engine::Prop;

// A callback that has already locked the weak pointer keeps the cell alive a little longer, so the
// cell is nulled and not just released.
ImagePromotion::~ImagePromotion() {
  *self_ = nullptr;
  if (request_) ctx_.engine->http().cancel(request_);
}

std::shared_ptr<engine::Group> ImagePromotion::group() const {
  auto g = group_.lock();
  // Something else, such as a running tween, may still own a group that has left the display, so
  // removed() is checked as well as the pointer.
  return g && !g->removed() ? g : nullptr;
}

void ImagePromotion::open(const std::string& address, const std::string& link) {
  engine::Engine& eng = *ctx_.engine;
  if (request_) eng.http().cancel(request_);
  request_ = 0;
  platform::HttpRequest req;
  req.url = address;
  req.downloadPath = eng.files().path(kPromoDownload, platform::Folder::Temporary);
  req.maxBodyBytes = kMaxBytes;
  std::weak_ptr<ImagePromotion*> weak = self_;
  request_ = eng.http().get(req, [weak, address, link](const platform::HttpResponse& r) {
    auto me = weak.lock();
    if (!me || !*me) return;
    ImagePromotion& self = **me;
    // Cleared first, so downloading() is false and a later open() does not cancel a finished
    // request.
    self.request_ = 0;
    if (!self.keep(r)) {
      platform::log::info(
          "promotion: the picture at %s cannot be shown (%s); its link opens instead",
          address.c_str(),
          !r.transportOk        ? r.error.c_str()
          : r.status / 100 != 2 ? ("status " + std::to_string(r.status)).c_str()
                                : "not a picture that decodes");
      self.ctx_.linkOpener->openURL(link);
      return;
    }
    self.build(link);
  });
}

bool ImagePromotion::keep(const platform::HttpResponse& r) {
  engine::Engine& eng = *ctx_.engine;
  const platform::Files& files = eng.files();
  // The picture arrives under a name of its own and takes the place of the one shown last only
  // once it decodes (as the backend decodes what it draws; by its header and layout without a
  // backend that draws): a failed or wrong answer replaces nothing.
  const engine::ImageDecoder* decoder = eng.backend().imageDecoder();
  // The order matters: downloadedTo is dereferenced only after it is known to hold a path. A 404
  // gives 404 / 100 = 4 and stops before any decoding.
  const bool image = r.transportOk && r.status / 100 == 2 && r.downloadedTo &&
                     (decoder ? decoder->decode(*r.downloadedTo, kMaxSide)
                              : engine::readWholeImage(*r.downloadedTo, kMaxSide));
  std::error_code ec;
  if (image) {
    // With ec passed in, a failed rename is reported there instead of thrown, and is then treated
    // like a bad picture.
    std::filesystem::rename(*r.downloadedTo, *files.path(kPromoFile, platform::Folder::Temporary),
                            ec);
  }
  if (!image || ec) {
    files.remove(kPromoDownload, platform::Folder::Temporary);
    return false;
  }
  return true;
}

void ImagePromotion::build(const std::string& link) {
  engine::Engine& eng = *ctx_.engine;
  engine::Display& d = eng.display();
  const double W = d.area().width;
  // A picture still on screen goes at once, without the dismissal animation.
  if (auto old = group()) old->removeSelf();
  auto g = d.newGroup(&frontLayer(eng));
  g->name = "imagePromotion";
  g->x = d.area().centerX();
  g->y = d.area().centerY();
  auto box = d.newGroup(g.get());
  box->name = "imagePromotionBox";
  comm::ScaledImage fitted =
      ctx_.imageUtil->fitIn(kPromoFile, box.get(), 720, 1.1 * W, 0, 0, platform::Folder::Temporary);
  if (!fitted.image) {
    g->removeSelf();
    ctx_.linkOpener->openURL(link);
    return;
  }
  fitted.image->name = "promoImage";
  // The height as drawn, which sizes the frame: 500 high at scale 1.2 is 600, so the frame is 726
  // high.
  const double shownH = fitted.image->height() * fitted.scale;

  // The dimmed screen goes under the box, the frame under the picture.
  auto overlay = ctx_.popups->createBgOverlay(g.get(), 0.6, 0, 500);
  // The group already stands at the centre of the content area, so the overlay needs no offset of
  // its own.
  overlay->x = 0;
  overlay->y = 0;
  overlay->toBack();
  std::weak_ptr<ImagePromotion*> weak = self_;
  auto closeIt = [weak] {
    if (auto me = weak.lock(); me && *me) (*me)->close();
  };
  screens::DialogFrame frame = ctx_.popups->buildDialogBg(box.get(), 0.9 * W, 1.21 * shownH, true,
                                                          [closeIt](engine::Group&) { closeIt(); });
  frame.group->name = "promoFrame";
  frame.group->toBack();
  // Touches on the picture are consumed here and go no further.
  fitted.image->addTouchListener([](engine::TouchEvent&) { return true; });
  fitted.image->addTapListener([weak, link](engine::TapEvent&) {
    auto me = weak.lock();
    if (!me || !*me) return true;
    (*me)->ctx_.linkOpener->openURL(link);
    (*me)->close();
    return true;
  });
  group_ = g;
  image_ = fitted.image;

  engine::SceneManager& scenes = eng.scenes();
  back_ = scenes.backKeys().push(engine::BackLayer::Overlay, [closeIt] {
    closeIt();
    return true;
  });

  eng.tweens().from(box, {.props = {{Prop::XScale, 2}, {Prop::YScale, 2}},
                          .time = 800,
                          .delay = 200,
                          .easing = engine::easing::inCirc});
  // Keeps the box unseen through the 200 ms before both tweens start. It then fades in within 200
  // ms while the shrinking from double size runs on for 800.
  box->alpha = 0;
  eng.tweens().to(box, {.props = {{Prop::Alpha, 1}}, .time = 200, .delay = 200});
}

void ImagePromotion::close() {
  // Released before the check below, so the back key is given up even when the group is already
  // gone.
  back_.reset();
  auto g = group();
  if (!g) return;
  // Forgotten before the animation starts: a second close() finds nothing to dismiss, and group()
  // is null from now on. The lambda keeps the group alive until it is removed.
  group_.reset();
  image_.reset();
  ctx_.popups->addDismissTransition(g, {.onComplete = [g] { g->removeSelf(); }});
}

}  // namespace velkoro::screens
