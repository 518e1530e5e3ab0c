/*
 * Builds a dialog with one row per offer and passes each tap on to the wall, which alone decides
 * whether coins are due. The scene then only redraws the tapped button. The back key is held from
 * the end of showing until hiding begins, and both it and the dialog's close callback end in
 * close().
 */
#include "ads/offer_wall_scene.h"

#include "app/colors.h"
#include "app/consts.h"
#include "app/scene_names.h"
#include "engine/text/text_layout.h"
#include "screens/popups.h"
#include "screens/press_feedback.h"

namespace velkoro::screens {

void OfferWallScene::create(const nlohmann::json&) {
  engine::Display& d = ctx_.engine->display();
  const double W = d.area().width, H = d.area().height;
  ctx_.popups->createBgOverlay(&view(), 0.5);
  const auto& offers = wall_.offers();
  // Three offers give 220 + 3 * 140 = 640, so the rows below sit at y = -130, 10 and 150 around
  // the dialog's centre.
  const double height = 220 + kRowHeight * static_cast<double>(offers.size());
  dialog_ = d.newGroup(&view());
  dialog_->name = "offerWall";
  dialog_->x = W / 2;
  dialog_->y = H / 2;
  ctx_.popups->buildDialogBg(dialog_.get(), 600, height, true, [this](engine::Group&) { close(); });
  const engine::Color blue = ctx_.colors->toRGB(app::colors::darkBlue);
  auto title = d.newText(dialog_.get(), kTitle, 0, -height / 2 + 70,
                         text::centred(ctx_.consts->text(app::consts::font), 52));
  title->fill = blue;

  for (std::size_t i = 0; i < offers.size(); ++i) {
    const double y = -height / 2 + 190 + kRowHeight * static_cast<double>(i);
    auto label = d.newText(dialog_.get(), offers[i].title + "  +" + std::to_string(offers[i].coins),
                           80, y, text::centred(ctx_.consts->text(app::consts::font), 36));
    label->fill = blue;
    auto b = d.newGroup(dialog_.get());
    b->name = "offer" + std::to_string(i + 1);
    b->x = -190;
    b->y = y;
    auto bg = d.newRoundedRect(b.get(), 0, 0, 150, 80, 40);
    bg->fill = ctx_.colors->toRGB(app::colors::green);
    auto t = d.newText(b.get(), offers[i].completed ? kDone : kComplete, 0, 0,
                       text::centred(ctx_.consts->text(app::consts::font), 36));
    t->name = "offerButtonText";
    ctx_.pressFeedback->addTouchEffects(b);
    b->addTapListener([this, i](engine::TapEvent&) {
      // A repeated tap pays nothing, as the wall ignores a completed offer; markDone then sets the
      // same look again.
      wall_.complete(i);
      markDone(i);
      return true;
    });
    buttons_.push_back(b);
    // The wall, not the scene, remembers completion, so a newly built screen must dim finished
    // offers itself.
    if (offers[i].completed) b->alpha = 0.5;
  }
  ctx_.popups->addShowupTransition(dialog_);
}

void OfferWallScene::markDone(std::size_t i) {
  if (i >= buttons_.size()) return;
  buttons_[i]->alpha = 0.5;
  for (int k = 0; k < buttons_[i]->numChildren(); ++k) {
    auto child = buttons_[i]->child(k);
    // The cast relies on create() giving this name to the text object alone, not to the button's
    // background.
    if (child->name == "offerButtonText") static_cast<engine::TextObject&>(*child).setText(kDone);
  }
}

void OfferWallScene::show(engine::Phase phase, const nlohmann::json&) {
  if (phase != engine::Phase::Did) return;
  back_ = ctx_.engine->scenes().backKeys().push(engine::BackLayer::Overlay, [this] {
    close();
    return true;
  });
}

void OfferWallScene::hide(engine::Phase phase) {
  // Dropping the token gives the back key up before the overlay has gone.
  if (phase == engine::Phase::Will) back_.reset();
}

void OfferWallScene::close() {
  // Never set back, so a second press during the dismissal does nothing.
  if (closing_) return;
  closing_ = true;
  ctx_.popups->dismissPopup(ctx_.engine->scenes(), dialog_);
}

void showOfferWall(app::Context& ctx, ads::DesktopOfferWall& wall) {
  engine::SceneManager& scenes = ctx.engine->scenes();
  if (!scenes.registered(app::scene::offerWall)) {
    // The factory holds references to the first call's ctx and wall, so both must outlive the
    // registration.
    scenes.registerScene(app::scene::offerWall,
                         [&ctx, &wall] { return std::make_unique<OfferWallScene>(ctx, wall); });
  }
  scenes.showOverlay(app::scene::offerWall,
                     {.isModal = true, .effect = engine::Effect::Fade, .time = 200});
}

}  // namespace velkoro::screens
