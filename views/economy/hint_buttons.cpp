/*
 * Turns the shop's current state into a grid of tappable earning buttons and runs what a tap asks
 * for. The facts gathered here go to offeredKinds, and the kinds it returns are built, measured
 * and then laid out. A tap spins the icon and goes to act, which opens links, the video or the
 * offer wall itself and reports the kind through the chosen callback. Rating and following are
 * credited from here by a timer; for sharing, only the amount is handed on.
 */
#include "economy/hint_buttons.h"

#include "ads/mediators.h"
#include "app/colors.h"
#include "app/configuration.h"
#include "app/consts.h"
#include "app/link_opener.h"
#include "app/services.h"
#include "app/settings.h"
#include "economy/hint_store.h"
#include "engine/text/text_layout.h"
#include "screens/press_feedback.h"
#include "screens/share_icons.h"

namespace velkoro::economy {

using engine::Prop;

// A kind that matches no test gets the coupon look, just as it ends in the coupon branch of act.
// Download and coupon set plusSign, so buildHintButton prints no amount for them.
HintButtonLook lookOf(const std::string& k) {
  if (k == kind::rate) return {"قيّم", app::colors::orange, "res/ui/bttn_getc_rate.png", false};
  if (k == kind::share) return {"أنشر", app::colors::purple, "res/ui/bttn_getc_share.png", false};
  if (k == kind::follow)
    return {"متابعنا؟", app::colors::green, "res/ui/bttn_getc_follow.png", false};
  if (k == kind::watch) return {"شاهد", app::colors::red, "res/ui/bttn_getc_watch.png", false};
  if (k == kind::download)
    return {"حمّل", app::colors::orange, "res/ui/bttn_getc_download.png", true};
  return {"كوبون", app::colors::orange, "res/ui/bttn_getc_coupon.png", true};
}

ShopFacts HintUtils::facts() const {
  ShopFacts f;
  f.reviewWindow1 = ctx_.shareIcons->inReviewWindow(1);
  f.reviewWindow2 = ctx_.shareIcons->inReviewWindow(2);
  f.clockSynced = ctx_.clock->isSynced();
  f.rateTimes = ctx_.hintStore->rateTimes();
  f.shareTimes = ctx_.hintStore->shareTimes();
  f.followUsCount = ctx_.hintStore->followUsCount();
  // Only asked when it could be offered: choosing the link looks at the installed apps.
  f.hasFollowLink =
      !f.reviewWindow1 && f.clockSynced && f.followUsCount < 1 && leads_.followLink().has_value();
  f.videoAvailable = ctx_.video->isAvailable();
  // The pointer is null where there is no offer wall, so it is tested before the configuration
  // flag.
  f.offerWall = ctx_.offerWall && ctx_.config->getBool(app::conf::showFyberHints);
  return f;
}

// The figure printed on the rate, share and follow buttons and the sum paid for them both come
// from here, so they agree.
long HintUtils::socialAward() const {
  return static_cast<long>(ctx_.config->getInt(app::conf::socialHintAward, 30));
}

// Buttons are first built at 0,0 because the row pitch depends on the size of a finished one; they
// move to their slots afterwards.
std::vector<HintButton> HintUtils::getAllHintButtons(engine::Group& parent, ChosenFn chosen,
                                                     double firstY, double rowHeight,
                                                     double& height) {
  const std::vector<std::string> kinds = offeredKinds(facts());
  std::vector<HintButton> out;
  for (const std::string& k : kinds) out.push_back(buildHintButton(parent, k, chosen, 0, 0));
  // Rows one under the other stand far enough apart for a button's label to clear the coin
  // and the pill of the button below it.
  double pitch = rowHeight;
  // Pitch matters only from the third button on, when a second row starts. A button 230 high with
  // rowHeight 200 gives a pitch of 242.
  if (kinds.size() > 2 && out.front().group) {
    const engine::Group& g = *out.front().group;
    // Maps the bounds back into the group's own units, so a scaled parent does not distort the
    // pitch.
    const engine::Bounds b = g.contentTransform().inverse().map(g.contentBounds());
    pitch = std::max(rowHeight, b.height() + 12);
  }
  // Height and slots must be computed from the same pitch, or the rows would not fit the frame.
  height = shopHeight(kinds.size(), firstY, pitch);
  const std::vector<Slot> slots = buttonSlots(kinds.size(), firstY, pitch);
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (!out[i].group) continue;
    out[i].group->x = slots[i].x;
    // Slots count from the dialog's top while the group's origin is its centre: y 195 in a dialog
    // 600 high becomes -105.
    out[i].group->y = slots[i].y - height / 2;
  }
  return out;
}

HintButton HintUtils::buildHintButton(engine::Group& parent, const std::string& k, ChosenFn chosen,
                                      double x, double y) {
  engine::Display& d = ctx_.engine->display();
  const HintButtonLook look = lookOf(k);
  HintButton b;
  b.kind = k;
  b.group = d.newGroup(&parent);
  b.group->name = "hintButton_" + k;
  b.group->x = x;
  b.group->y = y;
  auto bg = d.newImage(b.group.get(), kBackground);
  const double r = bg ? bg->width() / 2 : 70;
  if (bg) bg->fill = ctx_.colors->toRGB(look.colour);
  b.icon = d.newImage(b.group.get(), look.icon);
  auto label = d.newText(b.group.get(), look.label, 0, r + 28,
                         text::centred(ctx_.consts->text(app::consts::font), 35));
  label->name = "label";
  label->fill = ctx_.colors->toRGB(app::colors::darkBlue);
  // What the button pays, on a coin at its edge.
  auto coin = d.newImageRect(b.group.get(), kCoin, 44, 43);
  if (coin) {
    // 0.72 of the radius both ways puts the coin's centre on the rim at 45 degrees: for r = 70
    // that is (50.4, -50.4), about 71 from the centre.
    coin->x = r * 0.72;
    coin->y = -r * 0.72;
  }
  if (look.plusSign) {
    if (auto plus = d.newImage(b.group.get(), kPlus)) {
      plus->x = r * 0.72 - 40;
      plus->y = -r * 0.72;
    }
  } else {
    const long amount = k == kind::watch
                            ? static_cast<long>(ctx_.config->getInt(app::conf::videoAward, 10))
                            : socialAward();
    auto n = d.newText(b.group.get(), std::to_string(amount), r * 0.72 - 45, -r * 0.72,
                       text::centred(ctx_.consts->text(app::consts::numFont), 43));
    n->name = "amount";
    n->fill = ctx_.colors->toRGB(app::colors::darkBlue);
  }
  ctx_.pressFeedback->addTouchEffects(b.group);
  // Held weakly so the listener does not keep the icon alive; an icon that failed to load just
  // skips the spin. The listener also captures this, so the HintUtils must outlive its buttons.
  std::weak_ptr<engine::ImageObject> icon = b.icon;
  b.group->addTapListener([this, k, chosen = std::move(chosen), icon](engine::TapEvent&) {
    if (auto i = icon.lock()) {
      ctx_.engine->tweens().to(i, {.props = {{Prop::Rotation, 360}}, .time = 300, .delta = true});
    }
    act(k, chosen);
    return true;
  });
  return b;
}

// The amount is fixed now and the timer holds the wallet instead of this object, so the credit
// does not depend on the HintUtils still existing.
void HintUtils::creditLater(std::int64_t ms) {
  app::CoinWallet* wallet = &*ctx_.wallet;
  const long amount = socialAward();
  ctx_.engine->timers().performWithDelay(
      ms, [wallet, amount](const engine::TimerEvent&) { wallet->update(amount); });
}

void HintUtils::act(const std::string& k, const ChosenFn& chosen) {
  HintStore& store = *ctx_.hintStore;
  if (k == kind::rate) {
    const std::string page = ctx_.config->getString(app::conf::appRatingPageKey);
    ctx_.linkOpener->openURL(page);
    // The count is tested before it is raised; the other way round the first rating would already
    // look like a repeat and go unpaid. Following keeps the same order.
    if (store.rateTimes() == 0) creditLater(kRateRewardMs);
    store.addRateTime();
    if (chosen) chosen(k, 0);
  } else if (k == kind::share) {
    // Nothing is paid or opened here: the receiver of the callback gets the amount and takes over.
    if (chosen) chosen(k, socialAward());
  } else if (k == kind::follow) {
    if (auto link = leads_.followLink()) ctx_.linkOpener->openURL(*link);
    if (store.followUsCount() == 0) creditLater(kFollowRewardMs);
    store.addFollowUs();
    if (chosen) chosen(k, 0);
  } else if (k == kind::watch) {
    if (chosen) chosen(k, 0);
    // The purpose is stored before the video starts, so it is already in place while the video
    // plays.
    ctx_.settings->set(app::settings::videoWatchedFor, "hint");
    ctx_.video->show();
  } else if (k == kind::download) {
    if (chosen) chosen(k, 0);
    if (ctx_.offerWall) ctx_.offerWall->open();
  } else {
    if (chosen) chosen(k, 0);
  }
}

}  // namespace velkoro::economy
