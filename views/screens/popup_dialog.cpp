/*
 * Shows a modal dialog as an overlay scene and tells the caller how it ended. Popup::show
 * registers a factory that holds the parameters and opens the overlay; create then settles the
 * frame's size before it builds the texts and buttons, and show takes the back key. An accepted
 * answer or the close cross sets answered_, which shuts out further ones, plays the pop-out, hides
 * the overlay and runs the caller's callback from a timer. Callbacks that may outlive the scene
 * reach it through self_, whose slot the destructor sets to null.
 */
#include "screens/popup_dialog.h"

#include <algorithm>
#include <utility>

#include "app/colors.h"
#include "app/consts.h"
#include "screens/curves.h"
#include "screens/popups.h"
#include "screens/press_feedback.h"
#include "screens/share_icons.h"

namespace velkoro::screens {

using engine::DisplayObject;
using engine::Group;
using engine::Phase;
using engine::Prop;

namespace {

text::TextStyle dialogStyle(const app::Context& ctx, double size, double boxWidth = 0) {
  return text::centred(ctx.consts->text(app::consts::dialogText), size, boxWidth);
}

// The ink of a text's lines from top to bottom, about the text's own y (its middle).
std::pair<double, double> inkSpan(const text::TextLayout& l) {
  if (l.lines.empty()) return {0, 0};
  // Ink positions count from the layout's top, while a text is placed by its middle, so half the
  // height is taken off: ink from 10 to 85 in a layout 100 high becomes -40 to 35.
  return {l.lines.front().inkTop - l.height / 2, l.lines.back().inkBottom - l.height / 2};
}

constexpr double kScreenMargin = 16;  // between a dialog and the screen's edges
constexpr double kInkGap = 10;        // between the title, the text and the buttons

}  // namespace

// ---- the module ----

void Popup::show(PopupParams params) const {
  engine::SceneManager& scenes = ctx_.engine->scenes();
  // The factory stays registered after this Popup is gone (asker uses a temporary one), so it
  // captures the context and not `this`.
  app::Context* ctx = &ctx_;
  // The factory hands these parameters to the one scene it makes now; a later showOverlay of the
  // name without Popup would get an empty dialog rather than this one again.
  auto pending = std::make_shared<std::optional<PopupParams>>(std::move(params));
  scenes.registerScene(kPopupScene, [ctx, pending] {
    PopupParams p = pending->value_or(PopupParams{});
    pending->reset();
    return std::make_unique<PopupScene>(*ctx, std::move(p));
  });
  scenes.showOverlay(
      kPopupScene,
      {.isModal = true, .effect = engine::Effect::Fade, .time = PopupScene::kShowFadeMs});
}

app::Ask Popup::asker() const {
  // Holds a pointer to the context, so the returned function may outlive this Popup but not the
  // context.
  return [ctx = &ctx_](app::Question q, std::function<void(const std::string&)> answered) {
    PopupParams p;
    p.title = std::move(q.title);
    p.titleSize = q.titleSize;
    p.text = std::move(q.text);
    p.width = q.width;
    p.height = q.height;
    p.negativeText = std::move(q.no);
    p.positiveText = std::move(q.yes);
    // This takes away the cross alone. closeable keeps its default of true, so the back key can
    // still close the question, and `answered` is not called then.
    p.hasCancel = false;
    p.onComplete = [answered = std::move(answered)](const std::string& answer,
                                                    const engine::TapEvent&) { answered(answer); };
    Popup(*ctx).show(std::move(p));
  };
}

PopupScene* Popup::onScreen(engine::SceneManager& scenes) {
  if (scenes.overlayName() != kPopupScene) return nullptr;
  return dynamic_cast<PopupScene*>(scenes.overlay());
}

// ---- the scene ----

PopupScene::PopupScene(app::Context& ctx, PopupParams params)
    : ctx_(ctx), params_(std::move(params)) {}

PopupScene::~PopupScene() {
  *self_ = nullptr;
}

double PopupScene::buttonX(int k, int n, double frameWidth, double b) {
  const double W = frameWidth - kButtonInset;
  // The n + 1 gaps share what the buttons leave of the inner width. For two buttons in a frame of
  // 550, W is 508 and a gap is (508 - 240) / 3, about 89.3, which puts the middles at about -104.7
  // and 104.7. A single button comes out at 0.
  return b * (k - 0.5) + k * (W - n * b) / (n + 1) - W / 2;
}

void PopupScene::create(const nlohmann::json&) {
  engine::Engine& eng = *ctx_.engine;
  engine::Display& d = eng.display();
  const engine::ContentArea& area = d.area();
  PopupParams& p = params_;
  const bool hasCancel = p.hasCancel.value_or(p.closeable);
  const engine::Color blue = ctx_.colors->toRGB(app::colors::darkBlue);

  ctx_.popups->createBgOverlay(&view(), 0.6);

  dialog_ = d.newGroup(&view());
  dialog_->name = "dialog";
  dialog_->x = area.centerX();
  dialog_->y = 0.4 * area.height;
  // Has to come before any measuring, since the body wraps at 0.9 of this width. With a safe width
  // of 500 the default 550 becomes 468.
  p.width = std::min(p.width, area.safeWidth() - 2 * kScreenMargin);

  if (p.height) {
    height_ = *p.height;
  } else {
    double textHeight = 0;
    if (p.text)
      textHeight =
          eng.text().layout(*p.text, dialogStyle(ctx_, p.textFontSize, kTextMeasureWidth))->height;
    height_ = textHeight + kTextPadding;
  }
  // Tall enough for the title, the text and the buttons one under the other (a narrow screen
  // wraps the text into more lines than the height was chosen for), within the screen; a text
  // still too tall there is made smaller.
  const bool buttons = p.positiveText || p.negativeText;
  // Room kept at the bottom, from the frame's edge to the buttons' tops: 98 + 60 = 158.
  const double bottomRoom = buttons ? kButtonsFromBottom + kButtonSize / 2 : 20;
  double titleBottom = 0;  // the title's ink bottom below the frame's top
  if (p.title) {
    const auto tl = eng.text().layout(*p.title, dialogStyle(ctx_, p.titleSize));
    // Repeats the placing of the title further down (its middle at half its height plus 5 below
    // the frame's top), so the two have to change together.
    titleBottom = 5 + tl->height / 2 + inkSpan(*tl).second;
  }
  textY_ = -40;
  if (p.text && !p.contentGroup) {
    const double maxHeight = area.safeHeight() - 2 * kScreenMargin;
    // Each round lays the text out at the current size and ends in one of three ways: it fits
    // about -40 in the present frame; the frame grows and the text is placed anew; or the font
    // loses 2 and the next round tries again. From the default 43 the size reaches 23 at the
    // latest, where the frame's height is accepted whatever the text needs.
    for (int round = 0; round < 30; ++round) {
      const auto tl = eng.text().layout(*p.text, dialogStyle(ctx_, p.textFontSize, 0.9 * p.width));
      const auto [a, b] = inkSpan(*tl);
      const double top = -height_ / 2 + titleBottom + kInkGap;
      const double bottom = height_ / 2 - bottomRoom - kInkGap;
      if (-40 + a >= top && -40 + b <= bottom) break;  // as it was laid out for
      // The least height that holds everything: ink from -100 to 100 under a title ending at 70,
      // with buttons, needs 200 + 70 + 158 + 20 = 448.
      const double need = (b - a) + titleBottom + bottomRoom + 2 * kInkGap;
      if (need <= maxHeight || p.textFontSize <= 24) {
        height_ = std::min(maxHeight, std::max(height_, need));
        // The mean of the highest and the lowest middle that keep the ink clear of the title and
        // the buttons. In the frame of 448 above both are -44, so the text moves up from -40 to
        // -44.
        textY_ = ((-height_ / 2 + titleBottom + kInkGap - a) +
                  (height_ / 2 - bottomRoom - kInkGap - b)) /
                 2;
        break;
      }
      p.textFontSize -= 2;
    }
  }
  // The whole frame on the screen, clear of a notch and a home indicator.
  const double screenTop = area.safeOriginY() + kScreenMargin;
  const double screenBottom = area.safeOriginY() + area.safeHeight() - kScreenMargin;
  // The inner max keeps the upper limit from falling below the lower one, which std::clamp does
  // not allow. A frame too tall for the space is held at the top margin.
  dialog_->y = std::clamp(dialog_->y, screenTop + height_ / 2,
                          std::max(screenTop + height_ / 2, screenBottom - height_ / 2));

  std::weak_ptr<PopupScene*> self = self_;
  screens::DialogFrame frame =
      ctx_.popups->buildDialogBg(dialog_.get(), p.width, height_, hasCancel, [self](Group&) {
        if (auto s = self.lock(); s && *s) (*s)->cancel();
      });
  closeIcon_ = frame.closeIcon;

  for (const engine::ObjectPtr& e : p.elements) {
    if (e) dialog_->insert(e);
  }

  double titleHeight = 0;
  if (p.title) {
    title_ = d.newText(dialog_.get(), *p.title, 0, 0, dialogStyle(ctx_, p.titleSize));
    title_->name = "title";
    title_->fill = blue;
    titleHeight = title_->height();
    title_->y = -height_ / 2 + titleHeight / 2 + 5;
    // Clear of the close cross, and as clear of the other side.
    if (closeIcon_) {
      // The cross stands left of the middle, so side is negative and -2 * side is the widest title
      // that clears it on both sides. A cross 50 wide at -240 gives -205 and so 410; a title 500
      // wide at size 54 drops to about 44.3. The size does not go below 20.
      const double side = closeIcon_->x + closeIcon_->width() / 2 + kInkGap;
      if (title_->width() > -2 * side) {
        text::TextStyle st = title_->style();
        st.size = std::max(20.0, st.size * -2 * side / title_->width());
        title_->setStyle(st);
      }
    }
  }
  if (p.text) {
    // Takes the size and y settled by the loop above, with the same wrap width; another width
    // would wrap the text differently from what was measured.
    text_ = d.newText(dialog_.get(), *p.text, 0, textY_,
                      dialogStyle(ctx_, p.textFontSize, 0.9 * p.width));
    text_->name = "text";
    text_->fill = blue;
  }
  if (p.contentGroup) {
    dialog_->insert(p.contentGroup);
    p.contentGroup->x = 0;
    // Suits a group drawn downwards from its origin: one 200 high under a title 60 high gets y =
    // -70 and reaches 130, its middle 30 below the frame's.
    p.contentGroup->y = -p.contentGroup->height() / 2 + (p.title ? titleHeight / 2 : 0);
  }

  // The order of these two calls sets the order in buttons_, and so which button stands on the
  // left.
  if (p.negativeText) addButton("negative", app::colors::red, "res/ui/bttn_no.png");
  if (p.positiveText) addButton("positive", app::colors::green, "res/ui/bttn_yes.png");
  const int n = static_cast<int>(buttons_.size());
  // Placed once they all exist, because each x depends on how many there are.
  for (int k = 1; k <= n; ++k) {
    buttons_[k - 1]->x = buttonX(k, n, p.width);
    buttons_[k - 1]->y = height_ / 2 - kButtonsFromBottom;
  }

  ctx_.popups->addShowupTransition(dialog_, {.rotation = 20});
  for (const auto& t : {title_, text_}) {
    if (!t) continue;
    eng.tweens().from(t,
                      {.props = {{Prop::Rotation, -20}}, .easing = screens::inOutCubicOvershoot2});
  }
}

void PopupScene::addButton(const std::string& id, std::string_view colour, const char* icon) {
  engine::Display& d = ctx_.engine->display();
  auto button = d.newGroup(dialog_.get());
  // The id doubles as the group's name, which is what button() searches for and what the caller
  // receives as the answer.
  button->name = id;
  button->marks.round = true;
  auto circle =
      d.newImageRect(button.get(), screens::ShareIcons::kCircleImage, kButtonSize, kButtonSize);
  if (circle) circle->fill = ctx_.colors->toRGB(colour);
  auto mark = d.newImage(button.get(), icon);
  ctx_.pressFeedback->addTapTransition(button, circle, mark);
  std::weak_ptr<PopupScene*> self = self_;
  button->addTapListener([self, id](engine::TapEvent& e) {
    if (auto s = self.lock(); s && *s) (*s)->answer(id, e);
    return true;
  });
  buttons_.push_back(button);
}

std::shared_ptr<Group> PopupScene::button(const std::string& id) const {
  for (const auto& b : buttons_)
    if (b->name == id) return b;
  return nullptr;
}

void PopupScene::show(Phase phase, const nlohmann::json&) {
  // show is called for more than one phase; without this the sound would play and the back key be
  // taken again.
  if (phase != Phase::Will) return;
  if (params_.sound && !params_.sound->empty()) ctx_.sounds->play(*params_.sound);
  // Taken from the start of the fade-in: a back key in those 150 ms would otherwise leave the
  // screen beneath while the dialog stays up over the next one.
  engine::SceneManager& scenes = ctx_.engine->scenes();
  std::weak_ptr<PopupScene*> self = self_;
  back_ = scenes.backKeys().push(engine::BackLayer::Overlay, [self] {
    if (auto s = self.lock(); s && *s) return (*s)->onBackKey();
    return false;
  });
}

void PopupScene::hide(Phase phase) {
  // Gives the back key up as the fade-out starts, not when it ends.
  if (phase == Phase::Will) back_.reset();
}

void PopupScene::destroy() {
  if (!params_.onClosed) return;
  // The timer owns the moved callback, so it touches nothing of the scene being destroyed and runs
  // after this call has returned.
  ctx_.engine->timers().performWithDelay(
      0, [done = std::move(params_.onClosed)](const engine::TimerEvent&) { done(); });
  // A moved-from std::function has no guaranteed state; clearing it makes a second destroy return
  // at the check above.
  params_.onClosed = nullptr;
}

bool PopupScene::ours() const {
  // Another overlay may have taken this one's place while the pop-out was still playing.
  return ctx_.engine->scenes().overlay() == this;
}

bool PopupScene::onBackKey() {
  // Once answered the dialog is on its way out; the key changes nothing.
  if (params_.closeable && !answered_ && ours()) {
    ctx_.engine->scenes().hideOverlay(engine::Effect::Fade, kHideFadeMs);
  }
  return true;
}

void PopupScene::answer(const std::string& id, const engine::TapEvent& tap) {
  if (answered_) return;
  if (auto b = button(id)) {
    ctx_.engine->tweens().to(b,
                             {.props = {{Prop::XScale, 0.95}, {Prop::YScale, 0.95}}, .time = 100});
  }
  // Comes before answered_ is set, so a content group that returns true leaves the dialog open to
  // another answer.
  if (params_.onAnswered && params_.onAnswered(id)) return;
  answered_ = true;
  // Copied out of params_, because the scene and its parameters may be gone when the callback
  // runs.
  auto done = params_.onComplete;
  engine::TapEvent event = tap;
  event.target = nullptr;  // the button is gone by the time the callback runs
  close(kAnswerAfterHideMs, [done, id, event] {
    if (done) done(id, event);
  });
}

void PopupScene::cancel() {
  if (answered_) return;
  answered_ = true;
  // onCancel may be empty; hideIfOurs checks for that.
  close(kAnswerAfterHideMs, params_.onCancel);
}

void PopupScene::close(int64_t after, std::function<void()> then) {
  engine::Tweens& tw = ctx_.engine->tweens();
  for (const auto& t : {title_, text_}) {
    if (!t) continue;
    tw.to(t,
          {.props = {{Prop::Rotation, 20}}, .time = 250, .easing = screens::inOutCubicOvershoot2});
  }
  std::weak_ptr<PopupScene*> self = self_;
  // The pop-in may still be running; left alone, it would go on driving the dialog during the
  // pop-out.
  tw.cancel(dialog_.get());
  ctx_.popups->addDismissTransition(
      dialog_, {.rotation = -20, .onComplete = [self, after, then = std::move(then)] {
                  // Runs when the pop-out ends. If the scene has been destroyed by then, neither
                  // the hide nor `then` follows.
                  if (auto s = self.lock(); s && *s) (*s)->hideIfOurs(after, then);
                }});
}

void PopupScene::hideIfOurs(int64_t after, std::function<void()> then) {
  // The check guards the hide alone, so another dialog is not taken down, while `then` still runs.
  // An answer waits 205 ms from here, 5 ms past the 200 ms fade.
  if (ours()) ctx_.engine->scenes().hideOverlay(engine::Effect::Fade, kHideFadeMs);
  if (!then) return;
  ctx_.engine->timers().performWithDelay(
      after, [then = std::move(then)](const engine::TimerEvent&) { then(); });
}

void PopupScene::dismissPopup(std::function<void()> callback) {
  // Set without looking at its old value, so a dismissal goes ahead even after an answer; from
  // here on taps, the cross and the back key change nothing.
  answered_ = true;
  engine::Tweens& tw = ctx_.engine->tweens();
  tw.cancel(dialog_.get());
  std::weak_ptr<PopupScene*> self = self_;
  tw.to(dialog_, {.props = {{Prop::Rotation, 20},
                            {Prop::XScale, 0.2},
                            {Prop::YScale, 0.2},
                            {Prop::Alpha, 0.05}},
                  .time = 250,
                  .easing = engine::easing::inBack,
                  .onComplete = [self, callback = std::move(callback)](DisplayObject*) {
                    if (auto s = self.lock(); s && *s)
                      (*s)->hideIfOurs(kDismissAfterHideMs, callback);
                  }});
}

}  // namespace velkoro::screens
