/*
 * Shows a dialog in which the player types a coupon code, and reports how its check goes.
 * createForm() builds the dialog over the current screen; the confirm button and the keyboard's
 * submit both lead to confirm(), which passes the code to coupons_, and onReport() turns each
 * report into a status line, a spinner or a separate dialog. hideForm() plays the dismissal and
 * removeNow() then drops the objects. layer_ marks a form as present and closing_ one on its way
 * out; the methods test these two before they act.
 */
#include "economy/coupon_form_view.h"

#include <cstdio>

#include "app/colors.h"
#include "app/configuration.h"
#include "app/consts.h"
#include "app/event_recorder.h"
#include "app/io_utils.h"
#include "app/link_opener.h"
#include "app/services.h"
#include "app/settings.h"
#include "app/sounds.h"
#include "comm/text_fit.h"
#include "economy/share_dialog.h"
#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "screens/animations.h"
#include "screens/popup_dialog.h"
#include "screens/popups.h"
#include "screens/press_feedback.h"
#include "screens/share_icons.h"

namespace velkoro::economy {

using engine::Prop;

namespace {

// Designated initialisers have to follow the order in which the fields of Services are declared,
// so a new service goes in at its declared place.
Coupons::Services couponServices(app::Context& c) {
  return {.http = c.engine->http(),
          .files = c.engine->files(),
          .io = *c.io,
          .settings = *c.settings,
          .recorder = *c.recorder,
          .config = *c.config,
          .clock = *c.clock,
          .wallet = *c.wallet,
          .analytics = *c.analytics,
          .aches = *c.aches};
}

}  // namespace

CouponFormView::CouponFormView(app::Context& ctx) : ctx_(ctx), coupons_(couponServices(ctx)) {}

// Clearing *self_ first makes late reports and a dismissal still running find null. removeNow()
// then takes away the listeners that captured a plain `this`.
CouponFormView::~CouponFormView() {
  *self_ = nullptr;
  removeNow();
}

bool CouponFormView::spinning() const {
  return spinner_ && spinner_->isVisible;
}

void CouponFormView::createForm() {
  // A form whose screen has gone (and its view with it) no longer counts as open.
  if (layer_ && layer_->removed()) removeNow();
  // A form that is open, or still playing its dismissal, is not built twice.
  if (layer_) return;
  engine::SceneManager& scenes = ctx_.engine->scenes();
  // As a child of the current screen's view the form goes away with that screen; the stage serves
  // only when there is no screen.
  engine::Group& parent =
      scenes.current() ? scenes.current()->view() : ctx_.engine->display().stage();
  build(parent);
  std::weak_ptr<CouponFormView*> weak = self_;
  // Returning true tells the back-key stack that the press was used, so it should close the form
  // and nothing beneath it.
  back_ = scenes.backKeys().push(engine::BackLayer::Screen, [weak] {
    if (auto s = weak.lock(); s && *s) (*s)->hideForm();
    return true;
  });
}

void CouponFormView::build(engine::Group& parent) {
  engine::Display& d = ctx_.engine->display();
  app::Colors& colors = *ctx_.colors;
  const std::string rounded = ctx_.consts->text(app::consts::rounded2);
  const engine::ContentArea& area = d.area();
  const double width = 0.8 * area.width;

  layer_ = d.newGroup(&parent);
  layer_->name = "couponForm";
  ctx_.popups->createBgOverlay(layer_.get(), 0.4);
  form_ = d.newGroup(layer_.get());
  form_->name = "couponDialog";
  form_->x = area.width / 2;
  form_->y = area.height * 0.42;
  ctx_.popups->buildDialogBg(form_.get(), width, kHeight, true,
                             [this](engine::Group&) { hideForm(); });

  // Places in the dialog are measured from its centre, so the upper edge is at minus half the
  // height.
  const double top = -kHeight / 2;
  auto title = d.newText(form_.get(), kTitle, 0, top + 85, text::centred(rounded, 80));
  title->name = "title";
  title->fill = colors.toRGB(app::colors::darkBlue);
  auto line = d.newText(form_.get(), kLine, 0, top + 175,
                        text::centred(ctx_.consts->text(app::consts::font), 54));
  line->name = "line";
  line->fill = colors.toRGB(app::colors::textColor);
  comm::fixTextSize(*line, 54, width - 60, 80);

  // The field on the right, where Arabic starts; the confirm button beside it.
  const double fieldW = width - 60 - 120 - 20, fieldY = top + 290;
  // For a content area 1000 wide the dialog is 800 and its inner part 740, from -370 to 370. The
  // field is then 600 wide around x = 70, from -230 to 370.
  field_ = ctx_.native->newTextField(d, form_.get(),
                                     {.x = (120 + 20) / 2,
                                      .y = fieldY,
                                      .width = fieldW,
                                      .height = 90,
                                      .family = ctx_.consts->text(app::consts::font),
                                      .fontSize = 32,
                                      .maxChars = kMaxChars,
                                      .onSubmit = [this](const std::string&) { confirm(); }});
  field_->view().name = "couponField";
  auto confirmButton = d.newGroup(form_.get());
  confirmButton->name = "confirm";
  // In the same example the centre is at -310 and the circle covers -370 to -250, which leaves the
  // gap of 20 before the field.
  confirmButton->x = -(width - 60) / 2 + 60;
  confirmButton->y = fieldY;
  auto circle = d.newImageRect(confirmButton.get(), screens::ShareIcons::kCircleImage, 120, 120);
  if (circle) circle->fill = colors.toRGB(app::colors::green);
  auto yes = d.newImage(confirmButton.get(), "res/ui/bttn_yes.png");
  ctx_.pressFeedback->addTapTransition(confirmButton, circle, yes);
  confirmButton->addTapListener([this](engine::TapEvent&) {
    confirm();
    return true;
  });

  status_ = d.newText(form_.get(), "", 0, fieldY + 110, text::centred(rounded, 50));
  status_->name = "status";
  status_->fill = colors.toRGB(app::colors::red);
  // The spinner shares the status line's height; onReport() moves it to the text's end so that the
  // two do not overlap.
  spinner_ = d.newImageRect(form_.get(), "res/ui/loading.png", 70, 70);
  if (spinner_) {
    spinner_->name = "spinner";
    spinner_->x = 0;
    spinner_->y = fieldY + 110;
    spinner_->isVisible = false;
  }

  getButton_ = d.newGroup(form_.get());
  getButton_->name = "getCoupons";
  getButton_->y = kHeight / 2 - 105;
  auto pill = d.newImageRect(getButton_.get(), "res/ui/bttn_get_coupon.png", 480, 100);
  if (pill) pill->fill = colors.toRGB(app::colors::darkBlue);
  auto ticket = d.newImage(getButton_.get(), "res/ui/bttn_coupon.png");
  if (ticket) {
    // The pill reaches from -240 to 240, so the ticket's centre is 60 inside its right end. The
    // label is held to 360 around -35, from -215 to 145, which leaves the ticket its place.
    ticket->x = 240 - 60;
    ticket->xScale = ticket->yScale = 0.8;
  }
  auto label = d.newText(getButton_.get(), kGetCoupons, -35, 0, text::centred(rounded, 36));
  label->fill = colors.toRGB(app::colors::white);
  comm::fixTextSize(*label, 36, 360, 80);
  ctx_.pressFeedback->addTouchEffects(getButton_);
  getButton_->addTapListener([this](engine::TapEvent&) {
    getCoupons();
    return true;
  });

  ctx_.popups->addShowupTransition(form_);
  ctx_.native->setKeyboardFocus(field_.get());
  ctx_.sounds->play(app::sounds::dialogAppear);
}

void CouponFormView::confirm() {
  // Both ways of confirming end here, so this one test stops a second check while the spinner
  // turns, and any check from a form that is closing.
  if (!field_ || closing_ || spinning()) return;
  const std::string code = field_->text();
  // A code shorter than three bytes is dropped without a message: "ab" goes nowhere, "abc" is
  // checked.
  if (code.size() < 3) return;
  std::weak_ptr<CouponFormView*> weak = self_;
  coupons_.checkCoupon(code, [weak](const CouponReport& r) {
    if (auto s = weak.lock(); s && *s) (*s)->onReport(r);
  });
}

void CouponFormView::onReport(const CouponReport& r) {
  // What the player is told, on the console too (scripts and logs read it there).
  platform::log::info("coupon: %s%s%s", toString(r.status), r.str.empty() ? "" : " ",
                      r.str.c_str());
  // The missing clock gets its own dialog, shown whether or not the form is still open.
  if (r.status == CouponStatus::NotSynced) {
    // The long text at a size that leaves it two lines in the 400 high box, clear of the title.
    screens::Popup(ctx_).show({.title = std::string(kNoClockTitle),
                               .titleSize = 50,
                               .text = std::string(kNoClockText),
                               .textFontSize = 33,
                               .width = 550,
                               .height = 400,
                               .positiveText = std::string(kNoClockButton)});
    return;
  }
  // The prize has been paid by the check itself; a form closed meanwhile shows nothing.
  if (!form_ || closing_) return;
  if (r.status == CouponStatus::Checking) {
    // A repeated Checking report must not add a second frame listener: the first one's id would be
    // overwritten and could no longer be removed.
    if (spinner_ && !spinner_->isVisible) {
      spinner_->isVisible = true;
      spinner_->rotation = 0;
      // The listener keeps a plain pointer, so it has to be removed before spinner_ is released. A
      // frame lasting a quarter of kSpinMs turns the image by 90 degrees, whatever the frame rate.
      engine::ImageObject* spin = spinner_.get();
      spinListener_ = ctx_.engine->addFrameListener(
          [spin](int64_t dt) { spin->rotation += 360.0 * static_cast<double>(dt) / kSpinMs; });
    }
  } else {
    stopSpinner();
  }
  if (r.status == CouponStatus::WrongCode) ctx_.animations->shakeIt(getButton_, 4, 4, 50);
  // A report without text leaves the earlier line standing.
  if (!r.str.empty()) {
    status_->setText(r.str);
    // Fitted before the spinner is placed, because its x comes from the text's final width: for a
    // text 400 wide and the 70 wide spinner it is -235 less the gap. In an area 1000 wide the text
    // may take 760.
    comm::fixTextSize(*status_, 50, 0.8 * ctx_.engine->display().area().width - 40, 70);
    status_->fill = ctx_.colors->toRGB(r.status == CouponStatus::Success ? app::colors::green
                                                                         : app::colors::red);
    status_->isVisible = true;
    // While it turns, the spinner stands at the line's end (its left end: Arabic reads from the
    // right), so the player reads what is going on beside it.
    if (spinner_ && r.status == CouponStatus::Checking)
      spinner_->x = -status_->width() / 2 - kSpinnerGap - spinner_->width() / 2;
  }
}

void CouponFormView::getCoupons() {
  // "follow" is a marker and not an address: it stands for the link the share dialog gives at the
  // moment of the tap. Another value is opened as it is.
  const std::string link = ctx_.config->getString(app::conf::getCouponLink, "follow");
  ctx_.linkOpener->openURL(link == "follow" ? ctx_.shareDialog->getMyNetworkLink() : link);
}

void CouponFormView::stopSpinner() {
  if (spinListener_) ctx_.engine->removeListener(*spinListener_);
  spinListener_.reset();
  if (spinner_) spinner_->isVisible = false;
}

void CouponFormView::hideForm() {
  if (!layer_ || closing_) return;
  // Set at once, so that a second close during the transition does not start another. layer_ stays
  // set until removeNow(), which keeps createForm() from opening a new form over the one leaving.
  closing_ = true;
  ctx_.native->setKeyboardFocus(nullptr);
  back_.reset();
  std::weak_ptr<CouponFormView*> weak = self_;
  ctx_.popups->addDismissTransition(form_, {.onComplete = [weak] {
                                      if (auto s = weak.lock(); s && *s) (*s)->removeNow();
                                    }});
}

void CouponFormView::removeNow() {
  // Comes first, while the image that the frame listener points to still exists. Each step below
  // copes with a null pointer, so the method can run when no form was built or when it has run
  // before.
  stopSpinner();
  if (field_) {
    field_->removeSelf();
    field_.reset();
  }
  if (layer_) layer_->removeSelf();
  layer_.reset();
  form_.reset();
  status_.reset();
  spinner_.reset();
  getButton_.reset();
  // Without this the next form would ignore both its confirm and its close.
  closing_ = false;
}

}  // namespace velkoro::economy
