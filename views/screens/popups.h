#pragma once
// The frame and the motions of every dialog and popup: the dark overlay that takes every touch
// behind it, the dialog frame of rounded corners with its close cross, the pop-in and the
// pop-out. Their numbers give every dialog the same feel, so they are fixed here.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/colors.h"
#include "engine/core/engine.h"
#include "screens/press_feedback.h"

namespace velkoro::screens {

// The frame group and its close cross (null without one, or when its image is missing).
struct DialogFrame {
  std::shared_ptr<engine::Group> group;
  std::shared_ptr<engine::ImageObject> closeIcon;
  std::shared_ptr<engine::RectObject> closeArea;
};

struct ShowupOptions {
  double rotation = 20;
  std::optional<int64_t> time;  // the engine's default duration when absent
  int64_t delay = 0;
  std::function<void()> onComplete;
};

struct DismissOptions {
  double rotation = -20;
  int64_t delay = 0;
  std::function<void()> onComplete;
};

class Popups {
 public:
  static constexpr const char* kCornerImage = "res/ui/dialog_bg_corner.png";
  static constexpr const char* kCloseImage = "res/ui/bttn_close.png";

  Popups(engine::Engine& engine, app::Colors& colors, PressFeedback& press)
      : engine_(engine), colors_(colors), press_(press) {}

  // A black rectangle over the whole screen that fades in and swallows every touch and tap.
  std::shared_ptr<engine::RectObject> createBgOverlay(engine::Group* parent, double opacity = 0.3,
                                                      int64_t delay = 0,
                                                      std::optional<int64_t> time = {});

  // The dialog frame, centred on its own origin. Width letters: "a" 500, "b" 550, "c" 600,
  // "d" 700 (another letter is a programming error: std::invalid_argument).
  DialogFrame buildDialogBg(engine::Group* parent, std::string_view widthLetter, double height,
                            bool hasClose = false,
                            std::function<void(engine::Group&)> onClose = nullptr,
                            std::optional<std::string> fill = std::nullopt);
  DialogFrame buildDialogBg(engine::Group* parent, double width, double height,
                            bool hasClose = false,
                            std::function<void(engine::Group&)> onClose = nullptr,
                            std::optional<std::string> fill = std::nullopt);

  void addShowupTransition(const engine::ObjectPtr& object, ShowupOptions options = {});
  void addDismissTransition(const engine::ObjectPtr& object, DismissOptions options = {});
  // Pops the object out, then closes the overlay in front with a 200 ms fade.
  void dismissPopup(engine::SceneManager& scenes, const engine::ObjectPtr& object);

 private:
  engine::Engine& engine_;
  app::Colors& colors_;
  PressFeedback& press_;
};

}  // namespace velkoro::screens
