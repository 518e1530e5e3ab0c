#pragma once
// The speech bubbles through which the level screen talks to the player: the title bubble below
// the header, the hint bubble over the footer's hint button and the skip bubble over its centre
// button. At most one bubble is referenced at a time; its subject lets the code that showed it
// hide it selectively.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/context.h"
#include "engine/core/engine.h"

namespace velkoro::level {

class Bubbles {
 public:
  static constexpr const char* kTitleImage = "res/ui/bubble_L_center.png";
  static constexpr const char* kHintImage = "res/ui/bubble_M_right.png";
  static constexpr const char* kSkipImage = "res/ui/bubble_M_center.png";
  static constexpr const char* kDefaultHintText = "لا تنسى استخدام المساعدات";
  static constexpr const char* kSkipText = "يمكنك تخطي المرحلة";
  static constexpr int64_t kComeInMs = 400;
  static constexpr double kHeaderHeight = 137;

  // Needs the context's engine, colours and constants.
  explicit Bubbles(app::Context& ctx);
  ~Bubbles();
  Bubbles(const Bubbles&) = delete;
  Bubbles& operator=(const Bubbles&) = delete;

  // Where the bubbles go; the header and the footer set these as they are built. The hint
  // button's x is in the footer group's coordinates.
  void setHeader(std::shared_ptr<engine::Group> headerGroup) { header_ = std::move(headerGroup); }
  void setFooter(std::shared_ptr<engine::Group> footerGroup, double hintButtonX) {
    footer_ = std::move(footerGroup);
    hintX_ = hintButtonX;
  }

  // Refused (false) while another bubble is referenced. When tappable, a tap hides it and then
  // calls onTap.
  bool showTitleBubble(int64_t delay, const std::string& text, bool tappable = false,
                       std::function<void()> onTap = nullptr);
  // Takes the place of any bubble up. A tap hides it and calls onTap.
  void showHintBubble(int64_t delay, std::optional<std::string> text = std::nullopt,
                      std::function<void()> onTap = nullptr);
  // Takes the place of any bubble up. A tap hides it.
  void showSkipBubble(int64_t delay);
  // Shrinks and fades the current bubble away; the reference is cleared at once.
  void hideBubble();

  // The bubble referenced now (null when none).
  const std::shared_ptr<engine::Group>& bubble() const { return bubble_; }
  // "imageClue", "imageHint", "timed" ... or empty.
  const std::string& subject() const { return subject_; }
  void setSubject(std::string subject) { subject_ = std::move(subject); }

 private:
  struct Look {
    const char* image;
    double rotation;
    double textSize;
    double textWidthShare;  // of the bubble's width
    double textYShare;      // of the bubble's height, from its centre
  };
  struct Made {
    std::shared_ptr<engine::Group> group;
    double width, height;  // of the bubble's image
  };
  Made make(engine::Group& parent, const Look& look, const std::string& text);
  void comeIn(const std::shared_ptr<engine::Group>& bubble, int64_t delay);
  // Makes the bubble hide itself on a tap and then run onTap.
  void onTapHide(const std::shared_ptr<engine::Group>& bubble, std::function<void()> onTap);

  app::Context& ctx_;
  std::shared_ptr<engine::Group> header_, footer_;
  double hintX_ = 0;
  std::shared_ptr<engine::Group> bubble_;
  std::string subject_;
  // Lets tap listeners notice that this object is gone.
  std::shared_ptr<Bubbles*> self_ = std::make_shared<Bubbles*>(this);
};

}  // namespace velkoro::level
