#pragma once
// The game's one modal dialog: a framed box with a title, a text or a content group of the
// caller's, up to two round answer buttons (no, then yes), an optional close cross, an opening
// sound, and pop-in and pop-out animations. It is the overlay scene "popup_scene"; callers open
// it through Popup::show and never build it themselves. Each showing is a fresh scene, and
// showing a dialog while another is up replaces it.
//
// The answer callbacks run only after the overlay has gone, so they may open another dialog or
// change the scene.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/context.h"
#include "app/question.h"
#include "app/scene_names.h"
#include "app/sounds.h"
#include "engine/core/back_keys.h"
#include "engine/core/engine.h"

namespace velkoro::screens {

inline constexpr const char* kPopupScene = app::scene::popup;

struct PopupParams {
  std::optional<std::string> title;
  double titleSize = 54;
  std::optional<std::string> text;  // centred body text
  double textFontSize = 43;
  double width = 550;
  // The frame's height; without it the body text's height (measured 500 wide) plus 190.
  std::optional<double> height;
  // Placed in the dialog instead of, or besides, the text.
  std::shared_ptr<engine::Group> contentGroup;
  // The content group's say on an answer: returning true keeps the dialog open (it may be
  // answered again). Gets the button's id.
  std::function<bool(const std::string& answer)> onAnswered;
  // Inserted into the dialog as they are (a spinner, say), before the title and the text.
  std::vector<engine::ObjectPtr> elements;
  // When present the dialog has the yes / no button. The text is not drawn: the button shows an
  // icon.
  std::optional<std::string> positiveText;
  std::optional<std::string> negativeText;
  // After the dialog has gone: "positive" or "negative", and the tap.
  std::function<void(const std::string& answer, const engine::TapEvent& tap)> onComplete;
  // After the dialog has gone, when it was closed with the cross.
  std::function<void()> onCancel;
  // However the dialog went (an answer, the cross, the back key, dismissPopup, another dialog
  // in its place): once its overlay has been removed, on the next frame.
  std::function<void()> onClosed;
  bool closeable = true;          // whether the back key closes it
  std::optional<bool> hasCancel;  // the cross; as closeable when absent
  // Played as the dialog opens; nothing for silence.
  std::optional<std::string> sound = std::string(app::sounds::dialogAppear);
};

class PopupScene : public engine::Scene {
 public:
  static constexpr double kButtonSize = 120;
  static constexpr double kButtonInset = 42;  // frame width minus the buttons' inner width
  static constexpr double kButtonsFromBottom = 98;
  static constexpr double kTextMeasureWidth = 500;
  static constexpr double kTextPadding = 190;  // 2 x 95
  static constexpr int64_t kShowFadeMs = 150;
  static constexpr int64_t kHideFadeMs = 200;
  static constexpr int64_t kAnswerAfterHideMs = 205;
  static constexpr int64_t kDismissAfterHideMs = 201;

  PopupScene(app::Context& ctx, PopupParams params);
  ~PopupScene() override;

  void create(const nlohmann::json& params) override;
  void show(engine::Phase phase, const nlohmann::json& params) override;
  void hide(engine::Phase phase) override;
  void destroy() override;

  // Closes the dialog with the pop-out, hides the overlay with a 200 ms fade and runs the
  // callback 1 ms after the fade; neither onComplete nor onCancel is called.
  void dismissPopup(std::function<void()> callback = nullptr);

  // What the dialog is made of, for the screens that adjust it and for tests.
  const PopupParams& params() const { return params_; }
  double frameWidth() const { return params_.width; }
  double frameHeight() const { return height_; }
  const std::shared_ptr<engine::Group>& dialog() const { return dialog_; }
  const std::shared_ptr<engine::TextObject>& titleObject() const { return title_; }
  const std::shared_ptr<engine::TextObject>& textObject() const { return text_; }
  // The "negative" button first when there is one.
  const std::vector<std::shared_ptr<engine::Group>>& buttons() const { return buttons_; }
  std::shared_ptr<engine::Group> button(const std::string& id) const;
  const std::shared_ptr<engine::ImageObject>& closeIcon() const { return closeIcon_; }
  bool answered() const { return answered_; }

  // The answer to a tap on a button; what a tap on it does.
  void answer(const std::string& id, const engine::TapEvent& tap);
  // What the close cross does.
  void cancel();
  // What the back key does while the dialog is up; always consumes the key.
  bool onBackKey();

  // x of the k-th of n buttons (k from 1), centred on the dialog, with equal gaps inside the
  // inner width.
  static double buttonX(int k, int n, double frameWidth, double buttonWidth = kButtonSize);

 private:
  void addButton(const std::string& id, std::string_view colour, const char* icon);
  // Turns the texts away and pops the dialog out, then hides the overlay and, `after` ms
  // later, runs `then`.
  void close(int64_t after, std::function<void()> then);
  void hideIfOurs(int64_t then_after, std::function<void()> then);
  bool ours() const;

  app::Context& ctx_;
  PopupParams params_;
  double height_ = 0;
  double textY_ = -40;  // the body text's middle below the frame's
  std::shared_ptr<engine::Group> dialog_;
  std::shared_ptr<engine::TextObject> title_, text_;
  std::vector<std::shared_ptr<engine::Group>> buttons_;
  std::shared_ptr<engine::ImageObject> closeIcon_;
  bool answered_ = false;
  engine::BackKeys::Token back_;
  // Lets callbacks that outlive the scene notice that it is gone.
  std::shared_ptr<PopupScene*> self_ = std::make_shared<PopupScene*>(this);
};

// The module callers open dialogs through. Cheap to make; any number may exist.
class Popup {
 public:
  explicit Popup(app::Context& ctx) : ctx_(ctx) {}
  // Shows "popup_scene" as a modal overlay with a 150 ms fade, replacing any overlay up.
  void show(PopupParams params) const;
  // The dialog on screen, or null.
  static PopupScene* onScreen(engine::SceneManager& scenes);
  // A rule's yes-or-no question in this dialog, without the close cross.
  app::Ask asker() const;

 private:
  app::Context& ctx_;
};

}  // namespace velkoro::screens
