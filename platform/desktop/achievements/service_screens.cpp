/*
 * Draws the sign-in dialog, the banners and the two list screens in one display group that is
 * brought to the front whenever something opens. At most one dialog, one panel and one banner are
 * up at a time: a new dialog cancels the older one, a new panel closes the older one, and banners
 * wait in a queue. Dialog and panel share one back-key handler, held while either is up. Callbacks
 * handed to buttons, tweens and the table hold a weak pointer to self_ and do nothing once the
 * object is gone.
 */
#include "achievements/service_screens.h"

#include <algorithm>

#include "app/colors.h"
#include "app/consts.h"
#include "comm/text_fit.h"
#include "engine/core/engine.h"
#include "engine/core/table_view.h"
#include "screens/popups.h"
#include "screens/press_feedback.h"

namespace velkoro::achievements {

using engine::Group;
using engine::Prop;

namespace {

constexpr const char* kLightGrey = "#eeeeee";
constexpr const char* kMidGrey = "#b8b8b8";
constexpr const char* kPale = "#fff4c2";
constexpr double kPanelWidth = 720, kPanelHeight = 1260;
constexpr double kScreenMargin = 16;  // kept between a panel and the screen's edges
constexpr const char* kMedalImage = "res/ui/medal.png";
// The banner comes down to just under the screens' headers, so that their back arrows and
// titles stay in sight.
constexpr double kBannerHeight = 130, kBannerY = 137 + kBannerHeight / 2 + 12;

// A panel's size: its own, or the screen's less a margin where the screen is smaller.
double panelWidth(const engine::ContentArea& a) {
  // With a safe width of 700 the panel is 668 wide; from 752 up it keeps its full 720.
  return std::min(kPanelWidth, a.safeWidth() - 2 * kScreenMargin);
}
double panelHeight(const engine::ContentArea& a) {
  return std::min(kPanelHeight, a.safeHeight() - 2 * kScreenMargin);
}

}  // namespace

ServiceScreens::ServiceScreens(app::Context& ctx)
    : ctx_(ctx), self_(std::make_shared<ServiceScreens*>(this)) {}

ServiceScreens::~ServiceScreens() {
  *self_ = nullptr;
  // The table is built inside the panel, which hangs from the layer, so it goes before the layer
  // is removed.
  list_.reset();
  releaseBackKey();
  if (layer_) layer_->removeSelf();
}

text::TextStyle ServiceScreens::style(std::string_view font, double size, text::Align align,
                                      double box) const {
  return {ctx_.consts->text(font), size, box, 0, align};
}

Group& ServiceScreens::layer() {
  if (!layer_) {
    layer_ = ctx_.engine->display().newGroup(nullptr);
    layer_->name = "gameServiceLayer";
  }
  // Above whatever the game has put on the stage since.
  layer_->toFront();
  return *layer_;
}

void ServiceScreens::takeBackKey() {
  engine::SceneManager& scenes = ctx_.engine->scenes();
  // Taken again, the key comes back on top of whatever took it meanwhile.
  std::weak_ptr<ServiceScreens*> self = self_;
  // One handler serves both, and the dialog comes first because it is drawn in front. With both
  // up, the first press cancels the sign-in and the next closes the panel.
  back_ = scenes.backKeys().push(engine::BackLayer::Overlay, [self] {
    auto s = self.lock();
    if (!s || !*s) return false;
    ServiceScreens& me = **s;
    if (me.dialog_) {
      me.answerSignIn(false);
      return true;
    }
    if (me.panel_) {
      me.closePanel();
      return true;
    }
    return false;
  });
}

void ServiceScreens::releaseBackKey() {
  // Closing one of the two must not take the key from the other, so it is let go when neither is
  // left.
  if (dialog_ || panel_) return;
  back_.reset();
}

std::shared_ptr<Group> ServiceScreens::button(Group& parent, const std::string& label, double x,
                                              double y, std::string_view color,
                                              std::function<void()> onTap) {
  engine::Display& d = ctx_.engine->display();
  auto b = d.newGroup(&parent);
  b->x = x;
  b->y = y;
  auto bg = d.newRoundedRect(b.get(), 0, 0, 250, 90, 45);
  bg->fill = ctx_.colors->toRGB(color);
  auto t = d.newText(b.get(), label, 0, 0, text::centred(ctx_.consts->text(app::consts::bold), 36));
  t->fill = ctx_.colors->toRGB(app::colors::white);
  // The label keeps clear of the plate's round ends.
  t->marks.sitsOn = bg;
  // The plate is 250 by 90, which leaves 205 for the label. A label 246 wide at size 36 is set to
  // 36 * 205 / 246 = 30.
  const double room = bg->width() - bg->height() / 2;
  if (t->width() > room) t->setSize(t->size() * room / t->width());
  ctx_.pressFeedback->addTouchEffects(b);
  b->addTapListener([onTap](engine::TapEvent&) {
    onTap();
    return true;
  });
  return b;
}

// ---- the sign-in dialog ----

void ServiceScreens::showSignIn(const std::string& serviceName, std::function<void(bool)> answer) {
  if (dialog_) answerSignIn(false);  // one dialog at a time: an older one counts as cancelled
  engine::Display& d = ctx_.engine->display();
  const double W = d.area().width, H = d.area().height;
  // Stored after the older dialog has been answered; the other way round, the older one's cancel
  // would go to the new asker.
  signInAnswer_ = std::move(answer);
  dialog_ = d.newGroup(&layer());
  dialog_->name = "signInDialog";
  ctx_.popups->createBgOverlay(dialog_.get(), 0.5);
  auto box = d.newGroup(dialog_.get());
  box->x = W / 2;
  box->y = H / 2;
  ctx_.popups->buildDialogBg(box.get(), 600, 600);
  const engine::Color blue = ctx_.colors->toRGB(app::colors::darkBlue);
  auto badge = d.newCircle(box.get(), 0, -190, 60);
  badge->fill = blue;
  // Takes the first byte, not the first letter, so the service's name has to begin with a
  // single-byte character.
  auto initial = d.newText(box.get(), serviceName.substr(0, 1), 0, -190,
                           text::centred(ctx_.consts->text(app::consts::bold), 64));
  initial->fill = ctx_.colors->toRGB(app::colors::white);
  auto title = d.newText(box.get(), serviceName, 0, -90,
                         text::centred(ctx_.consts->text(app::consts::bold), 50));
  title->fill = blue;
  auto body = d.newText(box.get(), kSignInText, 0, 30,
                        text::centred(ctx_.consts->text(app::consts::font), 34, 500));
  body->fill = ctx_.colors->toRGB(app::colors::textColor);
  std::weak_ptr<ServiceScreens*> self = self_;
  // Makes the tap action for either button. It goes through the weak pointer because the button
  // could outlive this object.
  auto answerWith = [self](bool accepted) {
    return [self, accepted] {
      if (auto s = self.lock(); s && *s) (*s)->answerSignIn(accepted);
    };
  };
  accept_ = button(*box, kAccept, kButtonsDx, kButtonsDy, app::colors::green, answerWith(true));
  accept_->name = "signInAccept";
  cancel_ = button(*box, kCancel, -kButtonsDx, kButtonsDy, app::colors::red, answerWith(false));
  cancel_->name = "signInCancel";
  ctx_.popups->addShowupTransition(box);
  if (banner_) banner_->toFront();
  takeBackKey();
}

void ServiceScreens::answerSignIn(bool accepted) {
  // A second tap, or a back press after a tap, finds no dialog and stops here, so the answer is
  // given once.
  if (!dialog_) return;
  dialog_->removeSelf();
  dialog_.reset();
  accept_.reset();
  cancel_.reset();
  releaseBackKey();
  // Moved out, with the dialog already down, before it is called: the answer may open a panel or a
  // new dialog, and that dialog stores its own answer in signInAnswer_.
  std::function<void(bool)> answer = std::move(signInAnswer_);
  signInAnswer_ = nullptr;
  if (answer) answer(accepted);
}

// ---- the banner ----

void ServiceScreens::showBanner(const std::string& title, const std::string& text) {
  banners_.emplace_back(title, text);
  // While a banner is up the new one just waits; the end of the current banner's exit starts it.
  if (!banner_) nextBanner();
}

void ServiceScreens::nextBanner() {
  if (banners_.empty()) return;
  // These are copies, not references, because the next line destroys the queue's front element.
  auto [title, text] = banners_.front();
  banners_.pop_front();
  engine::Display& d = ctx_.engine->display();
  const double W = d.area().width;
  banner_ = d.newGroup(&layer());
  banner_->name = "serviceBanner";
  banner_->marks.notice = true;
  banner_->x = W / 2;
  // Starts out of sight: kBannerY is 137 + 65 + 12 = 214, so the lower edge of the banner sits at
  // -214 + 65 = -149.
  banner_->y = -kBannerY;
  const double bw = std::min(700.0, d.area().safeWidth() - 2 * kScreenMargin);
  auto bg = d.newRoundedRect(banner_.get(), 0, 0, bw, kBannerHeight, 28);
  bg->fill = ctx_.colors->toRGB(app::colors::white);
  bg->strokeColor = ctx_.colors->toRGB(app::colors::darkBlue);
  bg->strokeWidth = 3;
  if (auto medal = d.newImageRect(banner_.get(), kMedalImage, 92, 92)) {
    medal->name = "medal";
    medal->x = bw / 2 - 60;
    medal->marks.keepClear = true;
    medal->fill = ctx_.colors->toRGB(app::colors::yellow);
  }
  // Right-aligned beside the medal. On a banner 700 wide the medal covers 244 to 336 from the
  // centre and the text ends at 230, which leaves a gap of 14.
  auto t = d.newText(banner_.get(), title, bw / 2 - 120, -25,
                     style(app::consts::font, 30, text::Align::Right));
  t->anchorX = 1;
  t->fill = ctx_.colors->toRGB(app::colors::textColor);
  auto n = d.newText(banner_.get(), text, bw / 2 - 120, 22,
                     style(app::consts::bold, 40, text::Align::Right));
  n->anchorX = 1;
  n->fill = ctx_.colors->toRGB(app::colors::darkBlue);
  std::weak_ptr<ServiceScreens*> self = self_;
  engine::Tweens& tw = ctx_.engine->tweens();
  tw.to(banner_,
        {.props = {{Prop::Y, kBannerY}}, .time = kBannerInMs, .easing = engine::easing::outQuad});
  // Both tweens move Y, so this one is delayed until the first has ended and the banner has stayed
  // its time.
  tw.to(banner_, {.props = {{Prop::Y, -kBannerY}},
                  .time = kBannerOutMs,
                  .delay = kBannerInMs + kBannerStayMs,
                  .easing = engine::easing::inQuad,
                  .onComplete = [self](engine::DisplayObject*) {
                    auto s = self.lock();
                    if (!s || !*s) return;
                    ServiceScreens& me = **s;
                    if (me.banner_) me.banner_->removeSelf();
                    me.banner_.reset();
                    // Called after the old banner is removed and banner_ is empty. With nothing
                    // queued banner_ stays empty, so the next showBanner() starts at once.
                    me.nextBanner();
                  }});
}

// ---- the screens ----

Group& ServiceScreens::openPanel(const std::string& screen, const std::string& title) {
  closePanel();
  engine::Display& d = ctx_.engine->display();
  const double W = d.area().width, H = d.area().height;
  // Set after closePanel(), which clears it. hide() compares against this name.
  screen_ = screen;
  panel_ = d.newGroup(&layer());
  panel_->name = screen;
  ctx_.popups->createBgOverlay(panel_.get(), 0.6);
  auto frame = d.newGroup(panel_.get());
  frame->x = W / 2;
  frame->y = H / 2;
  std::weak_ptr<ServiceScreens*> self = self_;
  const double pw = panelWidth(d.area()), ph = panelHeight(d.area());
  ctx_.popups->buildDialogBg(frame.get(), pw, ph, true, [self](Group&) {
    if (auto s = self.lock(); s && *s) (*s)->closePanel();
  });
  auto t = d.newText(frame.get(), title, 0, -ph / 2 + 75,
                     text::centred(ctx_.consts->text(app::consts::bold), 54));
  t->fill = ctx_.colors->toRGB(app::colors::darkBlue);
  // A dialog being up (the sign-in) and the banner stay in front.
  if (dialog_) dialog_->toFront();
  // Raised after the dialog, so the order from back to front is panel, dialog, banner.
  if (banner_) banner_->toFront();
  takeBackKey();
  // The frame lives in the panel's group, so the reference is good until the panel closes.
  return *frame;
}

// Also fine with no panel up, which is how openPanel() uses it the first time. The table goes
// before rows_, because its row renderer reads from there.
void ServiceScreens::closePanel() {
  list_.reset();
  rows_.clear();
  if (panel_) panel_->removeSelf();
  panel_.reset();
  screen_.clear();
  releaseBackKey();
}

void ServiceScreens::hide(const std::string& screen) {
  // Hiding a screen that is not the one up leaves the current panel alone.
  if (!screen.empty() && screen == screen_) closePanel();
}

static void signedOutNote(app::Context& ctx, Group& frame, const std::string& what) {
  auto t = ctx.engine->display().newText(
      &frame, std::string(ServiceScreens::kSignedOut) + "\nسجّل الدخول لترى " + what, 0, 0,
      text::centred(ctx.consts->text(app::consts::font), 40, 560));
  t->fill = ctx.colors->toRGB(app::colors::textColor);
}

void ServiceScreens::showLeaderboards(const std::vector<BoardView>& boards, bool signedIn) {
  Group& frame = openPanel("leaderboards", kBoardsTitle);
  if (!signedIn) {
    signedOutNote(ctx_, frame, "لوحات الصدارة");
    return;
  }
  drawBoards(frame, boards);
}

void ServiceScreens::drawBoards(Group& frame, const std::vector<BoardView>& boards) {
  engine::Display& d = ctx_.engine->display();
  // A board alone gets taller rows. Among several, a board with three rows and one more for the
  // player or the no-score note takes 62 + 4 * 62 + 24 = 334. Three of them, starting 170 below
  // the panel's top, end at 1172 of the full 1260.
  const double rowH = boards.size() > 1 ? 62 : 76;
  const double pw = panelWidth(d.area()), ph = panelHeight(d.area());
  // The frame's origin is the middle of the panel, so a width of 720 gives edges at 310 and -310.
  const double right = pw / 2 - 50, left = -pw / 2 + 50;
  double y = -ph / 2 + 170;
  const engine::Color blue = ctx_.colors->toRGB(app::colors::darkBlue);
  const engine::Color ink = ctx_.colors->toRGB(app::colors::textColor);
  for (const BoardView& b : boards) {
    auto title =
        d.newText(&frame, b.title, right, y, style(app::consts::bold, 42, text::Align::Right));
    title->anchorX = 1;
    title->fill = ctx_.colors->toRGB(app::colors::green);
    y += 62;
    bool player = false;
    for (const BoardRow& r : b.rows) {
      auto bg = d.newRoundedRect(&frame, 0, y, pw - 80, rowH - 8, 14);
      bg->fill = ctx_.colors->toRGB(r.player ? std::string_view(app::colors::yellow) : kLightGrey);
      auto rank = d.newText(&frame, std::to_string(r.rank), right, y,
                            style(app::consts::bold, 34, text::Align::Right));
      rank->anchorX = 1;
      rank->fill = blue;
      // The rank and the name are both anchored at their right ends, so the rank has 90 to itself
      // before the name starts.
      auto name = d.newText(&frame, r.name, right - 90, y,
                            style(app::consts::font, 34, text::Align::Right));
      name->anchorX = 1;
      name->fill = ink;
      auto score = d.newText(&frame, std::to_string(r.score), left, y,
                             style(app::consts::bold, 34, text::Align::Left));
      score->anchorX = 0;
      score->fill = blue;
      if (r.player) {
        bg->name = "playerRow";
        rank->name = "playerRank";
        score->name = "playerScore";
      }
      player = player || r.player;
      y += rowH;
    }
    // Also reached when the board has no rows at all; the note takes one row's height, so the next
    // board starts below it.
    if (!player) {
      auto none = d.newText(&frame, kNoScore, 0, y,
                            text::centred(ctx_.consts->text(app::consts::font), 32));
      none->fill = ink;
      y += rowH;
    }
    y += 24;
  }
}

void ServiceScreens::showAchievements(const std::vector<AchievementRow>& rows, bool signedIn) {
  Group& frame = openPanel("achievements", kAchievementsTitle);
  if (!signedIn) {
    signedOutNote(ctx_, frame, "إنجازاتك");
    return;
  }
  engine::Display& d = ctx_.engine->display();
  const double W = d.area().width, H = d.area().height;
  // The unlocked first, then those under way, as a service lists them; the table's order
  // within each.
  rows_ = rows;
  std::stable_sort(
      rows_.begin(), rows_.end(), [](const AchievementRow& a, const AchievementRow& b) {
        // Progress of "0/20" has a fraction of 0 and so sorts with the untouched ones, not with
        // those under way.
        auto rank = [](const AchievementRow& r) { return r.unlocked ? 0 : r.fraction > 0 ? 1 : 2; };
        return rank(a) < rank(b);
      });
  engine::TableViewOptions o;
  const double ph = panelHeight(d.area());
  o.width = panelWidth(d.area()) - 40;
  o.height = ph - 170;
  // The table's parent is the panel, not the centred frame, so its position counts from the
  // screen's corner. On a panel 1260 high it starts 140 below the top edge and is 1090 high, which
  // leaves 30 at the bottom.
  o.left = (W - o.width) / 2;
  o.top = (H - ph) / 2 + 140;
  o.bounce = false;
  std::weak_ptr<ServiceScreens*> self = self_;
  o.onRowRender = [self](engine::RowRenderEvent& e) {
    auto s = self.lock();
    if (!s || !*s) return;
    ServiceScreens& me = **s;
    // The table counts rows from 1 and rows_ from 0. The range test also covers a row asked for
    // when rows_ no longer holds it.
    if (e.index >= 1 && static_cast<std::size_t>(e.index) <= me.rows_.size()) {
      me.drawAchievementRow(e.row, me.rows_[static_cast<std::size_t>(e.index - 1)], e.width);
    }
  };
  list_ = std::make_unique<engine::TableView>(*ctx_.engine, panel_.get(), o);
  // Only heights are given here; the contents are drawn by onRowRender from rows_, which therefore
  // has to be filled and sorted before this.
  for (std::size_t i = 0; i < rows_.size(); ++i) list_->insertRow(kAchievementRowHeight);
}

void ServiceScreens::drawAchievementRow(Group& row, const AchievementRow& r, double width) {
  engine::Display& d = ctx_.engine->display();
  const double h = kAchievementRowHeight;
  row.name = r.unlocked ? "achievementUnlocked" : "achievementLocked";
  auto bg = d.newRoundedRect(&row, width / 2, h / 2, width - 20, h - 12, 16);
  bg->fill = ctx_.colors->toRGB(r.unlocked ? kPale : kLightGrey);
  if (auto medal = d.newImageRect(&row, kMedalImage, 84, 84)) {
    medal->name = "medal";
    medal->x = width - 60;
    medal->y = h / 2;
    medal->marks.keepClear = true;
    medal->fill = ctx_.colors->toRGB(r.unlocked ? std::string_view(app::colors::yellow) : kMidGrey);
  }
  // The name and the state share the first line; the description has the whole second line.
  const double right = width - 115, left = 30;
  // Positions in a row count from its top left corner. The medal reaches from width - 102 to width
  // - 18, so the text ends 13 before it.
  auto name = d.newText(&row, r.name, right, 36, style(app::consts::bold, 36, text::Align::Right));
  name->anchorX = 1;
  name->fill = ctx_.colors->toRGB(app::colors::darkBlue);
  auto desc =
      d.newText(&row, r.description, right, 88, style(app::consts::font, 28, text::Align::Right));
  desc->anchorX = 1;
  desc->fill = ctx_.colors->toRGB(app::colors::textColor);
  // In a row 680 wide the line runs from 30 to 565, so 535 is the width handed over for the
  // description.
  comm::fixTextSize(*desc, 28, right - left, 48);
  // Unlocked wins over any progress text. A one-off still to be earned has an empty text and shows
  // the locked word.
  const std::string state = r.unlocked ? kUnlocked : r.progress.empty() ? kLocked : r.progress;
  auto st = d.newText(&row, state, left, 34, style(app::consts::bold, 32, text::Align::Left));
  st->anchorX = 0;
  st->name = "achievementState";
  st->fill = ctx_.colors->toRGB(r.unlocked ? std::string_view(app::colors::green) : kMidGrey);
  if (!r.unlocked && r.fraction > 0) {
    auto track = d.newRect(&row, left, 62, 130, 8);
    track->anchorX = 0;
    track->fill = ctx_.colors->toRGB(kMidGrey);
    // Track and bar are both anchored at their left ends, so the bar fills from the left: a
    // fraction of 0.75 makes it 97.5 of 130. A fraction above 1 would run past the track.
    auto bar = d.newRect(&row, left, 62, 130 * r.fraction, 8);
    bar->anchorX = 0;
    bar->fill = ctx_.colors->toRGB(app::colors::green);
  }
}

}  // namespace velkoro::achievements
