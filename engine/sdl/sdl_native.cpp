#include "engine/sdl/sdl_native.h"

#include <cstdio>

#include "engine/platform/log.h"

namespace velkoro::engine::sdl {

namespace {

// The window the alert belongs to: the one in front, else the first one made.
SDL_Window* alertWindow() {
  if (SDL_Window* w = SDL_GetKeyboardFocus()) return w;
  if (SDL_Window* w = SDL_GetMouseFocus()) return w;
  return SDL_GetWindowFromID(1);
}

}  // namespace

SdlNative::SdlNative(SystemFacts facts, bool headless, platform::UrlOpener opener)
    : facts_(std::move(facts)), headless_(headless), opener_(std::move(opener)) {
  // SDL starts a desktop with text input on; the game types only into a focused field, so that
  // an input method's window does not come up over the board.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

SdlNative::~SdlNative() {
  if (keyboardFocus()) SDL_StopTextInput();
}

void SdlNative::keyboardChanged(bool active) {
  if (active) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

void SdlNative::showAlert(const std::string& title, const std::string& message,
                          const std::vector<std::string>& buttons, AlertHandler onComplete) {
  int answer = buttons.empty() ? 0 : 1;
  if (headless_) {
    platform::log::info("alert: %s | %s -> %d", title.c_str(), message.c_str(), answer);
  } else {
    std::vector<SDL_MessageBoxButtonData> data;
    for (size_t i = 0; i < buttons.size(); ++i) {
      Uint32 flags = 0;
      if (i == 0) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
      if (i + 1 == buttons.size()) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
      data.push_back({flags, static_cast<int>(i + 1), buttons[i].c_str()});
    }
    // An alert needs a way out even when the caller gave no button.
    static const char kOk[] = "OK";
    if (data.empty()) {
      data.push_back(
          {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0,
           kOk});
    }
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    box.window = window_ ? window_ : alertWindow();
    box.title = title.c_str();
    box.message = message.c_str();
    box.numbuttons = static_cast<int>(data.size());
    box.buttons = data.data();
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
      platform::log::warning("velkoro: cannot show an alert: %s", SDL_GetError());
      answer = 0;
    } else {
      // -1: closed with the window's own close button.
      answer = pressed < 0 ? 0 : pressed;
    }
  }
  if (onComplete) onComplete(answer);
}

bool SdlNative::setClipboardText(const std::string& text) {
  // Kept here as well, so the game reads back what it put even without a desktop clipboard.
  clipboard_ = text;
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    platform::log::warning("velkoro: the clipboard is not available: %s", SDL_GetError());
    return false;
  }
  return true;
}

std::optional<std::string> SdlNative::clipboardText() {
  if (SDL_HasClipboardText()) {
    char* t = SDL_GetClipboardText();
    if (t) {
      std::string s(t);
      SDL_free(t);
      return s;
    }
  }
  return clipboard_;
}

void SdlNative::requestExit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

}  // namespace velkoro::engine::sdl
