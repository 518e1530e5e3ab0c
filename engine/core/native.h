#pragma once
// The platform's own services besides drawing, input and sound: alerts with buttons, the URL
// opener, the clipboard, closing the app, the status bar, a one-line text field and facts about
// the device. The desktop has an SDL implementation (engine/sdl/sdl_native.h); tests and headless
// runs use HeadlessNative (engine/core/native_headless.h).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/display.h"

namespace velkoro::engine {

class Display;
class Native;

// What the platform reports about the device and the app.
struct SystemFacts {
  std::string model = "simulator";     // "iPhone12,1", "iPad7,5", "SM-G960F", ...
  std::string environment = "device";  // "device", or "simulator" in the desktop simulator
  std::string platform = "android";    // "android" or "ios"
  std::string appVersion = "1.0";      // the application's version text
  int versionCode = 1;                 // Android's whole-number release code
  // The version of the platform's services library (Android; a current one by default); 0 where
  // there is none (iOS).
  long servicesVersion = 12451000;
  int pixelWidth = 900, pixelHeight = 1600;
  double displayWidthInches = 0, displayHeightInches = 0;  // 0 when the platform does not say
};

// Called with the 1-based index of the pressed button, or 0 when the alert went without one.
using AlertHandler = std::function<void(int button)>;

struct TextFieldOptions {
  double x = 0, y = 0;  // centre, in the parent's coordinates
  double width = 400, height = 80;
  std::string family;  // font family; empty for the engine's default
  double fontSize = 32;
  std::string placeholder;  // shown dimmed while the field is empty
  std::function<void(const std::string&)> onChange;
  std::function<void(const std::string&)> onSubmit;  // the return key
};

// A one-line text field drawn in the display tree. Typing reaches only the field that has the
// keyboard focus; a touch on the field takes the focus.
class TextField {
 public:
  TextField(Native& native, Display& display, Group* parent, TextFieldOptions options);
  ~TextField();
  TextField(const TextField&) = delete;
  TextField& operator=(const TextField&) = delete;

  const std::string& text() const { return text_; }
  void setText(std::string text);
  bool focused() const;
  Group& view() { return *view_; }
  const std::shared_ptr<Group>& viewPtr() const { return view_; }

  // What the keyboard delivers (also what a test types).
  void insert(std::string_view utf8);
  void backspace();  // drops the last character, not the last byte
  void submit();

  // Takes the field off the screen and out of the keyboard focus.
  void removeSelf();

 private:
  friend class Native;
  void refresh();
  Native& native_;
  TextFieldOptions options_;
  std::string text_;
  std::shared_ptr<Group> view_;
  std::shared_ptr<RoundedRectObject> box_;
  std::shared_ptr<TextObject> label_;
  std::shared_ptr<RectObject> caret_;
};

class Native {
 public:
  virtual ~Native() = default;

  // A modal alert. The answer may arrive before this returns (a desktop message box blocks).
  virtual void showAlert(const std::string& title, const std::string& message,
                         const std::vector<std::string>& buttons, AlertHandler onComplete) = 0;
  // True when the link was handed to the system; only openable links are (url_opener.h).
  virtual bool openUrl(const std::string& url) = 0;
  virtual bool setClipboardText(const std::string& text) = 0;
  virtual std::optional<std::string> clipboardText() = 0;
  // Asks the platform to close the app; the frame loop ends at its next poll.
  virtual void requestExit() = 0;
  virtual void setStatusBarHidden(bool hidden) = 0;
  virtual bool statusBarHidden() const = 0;
  virtual SystemFacts systemFacts() const = 0;

  // A one-line text field in `parent` (the stage when null).
  std::shared_ptr<TextField> newTextField(Display& display, Group* parent,
                                          TextFieldOptions options);
  // Gives the keyboard to the field; null takes it away from whichever field has it.
  void setKeyboardFocus(TextField* field);
  TextField* keyboardFocus() const { return focus_; }

 protected:
  // The keyboard went to a field (true) or away from every field (false).
  virtual void keyboardChanged(bool /*active*/) {}

 private:
  friend class TextField;
  TextField* focus_ = nullptr;
};

}  // namespace velkoro::engine
