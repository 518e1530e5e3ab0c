#pragma once
// The engine's own input events. Backends translate their native events into these, in content
// coordinates; nothing above the backend sees a native event.
#include <cstdint>
#include <string>

namespace velkoro::engine {

class DisplayObject;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct TouchEvent {
  TouchPhase phase = TouchPhase::Began;
  int id = 1;  // one id per finger; the mouse is finger 1
  double x = 0, y = 0;
  double xStart = 0, yStart = 0;    // where this finger went down
  int64_t time = 0;                 // game time in ms
  DisplayObject* target = nullptr;  // the object the event is delivered to
};

struct TapEvent {
  int numTaps = 1;
  double x = 0, y = 0;
  int64_t time = 0;
  DisplayObject* target = nullptr;
};

enum class KeyPhase { Down, Up };

struct KeyEvent {
  std::string keyName;  // "back", "escape", "left", "a", ...
  KeyPhase phase = KeyPhase::Down;
};

// What a keyboard hands a text field. Insert and Paste carry text (a paste carries what the
// clipboard held); Compose carries what an input method shows before it commits (empty when the
// composition ends), with its cursor in characters; the rest are editing keys.
enum class TextEdit { Insert, Paste, Compose, Backspace, Delete, Left, Right, Home, End, Submit };

struct TextEvent {
  TextEdit kind = TextEdit::Insert;
  std::string text;
  int cursor = 0;
};

const char* toString(TouchPhase p);

}  // namespace velkoro::engine
