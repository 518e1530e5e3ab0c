#include "engine/sdl/sdl_native.h"

#include <cstdio>

namespace velkoro::engine::sdl {

namespace {

// The window the alert belongs to: the one in front, else the first one made.
SDL_Window* alertWindow() {
  if (SDL_Window* w = SDL_GetKeyboardFocus()) return w;
  if (SDL_Window* w = SDL_GetMouseFocus()) return w;
  return SDL_GetWindowFromID(1);
}

bool isEnter(SDL_Keycode k) {
  return k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_RETURN2;
}

}  // namespace

SdlNative::SdlNative(SystemFacts facts, bool headless, platform::UrlOpener opener)
    : facts_(std::move(facts)), headless_(headless), opener_(std::move(opener)) {
  // Typing is taken off the queue before the backend translates it into key events, so that
  // backspace in a field erases a letter rather than going back a screen.
  SDL_GetEventFilter(&previousFilter_, &previousData_);
  SDL_SetEventFilter(&SdlNative::filterEvent, this);
}

SdlNative::~SdlNative() {
  SDL_EventFilter current = nullptr;
  void* data = nullptr;
  if (SDL_GetEventFilter(&current, &data) && current == &SdlNative::filterEvent && data == this) {
    SDL_SetEventFilter(previousFilter_, previousData_);
  }
  if (keyboardFocus()) SDL_StopTextInput();
}

int SdlNative::filterEvent(void* self, SDL_Event* e) {
  auto* native = static_cast<SdlNative*>(self);
  if (native->takeTyping(*e)) return 0;
  if (native->previousFilter_) return native->previousFilter_(native->previousData_, e);
  return 1;
}

bool SdlNative::takeTyping(const SDL_Event& e) {
  // The filter also sees events other threads push; only typing, which the game thread's event
  // pump delivers, touches the field.
  if (e.type != SDL_TEXTINPUT && e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return false;
  TextField* field = keyboardFocus();
  if (!field) return false;
  switch (e.type) {
    case SDL_TEXTINPUT:
      field->insert(e.text.text);
      return true;
    case SDL_KEYDOWN:
      if (e.key.keysym.sym == SDLK_BACKSPACE) {
        field->backspace();
        return true;
      }
      if (isEnter(e.key.keysym.sym)) {
        if (e.key.repeat == 0) field->submit();
        return true;
      }
      return false;
    case SDL_KEYUP:
      return e.key.keysym.sym == SDLK_BACKSPACE || isEnter(e.key.keysym.sym);
    default:
      return false;
  }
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
    std::printf("alert: %s | %s -> %d\n", title.c_str(), message.c_str(), answer);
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
      std::fprintf(stderr, "velkoro: cannot show an alert: %s\n", SDL_GetError());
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
    std::fprintf(stderr, "velkoro: the clipboard is not available: %s\n", SDL_GetError());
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
