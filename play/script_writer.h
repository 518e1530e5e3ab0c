#pragma once
// An input script for the game's headless runner that plays a level from its intro to the last
// join with the moves of a playthrough, every drag going through the real touch path: the finger
// goes down on one of the block's cells and lets go where the block snaps to its target cell.
//
// Screen positions follow the level screen's view: the question area sits at the screen centre
// (raised by the banner), the blocks' enclosing rectangle is centred in it, and the zoom is the
// screen's plain fit (level/level_view_fit.h) limited to 0.7 .. 1.5 at the start and the average
// of the current zoom and the plain fit after each join. Times follow the intro and the blocks'
// show-up pace.
#include <string>
#include <vector>

#include "play/solver.h"
#include "puzzle/record.h"

namespace velkoro::tool {

using namespace puzzle::record;

// How near the screen's sides and the header's and footer's bars a finger makes the level screen
// slide its view (content units of the simulator's screen): a drag that starts or ends there
// pans the view under the block.
inline constexpr double kSlideLeft = 70, kSlideRight = 60, kSlideTop = 150, kSlideBottom = 170;

struct ScriptOptions {
  double width = 800, height = 1422;  // the content area (the simulator's, 900 x 1600 pixels)
  double bannerHeight = 0;            // no banner in the simulator
  int introTapAt = 3200;              // the intro can be dismissed after about 2.9 s at most
  int settleMs = 1000;                // after the blocks' show-up before the first drag
  int dragMs = 500;
  int gapMs = 250;   // between two drags
  int joinMs = 600;  // after a join, for the view's 300 ms refit
};

struct ScriptDrag {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double scale = 1;      // the zoom while the drag runs
  puzzle::Pos from, to;  // the block's top-left cell before and after
};

struct Script {
  std::string text;
  std::vector<ScriptDrag> drags;
  std::vector<std::string> warnings;  // drags that touch the screen's edge zones or bars
  int endsAt = 0;                     // game time of the last drag's end
};

Script writeSolveScript(const PuzzleRecord& puzzle, const Playthrough& play,
                        const ScriptOptions& options = {});

// Where a drag from (x1, y1) to (x2, y2) leaves a block that stood at (row, col) with its top-left
// corner, at zoom `scale`: the controller lifts it by 20 units, moves it by the finger's travel
// divided by the zoom and snaps it by the nearest cell (free cells assumed).
puzzle::Pos dropCell(int row, int col, double x1, double y1, double x2, double y2, double scale);

}  // namespace velkoro::tool
