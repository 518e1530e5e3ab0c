#pragma once
// Tweens of display-object properties (and of any number, through an update callback) on the game
// clock. A tween holds its object weakly: once the object is removed the tween ends silently,
// without its onComplete.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/display.h"
#include "engine/core/easing.h"

namespace velkoro::engine {

using TweenId = uint64_t;

struct TweenSpec {
  std::vector<std::pair<Prop, double>> props;
  int64_t time = 500;  // the engine's default duration
  int64_t delay = 0;
  Easing easing = easing::linear;
  bool delta = false;  // values are changes from the start, not targets
  std::string tag;
  std::function<void(DisplayObject*)> onStart;
  std::function<void(DisplayObject*)> onComplete;
  std::function<void(DisplayObject*)> onCancel;
};

// A tween of a plain number: `update` receives each eased value.
struct ValueTweenSpec {
  double from = 0, to = 1;
  int64_t time = 500;
  int64_t delay = 0;
  Easing easing = easing::linear;
  std::string tag;
  std::function<void(double)> update;
  std::function<void()> onComplete;
  std::function<void()> onCancel;
};

class Tweens {
 public:
  explicit Tweens(const GameClock& clock) : clock_(clock) {}

  // Moves the properties from their values when the tween starts to the values given in props.
  TweenId to(const ObjectPtr& obj, TweenSpec spec);
  // Moves the properties from the values given in props to their values at the time of this call.
  TweenId from(const ObjectPtr& obj, TweenSpec spec);
  // A number tween; with an object it is tied to that object (cancelled with it, ends with it).
  TweenId value(ValueTweenSpec spec, const ObjectPtr& owner = nullptr);

  bool cancel(TweenId id);
  void cancel(const DisplayObject* obj);
  void cancelTag(const std::string& tag);
  void cancelAll();
  bool pause(TweenId id);
  void pause(const DisplayObject* obj);
  void pauseTag(const std::string& tag);
  void pauseAll();
  bool resume(TweenId id);
  void resume(const DisplayObject* obj);
  void resumeTag(const std::string& tag);
  void resumeAll();

  bool active(TweenId id) const;
  size_t count() const { return tweens_.size(); }

  void update();

 private:
  struct Channel {
    Prop prop;
    double start = 0, change = 0, target = 0;
  };
  struct Tween {
    TweenId id;
    std::weak_ptr<DisplayObject> obj;
    bool hasObject;
    std::vector<Channel> channels;
    bool fromMode = false;
    bool delta = false;
    int64_t begin;  // when it starts moving
    int64_t time;
    Easing easing;
    std::string tag;
    bool started = false;
    bool paused = false;
    int64_t pausedAt = 0;
    bool done = false;
    // For value tweens.
    bool isValue = false;
    double vFrom = 0, vTo = 0;
    std::function<void(double)> vUpdate;
    std::function<void()> vComplete, vCancel;
    std::function<void(DisplayObject*)> onStart, onComplete, onCancel;
  };
  TweenId add(Tween t);
  void cancelWhere(const std::function<bool(const Tween&)>& pred);
  void pauseWhere(const std::function<bool(const Tween&)>& pred, bool pause);

  const GameClock& clock_;
  std::vector<Tween> tweens_;
  TweenId nextId_ = 0;
};

}  // namespace velkoro::engine
