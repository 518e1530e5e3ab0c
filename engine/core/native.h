#pragma once
// The platform's own services besides drawing, input and sound: alerts with buttons, the URL
// opener, the clipboard, closing the app, the status bar, a one-line text field and facts about
// the device. The desktop has an SDL implementation (engine/sdl/sdl_native.h); tests and headless
// runs use HeadlessNative (engine/core/native_headless.h).
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/display.h"
#include "engine/core/input.h"
#include "engine/core/input_events.h"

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
  // At most this many whole characters; typing or pasting past it is cut off.
  std::size_t maxChars = 200;
  std::function<void(const std::string&)> onChange;
  std::function<void(const std::string&)> onSubmit;  // the return key
};

// A one-line text field drawn in the display tree with the game's text engine: right to left
// when its text starts with a right-to-left letter. Typing reaches only the field that has the
// keyboard focus; a touch on the field takes the focus. The caret moves, and backspace and delete
// erase, by whole characters; an input method's composition shows underlined at the caret until
// it commits. What arrives is kept as valid UTF-8 without control characters, on one line.
class TextField {
 public:
  TextField(Native& native, Display& display, Group* parent, TextFieldOptions options);
  ~TextField();
  TextField(const TextField&) = delete;
  TextField& operator=(const TextField&) = delete;

  const std::string& text() const { return text_; }
  // Replaces the text (made safe and cut as typing is) and puts the caret at its end.
  void setText(std::string text);
  bool focused() const;
  Group& view() { return *view_; }
  const std::shared_ptr<Group>& viewPtr() const { return view_; }
  // The caret, as a byte offset into text(); always on a character boundary.
  std::size_t cursor() const { return cursor_; }
  const std::string& composition() const { return composition_; }

  // What the keyboard delivers (also what a test types).
  void typed(const TextEvent& e);
  void insert(std::string_view utf8);
  void backspace();  // drops the character before the caret, not a byte
  void submit();

  // Takes the field off the screen and out of the keyboard focus.
  void removeSelf();

  // The drawn parts, for tests: the text, the caret and the composition's underline.
  const std::shared_ptr<TextObject>& label() const { return label_; }
  const std::shared_ptr<RectObject>& caret() const { return caret_; }
  const std::shared_ptr<RectObject>& underline() const { return underline_; }

 private:
  friend class Native;
  void changed();
  void refresh();
  void moveCaret(bool visualLeft);
  Native& native_;
  TextFieldOptions options_;
  std::string text_;
  std::size_t cursor_ = 0;
  std::string composition_;
  std::shared_ptr<Group> view_;
  std::shared_ptr<RoundedRectObject> box_;
  std::shared_ptr<TextObject> label_;
  std::shared_ptr<RectObject> caret_;
  std::shared_ptr<RectObject> underline_;
};

// The platform is where typing goes (the engine's input hands it on to the focused field).
class Native : public TextSink {
 public:
  ~Native() override = default;

  // A modal alert. The answer may arrive before this returns (a desktop message box blocks).
  virtual void showAlert(const std::string& title, const std::string& message,
                         const std::vector<std::string>& buttons, AlertHandler onComplete) = 0;
  // True when the link was handed to the system; only openable links are (url_opener.h).
  virtual bool openUrl(const std::string& url) = 0;
  virtual bool setClipboardText(const std::string& text) = 0;
  virtual std::optional<std::string> clipboardText() = 0;
  // Hands a text and a picture (a full path to a PNG, empty for none) to the system's share
  // sheet, where the player picks where they go. False when the platform has no sheet that takes
  // them now (the desktop has none); the caller then puts the text on the clipboard.
  virtual bool shareSheet(const std::string& /*text*/, const std::string& /*picturePath*/) {
    return false;
  }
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

  // Typing, from the engine's input (Input::setTextSink).
  bool takesTyping() const override { return focus_ != nullptr; }
  void typed(const TextEvent& e) override;

 protected:
  // The keyboard went to a field (true) or away from every field (false).
  virtual void keyboardChanged(bool /*active*/) {}

 private:
  friend class TextField;
  TextField* focus_ = nullptr;
};

}  // namespace velkoro::engine
