/*
 * Turns a text script of timed input into a flat list of actions and plays them into the engine as
 * game time reaches them. The parser works line by line, expands taps, drags and pinches into
 * single touches, stops at the first error and sorts the result by time at the end. The player
 * relies on that order: it keeps one index that moves forward through the list, driven by the hook
 * the engine calls before each frame. Nothing plays until attach() has set that hook.
 */
#include "engine/core/input_script.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <sstream>

#include "engine/core/clock.h"
#include "engine/core/engine.h"

namespace velkoro::engine {

namespace {
// The division rounds down and the 1 makes the result longer than a frame (17 at 60 frames a
// second), so two actions this far apart do not fall within one frame's step.
constexpr int64_t kFrameMs = 1000 / GameClock::kFps + 1;
// A drag or pinch becomes one move a frame, so its length bounds the actions it makes: a minute
// is far longer than any gesture, and a script cannot ask for millions of moves with one line.
constexpr int64_t kMaxGestureMs = 60000;
// Positions are content units (the screen is some 1422 high); a million each way is far off any
// screen and keeps every sum and difference of them finite.
constexpr double kMaxPosition = 1e6;

bool positionsInRange(std::initializer_list<double> values) {
  for (const double v : values) {
    // Written as a negated range test so that a NaN, which fails both comparisons, is refused too.
    if (!(v >= -kMaxPosition && v <= kMaxPosition)) return false;
  }
  return true;
}

ScriptAction touchAt(int64_t t, TouchPhase p, int id, double x, double y) {
  ScriptAction a;
  a.time = t;
  a.kind = ScriptAction::Kind::Touch;
  a.phase = p;
  a.id = id;
  a.x = x;
  a.y = y;
  return a;
}

// The key's name travels in `text`, the field a screenshot uses for its file name.
ScriptAction keyAt(int64_t t, const std::string& name, KeyPhase p) {
  ScriptAction a;
  a.time = t;
  a.kind = ScriptAction::Kind::Key;
  a.text = name;
  a.keyPhase = p;
  return a;
}

// Moves once a frame from (x1, y1) to (x2, y2) over ms, ending exactly at the target.
void addMoves(std::vector<ScriptAction>& out, int64_t t, int id, double x1, double y1, double x2,
              double y2, int64_t ms) {
  // At least one step, so a gesture of 0 ms still moves to its target. With a kFrameMs of 17, 100
  // ms gives 5 steps, at t + 20, 40, 60, 80 and 100.
  int steps = std::max<int>(1, static_cast<int>(ms / kFrameMs));
  for (int i = 1; i <= steps; ++i) {
    double f = static_cast<double>(i) / steps;
    out.push_back(
        touchAt(t + ms * i / steps, TouchPhase::Moved, id, x1 + (x2 - x1) * f, y1 + (y2 - y1) * f));
  }
}
// The rest of the line after the verb, blanks trimmed, with its escapes read; false on a bad one.
bool restOfLine(std::istringstream& ls, std::string& out) {
  std::string rest;
  std::getline(ls, rest);
  // Trimming comes before the escapes are read, so a blank wanted at either end can be written as
  // \x20. With nothing after the verb the text is empty and still valid, which is how a compose
  // line ends a composition.
  const size_t a = rest.find_first_not_of(" \t\r");
  const size_t b = rest.find_last_not_of(" \t\r");
  rest = a == std::string::npos ? std::string() : rest.substr(a, b - a + 1);
  out.clear();
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] != '\\') {
      out.push_back(rest[i]);
      continue;
    }
    if (i + 1 < rest.size() && rest[i + 1] == '\\') {
      out.push_back('\\');
      ++i;
      continue;
    }
    auto hex = [](char c) {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    // Each escape yields one raw byte: \x41 gives 4 * 16 + 1 = 65, the letter A. A character of
    // several UTF-8 bytes takes one escape for each.
    if (i + 3 < rest.size() && rest[i + 1] == 'x' && hex(rest[i + 2]) >= 0 &&
        hex(rest[i + 3]) >= 0) {
      out.push_back(static_cast<char>(hex(rest[i + 2]) * 16 + hex(rest[i + 3])));
      i += 3;
      continue;
    }
    return false;
  }
  return true;
}

}  // namespace

// On an error the result comes back at once, with the line number counted from 1 and the actions
// read so far still unsorted.
ScriptParse parseInputScript(std::string_view text) {
  ScriptParse r;
  std::istringstream in{std::string(text)};
  std::string line;
  int n = 0;
  auto fail = [&](const std::string& msg) {
    r.error = msg;
    r.errorLine = n;
  };
  while (std::getline(in, line)) {
    ++n;
    // The cut falls at the first # wherever it stands, even inside typed text; there it has to be
    // written as \x23.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream ls(line);
    int64_t t;
    std::string verb;
    if (!(ls >> t)) {
      std::string rest;
      // The failed read leaves ls unusable, so the line is read afresh: a blank or comment line is
      // skipped, and anything else is an error.
      if (std::istringstream(line) >> rest) fail("expected a time in ms");
      if (!r.ok()) return r;
      continue;
    }
    if (t < 0 || t > kMaxScriptTimeMs) {
      fail("a time must lie from 0 to " + std::to_string(kMaxScriptTimeMs) + " ms");
      return r;
    }
    if (!(ls >> verb)) {
      fail("expected an action after the time");
      return r;
    }
    auto& out = r.actions;
    if (verb == "down" || verb == "move" || verb == "up" || verb == "cancel") {
      int id;
      double x, y;
      if (!(ls >> id >> x >> y)) {
        fail(verb + ": expected <id> <x> <y>");
        return r;
      }
      if (!positionsInRange({x, y})) {
        fail(verb + ": positions must lie within a million units of the origin");
        return r;
      }
      TouchPhase p = verb == "down"   ? TouchPhase::Began
                     : verb == "move" ? TouchPhase::Moved
                     : verb == "up"   ? TouchPhase::Ended
                                      : TouchPhase::Cancelled;
      out.push_back(touchAt(t, p, id, x, y));
    } else if (verb == "tap") {
      double x, y;
      if (!(ls >> x >> y)) {
        fail("tap: expected <x> <y>");
        return r;
      }
      if (!positionsInRange({x, y})) {
        fail("tap: positions must lie within a million units of the origin");
        return r;
      }
      out.push_back(touchAt(t, TouchPhase::Began, 1, x, y));
      // The release waits a frame, so the game sees the finger down before it lifts.
      out.push_back(touchAt(t + kFrameMs, TouchPhase::Ended, 1, x, y));
    } else if (verb == "drag") {
      int id;
      double x1, y1, x2, y2;
      int64_t ms;
      // The length is checked before addMoves, which casts the step count to int and adds one
      // action for each step.
      if (!(ls >> id >> x1 >> y1 >> x2 >> y2 >> ms) || ms < 0 || ms > kMaxGestureMs) {
        fail("drag: expected <id> <x1> <y1> <x2> <y2> <ms> (ms at most 60000)");
        return r;
      }
      if (!positionsInRange({x1, y1, x2, y2})) {
        fail("drag: positions must lie within a million units of the origin");
        return r;
      }
      out.push_back(touchAt(t, TouchPhase::Began, id, x1, y1));
      addMoves(out, t, id, x1, y1, x2, y2, ms);
      // A frame after the last move, so that move is heard on its own before the finger lifts.
      out.push_back(touchAt(t + ms + kFrameMs, TouchPhase::Ended, id, x2, y2));
    } else if (verb == "pinch") {
      double x, y, d1, d2;
      int64_t ms;
      if (!(ls >> x >> y >> d1 >> d2 >> ms) || ms < 0 || ms > kMaxGestureMs) {
        fail("pinch: expected <x> <y> <d1> <d2> <ms> (ms at most 60000)");
        return r;
      }
      if (!positionsInRange({x, y, d1, d2})) {
        fail("pinch: positions and distances must lie within a million units");
        return r;
      }
      // The distances are between the two fingers, so each stands half of one from the centre: x
      // 400 with d1 100 and d2 300 goes from 350 and 450 to 250 and 550. Ids 101 and 102 keep them
      // apart from finger 1, which a tap uses.
      out.push_back(touchAt(t, TouchPhase::Began, 101, x - d1 / 2, y));
      out.push_back(touchAt(t, TouchPhase::Began, 102, x + d1 / 2, y));
      addMoves(out, t, 101, x - d1 / 2, y, x - d2 / 2, y, ms);
      addMoves(out, t, 102, x + d1 / 2, y, x + d2 / 2, y, ms);
      out.push_back(touchAt(t + ms + kFrameMs, TouchPhase::Ended, 101, x - d2 / 2, y));
      out.push_back(touchAt(t + ms + kFrameMs, TouchPhase::Ended, 102, x + d2 / 2, y));
    } else if (verb == "key" || verb == "keydown" || verb == "keyup") {
      std::string name;
      if (!(ls >> name)) {
        fail(verb + ": expected a key name");
        return r;
      }
      if (verb != "keyup") out.push_back(keyAt(t, name, KeyPhase::Down));
      // Only "key" makes both halves, the release a frame later; "keyup" alone releases at the
      // line's own time.
      if (verb != "keydown")
        out.push_back(keyAt(verb == "key" ? t + kFrameMs : t, name, KeyPhase::Up));
    } else if (verb == "text" || verb == "paste" || verb == "compose") {
      ScriptAction a;
      a.time = t;
      a.kind = ScriptAction::Kind::Text;
      a.typed.kind = verb == "text"    ? TextEdit::Insert
                     : verb == "paste" ? TextEdit::Paste
                                       : TextEdit::Compose;
      if (verb == "compose" && !(ls >> a.typed.cursor)) {
        fail("compose: expected <cursor> <text>");
        return r;
      }
      // This takes all that is left of the line, blanks included, so the check for extra words
      // below finds nothing.
      if (!restOfLine(ls, a.typed.text)) {
        fail(verb + ": a backslash starts \\xHH or \\\\ only");
        return r;
      }
      out.push_back(a);
    } else if (verb == "app") {
      std::string what;
      // A missing word leaves `what` empty and ends in the same error as an unknown one.
      ls >> what;
      ScriptAction a;
      a.time = t;
      a.kind = ScriptAction::Kind::App;
      if (what == "suspend")
        a.app = AppEventType::Suspend;
      else if (what == "resume")
        a.app = AppEventType::Resume;
      else {
        fail("app: expected suspend or resume");
        return r;
      }
      out.push_back(a);
    } else if (verb == "screenshot") {
      ScriptAction a;
      a.time = t;
      a.kind = ScriptAction::Kind::Screenshot;
      // The name ends at the first blank; a second word is refused below as extra.
      if (!(ls >> a.text)) {
        fail("screenshot: expected a file name");
        return r;
      }
      out.push_back(a);
    } else if (verb == "quit") {
      ScriptAction a;
      a.time = t;
      a.kind = ScriptAction::Kind::Quit;
      out.push_back(a);
    } else {
      fail("unknown action '" + verb + "'");
      return r;
    }
    std::string extra;
    if (ls >> extra) {
      fail("unexpected '" + extra + "' at the end of the line");
      return r;
    }
  }
  // Gestures may run past the times of later lines, so the list is not yet in order. The sort must
  // be stable: a drag of 0 ms has its press and its move at the same time, and the press has to
  // stay first.
  std::stable_sort(r.actions.begin(), r.actions.end(),
                   [](const ScriptAction& a, const ScriptAction& b) { return a.time < b.time; });
  return r;
}

ScriptPlayer::ScriptPlayer(Engine& engine, std::vector<ScriptAction> actions)
    : engine_(engine), actions_(std::move(actions)) {}

// The hook holds a pointer to this player, so the player must stay alive and in place while the
// engine may call it. Setting it replaces any hook set before.
void ScriptPlayer::attach() {
  engine_.beforeFrame = [this] {
    // Every action already due is played in this frame, in list order, so a long step delays
    // actions but drops none.
    while (next_ < actions_.size() && actions_[next_].time <= engine_.now())
      play(actions_[next_++]);
  };
}

void ScriptPlayer::play(const ScriptAction& a) {
  switch (a.kind) {
    case ScriptAction::Kind::Touch:
      engine_.input().touch(a.phase, a.id, a.x, a.y);
      break;
    case ScriptAction::Kind::Key:
      engine_.input().key(a.text, a.keyPhase);
      break;
    case ScriptAction::Kind::Text:
      engine_.input().text(a.typed);
      break;
    case ScriptAction::Kind::App:
      engine_.appEvent(a.app);
      break;
    case ScriptAction::Kind::Screenshot:
      engine_.requestScreenshot(a.text);
      break;
    case ScriptAction::Kind::Quit:
      // This only sets the engine's flag, so later actions already due are still played in the
      // same pass.
      engine_.quit();
      break;
  }
}

}  // namespace velkoro::engine
