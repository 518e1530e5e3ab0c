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
  int64_t delay = 0;
  // Only when a promotion is new.
  bool onlyIfNew = false;
  std::function<void()> onTap;
};

class MakersTag {
 public:
  virtual ~MakersTag() = default;
  // Shows the tag on the current screen.
  virtual void show(const MakersTagShow& options) = 0;
  // Shows it again where it was last shown.
  virtual void show() = 0;
  // Slides it out; with remove false it stays ready to come back.
  virtual void hide(bool remove = true) = 0;
  // Takes it off the screen at once.
  virtual void removeNow() = 0;
  // Slides it away unless a promotion is pending.
  virtual void hideIfNoPromo() = 0;
  virtual bool isOnScreen() const = 0;
};

}  // namespace velkoro::screens
