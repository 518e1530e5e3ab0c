/*
 * Builds a centred row of stars and keeps their look in step with the chosen rating. The
 * constructor lays out a group per star, with the full image hidden over the empty one and an
 * unseen square that takes touches. A touch goes through choose, which stores the rating, lets
 * setFull animate the stars that change and then tells the owner. Missing images are tolerated:
 * the star still counts and can be touched.
 */
#include "level/rating_stars.h"

#include <algorithm>

#include "app/colors.h"

namespace velkoro::level {

using engine::Prop;

RatingStars::RatingStars(app::Context& ctx, RatingStarsOptions options)
    : ctx_(ctx), options_(std::move(options)) {
  engine::Display& d = ctx_.engine->display();
  group_ = d.newGroup(options_.parent);
  group_->name = "ratingStars";
  group_->x = options_.x;
  group_->y = options_.y;
  const int n = std::max(0, options_.numOfStars);
  for (int i = 1; i <= n; ++i) {
    Star s;
    s.group = d.newGroup(group_.get());
    s.group->name = "star" + std::to_string(i);
    s.group->x = starX(i);
    if (auto empty = d.newImage(s.group.get(), kEmptyImage)) {
      empty->fill = ctx_.colors->toRGB(app::colors::darkBlue);
    }
    s.fullImage = d.newImage(s.group.get(), kFullImage);
    if (s.fullImage) {
      // The same alpha and scale that setFull shrinks to, so the first fill grows from where a
      // later one would.
      s.fullImage->alpha = 0;
      s.fullImage->xScale = s.fullImage->yScale = 0.1;
    }
    // The star's own square takes the touch, whatever its images.
    auto hit = d.newRect(s.group.get(), 0, 0, options_.height, options_.height);
    hit->isVisible = false;
    // An invisible object needs this flag to go on receiving touches.
    hit->isHitTestable = true;
    if (options_.clickable) {
      // The listener holds this object's address, so the object must stay in place while its stars
      // can be touched.
      hit->addTouchListener([this, i](engine::TouchEvent& e) {
        if (e.phase == engine::TouchPhase::Began) choose(i);
        return true;
      });
    }
    stars_.push_back(std::move(s));
  }
}

// Five stars of 60 with gaps of 20 make a row of 380: star 1 lies at -190 + 30 = -160, star 3 at
// 0.
double RatingStars::starX(int i) const {
  const int n = std::max(1, options_.numOfStars);
  const double length = n * options_.height + (n - 1) * options_.verPadding;
  return -length / 2 + options_.height / 2 + (i - 1) * (options_.height + options_.verPadding);
}

void RatingStars::setFull(Star& s, bool full) {
  if (s.full == full || !s.fullImage) {
    s.full = full;
    return;
  }
  s.full = full;
  engine::Tweens& tw = ctx_.engine->tweens();
  // A quick change of mind may find the previous animation still running; it is cancelled so that
  // two tweens don't pull at the same scale and alpha.
  tw.cancel(s.fullImage.get());
  if (full) {
    tw.to(s.fullImage, {.props = {{Prop::XScale, 1}, {Prop::YScale, 1}, {Prop::Alpha, 1}},
                        .time = kFillMs,
                        .easing = engine::easing::outBack});
  } else {
    tw.to(s.fullImage, {.props = {{Prop::XScale, 0.1}, {Prop::YScale, 0.1}, {Prop::Alpha, 0}},
                        .time = kFillMs,
                        .easing = engine::easing::inQuad});
  }
}

void RatingStars::choose(int i) {
  // Choosing the current star again does nothing, so the callback hears of changes only.
  if (i < 1 || i > static_cast<int>(stars_.size()) || i == rating_) return;
  // Read before the rating is overwritten; 0 means that nothing was chosen yet.
  const bool first = rating_ == 0;
  rating_ = i;
  for (int k = 1; k <= static_cast<int>(stars_.size()); ++k) setFull(stars_[k - 1], k <= i);
  if (options_.onRatingChanged) options_.onRatingChanged(i, first);
}

void RatingStars::rotate() {
  engine::Tweens& tw = ctx_.engine->tweens();
  for (Star& s : stars_) {
    tw.to(s.group, {.props = {{Prop::Rotation, kRotateBy}},
                    .time = kRotateMs,
                    .easing = engine::easing::inOutBack,
                    .delta = true});
    tw.to(s.group, {.props = {{Prop::XScale, 1.1}, {Prop::YScale, 1.1}},
                    .time = kRotateMs,
                    .easing = engine::easing::inOutBack});
    // Delayed by the length of the growth, so shrinking starts as growing ends; the nudge takes
    // 2600 ms in total.
    tw.to(s.group, {.props = {{Prop::XScale, 1}, {Prop::YScale, 1}},
                    .time = kRotateMs,
                    .delay = kRotateMs,
                    .easing = engine::easing::inOutBack});
  }
}

}  // namespace velkoro::level
