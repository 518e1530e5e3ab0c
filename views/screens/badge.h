#pragma once
// A number badge: a round tag with a number on it that pops in when the number becomes positive
// and goes when it falls to 0.
#include <cstdint>
#include <memory>

#include "app/context.h"
#include "engine/core/display.h"

namespace velkoro::screens {

inline constexpr const char* kBadgeImage = "res/ui/hint_number_tag.png";

class Badge {
 public:
  // At (x, y) in `parent`, hidden at first, 2 x size square, with the number at the given size;
  // it pops in `delay` ms after it is first given a positive number.
  static std::shared_ptr<Badge> make(app::Context& ctx, engine::Group& parent, double x, double y,
                                     double size, int number, std::int64_t delay);

  void setNumber(int n);
  int number() const { return number_; }
  const std::shared_ptr<engine::Group>& group() const { return group_; }

 private:
  Badge(app::Context& ctx, std::int64_t delay) : ctx_(ctx), delay_(delay) {}
  app::Context& ctx_;
  std::int64_t delay_;
  int number_ = 0;
  double size_ = 0;
  std::shared_ptr<engine::Group> group_;
  std::shared_ptr<engine::TextObject> text_;
};

}  // namespace velkoro::screens
