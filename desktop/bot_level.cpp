// The player bot on a level: the intro, the solver's plan played as drags and checked against
// the blocks' places on screen after each, the skip when the plan cannot be followed, and the
// celebration.
#include "desktop/bot.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "desktop/bot_view.h"
#include "puzzle/pack_info.h"

namespace velkoro::desktop {

namespace view = botview;
using engine::DisplayObject;
using engine::Group;
using engine::Point;

namespace {

constexpr double kTile = 72;
// How near the screen's sides and the header's and footer's bars a finger makes the level screen
// slide its view under the block (content units).
constexpr double kSlideLeft = 70, kSlideRight = 60, kSlideTop = 150, kSlideBottom = 170;

std::string fixed(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

// The board cell of a block view from its place in the blocks' group (its top-left corner).
puzzle::Pos cellOf(const DisplayObject& block) {
  return {static_cast<int>(std::lround(block.y / kTile)) + 1,
          static_cast<int>(std::lround(block.x / kTile)) + 1};
}

long residentKb() {
  std::ifstream in("/proc/self/statm");
  long pages = 0, resident = 0;
  in >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

void Bot::onLevel(Group& v) {
  inLevelOrSpending_ = false;
  // The celebration's touch catcher is see-through: found by name alone.
  if (DisplayObject* f = view::named(v, "completionFront"); f && !f->removed()) {
    celebrate(v);
    return;
  }
  if (DisplayObject* intro = view::find(v, "intro")) {
    // The intro opens with the level's number; the daily puzzle's label is no number.
    const std::string label = view::text(view::named(*intro, "introLabel"));
    const bool digits = !label.empty() && std::all_of(label.begin(), label.end(),
                                                      [](char c) { return c >= '0' && c <= '9'; });
    introLevel_ = digits ? view::number(label) : -1;
    const double W = eng_.display().area().width, H = eng_.display().area().height;
    tap({W / 2, 0.75 * H});
    wait(600);
    return;
  }
  DisplayObject* blocks = view::find(v, "blocksGroup");
  if (!blocks) {
    wait(200);
    return;
  }
  playLevel(v, *blocks);
}

void Bot::beginSkip(const std::string& why) {
  if (level_) level_->failed = true;
  fault("level " + std::to_string(level_ ? level_->level : 0) + ": " + why + "; the bot skips it");
  wantSkip_ = true;
}

void Bot::playLevel(Group& v, DisplayObject& blocks) {
  (void)v;
  const long shownLevel = introLevel_;
  const std::shared_ptr<DisplayObject> group = blocks.shared_from_this();
  if (!level_ || level_->blocks.lock() != group) {
    if (shownLevel < 0) {
      // The day's puzzle (its label is a date): not in the catalogue, so the bot has no plan
      // for it, and goes back.
      see("daily puzzle (left unplayed)");
      introLevel_ = 0;
      key("back");
      wait(1500);
      return;
    }
    if (shownLevel == 0) {
      wait(200);
      return;
    }
    // The level is started now, so the game counts its pack as started: whether the pack was
    // free to enter is asked with the highest level started before it.
    if (opts_.packLockFacts) {
      economy::PackLockFacts facts = opts_.packLockFacts();
      if (highestStarted_ < 0) highestStarted_ = shownLevel - 1;
      facts.lastPlayedLevel = highestStarted_;
      const int pack = puzzle::packOf(static_cast<int>(shownLevel));
      if (economy::heldBack(facts, pack))
        fault("level " + std::to_string(shownLevel) + " opened while its pack " +
              std::to_string(pack) + " is held back (not bought, not earned)");
      highestStarted_ = std::max(highestStarted_, shownLevel);
    }
    level_ = std::make_unique<LevelPlay>();
    level_->level = static_cast<int>(shownLevel);
    level_->blocks = group;
    level_->startMs = eng_.now();
    progressed();
    const puzzle::Catalogue& cat = catalogue_.get();
    if (shownLevel > static_cast<long>(cat.size())) {
      beginSkip("no such level in the catalogue");
    } else {
      const puzzle::PuzzleRecord shared = cat.at(static_cast<int>(shownLevel));
      std::vector<std::string> faults;
      const auto read = shared ? puzzle::record::readPuzzle(*shared, faults) : std::nullopt;
      std::string why;
      const auto solution = read ? tool::solveLayout(*read, &why) : std::nullopt;
      if (!read) {
        beginSkip("its record does not read");
      } else if (!solution) {
        beginSkip("no solved layout: " + why);
      } else {
        level_->plan = tool::playToSolution(*read, *solution);
        level_->sim.emplace(*read);
        if (!level_->plan.solved) beginSkip("the plan does not solve it: " + level_->plan.failure);
      }
    }
  }
  LevelPlay& lp = *level_;
  if (lp.failed) {
    if (wantSkip_) {
      if (DisplayObject* skip = view::find(v, "skipButton")) {
        tapObject(*skip);
        wait(1500);
        return;
      }
    }
    wait(500);
    return;
  }
  // What is on screen: every block's cell, and the view's scale and place.
  std::vector<std::pair<puzzle::Pos, DisplayObject*>> onScreen;
  std::string look;
  const auto& kids = static_cast<Group&>(blocks).children();
  bool settled = true;
  for (const auto& k : kids) {
    if (k->name != "block" || k->removed() || !k->isVisible) continue;
    if (k->alpha < 0.99) settled = false;
    onScreen.push_back({cellOf(*k), k.get()});
    look += fixed(k->x) + "," + fixed(k->y) + ";";
  }
  const engine::Affine t = blocks.contentTransform();
  look += fixed(t.a * 100) + "," + fixed(t.tx) + "," + fixed(t.ty);
  const bool still = look == lp.lastLook;
  lp.lastLook = look;
  if (!settled || !still || eng_.input().activeTouches() > 0) {
    wait(120);
    return;
  }
  // Where the level's own copy says the blocks are.
  const tool::GameLevel& sim = *lp.sim;
  std::multiset<std::pair<int, int>> expected, seen;
  for (int id : sim.ids()) expected.insert({sim.block(id)->row, sim.block(id)->col});
  for (const auto& [cell, obj] : onScreen) seen.insert({cell.r, cell.c});
  if (expected != seen && lp.next == 0 && !lp.restarted && lp.unsettled >= 4) {
    // Not the record's start: an earlier run left the level half-solved. Begun again with the
    // footer's restart, as a player who has forgotten the plan would.
    if (DisplayObject* restart = view::find(v, "restartButton")) {
      lp.restarted = true;
      lp.unsettled = 0;
      tapObject(*restart);
      see("resumed level");
      wait(1500);
      return;
    }
  }
  if (expected != seen) {
    if (++lp.unsettled < 12) {
      wait(250);
      return;
    }
    // A drag that left its block off its place (the view slid under it): fetched once more.
    const tool::PlannedMove* last = lp.next > 0 ? &lp.plan.moves[lp.next - 1] : nullptr;
    if (last && onScreen.size() == sim.ids().size() && lp.corrections < 3) {
      std::vector<std::pair<int, int>> extra;
      std::set_difference(seen.begin(), seen.end(), expected.begin(), expected.end(),
                          std::back_inserter(extra));
      if (extra.size() == 1 && last->joined.empty()) {
        // The moved block kept its id and stands at `extra` instead of its planned cell.
        if (const puzzle::Block* moved = sim.block(last->block)) {
          ++lp.corrections;
          const double dr = extra[0].first - moved->row, dc = extra[0].second - moved->col;
          const puzzle::Pos cell = moved->getPositions().front();
          const double lx = (cell.c - 0.5) * kTile, ly = (cell.r - 0.5) * kTile;
          const Point from = blocks.localToContent({lx + dc * kTile, ly + dr * kTile});
          const Point to = blocks.localToContent({lx + 30, ly + 40});
          moveBlock(from, to, 600, false);
          ++lp.moves;
          lp.unsettled = 0;
          wait(900);
          return;
        }
      }
    }
    beginSkip("the blocks are not where the plan has them after " + std::to_string(lp.next) +
              " of " + std::to_string(lp.plan.moves.size()) + " moves");
    return;
  }
  lp.unsettled = 0;
  if (lp.next >= lp.plan.moves.size()) {
    wait(300);  // the last join is made: the completion is on its way
    return;
  }
  const tool::PlannedMove& m = lp.plan.moves[lp.next];
  const puzzle::Block* b = sim.block(m.block);
  if (!b) {
    beginSkip("the plan names a block the level does not have");
    return;
  }
  // Grab the cell whose way keeps farthest from the screen's sides and bars, and let go where
  // the block snaps to its target: 10 units right of and 20 below the target cell's corner after
  // the controller's lift.
  const double W = eng_.display().area().width, H = eng_.display().area().height;
  const double ox = ((m.col - b->col) * kTile + 30), oy = ((m.row - b->row) * kTile + 40);
  Point bestFrom, bestTo;
  double bestMargin = -1e18;
  for (const puzzle::Pos& cell : b->getPositions()) {
    const double lx = (cell.c - 0.5) * kTile, ly = (cell.r - 0.5) * kTile;
    const Point from = blocks.localToContent({lx, ly}),
                to = blocks.localToContent({lx + ox, ly + oy});
    const double margin =
        std::min({from.x - kSlideLeft, W - kSlideRight - from.x, from.y - kSlideTop,
                  H - kSlideBottom - from.y, to.x - kSlideLeft, W - kSlideRight - to.x,
                  to.y - kSlideTop, H - kSlideBottom - to.y});
    if (margin > bestMargin) {
      bestMargin = margin;
      bestFrom = from;
      bestTo = to;
    }
  }
  moveBlock(bestFrom, bestTo, 500, !m.joined.empty());
  lp.sim->move(m.block, m.row, m.col);
  ++lp.next;
  ++lp.moves;
  progressed();
  wait(m.joined.empty() ? 750 : 1100);
}

void Bot::celebrate(Group& v) {
  spendingNow();
  if (level_ && !level_->recorded) {
    for (DisplayObject* c : view::findAll(v, "completionCoin")) level_->coins.insert(c);
  }
  DisplayObject* next = view::find(v, "completionNext");
  if (!next || view::opacity(*next) < 0.99 || view::scale(*next) < 0.99) {
    wait(150);
    return;
  }
  if (level_ && !level_->recorded) levelDone(level_->failed);
  const double W = eng_.display().area().width, H = eng_.display().area().height;
  tap({W / 2, 0.5 * H});
  wait(1500);
  if (leaveAfterTap_) quitAt_ = eng_.now() + 1500;
}

void Bot::levelDone(bool skipped) {
  LevelPlay& lp = *level_;
  lp.recorded = true;
  BotLevel l;
  l.level = lp.level;
  l.startMs = lp.startMs;
  l.gameMs = eng_.now() - lp.startMs;
  l.moves = lp.moves;
  l.moveTimes = lp.moveTimes;
  l.plannedMoves = static_cast<int>(lp.plan.moves.size());
  l.coins = static_cast<long>(lp.coins.size());
  l.skipped = skipped;
  const bool first = solved_.insert(lp.level).second;
  report_.coins.earnedLevels += l.coins;
  int maxSolved = solved_.empty() ? 0 : *solved_.rbegin();
  // The files are read as they lie on the disk: what the game still has on its way there lands
  // first, as when the game is put away.
  eng_.files().flushWrites();
  l.storeFaults = checkStores(opts_.documents, maxSolved);
  l.storesValid = l.storeFaults.empty();
  l.rssKb = residentKb();
  l.displayObjects = view::count(eng_.display().stage());
  for (const std::string& f : l.storeFaults)
    fault("after level " + std::to_string(lp.level) + ": " + f);
  if (first) report_.levels.push_back(std::move(l));
  progressed();
  if (opts_.levelsPerRun > 0 && static_cast<int>(report_.levels.size()) >= opts_.levelsPerRun) {
    leaveAfterTap_ = true;
  }
  const int size = static_cast<int>(catalogue_.get().size());
  if (lp.level >= size && !doneAll_) {
    doneAll_ = true;
    doneAt_ = eng_.now();
  }
  writeReport();
}

}  // namespace velkoro::desktop
