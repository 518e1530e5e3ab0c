#pragma once
// What a player sees wrong on a screen, read from the display tree alone: a text or a button
// that leaves the screen (or its safe area, under a notch or a home indicator), a text cut by its
// own box or spilling off the plate it sits on, and two of them on top of each other. The items are
// every visible text with something to say, every object that takes taps (a screen-wide catcher
// excepted) and the images marked keepClear; two items may overlap when one is part of the other (a
// label inside its button's group) or is marked as sitting on the other (LayoutMarks::sitsOn), and
// a passing notice may cover the screen's texts (LayoutMarks::notice).
//
// What lies under a screen-wide catcher (a dialog's overlay, a dimmed backdrop) is covered and is
// not looked at; inside a clipped group (a scrolling list) only what shows through the clip is.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/display.h"

namespace velkoro::comm {

struct LayoutFault {
  std::string what;  // a readable sentence naming the items and their boxes
};

struct LayoutCheckOptions {
  engine::Bounds screen;  // the device's whole screen, in content units
  // The part of the screen clear of a notch, a cutout, rounded corners and a home indicator,
  // where texts and buttons belong (backgrounds marked as bleeding may run past it); the whole
  // screen when not given.
  std::optional<engine::Bounds> safeArea;
  // Overlaps and overhangs up to this many content units pass: antialiased edges and the
  // rounding of text metrics.
  double tolerance = 1.5;
};

std::vector<LayoutFault> checkLayout(const engine::DisplayObject& root,
                                     const LayoutCheckOptions& options);

// The faults as one line each, for a test's message.
std::string describe(const std::vector<LayoutFault>& faults);

}  // namespace velkoro::comm
