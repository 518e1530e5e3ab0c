#pragma once
// The maker's tag with its promotions, shown on the menus: the screens only show, slide away and
// remove it through this interface; what it draws and which promotion it announces is its own.
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/core/display.h"

namespace velkoro::screens {

struct MakersTagShow {
  double y = 0;  // content units from the top
  std::int64_t delay = 0;
  // Only when a promotion is new.
  bool onlyIfNew = false;
  // After every tap the tag has handled.
  std::function<void()> onTap;
};

class MakersTag {
 public:
  virtual ~MakersTag() = default;
  // Shows the tag on the current screen (a tag already there comes back instead).
  virtual void show(const MakersTagShow& options) = 0;
  // Brings back a tag that was slid out; nothing when there is none.
  virtual void show() = 0;
  // Slides it out; with remove false it stays ready to come back. Unless keepBanner, a games
  // banner that a promotion opened goes too.
  virtual void hide(bool remove = true, bool keepBanner = false) = 0;
  // Takes it off the screen at once (a promotion's banner starts going).
  virtual void removeNow() = 0;
  // Slides it away unless a promotion is pending.
  virtual void hideIfNoPromo() = 0;
  // Whether the tag exists (on screen or slid out).
  virtual bool isOnScreen() const = 0;
};

}  // namespace velkoro::screens
