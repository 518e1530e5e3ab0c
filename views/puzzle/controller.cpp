/*
 * Drags blocks by touch and keeps the board, the drawings and the touch areas in step. A touch
 * arrives from a block's drawing or from the invisible squares around its cells: its start lifts
 * the block, its moves drag it or start a slide, and its end snaps, reports and sorts. starts_
 * holds one position per touch id, while zone_, sliding_ and blockSlide_ are shared by all
 * touches. A block's hook must hold the block before its touch area is built.
 */
#include "puzzle/controller.h"

#include <algorithm>
#include <cmath>

#include "app/sounds.h"
#include "engine/core/engine.h"
#include "puzzle/block_view.h"
#include "puzzle/zoom_touch.h"

namespace velkoro::puzzle {

using namespace velkoro::engine;

namespace {
constexpr double kLift = 20;        // a touched block jumps this far up and left
constexpr double kTouchArea = 180;  // 2.5 cells around each cell take the block's touches
constexpr double kRightZone = 50;   // from the screen's right side
constexpr double kLeftZone = 60;    // from its left side
constexpr double kUpperPart = 0.6 * TILE_WIDTH;

// The non-negative remainder, also for negative positions.
double cellRemainder(double v) {
  // Floor keeps the result from 0 up to TILE_WIDTH: with cells of 72, -10 gives 62, where fmod
  // would give -10.
  return v - std::floor(v / TILE_WIDTH) * TILE_WIDTH;
}
}  // namespace

const std::vector<std::pair<int, int>>& Controller::snapOffsets(bool leftHalf, bool upperPart) {
  // Pairs are {row, column} offsets in order of preference; here the cell itself comes first, then
  // its neighbours, then two columns away.
  static const std::vector<std::pair<int, int>> kLeftUpper{{0, 0}, {0, -1}, {0, 1}, {-1, 0},
                                                           {1, 0}, {0, 2},  {0, -2}};
  static const std::vector<std::pair<int, int>> kLeftLower{{1, 0}, {0, 0}, {1, -1},
                                                           {1, 1}, {1, 2}, {1, -2}};
  static const std::vector<std::pair<int, int>> kRightUpper{{0, 1}, {0, 0}, {-1, 1},
                                                            {1, 1}, {0, 2}, {0, -2}};
  static const std::vector<std::pair<int, int>> kRightLower{{1, 1},  {0, 1}, {0, 0},
                                                            {1, -1}, {1, 2}, {1, -2}};
  if (leftHalf) return upperPart ? kLeftUpper : kLeftLower;
  return upperPart ? kRightUpper : kRightLower;
}

Controller::Controller(Engine& eng, ControllerParams p)
    : eng_(eng),
      blocks_(p.blocks ? p.blocks : &ownBlocks_),
      onBlockMoved_(std::move(p.onBlockMoved)),
      isImage_(p.isImage),
      imgRows_(p.imgRows),
      imgCols_(p.imgCols),
      parent_(std::move(p.parent)),
      bounds_(p.bounds),
      zoom_(p.zoomController),
      enableJump_(p.enableJump),
      gameMode_(p.gameMode),
      playSound_(std::move(p.playSound)),
      board_(40, 40, p.isImage ? p.imgCols : 0) {
  if (!parent_) parent_ = eng_.display().newGroup();
  for (const BlockPtr& b : *blocks_) {
    if (!b || b->destroyed) continue;
    // The weak pointer has to be in the hook before buildTouchArea copies it into the area's
    // listener.
    hooks_[b.get()].block = b;
    board_.place(*b);
    buildTouchArea(*b);
  }
  for (const BlockPtr& b : *blocks_)
    if (b && !b->destroyed) track(b);
}

Controller::~Controller() {
  stopSlide();
  for (auto& [block, h] : hooks_) {
    if (h.touchArea) h.touchArea->removeSelf();
    if (auto b = h.block.lock(); b && !b->destroyed)
      if (auto* v = drawingOf(*b)) v->group()->removeListener(h.viewListener);
  }
}

void Controller::play(std::string_view sound) {
  if (playSound_) playSound_(sound);
}

void Controller::track(const BlockPtr& block) {
  Hooks& h = hooks_[block.get()];
  h.block = block;
  LetterBlockView* v = drawingOf(*block);
  if (!v || h.viewListener) return;
  std::weak_ptr<Block> weak = block;
  h.viewListener = v->group()->addTouchListener([this, weak](TouchEvent& e) {
    auto b = weak.lock();
    return b && !b->destroyed && blockTouchListener(b, e);
  });
}

void Controller::untrack(Block& block) {
  auto it = hooks_.find(&block);
  if (it == hooks_.end()) return;
  if (it->second.touchArea) it->second.touchArea->removeSelf();
  if (auto* v = drawingOf(block); v && !v->destroyed())
    v->group()->removeListener(it->second.viewListener);
  hooks_.erase(it);
}

void Controller::buildTouchArea(Block& block) {
  Hooks& h = hooks_[&block];
  if (h.touchArea) h.touchArea->removeSelf();
  Display& d = eng_.display();
  h.touchArea = d.newGroup(parent_.get());
  h.touchArea->name = "touch area";
  // Behind the blocks, so the oversized squares do not take touches meant for a neighbour's
  // drawing.
  h.touchArea->toBack();
  for (Pos p : block.getPositions()) {
    // Each square is centred on its cell: column 1 is centred at 36 and reaches 54 past the cell
    // on both sides.
    auto sq = d.newRect(h.touchArea.get(), (p.c - 1) * TILE_WIDTH + TILE_WIDTH / 2.0,
                        (p.r - 1) * TILE_WIDTH + TILE_WIDTH / 2.0, kTouchArea, kTouchArea);
    sq->isVisible = false;
    sq->isHitTestable = true;
  }
  std::weak_ptr<Block> weak = h.block;
  h.touchArea->addTouchListener([this, weak](TouchEvent& e) {
    auto b = weak.lock();
    return b && !b->destroyed && blockTouchListener(b, e);
  });
}

void Controller::setBlockPlace(Block& block, int row, int col) {
  // The board must never keep cells the block has left.
  auto placed = board_.blocks.find(block.id);
  // A joined block takes an old block's id, so finding the id is not enough and the pointer is
  // compared too.
  if (placed != board_.blocks.end() && placed->second == &block) board_.unplace(block);
  block.setPlace(row, col, true);
  board_.place(block);
  buildTouchArea(block);
}

// Both limits are exclusive: on a screen 1000 wide, 950 and 60 are in no zone, 951 is right and 59
// is left.
Controller::Zone Controller::zoneOf(double screenX) const {
  double w = eng_.display().area().width;
  if (screenX > w - kRightZone) return Zone::Right;
  if (screenX < kLeftZone) return Zone::Left;
  return Zone::None;
}

// bringSideIn also moves the block's outer side to the screen side; a touch that begins in a zone
// slides without that shift.
void Controller::startSlide(Block& block, Zone zone, bool bringSideIn) {
  LetterBlockView* v = drawingOf(block);
  if (!zoom_ || !v) return;
  // Set before asking, so that a second edge touch does not start another slide.
  sliding_ = true;
  const bool right = zone == Zone::Right;
  Group& g = *v->group();
  double e = 0;
  if (bringSideIn) {
    // At scale 2 on a screen 1000 wide, a right side at 900 gives e = -50, so the tween adds 50 to
    // the block's x on top of -d.
    double side = right ? g.x + block.cols * TILE_WIDTH : g.x;
    double screenX = parent_->localToContent({side, g.y}).x;
    // How far the block's outer side stands from the screen side, in the blocks' own units.
    e = (right ? screenX - eng_.display().area().width : screenX) / scale_;
  }
  auto [d, t] = zoom_->slideToSide(right, 0, [this] { sliding_ = false; });
  TweenSpec spec{
      .props = {{Prop::X, -d - e}}, .time = static_cast<int64_t>(std::lround(t)), .delta = true};
  spec.onComplete = [this, bringSideIn](DisplayObject*) {
    blockSlide_ = 0;
    if (!bringSideIn) sliding_ = false;
  };
  blockSlide_ = eng_.tweens().to(v->group(), std::move(spec));
}

void Controller::stopSlide() {
  if (zoom_) zoom_->stopSliding();
  if (blockSlide_) eng_.tweens().cancel(blockSlide_);
  blockSlide_ = 0;
  sliding_ = false;
}

bool Controller::blockTouchListener(const BlockPtr& block, TouchEvent& e) {
  LetterBlockView* v = drawingOf(*block);
  if (!v) return false;
  const bool ending = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled;
  auto start = starts_.find(e.id);
  // Pinching and panning win over blocks. A drag already under way still ends properly, so a
  // block is never left lifted off the board.
  if (zoom_ && zoom_->hasFingers() && !(ending && start != starts_.end())) return false;
  Group& g = *v->group();

  if (e.phase == TouchPhase::Began) {
    // An unfinished move would go on changing x and y under the finger.
    v->stopMoving();
    g.x -= kLift;
    g.y -= kLift;
    starts_[e.id] = {e.x, e.y};
    eng_.input().setFocus(&g, e.id);
    v->selected();
    play(app::sounds::blockUp);
    zone_ = zoneOf(e.x);
    if (enableJump_ && !sliding_ && zone_ != Zone::None) startSlide(*block, zone_, false);
    return true;
  }
  if (start == starts_.end()) return false;

  if (e.phase == TouchPhase::Moved) {
    double nx = g.x + (e.x - start->second.x) / scale_;
    double ny = g.y + (e.y - start->second.y) / scale_;
    zone_ = zoneOf(e.x);
    double top = parent_->y + ny, h = block->rows * TILE_WIDTH;
    // For two rows (h = 144) the top must stay between bounds_.top + 72 and bounds_.bottom - 144.
    // A refused step leaves start's y alone, so the block catches up with the finger once allowed.
    if (top - h / 2 >= bounds_.top && top + h / 2 + TILE_WIDTH <= bounds_.bottom) {
      g.y = ny;
      start->second.y = e.y;
    }
    // Done before sliding_ is tested, so leaving the side zone frees the block in the same event,
    // and the finger's horizontal travel during the slide is applied at once.
    if (zone_ == Zone::None && (sliding_ || blockSlide_)) stopSlide();
    if (sliding_) return true;
    if (enableJump_ && zone_ != Zone::None) {
      startSlide(*block, zone_, true);
    } else {
      g.x = nx;
      start->second.x = e.x;
    }
    return true;
  }

  // Ended or cancelled.
  starts_.erase(start);
  if (zone_ != Zone::None) stopSlide();
  zone_ = Zone::None;
  eng_.input().setFocus(nullptr, e.id);
  v->unselected();
  // The callback behind report may change the block list, so sorting comes after it.
  if (snap(*block)) report(*block);
  orderBlocks();
  return true;
}

// The lift is still in x and y here. A block taken from row 3, column 3 and released unmoved has x
// = 124: column 2, remainder 52. With y the same, the right lower list's first offset {1, 1} leads
// back to row 3, column 3.
bool Controller::snap(Block& block) {
  LetterBlockView* v = drawingOf(block);
  if (!v) return false;
  const double x = v->group()->x, y = v->group()->y;
  const int col = static_cast<int>(std::floor(x / TILE_WIDTH)) + 1;
  const int row = static_cast<int>(std::floor(y / TILE_WIDTH)) + 1;
  const bool leftHalf = cellRemainder(x) < TILE_WIDTH / 2.0;
  const bool upperPart = cellRemainder(y) < kUpperPart;
  // Its own cells must count as free, or a short move overlapping them would be refused.
  board_.unplace(block);
  for (auto [dr, dc] : snapOffsets(leftHalf, upperPart)) {
    if (board_.checkEmpty(block.getPositions(row + dr, col + dc))) {
      setBlockPlace(block, row + dr, col + dc);
      return true;
    }
  }
  // No offset fits; row and col still name the place the block was taken from.
  setBlockPlace(block, block.row, block.col);
  return false;
}

void Controller::report(Block& block) {
  if (!onBlockMoved_) return;
  onBlockMoved_(reportDrop(board_, block, isImage_, gameMode_));
}

void Controller::orderBlocks() {
  // Lower blocks are drawn over higher ones.
  std::stable_sort(blocks_->begin(), blocks_->end(), [](const BlockPtr& a, const BlockPtr& b) {
    return a->getBottom() < b->getBottom();
  });
  // Each block goes in front of the earlier ones; the stable sort keeps equal bottoms in order, so
  // their overlaps do not flip between drops.
  for (const BlockPtr& b : *blocks_)
    if (auto* v = drawingOf(*b); v && !b->destroyed) v->group()->toFront();
}

BlockPtr Controller::unifyBlocks(const std::vector<BlockPtr>& list) {
  BlockPtr joined = puzzle::unifyBlocks(list);
  if (!joined) return nullptr;
  for (const BlockPtr& b : list) {
    if (!b || b->destroyed) continue;
    if (!joined->id) joined->id = b->id;
    auto placed = board_.blocks.find(b->id);
    if (placed != board_.blocks.end() && placed->second == b.get()) board_.unplace(*b);
    untrack(*b);
  }
  // Tracking comes first, because setBlockPlace builds a touch area that copies the hook's weak
  // pointer and would ignore touches if it were empty.
  track(joined);
  setBlockPlace(*joined, joined->row, joined->col);
  return joined;
}

void Controller::setBlocks(std::vector<BlockPtr> list) {
  std::erase_if(list, [](const BlockPtr& b) { return !b; });
  // Blocks that leave the level leave the board with them.
  for (const BlockPtr& old : *blocks_) {
    if (!old || std::find(list.begin(), list.end(), old) != list.end()) continue;
    auto placed = board_.blocks.find(old->id);
    // After a join the id may already lead to the joined block, which must stay on the board.
    if (placed != board_.blocks.end() && placed->second == old.get()) board_.unplace(*old);
    untrack(*old);
  }
  // A block that has hooks, such as one from unifyBlocks, is already placed and is not moved
  // again.
  for (const BlockPtr& b : list)
    if (!b->destroyed && !hooks_.count(b.get())) {
      track(b);
      setBlockPlace(*b, b->row, b->col);
    }
  *blocks_ = std::move(list);
}

void Controller::drawEdge(int stage) {
  for (const BlockPtr& b : *blocks_)
    if (auto* v = drawingOf(*b)) v->drawEdge(stage, imgRows_, imgCols_);
}

void Controller::removeEdge() {
  for (const BlockPtr& b : *blocks_)
    if (auto* v = drawingOf(*b)) v->removeEdge();
}

std::optional<std::pair<BlockPtr, BlockPtr>> Controller::imageFindHintBlocks() {
  BlockPtr chosen;
  // Once orderBlocks has run, this finds the lowest block that does not start with frame 1, the
  // one frame with no left or upper neighbour.
  for (auto it = blocks_->rbegin(); it != blocks_->rend(); ++it) {
    const Cell& corner = (*it)->letters.at(1, 1);
    if (!(corner.isFrame() && corner.frame == 1)) {
      chosen = *it;
      break;
    }
  }
  if (!chosen) return std::nullopt;
  int f = 0;
  for (int c = 1; c <= chosen->cols && !f; ++c) f = chosen->letters.at(1, c).frame;
  if (f <= 0 || imgCols_ <= 0) return std::nullopt;
  // In a picture 4 columns wide, frame 3 looks left to frame 2, and frame 7 looks up to frame 3.
  const int partnerFrame = f <= imgCols_ ? f - 1 : f - imgCols_;
  BlockPtr partner;
  for (const BlockPtr& b : *blocks_)
    if (b->hasValue(partnerFrame)) {
      partner = b;
      break;
    }
  if (!partner || partner == chosen) return std::nullopt;
  LetterBlockView* pv = drawingOf(*partner);
  LetterBlockView* cv = drawingOf(*chosen);
  if (pv && cv && pv->shimmering() && cv->shimmering()) return std::nullopt;
  if (pv) pv->markImageHint();
  if (cv) cv->markImageHint();
  return std::make_pair(partner, chosen);
}

}  // namespace velkoro::puzzle
