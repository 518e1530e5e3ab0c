/*
 * Draws the tag, decides from the configuration and the settings whether a promotion is pending,
 * and carries that promotion from announcement to tap. show() collects facts(), builds the tag
 * and, when something is pending, adds the badge and calls announce(). From then on badge_ is the
 * mark of a pending promotion: tapped() and hideIfNoPromo() both branch on it. Slide-outs finish
 * later through a callback, which generation_ and the self_ cell keep from acting on a newer
 * showing or a destroyed object.
 */
#include "screens/logo_promotion.h"

#include "app/colors.h"
#include "app/configuration.h"
#include "app/consts.h"
#include "app/device.h"
#include "app/link_opener.h"
#include "app/services.h"
#include "app/settings.h"
#include "economy/share_dialog.h"
#include "engine/core/engine.h"
#include "screens/front_layer.h"
#include "screens/games_banner.h"
#include "screens/popup_dialog.h"

namespace velkoro::screens {

using engine::Prop;
namespace conf = app::conf;
namespace settings = app::settings;

namespace {
constexpr double kBadgeSize = 45;
constexpr double kBannerHeight = 450;
constexpr double kBannerY = 0.15;  // of the content height
constexpr double kHomeX = -5;      // the tag's left end, beyond the screen's left edge
}  // namespace

// Callbacks hold only weak pointers to this cell; one that has it locked at this moment finds null
// in it.
LogoPromotion::~LogoPromotion() {
  *self_ = nullptr;
}

promo::Facts LogoPromotion::facts() const {
  const app::Configuration& c = *ctx_.config;
  promo::Facts f;
  f.updates = c.getInt(conf::promoUpdates);
  f.type = c.getString(conf::promoType);
  f.content = c.getString(conf::promoContent);
  // A number where a text is expected is what a maker typing "7" into a console gets.
  if (f.content.empty()) {
    // dump() turns the JSON number 7 into the text "7".
    const platform::Json v = c.get(conf::promoContent);
    if (v.is_number()) f.content = v.dump();
  }
  f.levelLimit = c.getInt(conf::promoLevelLimit);
  f.showHeader = c.getBool(conf::promoShowHeader, true);
  f.promosShown = ctx_.settings->getInt(settings::promosShown);
  f.headersShown = ctx_.settings->getInt(settings::headersShown);
  f.maxSolved = ctx_.settings->getInt(settings::maxSolvedLevelKey);
  f.release = ctx_.device->getMyReleaseNumber();
  return f;
}

// A tag slid out with hide(false) still counts, which is what lets show() bring it back.
bool LogoPromotion::isOnScreen() const {
  return tag_ && !tag_->removed();
}

// ---- showing ----

void LogoPromotion::show() {
  if (!isOnScreen()) return;
  show(MakersTagShow{.y = tag_->y});
}

void LogoPromotion::show(const MakersTagShow& o) {
  engine::Engine& eng = *ctx_.engine;
  // Raised even when the tag is only brought back: a slide-out that noted 3 finds 4 at its end and
  // leaves the tag alone.
  ++generation_;
  if (isOnScreen()) {
    // Stops a slide-out or an unfinished entrance, which would otherwise pull at the same
    // properties. The tag keeps its height, badge and tap callback; of the options only the delay
    // is used here, and only for the widening.
    eng.tweens().cancel(tag_.get());
    eng.tweens().to(tag_, {.props = {{Prop::X, kHomeX}}, .easing = engine::easing::outSine});
    eng.tweens().to(
        tag_, {.props = {{Prop::XScale, 1}}, .delay = o.delay, .easing = engine::easing::outSine});
    return;
  }
  // The tag may have been removed from the display without going through this class, so leftover
  // pointers are dropped before a new one is built.
  tag_.reset();
  badge_.reset();
  const promo::Facts f = facts();
  const bool pending = promo::pending(f);
  if (o.onlyIfNew && !pending) return;

  engine::Display& d = eng.display();
  auto tag = d.newGroup(&frontLayer(eng));
  tag->name = "makersTag";
  tag->marks.bleeds = true;  // glued to the screen's left edge
  tag->x = kHomeX;
  tag->y = o.y;
  auto img = d.newImage(tag.get(), kTagImage);
  const double w = img ? img->width() : 130, h = img ? img->height() : 130;
  if (img) {
    // The picture extends to the right of the tag's origin, so scaling the tag in x keeps its left
    // end in place.
    img->anchorX = 0;
    img->name = "makersTagImage";
  } else {
    // Without its picture the tag still takes taps where it would be.
    auto area = d.newRect(tag.get(), w / 2, 0, w, h);
    // Not drawn, but still hit by taps because of the next line.
    area->isVisible = false;
    area->isHitTestable = true;
  }
  updatesCount_ = f.updates;
  tagWidth_ = w;
  onTap_ = o.onTap;
  tag_ = tag;

  std::weak_ptr<LogoPromotion*> weak = self_;
  // Touches on the tag never reach what lies beneath.
  tag->addTouchListener([](engine::TouchEvent&) { return true; });
  tag->addTapListener([weak](engine::TapEvent&) {
    if (auto me = weak.lock(); me && *me) (*me)->tapped();
    return true;
  });
  if (img) {
    img->addTouchListener([](engine::TouchEvent&) { return true; });
  }

  if (pending) {
    // Hides a tag with a promotion until its delay has passed; the entrance tween's onStart makes
    // it opaque again.
    tag->alpha = 0;
    // On the tag's right end, near its upper edge, popping in 100 ms after the entrance begins.
    badge_ = Badge::make(ctx_, *tag, w, -0.45 * h, kBadgeSize, 1, o.delay + 100);
  }
  // The entrance: from a quarter of its width further left and a fifth of its width.
  tag->x = kHomeX - w / 4;
  // For a tag 130 wide the entrance runs from x = -37.5 and a width of 26 to x = -5 and the full
  // 130.
  tag->xScale = 0.2;
  eng.tweens().to(tag, {.props = {{Prop::X, kHomeX}, {Prop::XScale, 1}},
                        .time = 300,
                        .delay = o.delay,
                        .easing = engine::easing::inSine,
                        .onStart = [](engine::DisplayObject* t) { t->alpha = 1; }});
  // Comes last because the header card is sent behind the tag, which must already be in the layer.
  if (pending) announce(f);
}

void LogoPromotion::announce(const promo::Facts& f) {
  if (!promo::headerDue(f)) return;
  // Stored before anything is drawn; facts() reads it back as headersShown the next time the rules
  // are asked.
  ctx_.settings->set(settings::headersShown, f.updates);
  if (f.type == promo::kBanner) {
    const engine::ContentArea& a = ctx_.engine->display().area();
    banner_ = ctx_.gamesBanner->show(nullptr, {.x = a.width / 2,
                                               .y = kBannerY * a.height,
                                               .height = kBannerHeight,
                                               .showAfter = 1000,
                                               .hideAfter = 7000,
                                               .addOverlay = true});
    return;
  }
  showHeaderCard(f);
}

void LogoPromotion::showHeaderCard(const promo::Facts& f) {
  engine::Engine& eng = *ctx_.engine;
  engine::Display& d = eng.display();
  const double W = d.area().width;
  auto card = d.newGroup(&frontLayer(eng));
  card->name = "promoHeader";
  card->x = W / 2;
  card->y = 0;
  if (auto img = d.newImage(card.get(), kHeaderCardImage)) {
    img->anchorY = 0;
    img->y = 10;
  }
  auto text = d.newText(card.get(), promo::headerText(f.type, f.content), 0, 80,
                        text::centred(ctx_.consts->text(app::consts::rounded1), 35, 0.95 * W));
  text->name = "promoHeaderText";
  text->fill = engine::Color{0.1f, 0.1f, 0.1f, 1};
  // The link is fixed when the card is drawn, so a configuration that changes while it is showing
  // does not alter what a tap opens.
  const std::string link = ctx_.config->getString(
      promo::headerOpensAppPage(f.type) ? conf::appPageLinkKey : conf::promoLink);
  // The card's tap needs only the context, not this object, so the card keeps working if the tag's
  // owner goes first. The context has to outlive the card.
  app::Context* c = &ctx_;
  card->addTouchListener([](engine::TouchEvent&) { return true; });
  card->addTapListener([c, link](engine::TapEvent&) {
    c->linkOpener->openURL(link);
    return true;
  });
  header_ = card;
  // Behind the tag, whose badge reaches up to the card.
  card->toBack();
  // Down from 300 above, and back up 6.5 seconds later.
  card->y = -300;
  eng.tweens().to(card, {.props = {{Prop::Y, 0}}, .time = 500, .delay = 1000});
  // Both delays count from the same moment: the card is down at 1500 ms, starts back at 6500 and
  // is removed at 7500.
  eng.tweens().to(card, {.props = {{Prop::Y, -300}},
                         .time = 1000,
                         .delay = 6500,
                         .onComplete = [](engine::DisplayObject* o) { o->removeSelf(); }});
}

// ---- tapping ----

void LogoPromotion::tapped() {
  if (badge_) {
    // Without a synced clock the promotion is not opened. The badge stays, so the next tap tries
    // again, and onTap_ is not called.
    if (!ctx_.clock->isSynced()) {
      Popup(ctx_).show({.title = std::string(kNoConnectionTitle),
                        .text = std::string(kNoConnectionText),
                        .width = 700,
                        .height = 400,
                        .positiveText = std::string(kOk),
                        .closeable = false});
      return;
    }
    const std::string type = ctx_.config->getString(conf::promoType);
    openPromotion();
    // Stores the number noted when the tag was built, so 7 is recorded even if the configuration
    // has since moved to 8. A new-version prompt records nothing.
    if (type != promo::kNewVersion) ctx_.settings->set(settings::promosShown, updatesCount_);
    // Setting 0 cancels a pop-in that may still be running on the group before the group is
    // removed.
    badge_->setNumber(0);
    badge_->group()->removeSelf();
    badge_.reset();
    // A banner promotion has just put its banner in banner_, and hide() would send it away again
    // unless told to keep it.
    hide(true, type == promo::kBanner);
  } else {
    const std::string logo = ctx_.config->getString(conf::logoLink);
    // The value "follow" is a keyword and not an address: the link then comes from the share
    // dialog.
    ctx_.linkOpener->openURL(logo == "follow" ? ctx_.shareDialog->getMyNetworkLink() : logo);
  }
  if (onTap_) onTap_();
}

// Picks what to open by the promotion's type, from values read at the time of the tap. A type that
// matches no branch opens nothing.
void LogoPromotion::openPromotion() {
  const app::Configuration& c = *ctx_.config;
  const promo::Facts f = facts();
  const std::string link = c.getString(conf::promoLink);
  app::Context* ctx = &ctx_;
  // Makes a dialog callback with its own copy of the target, since the dialog is answered after
  // this method has returned. Any answer other than "positive" opens nothing.
  auto openOnYes = [ctx](std::string target) {
    return [ctx, target](const std::string& answer, const engine::TapEvent&) {
      if (answer == "positive") ctx->linkOpener->openURL(target);
    };
  };
  if (f.type == promo::kLink) {
    ctx_.linkOpener->openURL(link);
  } else if (f.type == promo::kText) {
    // Decides only the buttons: a question gets yes and no, a plain text a single OK. In both
    // cases the positive button leads to the link.
    const bool question = promo::asksQuestion(f.content);
    PopupParams p{.title = std::string(kNewsTitle),
                  .text = f.content,
                  .width = 618,
                  .height = 436,
                  .positiveText = std::string(question ? kYes : kOk),
                  .onComplete = openOnYes(link),
                  .closeable = true};
    if (question) p.negativeText = std::string(kNo);
    Popup(ctx_).show(std::move(p));
  } else if (f.type == promo::kNewVersion) {
    Popup(ctx_).show({.title = std::string(kNewVersionTitle),
                      .text = std::string(kNewVersionText),
                      .width = 700,
                      .height = 400,
                      .positiveText = std::string(kOk),
                      .negativeText = std::string(kNo),
                      .onComplete = openOnYes(c.getString(conf::appPageLinkKey)),
                      .closeable = false});
  } else if (f.type == promo::kImage) {
    image_.open(f.content, link);
  } else if (f.type == promo::kBanner) {
    const engine::ContentArea& a = ctx_.engine->display().area();
    // Unlike the announcement, this banner has no hideAfter, so it does not leave by a timer set
    // here.
    banner_ = ctx_.gamesBanner->show(
        nullptr,
        {.x = a.width / 2, .y = kBannerY * a.height, .height = kBannerHeight, .addOverlay = true});
  }
}

// ---- going ----

void LogoPromotion::hideBanner(std::int64_t delay) {
  if (auto b = banner_.lock(); b && !b->removed()) ctx_.gamesBanner->hide(delay, b);
  // Forgotten as soon as its departure is ordered, so a second call does not order it again.
  banner_.reset();
}

void LogoPromotion::hide(bool remove, bool keepBanner) {
  // Done before the check for a tag, so a banner goes even when there is no tag left.
  if (!keepBanner) hideBanner(500);
  if (!isOnScreen()) return;
  engine::Engine& eng = *ctx_.engine;
  const double w = tagWidth_;
  eng.tweens().cancel(tag_.get());
  // The tag ends just outside the left edge: at 130 wide it moves to x = -39 and shrinks to 39,
  // which puts its right end at 0.
  engine::TweenSpec slide{.props = {{Prop::X, -0.3 * w}, {Prop::XScale, 0.3}},
                          .easing = engine::easing::outSine};
  if (remove) {
    std::weak_ptr<LogoPromotion*> weak = self_;
    const std::uint64_t gen = generation_;
    slide.onComplete = [weak, gen](engine::DisplayObject*) {
      auto me = weak.lock();
      // The tag may have been shown again or removed while it slid; only the showing that this
      // slide-out belongs to is discarded.
      if (!me || !*me || (*me)->generation_ != gen || !(*me)->tag_) return;
      LogoPromotion& self = **me;
      self.ctx_.engine->tweens().cancel(self.tag_.get());
      self.tag_->removeSelf();
      self.tag_.reset();
      self.badge_.reset();
    };
  }
  eng.tweens().to(tag_, std::move(slide));
}

void LogoPromotion::hideIfNoPromo() {
  if (isOnScreen() && !badge_) hide();
}

// The tag disappears without a slide, so no callback is needed to clear the pointers. The banner
// is still handed to hide(), with no delay, and the header card is left to its own tweens.
void LogoPromotion::removeNow() {
  hideBanner(0);
  if (tag_) {
    ctx_.engine->tweens().cancel(tag_.get());
    tag_->removeSelf();
  }
  tag_.reset();
  badge_.reset();
}

}  // namespace velkoro::screens
