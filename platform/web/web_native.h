#pragma once
// The browser's side of the platform services SDL's own forms do not cover: the phone's
// on-screen keyboard, raised by a real input element of the page taking the focus while a text
// field of the game has the keyboard, the clipboard through the page's Clipboard API, and the
// share sheet through the Web Share API.
#include <optional>
#include <string>

#include "engine/sdl/sdl_native.h"

namespace velkoro::web {

class WebNative : public engine::sdl::SdlNative {
 public:
  explicit WebNative(engine::SystemFacts facts);

  // The page's clipboard can only be written from script, and read only asynchronously with the
  // player's leave: what the game put there is what it reads back.
  bool setClipboardText(const std::string& text) override;
  std::optional<std::string> clipboardText() override;
  // The browser's share sheet (the Web Share API) where it has one.
  bool shareSheet(const std::string& text, const std::string& picturePath) override;

 private:
  void keyboardChanged(bool active) override;
  std::optional<std::string> clipboard_;
};

}  // namespace velkoro::web
