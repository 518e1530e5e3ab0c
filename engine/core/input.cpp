/*
 * Turns finger, key, wheel and text events into calls on display objects and listeners. A touch
 * updates its finger's record, goes to the focus holder or else to the objects hit, and reaches
 * the runtime listeners if nothing took it; a finger that ends without straying then yields a tap.
 * Listener lists and hit objects are copied before delivery because callbacks may change them.
 * Fingers are recorded when they go down and dropped when they end, are cancelled or input is
 * blocked.
 */
#include "engine/core/input.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace velkoro::engine {

void Input::setBlocked(bool b) {
  if (b && !blocked_) {
    // Fingers already down lose their touch: tell whoever holds them.
    auto fingers = fingers_;
    for (auto& [id, f] : fingers) {
      if (auto o = f.focus.lock()) {
        // Only the starting point is stored for a finger, so it also serves as the current
        // position.
        TouchEvent e{TouchPhase::Cancelled, id,     f.xStart, f.yStart, f.xStart, f.yStart,
                     clock_.now(),          nullptr};
        o->dispatchTouch(e);
      }
    }
    fingers_.clear();
  }
  blocked_ = b;
}

void Input::setFocus(DisplayObject* obj, int id) {
  auto it = fingers_.find(id);
  // Focus can be set only while the finger is down; it lives in the finger's record and goes with
  // it.
  if (it == fingers_.end()) return;
  if (obj)
    it->second.focus = obj->weak_from_this();
  else
    it->second.focus.reset();
}

DisplayObject* Input::focus(int id) const {
  auto it = fingers_.find(id);
  if (it == fingers_.end()) return nullptr;
  auto o = it->second.focus.lock();
  // An object taken off the display may still be alive through another owner, so a successful lock
  // is not enough.
  return o && !o->removed() ? o.get() : nullptr;
}

bool Input::deliverToHits(TouchEvent& e) {
  std::vector<DisplayObject*> hits;
  hitTest(stage_, {e.x, e.y}, hits);
  // Keep every hit object alive while listeners run: one may remove another.
  std::vector<ObjectPtr> keep;
  for (auto* h : hits) keep.push_back(h->shared_from_this());
  for (auto& o : keep) {
    if (o->removed() || !o->hasTouchListeners()) continue;
    if (o->dispatchTouch(e)) return true;
  }
  return false;
}

void Input::touch(TouchPhase phase, int id, double x, double y) {
  if (blocked_) return;
  // A repeated Began for the same id starts afresh, clearing both focus and moved.
  if (phase == TouchPhase::Began) fingers_[id] = Finger{x, y, false, {}};
  auto it = fingers_.find(id);
  if (it == fingers_.end()) return;  // a move or end of a finger we never saw go down
  Finger& f = it->second;
  // Once set, this stays set: a finger that strays beyond tapSlop and comes back does not tap.
  if (std::hypot(x - f.xStart, y - f.yStart) > tapSlop) f.moved = true;
  TouchEvent e{phase, id, x, y, f.xStart, f.yStart, clock_.now(), nullptr};
  bool ending = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
  // Decided before delivery, while f is still valid: a listener may block input, which clears
  // fingers_.
  bool tap = phase == TouchPhase::Ended && !f.moved;

  bool consumed = false;
  ObjectPtr focused = f.focus.lock();
  if (focused && !focused->removed()) {
    focused->dispatchTouch(e);
    // The focus holder uses up the touch whatever its listeners return.
    consumed = true;
  } else {
    consumed = deliverToHits(e);
  }
  if (!consumed) {
    auto listeners = touchListeners_;
    for (auto& [lid, fn] : listeners)
      if (fn(e)) break;
  }
  // Erased by id because a listener may already have cleared the entry. This comes before the tap,
  // so tap listeners no longer find the finger among the active ones.
  if (ending) fingers_.erase(id);
  if (tap) deliverTap(x, y);
}

void Input::deliverTap(double x, double y) {
  int64_t now = clock_.now();
  // Each tap is compared with the one before it, not with the first. Taps in one place at 0, 300
  // and 600 ms count 1, 2 and 3; the next at 1000 ms is 400 ms later and starts again at 1.
  bool again = now - lastTap_.time <= doubleTapMs &&
               std::hypot(x - lastTap_.x, y - lastTap_.y) <= doubleTapSlop;
  lastTap_ = {now, x, y, again ? lastTap_.count + 1 : 1};
  TapEvent e{lastTap_.count, x, y, now, nullptr};
  std::vector<DisplayObject*> hits;
  hitTest(stage_, {x, y}, hits);
  std::vector<ObjectPtr> keep;
  for (auto* h : hits) keep.push_back(h->shared_from_this());
  for (auto& o : keep) {
    if (o->removed() || !o->hasTapListeners()) continue;
    if (o->dispatchTap(e)) return;
  }
}

namespace {

// The keys that edit the text of a field while it has the keyboard.
std::optional<TextEdit> editKey(const std::string& name) {
  if (name == "backspace") return TextEdit::Backspace;
  if (name == "delete") return TextEdit::Delete;
  if (name == "left") return TextEdit::Left;
  if (name == "right") return TextEdit::Right;
  if (name == "home") return TextEdit::Home;
  if (name == "end") return TextEdit::End;
  if (name == "enter") return TextEdit::Submit;
  return std::nullopt;
}

// Keys whose character arrives as text while a field is typed into.
bool characterKey(const std::string& name) {
  return name.size() == 1 || name == "space";
}

}  // namespace

void Input::key(const std::string& name, KeyPhase phase) {
  if (textSink_ && textSink_->takesTyping()) {
    if (std::optional<TextEdit> edit = editKey(name)) {
      // Key-up is swallowed as well, so one press edits once and neither phase goes on to the key
      // listeners.
      if (phase == KeyPhase::Down) textSink_->typed(TextEvent{.kind = *edit});
      return;
    }
    if (characterKey(name)) return;
  }
  // Outside a field, backspace is the desktop's back key.
  KeyEvent e{name == "backspace" ? std::string("back") : name, phase};
  auto listeners = keyListeners_;
  for (auto& [id, fn] : listeners) {
    // The copied list may still hold a listener that an earlier one removed during this event, so
    // each is looked up in the current list first.
    bool live = std::any_of(keyListeners_.begin(), keyListeners_.end(),
                            [id = id](auto& l) { return l.first == id; });
    if (live && fn(e)) return;
  }
}

void Input::text(const TextEvent& e) {
  if (textSink_ && textSink_->takesTyping()) textSink_->typed(e);
}

uint64_t Input::addKeyListener(KeyListener fn) {
  keyListeners_.push_back({++nextId_, std::move(fn)});
  return nextId_;
}

bool Input::wheel(double x, double y, double notches) {
  // A turn while blocked counts as taken, which keeps the caller from playing it as a pinch.
  if (blocked_ || notches == 0) return blocked_;
  auto listeners = wheelListeners_;
  for (auto& [id, fn] : listeners) {
    bool live = std::any_of(wheelListeners_.begin(), wheelListeners_.end(),
                            [id = id](auto& l) { return l.first == id; });
    if (live && fn(x, y, notches)) return true;
  }
  return false;
}

uint64_t Input::addWheelListener(WheelListener fn) {
  wheelListeners_.push_back({++nextId_, std::move(fn)});
  return nextId_;
}

uint64_t Input::addRuntimeTouchListener(RuntimeTouchListener fn) {
  touchListeners_.push_back({++nextId_, std::move(fn)});
  return nextId_;
}

void Input::removeListener(uint64_t id) {
  // The three lists draw ids from one counter, so an id matches in at most one of them.
  std::erase_if(keyListeners_, [id](auto& l) { return l.first == id; });
  std::erase_if(touchListeners_, [id](auto& l) { return l.first == id; });
  std::erase_if(wheelListeners_, [id](auto& l) { return l.first == id; });
}

}  // namespace velkoro::engine
