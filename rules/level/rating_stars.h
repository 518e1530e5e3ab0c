#pragma once
// A row of rating stars: each a full star over an empty one, all empty at first. Touching a star
// fills it and those before it (with a small animation) and empties the rest; the question
// rating after a level uses it inside its popup.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/context.h"
#include "engine/core/engine.h"

namespace velkoro::level {

struct RatingStarsOptions {
  engine::Group* parent = nullptr;  // the stage when null
  int numOfStars = 5;
  // The stars' pitch is height + verPadding; the row is centred on (x, y).
  double height = 60;
  double verPadding = 20;
  double x = 0, y = 0;
  // The star chosen (from 1) and whether it is the first choice.
  std::function<void(int rating, bool first)> onRatingChanged;
  bool clickable = true;
};

class RatingStars {
 public:
  static constexpr const char* kFullImage = "res/ui/rate_star_full.png";
  static constexpr const char* kEmptyImage = "res/ui/rate_star_empty.png";
  static constexpr int64_t kFillMs = 300;
  static constexpr int64_t kRotateMs = 1300;
  static constexpr double kRotateBy = 216;

  // Needs the context's engine and colours.
  RatingStars(app::Context& ctx, RatingStarsOptions options);

  // The star chosen, 0 while none is.
  int getRating() const { return rating_; }
  // What a touch on star i (from 1) does.
  void choose(int i);
  // Every star turns by 216 degrees while growing to 1.1, then shrinks back: a nudge to choose.
  void rotate();

  const std::shared_ptr<engine::Group>& group() const { return group_; }
  // x of star i (from 1) in the row.
  double starX(int i) const;
  const std::shared_ptr<engine::Group>& star(int i) const { return stars_.at(i - 1).group; }
  bool isFull(int i) const { return stars_.at(i - 1).full; }

 private:
  struct Star {
    std::shared_ptr<engine::Group> group;
    std::shared_ptr<engine::ImageObject> fullImage;
    bool full = false;
  };
  void setFull(Star& s, bool full);

  app::Context& ctx_;
  RatingStarsOptions options_;
  std::shared_ptr<engine::Group> group_;
  std::vector<Star> stars_;
  int rating_ = 0;
};

}  // namespace velkoro::level
