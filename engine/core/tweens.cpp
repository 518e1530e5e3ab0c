/*
 * Moves object properties or plain numbers along easing curves as the game clock advances.
 * Starting a tween only records it in a list; update() later reads the starting values, applies
 * each step and runs the completions. Cancelling and pausing by id, object or tag differ just in
 * the predicate they pass to cancelWhere() and pauseWhere(). A done flag marks entries that have
 * ended, and they are erased afterwards.
 */
#include "engine/core/tweens.h"

#include <algorithm>

namespace velkoro::engine {

TweenId Tweens::add(Tween t) {
  t.id = ++nextId_;
  tweens_.push_back(std::move(t));
  return nextId_;
}

TweenId Tweens::to(const ObjectPtr& obj, TweenSpec spec) {
  if (!obj) return 0;
  Tween t;
  t.obj = obj;
  t.hasObject = true;
  // The given value waits in target, even for a delta tween; update() reads the real start and
  // turns a delta into an absolute target once the delay is over.
  for (auto& [p, v] : spec.props) t.channels.push_back({p, 0, 0, v});
  t.delta = spec.delta;
  t.begin = clock_.now() + std::max<int64_t>(0, spec.delay);
  t.time = std::max<int64_t>(0, spec.time);
  t.easing = spec.easing ? spec.easing : Easing(easing::linear);
  t.tag = spec.tag;
  t.onStart = spec.onStart;
  t.onComplete = spec.onComplete;
  t.onCancel = spec.onCancel;
  return add(std::move(t));
}

TweenId Tweens::from(const ObjectPtr& obj, TweenSpec spec) {
  if (!obj) return 0;
  // The end values are the object's values now; the values given in props are where it starts.
  std::vector<std::pair<Prop, double>> props = spec.props;
  TweenId id = to(obj, std::move(spec));
  Tween& t = tweens_.back();
  t.fromMode = true;
  for (size_t i = 0; i < props.size(); ++i) {
    double now = obj->get(props[i].first);
    // With delta and a property now at 300, a value of -50 gives start 250 and target 300. The
    // object itself is not touched until update() reaches begin.
    t.channels[i].start = t.delta ? now + props[i].second : props[i].second;
    t.channels[i].target = now;
  }
  return id;
}

TweenId Tweens::value(ValueTweenSpec spec, const ObjectPtr& owner) {
  Tween t;
  t.obj = owner;
  // Without an owner the weak pointer is empty from the start; this flag keeps update() from
  // taking that for a lost object.
  t.hasObject = owner != nullptr;
  t.isValue = true;
  t.vFrom = spec.from;
  t.vTo = spec.to;
  t.vUpdate = std::move(spec.update);
  t.vComplete = std::move(spec.onComplete);
  t.vCancel = std::move(spec.onCancel);
  t.begin = clock_.now() + std::max<int64_t>(0, spec.delay);
  t.time = std::max<int64_t>(0, spec.time);
  t.easing = spec.easing ? spec.easing : Easing(easing::linear);
  t.tag = spec.tag;
  return add(std::move(t));
}

void Tweens::cancelWhere(const std::function<bool(const Tween&)>& pred) {
  // Collect first: an onCancel may start or cancel other tweens.
  std::vector<Tween> gone;
  for (auto& t : tweens_)
    if (!t.done && pred(t)) {
      // Marked and erased before the callbacks run, so an onCancel that cancels again does not
      // find the same tween.
      t.done = true;
      gone.push_back(t);
    }
  std::erase_if(tweens_, [](const Tween& t) { return t.done; });
  for (auto& t : gone) {
    auto o = t.obj.lock();
    if (t.isValue) {
      if (t.vCancel) t.vCancel();
    } else if (t.onCancel) {
      t.onCancel(o.get());
    }
  }
}

bool Tweens::cancel(TweenId id) {
  bool found = active(id);
  cancelWhere([id](const Tween& t) { return t.id == id; });
  return found;
}

void Tweens::cancel(const DisplayObject* obj) {
  cancelWhere([obj](const Tween& t) { return t.hasObject && t.obj.lock().get() == obj; });
}

void Tweens::cancelTag(const std::string& tag) {
  cancelWhere([&tag](const Tween& t) { return t.tag == tag; });
}

void Tweens::cancelAll() {
  cancelWhere([](const Tween&) { return true; });
}

void Tweens::pauseWhere(const std::function<bool(const Tween&)>& pred, bool pause) {
  int64_t now = clock_.now();
  for (auto& t : tweens_) {
    if (t.done || !pred(t) || t.paused == pause) continue;
    if (pause) {
      t.paused = true;
      t.pausedAt = now;
    } else {
      t.paused = false;
      // Shifting begin by the length of the pause keeps the elapsed time: begun at 1000, paused at
      // 1200 and resumed at 1500, the tween gets begin 1300 and is still 200 in.
      t.begin += now - t.pausedAt;
    }
  }
}

bool Tweens::pause(TweenId id) {
  bool found = active(id);
  pauseWhere([id](const Tween& t) { return t.id == id; }, true);
  return found;
}
void Tweens::pause(const DisplayObject* obj) {
  pauseWhere([obj](const Tween& t) { return t.hasObject && t.obj.lock().get() == obj; }, true);
}
void Tweens::pauseTag(const std::string& tag) {
  pauseWhere([&tag](const Tween& t) { return t.tag == tag; }, true);
}
void Tweens::pauseAll() {
  pauseWhere([](const Tween&) { return true; }, true);
}
bool Tweens::resume(TweenId id) {
  bool found = active(id);
  pauseWhere([id](const Tween& t) { return t.id == id; }, false);
  return found;
}
void Tweens::resume(const DisplayObject* obj) {
  pauseWhere([obj](const Tween& t) { return t.hasObject && t.obj.lock().get() == obj; }, false);
}
void Tweens::resumeTag(const std::string& tag) {
  pauseWhere([&tag](const Tween& t) { return t.tag == tag; }, false);
}
void Tweens::resumeAll() {
  pauseWhere([](const Tween&) { return true; }, false);
}

bool Tweens::active(TweenId id) const {
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [id](const Tween& t) { return t.id == id && !t.done; });
}

void Tweens::update() {
  const int64_t now = clock_.now();
  // Tweens started by callbacks below join the list; they move from the next update on.
  const size_t n = tweens_.size();
  std::vector<TweenId> finished;
  for (size_t i = 0; i < n && i < tweens_.size(); ++i) {
    // A paused tween is passed over before the check on its object, so it stays listed after the
    // object's removal until it is resumed or cancelled.
    if (tweens_[i].done || tweens_[i].paused) continue;
    ObjectPtr obj = tweens_[i].obj.lock();
    if (tweens_[i].hasObject && (!obj || obj->removed())) {
      tweens_[i].done = true;  // ends silently with its object
      continue;
    }
    if (now < tweens_[i].begin) continue;
    if (!tweens_[i].started) {
      Tween& t = tweens_[i];
      t.started = true;
      if (!t.isValue) {
        for (auto& ch : t.channels) {
          // A property at 100 with a delta of 40 gets start 100 and target 140; without delta the
          // target stays 40. A from() tween has both ends set already.
          if (!t.fromMode) {
            ch.start = obj->get(ch.prop);
            ch.target = t.delta ? ch.start + ch.target : ch.target;
          }
          ch.change = ch.target - ch.start;
        }
      }
      if (t.onStart) {
        // Copied, because onStart may add tweens and so reallocate the list that holds it.
        auto cb = t.onStart;
        cb(obj.get());
        if (i >= tweens_.size() || tweens_[i].done) continue;
      }
    }
    Tween& t = tweens_[i];
    double elapsed =
        std::min<double>(static_cast<double>(now - t.begin), static_cast<double>(t.time));
    // At the end the exact target is used in place of an eased value, so rounding cannot leave it
    // slightly off, and a zero-time tween lands at once without calling its easing.
    bool end = now - t.begin >= t.time;
    if (t.isValue) {
      double v =
          end ? t.vTo : t.easing(elapsed, static_cast<double>(t.time), t.vFrom, t.vTo - t.vFrom);
      if (t.vUpdate) t.vUpdate(v);
    } else {
      for (auto& ch : t.channels)
        obj->set(
            ch.prop,
            end ? ch.target : t.easing(elapsed, static_cast<double>(t.time), ch.start, ch.change));
    }
    if (end && i < tweens_.size()) {
      tweens_[i].done = true;
      finished.push_back(tweens_[i].id);
    }
  }
  // Completions run after every tween of this step has moved, in start order.
  std::vector<Tween> completed;
  // The finished list separates tweens that reached their end from those that ended with their
  // object, which get no completion.
  for (auto& t : tweens_)
    if (t.done && std::find(finished.begin(), finished.end(), t.id) != finished.end())
      completed.push_back(t);
  std::erase_if(tweens_, [](const Tween& t) { return t.done; });
  for (auto& t : completed) {
    if (t.isValue) {
      if (t.vComplete) t.vComplete();
    } else if (t.onComplete) {
      // Locked again, since an earlier completion may have let the object go; the callback then
      // gets null.
      auto o = t.obj.lock();
      t.onComplete(o.get());
    }
  }
}

}  // namespace velkoro::engine
