#include "web_native.h"

#include <SDL.h>
#include <emscripten.h>

#include <utility>

namespace velkoro::web {

namespace {

// The page's input element (index.html) takes the focus, which raises the phone's keyboard;
// what is typed into it reaches the game from shell.js.
// The JavaScript inside is not C++: the formatter leaves it alone.
// clang-format off
EM_JS(void, velkoro_keyboard, (int active), {
  const input = document.getElementById("keyboard");
  if (!input) return;
  if (active) {
    input.value = "";
    input.focus({preventScroll: true});
  } else {
    input.blur();
  }
});
// clang-format on

// The JavaScript inside is not C++: the formatter leaves it alone.
// clang-format off
EM_JS(void, velkoro_clipboard_write, (const char* text), {
  const value = UTF8ToString(text);
  if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(value).catch(() => {});
  }
});
// clang-format on

}  // namespace

WebNative::WebNative(engine::SystemFacts facts) : SdlNative(std::move(facts), false) {}

void WebNative::keyboardChanged(bool active) {
  if (active) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
  velkoro_keyboard(active ? 1 : 0);
}

bool WebNative::setClipboardText(const std::string& text) {
  clipboard_ = text;
  velkoro_clipboard_write(text.c_str());
  return true;
}

std::optional<std::string> WebNative::clipboardText() {
  return clipboard_;
}

}  // namespace velkoro::web
