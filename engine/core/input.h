#pragma once
// Routes touches, taps and keys. A touch goes to the objects under the finger, front to back,
// until a listener consumes it, unless an object holds that finger's focus, in which case only
// that object hears it. Each finger is tracked on its own. Taps are recognised from touches that
// end close to where they began; a second tap soon after, near the first, counts as a double tap.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/display.h"
#include "engine/core/input_events.h"

namespace velkoro::engine {

// Where typing goes: a focused text field. While it takes typing, text events reach it, the
// editing keys (backspace, delete, left, right, home, end, enter) edit its text instead of
// reaching the key listeners, and character keys are left to the text they also type.
class TextSink {
 public:
  virtual ~TextSink() = default;
  virtual bool takesTyping() const = 0;
  virtual void typed(const TextEvent& e) = 0;
};

class Input {
 public:
  using KeyListener = std::function<bool(const KeyEvent&)>;
  using RuntimeTouchListener = std::function<bool(const TouchEvent&)>;
  // A wheel turned at a content point by some notches (positive away from the user).
  using WheelListener = std::function<bool(double x, double y, double notches)>;

  Input(Group& stage, const GameClock& clock) : stage_(stage), clock_(clock) {}

  // Content coordinates.
  void touch(TouchPhase phase, int id, double x, double y);
  // "backspace" is the back key ("back") unless a text field takes typing.
  void key(const std::string& name, KeyPhase phase);
  // Dropped unless a text field takes typing.
  void text(const TextEvent& e);
  // The one sink (the platform's text fields); null for none. It must outlive its use here.
  void setTextSink(TextSink* sink) { textSink_ = sink; }
  TextSink* textSink() const { return textSink_; }
  // Offers a wheel turn to the wheel listeners, in the order added, until one takes it; false
  // when none did (the engine then plays it as a pinch).
  bool wheel(double x, double y, double notches);

  // Gives one finger's later events to obj alone; a null obj releases the finger.
  void setFocus(DisplayObject* obj, int id);
  DisplayObject* focus(int id) const;

  // Listeners that hear every key event, in the order added, until one returns true.
  uint64_t addKeyListener(KeyListener fn);
  // Hear touches that no object consumed.
  uint64_t addRuntimeTouchListener(RuntimeTouchListener fn);
  uint64_t addWheelListener(WheelListener fn);
  void removeListener(uint64_t id);

  // While blocked (a scene transition), touches and taps are dropped; keys still pass.
  void setBlocked(bool b);
  bool blocked() const { return blocked_; }
  int activeTouches() const { return static_cast<int>(fingers_.size()); }

  // How far (content units) a finger may move and still tap, and the double-tap window.
  double tapSlop = 15;
  int64_t doubleTapMs = 350;
  double doubleTapSlop = 40;

 private:
  struct Finger {
    double xStart, yStart;
    bool moved = false;
    std::weak_ptr<DisplayObject> focus;
  };
  bool deliverToHits(TouchEvent& e);
  void deliverTap(double x, double y);

  Group& stage_;
  const GameClock& clock_;
  std::map<int, Finger> fingers_;
  bool blocked_ = false;
  struct LastTap {
    int64_t time = -1000000;
    double x = 0, y = 0;
    int count = 0;
  } lastTap_;
  TextSink* textSink_ = nullptr;
  std::vector<std::pair<uint64_t, KeyListener>> keyListeners_;
  std::vector<std::pair<uint64_t, RuntimeTouchListener>> touchListeners_;
  std::vector<std::pair<uint64_t, WheelListener>> wheelListeners_;
  uint64_t nextId_ = 0;
};

}  // namespace velkoro::engine
