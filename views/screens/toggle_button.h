#pragma once
// An image that shows one picture while its state is on and another while it is off, tinted
// with a colour when one is given: the main menu's sound switch and the settings panel's
// notifications switch.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/display_factory.h"

namespace velkoro::screens {

class ToggleButton {
 public:
  // Null when the pictures cannot be loaded.
  static std::shared_ptr<ToggleButton> make(engine::Display& display, engine::Group& parent,
                                            std::string onImg, std::string offImg, bool state,
                                            std::optional<engine::Color> tint = std::nullopt);

  // Flips the state, swaps the picture and tints it again.
  void toggle();
  bool state() const { return state_; }
  const std::shared_ptr<engine::Group>& group() const { return group_; }
  const std::shared_ptr<engine::ImageObject>& image() const { return image_; }
  const std::string& onImg() const { return onImg_; }
  const std::string& offImg() const { return offImg_; }

 private:
  void showState();
  engine::Display* display_ = nullptr;
  std::shared_ptr<engine::Group> group_;
  std::shared_ptr<engine::ImageObject> image_;
  std::string onImg_, offImg_;
  bool state_ = false;
  std::optional<engine::Color> tint_;
};

}  // namespace velkoro::screens
