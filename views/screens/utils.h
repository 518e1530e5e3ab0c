#pragma once
// Shared pieces of every screen: press feedback, the dialog frame, pop-in and pop-out, rocking
// and heartbeat animations, the overshoot curves, the counter and the share icon row. Their
// numbers give every screen the same feel, so they are fixed here. (The review windows are
// app/review_window.h, copying a file app/file_copy.h.)
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/colors.h"
#include "app/configuration.h"
#include "app/device.h"
#include "app/sounds.h"
#include "comm/systemshare.h"
#include "engine/core/easing.h"
#include "engine/core/engine.h"
#include "engine/platform/files.h"
#include "engine/platform/wall_clock.h"

namespace velkoro::screens {

struct TouchEffectOptions {
  std::optional<std::string> touchSound;  // played on touch; the tap sound when absent
  bool noSound = false;
};

struct TouchAreaOptions {
  engine::ObjectPtr object;
  engine::Group* parent = nullptr;  // the object's parent when null
  double widthMult = 1, heightMult = 1;
  std::optional<std::string> sound;  // played on touch; the tap sound when absent
  std::function<void()> onTap;
};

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

// The share icon row. While a tap is being handled (3000 ms) further taps are ignored.
struct ShareRow {
  std::shared_ptr<engine::Group> group;
  std::vector<std::string> networks;  // in the order shown, left to right
  std::shared_ptr<bool> handlingClick = std::make_shared<bool>(false);
};

// The listeners and tweens made here call back into this object: it lives as long as the screens.
class Utils {
 public:
  static constexpr const char* kCornerImage = "res/ui/dialog_bg_corner.png";
  static constexpr const char* kCloseImage = "res/ui/bttn_close.png";
  static constexpr const char* kCircleImage = "res/ui/bttn_circle.png";
  static constexpr double kSharePitch = 131;
  static constexpr int64_t kShareTapBlockMs = 3000;

  Utils(engine::Engine& engine, app::Sounds& sounds, app::Colors& colors,
        const app::Configuration& config, const app::Device& device,
        const platform::WallClock& clock, comm::SystemShare& share);

  // Shrinks the font size, by bisection between 20 and maxSize, until the text fits the box.
  // A maxSize of 21 or less leaves the size alone.
  static void fixTextSize(engine::TextObject& text, double maxSize, double boxWidth,
                          double boxHeight);
  // A black rectangle over the whole screen that fades in and swallows every touch and tap.
  std::shared_ptr<engine::RectObject> createBgOverlay(engine::Group* parent, double opacity = 0.3,
                                                      int64_t delay = 0,
                                                      std::optional<int64_t> time = {});
  // Press feedback: the touch sound, the touch focus, scale 0.9 in 50 ms and back in 65 ms.
  void addTouchEffects(const engine::ObjectPtr& object, TouchEffectOptions options = {});
  // Round-button press feedback on a group made of a circle and an icon.
  void addTapTransition(const std::shared_ptr<engine::Group>& group,
                        const engine::ObjectPtr& circle, const engine::ObjectPtr& icon,
                        bool silent = false);
  void runTapStartTransitions(const engine::ObjectPtr& group, const engine::ObjectPtr& circle,
                              const engine::ObjectPtr& icon);
  void runTapEndTransitions(const engine::ObjectPtr& group, const engine::ObjectPtr& circle,
                            const engine::ObjectPtr& icon);
  // An invisible hit rectangle over the object, in front of it.
  std::shared_ptr<engine::RectObject> addTouchArea(TouchAreaOptions options);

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

  // Rocks the object `times` times; each cycle begins 4 periods after the previous one began,
  // with the angle and the period changed by their steps.
  void shakeIt(const engine::ObjectPtr& object, double angle = 15, int times = 6,
               int64_t period = 50, int64_t delay = 0, double angleStep = 0,
               int64_t periodStep = 0);
  void beatTransition(const engine::ObjectPtr& object, int64_t duration, int64_t delay = 0,
                      int beats = 6);
  // Counts from `from` to `to` in the text, whole numbers only.
  void showScore(const std::shared_ptr<engine::TextObject>& text, double from, double to,
                 engine::Easing easing = engine::easing::linear, int64_t time = 500,
                 int64_t delay = 0, std::function<void()> onComplete = nullptr);

  // The share buttons of the installed networks (at most two, then "other"; on an iPad during
  // review window 2 at most three and no "other"), centred on x = 0 at y in `parent`.
  // onSelect gets the parent and the network's name.
  ShareRow getShareIcons(engine::Group& parent, double y, double rowWidth, int64_t delay,
                         std::function<void(engine::Group&, const std::string&)> onSelect);
  // Whether the network's button is offered: "facebook" always on iOS, else the share bridge.
  bool shareNetworkInstalled(const std::string& name) const;

  // The curves (elapsed, total, start, change) of the pop-ins and fly-ins.
  static double inOutCubicOvershoot(double t, double d, double b, double c);
  static double inOutCubicOvershoot2(double t, double d, double b, double c);
  static double overShoot(double t, double d, double b, double c);

  // True while review window n (1, else 2) is in force: never on Android; otherwise while now
  // is before the configured date ("" or "xxx": no window).
  bool inReviewWindow(int n) const;

  // The network colours of the share buttons.
  static std::string_view networkColor(std::string_view name);

 private:
  engine::Engine& engine_;
  app::Sounds& sounds_;
  app::Colors& colors_;
  const app::Configuration& config_;
  const app::Device& device_;
  const platform::WallClock& clock_;
  comm::SystemShare& share_;
};

}  // namespace velkoro::screens
