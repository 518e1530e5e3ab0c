#include "engine/sdl/sdl_input.h"

#include <algorithm>
#include <cmath>

namespace velkoro::engine::sdl {

std::string keyName(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
      return "escape";
    case SDLK_BACKSPACE:
      return "backspace";  // the back key, or an erase in a text field (engine input)
    case SDLK_AC_BACK:
      return "back";
    case SDLK_DELETE:
      return "delete";
    case SDLK_HOME:
      return "home";
    case SDLK_END:
      return "end";
    case SDLK_LEFT:
      return "left";
    case SDLK_RIGHT:
      return "right";
    case SDLK_UP:
      return "up";
    case SDLK_DOWN:
      return "down";
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return "enter";
    case SDLK_SPACE:
      return "space";
    default:
      break;
  }
  if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9))
    return std::string(1, static_cast<char>(k));
  return {};
}

void InputTranslator::setGeometry(double scaleX, double scaleY, int pixelW, int pixelH) {
  sx_ = scaleX;
  sy_ = scaleY;
  pw_ = pixelW;
  ph_ = pixelH;
}

void InputTranslator::touch(std::vector<RawEvent>& out, TouchPhase phase, int id, double x,
                            double y) {
  RawEvent r;
  r.type = RawEvent::Type::Touch;
  r.phase = phase;
  r.id = id;
  r.px = x;
  r.py = y;
  out.push_back(r);
}

void InputTranslator::quit(std::vector<RawEvent>& out) {
  // Closing the last window sends both a window close and a quit: the game hears one.
  if (quitSent_) return;
  quitSent_ = true;
  RawEvent r;
  r.type = RawEvent::Type::Quit;
  out.push_back(r);
}

void InputTranslator::pinch(std::vector<RawEvent>& out, TouchPhase phase, double cx, double cy,
                            double dx, double dy) {
  touch(out, phase, kPinchA, cx - dx, cy - dy);
  touch(out, phase, kPinchB, cx + dx, cy + dy);
}

void InputTranslator::translate(const SDL_Event& e, std::vector<RawEvent>& out) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: {
      // Touches that SDL also reports as a mouse arrive as finger events already.
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      bool motion = e.type == SDL_MOUSEMOTION;
      double x = (motion ? e.motion.x : e.button.x) * sx_;
      double y = (motion ? e.motion.y : e.button.y) * sy_;
      if (!motion && e.button.button != SDL_BUTTON_LEFT) return;
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        if (mouseDown_) return;
        mouseDown_ = true;
        ctrlPinch_ = ctrlDown_ || (SDL_GetModState() & KMOD_CTRL) != 0;
        if (ctrlPinch_) {
          anchorX_ = x;
          anchorY_ = y;
          pinch(out, TouchPhase::Began, x, y, kPinchSpread, 0);
        } else {
          touch(out, TouchPhase::Began, 1, x, y);
        }
      } else if (mouseDown_) {
        bool end = !motion;
        if (ctrlPinch_) {
          // Dragging right of where the button went down spreads the fingers, left closes them
          // (never past each other); up and down turn them.
          double spread = std::max(kPinchSpread / 10, kPinchSpread + (x - anchorX_));
          pinch(out, end ? TouchPhase::Cancelled : TouchPhase::Moved, anchorX_, anchorY_, spread,
                y - anchorY_);
        } else {
          touch(out, end ? TouchPhase::Ended : TouchPhase::Moved, 1, x, y);
        }
        if (end) mouseDown_ = false;
      }
      return;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID || mouseDown_) return;
      double notches = e.wheel.preciseY != 0 ? e.wheel.preciseY : e.wheel.y;
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      if (notches == 0) return;
      // The engine offers it to the list under the pointer, else plays it as a pinch.
      RawEvent r;
      r.type = RawEvent::Type::Wheel;
      r.px = e.wheel.mouseX * sx_;
      r.py = e.wheel.mouseY * sy_;
      r.notches = notches;
      out.push_back(r);
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      double x = e.tfinger.x * pw_, y = e.tfinger.y * ph_;
      auto it = fingers_.find(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        if (it != fingers_.end()) return;
        // The smallest id not in use, from 2: ids stay small and stable per finger.
        int id = 2;
        for (bool used = true; used; ++id) {
          used = false;
          for (auto& [f, i] : fingers_) used |= i == id;
          if (!used) break;
        }
        fingers_[e.tfinger.fingerId] = id;
        touch(out, TouchPhase::Began, id, x, y);
      } else if (it != fingers_.end()) {
        touch(out, e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved, it->second, x,
              y);
        if (e.type == SDL_FINGERUP) fingers_.erase(it);
      }
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.keysym.sym == SDLK_LCTRL || e.key.keysym.sym == SDLK_RCTRL)
        ctrlDown_ = e.type == SDL_KEYDOWN;
      const SDL_Keycode sym = e.key.keysym.sym;
      const bool ctrl = ctrlDown_ || (e.key.keysym.mod & KMOD_CTRL) != 0;
      // Paste: ctrl+V, shift+Insert or the keyboard's own key, with what the clipboard holds.
      if ((sym == SDLK_v && ctrl) || sym == SDLK_PASTE ||
          (sym == SDLK_INSERT && (e.key.keysym.mod & KMOD_SHIFT))) {
        if (e.type == SDL_KEYDOWN) {
          RawEvent r;
          r.type = RawEvent::Type::Text;
          r.text.kind = TextEdit::Paste;
          if (char* t = SDL_GetClipboardText()) {
            r.text.text = t;
            SDL_free(t);
          }
          out.push_back(r);
        }
        return;
      }
      // Held down, backspace and the arrows repeat in a text field as on any keyboard.
      const bool repeats =
          sym == SDLK_BACKSPACE || sym == SDLK_DELETE || sym == SDLK_LEFT || sym == SDLK_RIGHT;
      if (e.key.repeat && !(repeats && SDL_WasInit(SDL_INIT_VIDEO) && SDL_IsTextInputActive()))
        return;
      std::string name = keyName(sym);
      if (name.empty()) return;
      RawEvent r;
      r.type = RawEvent::Type::Key;
      r.key = name;
      r.keyPhase = e.type == SDL_KEYDOWN ? KeyPhase::Down : KeyPhase::Up;
      out.push_back(r);
      return;
    }
    case SDL_TEXTINPUT: {
      RawEvent r;
      r.type = RawEvent::Type::Text;
      r.text.kind = TextEdit::Insert;
      r.text.text = e.text.text;
      out.push_back(r);
      return;
    }
    case SDL_TEXTEDITING: {
      // What the input method shows before it commits, with its cursor.
      RawEvent r;
      r.type = RawEvent::Type::Text;
      r.text.kind = TextEdit::Compose;
      r.text.text = e.edit.text;
      r.text.cursor = e.edit.start;
      out.push_back(r);
      return;
    }
#if SDL_VERSION_ATLEAST(2, 0, 22)
    case SDL_TEXTEDITING_EXT: {
      RawEvent r;
      r.type = RawEvent::Type::Text;
      r.text.kind = TextEdit::Compose;
      if (e.editExt.text) r.text.text = e.editExt.text;
      r.text.cursor = e.editExt.start;
      SDL_free(e.editExt.text);
      out.push_back(r);
      return;
    }
#endif
    case SDL_WINDOWEVENT: {
      RawEvent r;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED: {
          bool suspend = e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                         e.window.event == SDL_WINDOWEVENT_FOCUS_LOST;
          // A key let go in another window never comes back as a key up.
          if (suspend) ctrlDown_ = false;
          // Minimising also loses focus: one Suspend for both.
          if (suspend == suspended_) return;
          suspended_ = suspend;
          r.type = RawEvent::Type::App;
          r.app = suspend ? AppEventType::Suspend : AppEventType::Resume;
          out.push_back(r);
          return;
        }
        case SDL_WINDOWEVENT_CLOSE:
          quit(out);
          return;
        default:
          return;
      }
    }
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERFOREGROUND: {
      bool suspend = e.type == SDL_APP_WILLENTERBACKGROUND;
      if (suspend == suspended_) return;
      suspended_ = suspend;
      RawEvent r;
      r.type = RawEvent::Type::App;
      r.app = suspend ? AppEventType::Suspend : AppEventType::Resume;
      out.push_back(r);
      return;
    }
    case SDL_QUIT:
      quit(out);
      return;
    default:
      return;
  }
}

}  // namespace velkoro::engine::sdl
