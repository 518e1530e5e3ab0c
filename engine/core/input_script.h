#pragma once
// A timed script of touches and keys, replayed into the engine at exact game times, so that a
// headless run with the same options and script gives the same frames on any machine.
//
// One action a line; '#' starts a comment. Times are game milliseconds from the start, positions
// are content units:
//   <t> down <id> <x> <y>          a finger goes down
//   <t> move <id> <x> <y>
//   <t> up <id> <x> <y>
//   <t> cancel <id> <x> <y>
//   <t> tap <x> <y>                finger 1 down, and up one frame later
//   <t> drag <id> <x1> <y1> <x2> <y2> <ms>   down, a move every frame, up at the end
//   <t> pinch <x> <y> <d1> <d2> <ms>         two fingers about (x, y), from d1 to d2 apart
//   <t> key <name>                 key down, and up one frame later ("back", "left", "a" ...)
//   <t> keydown <name> | keyup <name>
//   <t> text <text>                typed text, committed (the rest of the line)
//   <t> paste <text>               a paste of a clipboard holding the text
//   <t> compose <cursor> <text>    an input method's composition, not committed yet ("" ends it)
// In text, \xHH is the byte HH and \\ a backslash (so "#", line breaks, controls and invalid
// UTF-8 can be typed); leading and trailing blanks are dropped.
//   <t> app suspend|resume
//   <t> screenshot <file>          write the frame drawn at that time as a PNG
//   <t> quit
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/backend.h"
#include "engine/core/input_events.h"

namespace velkoro::engine {

class Engine;

struct ScriptAction {
  enum class Kind { Touch, Key, Text, App, Screenshot, Quit };
  int64_t time = 0;
  Kind kind = Kind::Touch;
  TouchPhase phase = TouchPhase::Began;
  int id = 1;
  double x = 0, y = 0;
  std::string text;  // key name or file
  TextEvent typed;   // Text
  KeyPhase keyPhase = KeyPhase::Down;
  AppEventType app = AppEventType::Resume;
};

struct ScriptParse {
  std::vector<ScriptAction> actions;  // sorted by time, stable
  std::string error;                  // empty when the whole script parsed
  int errorLine = 0;
  bool ok() const { return error.empty(); }
};

// The longest game time a run may be asked for, and so the latest time a script may name: a
// week of game time, beyond any run a person or a test makes, and far from the largest number a
// time can hold (a gesture's end, a frame after its last move, is added to it).
inline constexpr int64_t kMaxScriptTimeMs = 7LL * 24 * 3600 * 1000;

// A time beyond kMaxScriptTimeMs, a gesture longer than a minute or a position more than a
// million units out is a fault of the script's, as a line that does not read is.
ScriptParse parseInputScript(std::string_view text);

// Feeds the actions due at each frame into the engine, before the frame's own input.
class ScriptPlayer {
 public:
  ScriptPlayer(Engine& engine, std::vector<ScriptAction> actions);
  void attach();
  bool finished() const { return next_ >= actions_.size(); }

 private:
  void play(const ScriptAction& a);
  Engine& engine_;
  std::vector<ScriptAction> actions_;
  size_t next_ = 0;
};

}  // namespace velkoro::engine
