#pragma once
// The platform services of the desktop build: SDL message boxes for alerts, the SDL clipboard,
// the desktop's opener for links, closing through SDL's quit event, and SDL's text input turned
// on while a text field has the keyboard (the backend turns typing into the engine's text
// events). Needs SDL's video subsystem (the backend starts it).
#include <SDL.h>

#include <optional>
#include <string>

#include "engine/core/native.h"
#include "engine/platform/url_opener.h"

namespace velkoro::engine::sdl {

class SdlNative : public Native {
 public:
  // headless: there is no one to ask, so alerts are answered with their first button.
  SdlNative(SystemFacts facts, bool headless, platform::UrlOpener opener = platform::UrlOpener());
  // The window alerts belong to (SdlBackend::window()); without one, the window in front.
  void setWindow(SDL_Window* window) { window_ = window; }
  ~SdlNative() override;
  SdlNative(const SdlNative&) = delete;
  SdlNative& operator=(const SdlNative&) = delete;

  void showAlert(const std::string& title, const std::string& message,
                 const std::vector<std::string>& buttons, AlertHandler onComplete) override;
  bool openUrl(const std::string& url) override { return opener_.open(url); }
  // False when the desktop has no clipboard; clipboardText() still gives the text back then.
  bool setClipboardText(const std::string& text) override;
  std::optional<std::string> clipboardText() override;
  void requestExit() override;
  // A desktop window has no status bar; the wish is kept so it can be asked back.
  void setStatusBarHidden(bool hidden) override { statusBarHidden_ = hidden; }
  bool statusBarHidden() const override { return statusBarHidden_; }
  SystemFacts systemFacts() const override { return facts_; }

 private:
  void keyboardChanged(bool active) override;

  SystemFacts facts_;
  bool headless_;
  platform::UrlOpener opener_;
  std::optional<std::string> clipboard_;  // when the desktop has no clipboard to give
  bool statusBarHidden_ = false;
  SDL_Window* window_ = nullptr;
};

}  // namespace velkoro::engine::sdl
