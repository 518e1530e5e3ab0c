#include "screens/toggle_button.h"

namespace velkoro::screens {

std::shared_ptr<ToggleButton> ToggleButton::make(engine::Display& display, engine::Group& parent,
                                                 std::string onImg, std::string offImg, bool state,
                                                 std::optional<engine::Color> tint) {
  auto t = std::make_shared<ToggleButton>();
  t->display_ = &display;
  t->onImg_ = std::move(onImg);
  t->offImg_ = std::move(offImg);
  t->state_ = state;
  t->tint_ = tint;
  // The picture sits in a group of its own, so that swapping it keeps the place, the listeners
  // and the tweens of the group.
  t->group_ = display.newGroup(&parent);
  t->group_->name = "toggle";
  t->showState();
  if (!t->image_) {
    t->group_->removeSelf();
    return nullptr;
  }
  return t;
}

void ToggleButton::toggle() {
  state_ = !state_;
  showState();
}

void ToggleButton::showState() {
  if (image_) image_->removeSelf();
  image_ = display_->newImage(group_.get(), state_ ? onImg_ : offImg_);
  if (!image_) return;
  image_->name = state_ ? "on" : "off";
  if (tint_) image_->fill = *tint_;
}

}  // namespace velkoro::screens
