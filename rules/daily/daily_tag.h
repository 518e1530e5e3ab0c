#pragma once
// The tag that announces the day's puzzle on the main menu, the level screen and the completion.
#include <cstdint>
#include <optional>

namespace velkoro::daily {

class DailyTag {
 public:
  virtual ~DailyTag() = default;
  // Decides whether and how to show the tag. automatic: the announcement of start-up and resume,
  // not a screen's own call; retryDelayMs: asks again once after that long when the day is not
  // known yet.
  virtual void update(bool automatic, std::optional<std::int64_t> retryDelayMs = std::nullopt) = 0;
  // Lets the tag leave after the delay.
  virtual void hide(std::int64_t delayMs) = 0;
  // Takes the tag off the screen at once.
  virtual void remove() = 0;
  // Whether a tag is shown with its badge (as new).
  virtual bool isNew() const = 0;
};

}  // namespace velkoro::daily
