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

// The Web Share API, where the browser has it: the picture as a PNG file with the text when the
// browser can share that file, the text alone when it can share only text. 0 when it has no
// share sheet. The sheet answers later: a player who closes it has chosen not to share; a
// browser that refuses (no touch just before, or no app to share to) leaves the text on the
// clipboard instead.
// The JavaScript inside is not C++: the formatter leaves it alone.
// clang-format off
EM_JS(int, velkoro_share_sheet, (const char* text, const char* picture), {
  if (!navigator.share) return 0;
  const value = UTF8ToString(text);
  const path = UTF8ToString(picture);
  const can = (data) => !navigator.canShare || navigator.canShare(data);
  let data = null;
  if (path && typeof File === "function" && navigator.canShare) {
    try {
      const file = new File([FS.readFile(path)], "velkoro.png", {type: "image/png"});
      if (navigator.canShare({text: value, files: [file]})) data = {text: value, files: [file]};
    } catch (e) {
    }
  }
  if (!data && can({text: value})) data = {text: value};
  if (!data) return 0;
  navigator.share(data).catch((e) => {
    if (e && e.name === "AbortError") return;
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(value).catch(() => {});
    }
  });
  return 1;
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

bool WebNative::shareSheet(const std::string& text, const std::string& picturePath) {
  return velkoro_share_sheet(text.c_str(), picturePath.c_str()) != 0;
}

std::optional<std::string> WebNative::clipboardText() {
  return clipboard_;
}

}  // namespace velkoro::web
