#pragma once
// Turns a drawing group (the level's play area, whose background is larger than the screen) into
// a view that one finger pans and two fingers zoom. It only follows fingers that touch the
// group's empty area: a block that takes a touch consumes it first. Scale changes go to a
// listener, which applies them; positions are applied here. The block controller also asks the
// view to slide to a screen side while a block is dragged there.
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/display.h"
#include "engine/core/tweens.h"

namespace velkoro::engine {
class Engine;
}

namespace velkoro::puzzle {

struct ZoomListener {
  std::function<void(double xScale, double yScale, bool animate)> onScaled;
  std::function<void(double x, double y)> onMoved;
  std::function<void(double scale, double x, double y)> onDoubleTap;
};

struct ZoomParams {
  double maxScale = 1.5, minScale = 0.7;
  // The screen's edges, in the coordinates of the group's parent.
  double leftLimit = 0, rightLimit = 800, topLimit = 0, bottomLimit = 1422;
};

class ZoomTouch {
 public:
  // A finger down on the view: an invisible circle that follows it and holds its focus.
  struct Dot {
    int id = 0;
    std::shared_ptr<engine::CircleObject> circle;
    double distance = 0;  // to the fingers' centre
  };

  ZoomTouch(engine::Engine& eng, std::shared_ptr<engine::Group> group, ZoomListener listener,
            ZoomParams params);
  ~ZoomTouch();
  ZoomTouch(const ZoomTouch&) = delete;
  ZoomTouch& operator=(const ZoomTouch&) = delete;

  // Back to the starting position (a 500 ms linear tween when animated) and scale.
  void reset(bool animate);
  // A programmatic zoom to the starting scale times factor, kept within the scale range unless
  // the content would then no longer cover the screen.
  void scaleBy(double factor, bool animate);
  // The point of the group's own coordinates that lies at the group's starting position.
  engine::Point getScreenCenter(std::optional<double> scale = std::nullopt,
                                std::optional<double> x = std::nullopt,
                                std::optional<double> y = std::nullopt) const;
  // Slides the group so that its content's right (or left) side comes to that screen side plus
  // margin. Returns the distance and the duration (ms), both divided by the current scale; done
  // runs when the slide ends by itself.
  std::pair<double, double> slideToSide(bool toRight, double margin, std::function<void()> done);
  // Cancels a running slide; its done callback is then not called.
  void stopSliding();
  bool sliding() const;

  const std::vector<Dot>& dots() const { return dots_; }
  bool hasFingers() const { return !dots_.empty(); }
  int moveTimes() const { return moveTimes_; }
  engine::Group& group() { return *group_; }

  // The scale asked for; it may overshoot the range by 10 % while fingers are down.
  double scaleChange = 1;
  double orgImageScale = 1, orgX = 0, orgY = 0;
  double maxScale, minScale, leftLimit, rightLimit, topLimit, bottomLimit;

 private:
  bool onGroupTouch(engine::TouchEvent& e);
  void onDotTouch(engine::TouchEvent& e);
  void fingerMoved();
  void fingerLifted(int id);
  engine::Point centre() const;
  void measureDistances(engine::Point c);
  // The content's size in the group's own units (unscaled).
  double localWidth() const;
  double localHeight() const;

  engine::Engine& eng_;
  std::shared_ptr<engine::Group> group_;
  ZoomListener listener_;
  std::vector<Dot> dots_;
  int moveTimes_ = 0;
  engine::Point prevCentre_;
  engine::ListenerId touchId_ = 0, tapId_ = 0;
  engine::TweenId slideTween_ = 0;
  engine::TweenId resetTween_ = 0;
};

}  // namespace velkoro::puzzle
