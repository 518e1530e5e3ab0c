#include "play/script_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "level/level_view_fit.h"
#include "play/game_level.h"

namespace velkoro::tool {

using puzzle::Pos;

namespace {

constexpr double kTile = 72;

struct View {
  double scale = 1, cx = 0, cy = 0;  // zoom, and the enclosing rectangle's centre in board units
};

// The level screen's own fit of the blocks' enclosing rectangle.
double plainFit(const puzzle::Border& r, const ScriptOptions& o) {
  return level::fit::plain((r.right - r.left + 1) * kTile, (r.bottom - r.top + 1) * kTile, o.width,
                           o.height);
}

void centreOn(View& v, const puzzle::Border& r) {
  v.cx = (r.right + r.left) * 36.0 - 36;
  v.cy = (r.bottom + r.top) * 36.0 - 36;
}

std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

}  // namespace

Pos dropCell(int row, int col, double x1, double y1, double x2, double y2, double scale) {
  const double x = (col - 1) * kTile - 20 + (x2 - x1) / scale;
  const double y = (row - 1) * kTile - 20 + (y2 - y1) / scale;
  auto mod = [](double a) { return a - kTile * std::floor(a / kTile); };
  Pos cell{static_cast<int>(std::floor(y / kTile)) + 1,
           static_cast<int>(std::floor(x / kTile)) + 1};
  const bool leftHalf = mod(x) < 36, upperPart = mod(y) < 0.6 * kTile;
  // The first offset tried by the snap; it is taken when those cells are free.
  if (!leftHalf) cell.c += 1;
  if (!upperPart) cell.r += 1;
  return cell;
}

Script writeSolveScript(const PuzzleRecord& puzzle, const Playthrough& play,
                        const ScriptOptions& o) {
  Script out;
  GameLevel sim(puzzle);
  View view;
  const auto start = *sim.board().inRect;
  view.scale = std::clamp(plainFit(start, o), 0.7, 1.5);
  centreOn(view, start);
  const double ox = o.width / 2, oy = o.height / 2 - o.bannerHeight;
  auto screen = [&](double bx, double by) {
    return std::pair{ox + view.scale * (bx - view.cx), oy + view.scale * (by - view.cy)};
  };
  const int blocks = static_cast<int>(puzzle.blocks.size());
  const int step = static_cast<int>(level::fit::showUpStep(puzzle.blocks.size()));
  int t = o.introTapAt;
  out.text += "# solves puzzle " + std::to_string(puzzle.id) + " in " +
              std::to_string(play.moves.size()) + " drags\n";
  out.text += std::to_string(t) + " tap " + number(ox) + " " + number(o.height * 0.75) +
              "   # dismiss the intro\n";
  t += 700 + blocks * step + o.settleMs;
  if (puzzle.isPicture()) {
    // The first picture level of a fresh documents folder explains the skip button in a dialog
    // 600 x 450 at 0.4 of the height: its button is taken before the drags (where the dialog
    // was explained before, the tap lands on the empty board and does nothing).
    out.text += std::to_string(t) + " tap " + number(ox) + " " + number(0.4 * o.height + 127) +
                "   # the skip explanation's button, on a first picture level\n";
    t += 800;
  }
  auto checkPoint = [&](double x, double y, size_t move) {
    if (x < kSlideLeft || x > o.width - kSlideRight || y < kSlideTop ||
        y > o.height - kSlideBottom) {
      out.warnings.push_back("drag " + std::to_string(move + 1) + " touches (" + number(x) + ", " +
                             number(y) + "), near the screen's edge or bars");
    }
  };
  for (size_t i = 0; i < play.moves.size(); ++i) {
    const PlannedMove& m = play.moves[i];
    const puzzle::Block* b = sim.block(m.block);
    // The finger lands the block 10 units right of and 20 below its target cell's corner (after
    // the lift), well inside the part of the cell that snaps to it. It grabs the block by the
    // middle of the cell whose way, from start to end, keeps farthest from the screen's sides and
    // bars.
    const double dx = view.scale * ((m.col - b->col) * kTile + 30);
    const double dy = view.scale * ((m.row - b->row) * kTile + 40);
    double x1 = 0, y1 = 0, bestMargin = -1e9;
    for (const Pos& cell : b->getPositions()) {
      const auto [x, y] = screen((cell.c - 0.5) * kTile, (cell.r - 0.5) * kTile);
      const double margin = std::min({x - kSlideLeft, o.width - kSlideRight - x, y - kSlideTop,
                                      o.height - kSlideBottom - y, x + dx - kSlideLeft,
                                      o.width - kSlideRight - x - dx, y + dy - kSlideTop,
                                      o.height - kSlideBottom - y - dy});
      if (margin > bestMargin) {
        bestMargin = margin;
        x1 = x;
        y1 = y;
      }
    }
    const double x2 = x1 + dx, y2 = y1 + dy;
    out.drags.push_back({x1, y1, x2, y2, view.scale, {b->row, b->col}, {m.row, m.col}});
    checkPoint(x1, y1, i);
    checkPoint(x2, y2, i);
    out.text += std::to_string(t) + " drag 1 " + number(x1) + " " + number(y1) + " " + number(x2) +
                " " + number(y2) + " " + std::to_string(o.dragMs) + "   # block " +
                std::to_string(m.block) + (m.parking ? " out of the way" : " to its place") + "\n";
    t += o.dragMs;
    out.endsAt = t;
    const MoveResult r = sim.move(m.block, m.row, m.col);
    t += o.gapMs;
    if (!r.joined.empty() && !sim.solved()) {
      const auto area = *sim.board().inRect;
      view.scale = std::clamp(level::fit::average(view.scale, 1, plainFit(area, o)), 0.7, 1.5);
      centreOn(view, area);
      t += o.joinMs;
    }
  }
  return out;
}

}  // namespace velkoro::tool
