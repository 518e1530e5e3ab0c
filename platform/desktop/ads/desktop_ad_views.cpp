/*
 * Draws simulated ads on the game's own display, in one group kept in front of the stage. The
 * banner lives apart from the full-screen cover, of which there is at most one, since cover()
 * closes the previous one first. An interstitial gets its close button from a delayed timer, while
 * a video has it at once and runs a countdown; both use timer_. The cross, by way of closeTimer_,
 * and the back key both end in closeCover(), which stops the timer, drops the objects and then
 * runs onClosed_.
 */
#include "ads/desktop_ad_views.h"

#include "engine/core/engine.h"
#include "engine/text/text_layout.h"

namespace velkoro::ads {

namespace {

constexpr engine::Color kBannerEdge{0.98f, 0.76f, 0.2f, 1};
constexpr engine::Color kInterstitialColour{0.1f, 0.29f, 0.42f, 1};
constexpr engine::Color kVideoColour{0.05f, 0.05f, 0.07f, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kGold{0.98f, 0.76f, 0.2f, 1};

}  // namespace

DesktopAdViews::DesktopAdViews(engine::Engine& engine, std::string font)
    : engine_(engine), font_(std::move(font)) {}

DesktopAdViews::~DesktopAdViews() {
  // Pending callbacks capture this, so they are cancelled before the members go. onClosed_ is not
  // called here, even with a cover still up.
  if (timer_) engine_.timers().cancel(*timer_);
  if (closeTimer_) engine_.timers().cancel(*closeTimer_);
  if (layer_) layer_->removeSelf();
}

engine::Group& DesktopAdViews::layer() {
  // The group may have been removed from the stage by other code; a held but removed group is
  // replaced by a new one.
  if (!layer_ || layer_->removed()) {
    layer_ = engine_.display().newGroup(nullptr);
    layer_->name = kLayerName;
  }
  // Above whatever the game has put on the stage since.
  layer_->toFront();
  return *layer_;
}

void DesktopAdViews::showBanner(const std::string& network, const std::string& unitId,
                                const std::string& position, double height, engine::Color colour) {
  hideBanner();
  engine::Display& d = engine_.display();
  const engine::ContentArea& a = d.area();
  banner_ = d.newGroup(&layer());
  banner_->name = "adBanner";
  banner_->x = a.centerX();
  // y is the strip's centre. For a height of 100 in an area 1280 high it is 50 at the top and 1230
  // at the bottom.
  banner_->y = position == "top" ? height / 2 : a.height - height / 2;
  auto strip = d.newRect(banner_.get(), 0, 0, a.actualWidth(), height);
  strip->fill = colour;
  // Child positions count from the strip's centre. With a height of 100 the line's centre is at 48
  // for a top banner and -48 for a bottom one, so its 4 units lie just inside the side that faces
  // the game.
  auto edge = d.newRect(banner_.get(), 0, position == "top" ? height / 2 - 2 : -height / 2 + 2,
                        a.actualWidth(), 4);
  edge->fill = kBannerEdge;
  auto label = d.newText(banner_.get(), std::string(kAdLabel) + " · " + network, 0, -height * 0.12,
                         text::centred(font_, height * 0.34));
  label->fill = kWhite;
  auto unit =
      d.newText(banner_.get(), unitId, 0, height * 0.28, text::centred(font_, height * 0.16));
  unit->fill = kGold;
  // The ad's lines are printed on its strip.
  label->marks.sitsOn = strip;
  unit->marks.sitsOn = strip;
  // A tap on the strip is the ad's, as on a phone.
  strip->addTapListener([](engine::TapEvent&) { return true; });
  strip->addTouchListener([](engine::TouchEvent&) { return true; });
}

void DesktopAdViews::hideBanner() {
  // Does nothing when no banner is up. Dropping the pointer is what turns bannerShown() false.
  if (banner_) banner_->removeSelf();
  banner_.reset();
}

std::shared_ptr<engine::Group> DesktopAdViews::cover(engine::Color colour) {
  // Closing the previous cover runs its onClosed_ and clears both callbacks, so callers store
  // their own only after cover() returns.
  closeCover();
  engine::Display& d = engine_.display();
  const engine::ContentArea& a = d.area();
  cover_ = d.newGroup(&layer());
  cover_->name = "adCover";
  // The actual screen can reach beyond the content area, so the centre starts from the screen's
  // origin: origin -40 and actual width 800 give x = 360.
  auto bg = d.newRect(cover_.get(), a.screenOriginX() + a.actualWidth() / 2,
                      a.screenOriginY() + a.actualHeight() / 2, a.actualWidth(), a.actualHeight());
  bg->fill = colour;
  // Nothing under an ad hears a touch.
  bg->addTouchListener([](engine::TouchEvent&) { return true; });
  bg->addTapListener([](engine::TapEvent&) { return true; });
  return cover_;
}

void DesktopAdViews::addCloseButton(double x, double y, std::function<void()> onTap) {
  engine::Display& d = engine_.display();
  close_ = d.newGroup(cover_.get());
  close_->name = "adClose";
  close_->x = x;
  close_->y = y;
  auto circle = d.newCircle(close_.get(), 0, 0, 34);
  circle->fill = engine::Color{0, 0, 0, 0.55f};
  circle->strokeColor = kWhite;
  circle->strokeWidth = 3;
  for (double angle : {45.0, -45.0}) {
    auto bar = d.newRect(close_.get(), 0, 0, 36, 6);
    bar->rotation = angle;
    bar->fill = kWhite;
  }
  // The button goes with the cover it closes: the closing waits for the tap's dispatch to end.
  circle->addTapListener([this, onTap = std::move(onTap)](engine::TapEvent&) {
    // A second tap before the timer fires replaces the pending closing, so onTap runs once.
    if (closeTimer_) engine_.timers().cancel(*closeTimer_);
    closeTimer_ = engine_.timers().performWithDelay(0, [this, onTap](const engine::TimerEvent&) {
      // The id is spent by now; it is forgotten before onTap so that nothing later cancels it.
      closeTimer_.reset();
      onTap();
    });
    return true;
  });
}

void DesktopAdViews::showInterstitial(const std::string& network, const std::string& unitId,
                                      std::function<void()> onClosed) {
  auto c = cover(kInterstitialColour);
  // Must follow cover(): stored earlier, this callback would be run and dropped when an older
  // cover closes.
  onClosed_ = std::move(onClosed);
  engine::Display& d = engine_.display();
  const engine::ContentArea& a = d.area();
  auto card =
      d.newRoundedRect(c.get(), a.centerX(), a.centerY(), a.width * 0.8, a.height * 0.5, 30);
  card->fill = engine::Color{1, 1, 1, 0.12f};
  auto title =
      d.newText(c.get(), kAdLabel, a.centerX(), a.centerY() - 90, text::centred(font_, 110));
  title->fill = kGold;
  auto name = d.newText(c.get(), network, a.centerX(), a.centerY() + 40, text::centred(font_, 56));
  name->fill = kWhite;
  auto unit = d.newText(c.get(), unitId, a.centerX(), a.centerY() + 120, text::centred(font_, 26));
  unit->fill = kWhite;
  // The close button comes after a moment, as the networks' interstitials do.
  timer_ = engine_.timers().performWithDelay(kCloseDelayMs, [this](const engine::TimerEvent&) {
    timer_.reset();
    // Read when the delay ends, so the button is placed by the area of that moment.
    const engine::ContentArea& area = engine_.display().area();
    addCloseButton(area.width - 60, 60, [this, c = cover_.get()] {
      // c is a bare pointer used for comparison and never dereferenced. If another cover has taken
      // its place, the tap leaves that one alone.
      if (cover_.get() == c) closeCover();
    });
  });
}

void DesktopAdViews::showVideo(const std::string& network, std::function<void()> onCompleted,
                               std::function<void()> onClosed) {
  auto c = cover(kVideoColour);
  onCompleted_ = std::move(onCompleted);
  onClosed_ = std::move(onClosed);
  engine::Display& d = engine_.display();
  const engine::ContentArea& a = d.area();
  auto title =
      d.newText(c.get(), kVideoLabel, a.centerX(), a.centerY() - 260, text::centred(font_, 64));
  title->fill = kGold;
  auto name = d.newText(c.get(), network, a.centerX(), a.centerY() - 170, text::centred(font_, 40));
  name->fill = kWhite;
  auto ring = d.newCircle(c.get(), a.centerX(), a.centerY(), 120);
  ring->fill = engine::Color{1, 1, 1, 0.08f};
  ring->strokeColor = kGold;
  ring->strokeWidth = 8;
  secondsLeft_ = kVideoSeconds;
  countdown_ = d.newText(c.get(), std::to_string(secondsLeft_), a.centerX(), a.centerY(),
                         text::centred(font_, 130));
  countdown_->name = "adCountdown";
  countdown_->fill = kWhite;
  auto hint = d.newText(c.get(), std::string(kRewardAfter) + " " + std::to_string(secondsLeft_),
                        a.centerX(), a.centerY() + 200, text::centred(font_, 44));
  hint->name = "adRewardText";
  hint->fill = kWhite;
  // Closing before the end pays nothing.
  addCloseButton(a.width - 60, 60, [this, c = c.get()] {
    if (cover_.get() == c) closeCover();
  });
  // Repeats kVideoSeconds times, so five ticks take the count from 5 to 0 and the fifth one pays.
  // Changing the count without secondsLeft_ would break that match.
  timer_ = engine_.timers().performWithDelay(
      1000, [this](const engine::TimerEvent&) { tick(); }, kVideoSeconds);
}

void DesktopAdViews::tick() {
  if (!cover_ || !countdown_) return;
  secondsLeft_ -= 1;
  countdown_->setText(std::to_string(secondsLeft_));
  // The reward line is not kept in a member, so it is found by its name. The cast below relies on
  // that name being given to text objects only.
  for (int i = 0; i < cover_->numChildren(); ++i) {
    auto child = cover_->child(i);
    if (child->name != "adRewardText") continue;
    auto& text = static_cast<engine::TextObject&>(*child);
    text.setText(secondsLeft_ > 0 ? std::string(kRewardAfter) + " " + std::to_string(secondsLeft_)
                                  : std::string(kRewarded));
  }
  if (secondsLeft_ > 0) return;
  // The last repetition has run, so the id is dropped. The cover stays up, now showing the reward
  // text, until the player closes it.
  timer_.reset();
  // Moved out and cleared before the call, so the reward is paid once and the callback may itself
  // close the cover or show another ad.
  if (auto done = std::move(onCompleted_)) {
    onCompleted_ = nullptr;
    done();
  }
}

void DesktopAdViews::closeCover() {
  // Stopped before anything is dropped, so no tick or late close button arrives for a cover that
  // has gone.
  if (timer_) engine_.timers().cancel(*timer_);
  timer_.reset();
  if (!cover_) return;
  cover_->removeSelf();
  cover_.reset();
  close_.reset();
  countdown_.reset();
  onCompleted_ = nullptr;
  // Runs last, with the cover already cleared: the callback sees fullscreenShown() false and can
  // put up a new ad without this method wiping it afterwards.
  if (auto closed = std::move(onClosed_)) {
    onClosed_ = nullptr;
    closed();
  }
}

bool DesktopAdViews::takeBackKey() {
  if (!cover_) return false;
  // During an interstitial's first 1500 ms there is no button, so the key is swallowed and nothing
  // closes. A video has its button from the start, so the key can end it early, without the
  // reward.
  if (close_) closeCover();
  return true;
}

void DesktopAdViews::pause() {
  // timer_ is either the close button's delay or the countdown, whichever the current cover uses.
  if (timer_) engine_.timers().pause(*timer_);
}

void DesktopAdViews::resume() {
  if (timer_) engine_.timers().resume(*timer_);
}

}  // namespace velkoro::ads
