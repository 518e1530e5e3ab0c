/*
 * Shows the player how a word is joined by playing a drag on the board. trainingMove() works out
 * which piece moves and to which cell; showTraining() builds a ghost of that piece and a pointer
 * and sends both along the same path. The end of the ghost's fade starts the next pass, so the
 * demonstration drives itself. restartTraining() breaks that loop and sets a timer that enters it
 * again. Delayed callbacks reach the object through a weak handle on self_.
 */
#include "level/training.h"

#include <cmath>

#include "level/level_screen.h"
#include "level/level_state.h"
#include "level/word_finding.h"
#include "puzzle/block_view.h"

namespace velkoro::level {

using engine::Prop;
using puzzle::Pos;
using puzzle::TILE_WIDTH;

namespace {

// The centre of a board cell in the blocks group's coordinates.
engine::Point cellCentre(Pos cell) {
  // Cells count from 1, so cell (1, 1) has its centre half a tile from the origin, and column 3
  // lies at 2.5 tiles.
  return {(cell.c - 1) * double(TILE_WIDTH) + TILE_WIDTH / 2.0,
          (cell.r - 1) * double(TILE_WIDTH) + TILE_WIDTH / 2.0};
}

// The block's cells of the word on the board, in reading order.
std::vector<Pos> boardCells(const puzzle::Block& b, const std::string& word) {
  std::vector<Pos> out;
  if (const auto* cells = b.getWordPositions(word)) {
    // Both the block's place and the positions inside it count from 1, hence the - 1: row 2 of a
    // block standing at row 4 is board row 5.
    for (Pos p : *cells) out.push_back({b.row + p.r - 1, b.col + p.c - 1});
  }
  return out;
}

}  // namespace

std::optional<TrainingMove> trainingMove(LevelScreen& scene, const std::string& word) {
  WordFinding* finding = scene.wordFinding();
  if (!finding) return std::nullopt;
  // This has to come before the look-up below, because order[0] and order[1] are then taken as the
  // first and second piece of the word.
  finding->orderWordBlocks(word);
  const LevelState& state = scene.state();
  auto it = state.words2Blocks.find(word);
  if (it == state.words2Blocks.end() || it->second.size() < 2) return std::nullopt;
  const std::vector<puzzle::BlockPtr>& order = it->second;
  // For the day's name, the piece that reads second is the one that moves.
  const bool movingSecond = word == training::wednesday;
  puzzle::BlockPtr moving = movingSecond ? order[1] : order[0];
  puzzle::BlockPtr target = movingSecond ? order[0] : order[1];
  if (!moving || !target || moving == target || moving->destroyed || target->destroyed) {
    return std::nullopt;
  }
  const std::vector<Pos> mine = boardCells(*moving, word);
  const std::vector<Pos> theirs = boardCells(*target, word);
  if (mine.empty() || theirs.empty()) return std::nullopt;

  // 1 stands for a row and 2 for a column. When the orientation is unknown or 0, two neighbouring
  // cells of one piece decide: the same column means 2. If both pieces have a single cell, a row
  // is assumed.
  int orientation = finding->wordOrientation(word).value_or(0);
  if (orientation == 0) {
    const std::vector<Pos>& probe = theirs.size() > 1 ? theirs : mine;
    orientation = probe.size() > 1 && probe[0].c == probe[1].c ? 2 : 1;
  }
  const int n = static_cast<int>(mine.size());
  // Three cells give 2, four cells also give 2.
  const int k = (n + 1) / 2;  // the middle cell, from 1
  TrainingMove m;
  m.word = word;
  m.moving = moving;
  m.grabCell = mine[k - 1];
  if (!movingSecond) {
    // Directly before the target's first cell: to its right along a row, above it down a column.
    const Pos first = theirs.front();
    // With n = 3, k = 2 and the target starting at column 4, the grabbed cell goes to column 6.
    // The piece then covers 7, 6 and 5, its last cell touching the target.
    m.dropCell = orientation == 1 ? Pos{first.r, first.c + 1 + (n - k)}
                                  : Pos{first.r - 1 - (n - k), first.c};
  } else {
    // Directly after the target's last cell: to its left, or below it.
    const Pos last = theirs.back();
    // With k = 2 and the target ending at column 4, the grabbed cell goes to column 2 and the
    // piece's first cell to 3, right beside the target.
    m.dropCell = orientation == 1 ? Pos{last.r, last.c - k} : Pos{last.r + k, last.c};
  }
  return m;
}

// The handle is cleared first, so a callback that still runs during the teardown finds null and
// returns.
Training::~Training() {
  *self_ = nullptr;
  cancelRestart();
  removeGhost();
  removePointer();
}

// The travel tweens carry the training tag, not the view's own, so they are cancelled here by
// object before the block is destroyed. Calling this without a ghost does nothing.
void Training::removeGhost() {
  if (ghost_) {
    if (auto* v = puzzle::drawingOf(*ghost_)) ctx_.engine->tweens().cancel(v->group().get());
    ghost_->destroy();
  }
  ghost_.reset();
}

void Training::removePointer() {
  if (pointer_) {
    ctx_.engine->tweens().cancel(pointer_.get());
    pointer_->removeSelf();
  }
  pointer_.reset();
}

void Training::cancelRestart() {
  if (restart_) ctx_.engine->timers().cancel(*restart_);
  restart_.reset();
}

// Begins a pass from a clean state: a pending restart and an old ghost go first, so two passes
// never run together. With no move to show, the pointer goes too, but started_ stays true and a
// later restartTraining() can try again.
void Training::showTraining(LevelScreen& scene) {
  started_ = true;
  scene_ = &scene;
  cancelRestart();
  removeGhost();
  WordFinding* finding = scene.wordFinding();
  std::optional<std::string> word = finding ? finding->firstRemainingWord() : std::nullopt;
  std::optional<TrainingMove> m = word ? trainingMove(scene, *word) : std::nullopt;
  const auto& blocksGroup = scene.blocksGroup();
  if (!m || !blocksGroup || blocksGroup->removed()) {
    move_.reset();
    removePointer();
    return;
  }
  move_ = m;
  engine::Display& d = ctx_.engine->display();
  engine::Tweens& tw = ctx_.engine->tweens();

  // The ghost: the same letters over the moving block, invisible until it travels.
  puzzle::Block& moving = *m->moving;
  puzzle::BlockParams gp;
  gp.letters = moving.letters;
  gp.rows = moving.rows;
  gp.cols = moving.cols;
  gp.row = moving.row;
  gp.col = moving.col;
  gp.puzzWords = moving.puzzWords;
  gp.isPicture = moving.isPicture;
  gp.viewFactory = moving.viewFactory();
  ghost_ = std::make_shared<puzzle::Block>(std::move(gp));
  // The fade callback below keeps this number and compares it with passes_, so an outdated
  // callback cannot end a newer pass.
  const int pass = ++passes_;
  puzzle::LetterBlockView* ghostView = puzzle::drawingOf(*ghost_);
  if (ghostView) {
    ghostView->group()->name = "trainingGhost";
    // It passes over the other blocks' letters on its way, as a lesson shown for a moment.
    ghostView->group()->marks.notice = true;
    ghostView->group()->alpha = 0;
    ghostView->group()->toFront();
  }

  // The pointer, its fingertip on the grab point.
  const engine::Point grab = cellCentre(m->grabCell);
  const engine::Point drop = cellCentre(m->dropCell);
  // At this scale the picture is 1.8 tiles tall. It starts 1.2 times larger and shrinks to base,
  // which looks like a press.
  const double base = 1.8 * TILE_WIDTH / training::pointerHeight;
  // The pointer is kept from pass to pass and made anew only when it was removed or hangs in
  // another group.
  if (!pointer_ || pointer_->removed() || pointer_->parent() != blocksGroup.get()) {
    removePointer();
    pointer_ = d.newImageRect(blocksGroup.get(), training::pointerImage, training::pointerWidth,
                              training::pointerHeight);
    if (pointer_) {
      pointer_->name = "trainingPointer";
      // The picture hangs down from its y, so its top edge lies on the grab point.
      pointer_->anchorY = 0;
    }
  }
  if (!pointer_) return;
  // Tweens left from the last pass would fight the values set below. The pointer comes to the
  // front after the ghost did, so it is drawn over it.
  tw.cancel(pointer_.get());
  pointer_->toFront();
  pointer_->isVisible = true;
  pointer_->alpha = 1;
  pointer_->x = grab.x;
  pointer_->y = grab.y;
  pointer_->xScale = pointer_->yScale = 1.2 * base;
  tw.to(pointer_, {.props = {{Prop::XScale, base}, {Prop::YScale, base}},
                   .time = training::settleMs,
                   .tag = training::tag});

  // Together to the drop point; at the end the ghost fades and the next pass begins.
  const double dx = drop.x - grab.x, dy = drop.y - grab.y;
  std::weak_ptr<Training*> self = self_;
  tw.to(pointer_, {.props = {{Prop::X, drop.x}},
                   .time = training::travelMs,
                   .delay = training::travelDelayMs,
                   .tag = training::tag});
  // X and Y are separate tweens because only Y is given this easing; the ghost's pair is split in
  // the same way, so that both keep to one path.
  tw.to(pointer_, {.props = {{Prop::Y, drop.y}},
                   .time = training::travelMs,
                   .delay = training::travelDelayMs,
                   .easing = engine::easing::inOutSine,
                   .tag = training::tag});
  tw.to(pointer_,
        {.props = {{Prop::Alpha, 0}},
         .time = training::pointerFadeMs,
         .delay = training::travelDelayMs + training::travelMs + training::pointerFadeDelayMs,
         .tag = training::tag});
  if (!ghostView) return;
  auto ghostGroup = ghostView->group();
  // The ghost is shifted by dx and dy rather than sent to the drop point, because its group's
  // origin is the block's corner and not the grabbed cell.
  tw.to(ghostGroup, {.props = {{Prop::X, ghostGroup->x + dx}},
                     .time = training::travelMs,
                     .delay = training::travelDelayMs,
                     .tag = training::tag,
                     .onStart = [](engine::DisplayObject* g) { g->alpha = training::ghostAlpha; }});
  tw.to(ghostGroup, {.props = {{Prop::Y, ghostGroup->y + dy}},
                     .time = training::travelMs,
                     .delay = training::travelDelayMs,
                     .easing = engine::easing::inOutSine,
                     .tag = training::tag});
  // This fade runs from 1700 to 2000 ms of the pass and the pointer's from 1300 to 1600, so the
  // pointer is gone before the next pass begins.
  tw.to(ghostGroup,
        {.props = {{Prop::Alpha, 0}},
         .time = training::ghostFadeMs,
         .delay = training::travelDelayMs + training::travelMs + training::ghostFadeDelayMs,
         .easing = engine::easing::inOutBack,
         .tag = training::tag,
         .onComplete = [self, pass](engine::DisplayObject*) {
           auto s = self.lock();
           if (!s || !*s) return;
           Training& t = **s;
           if (t.passes_ != pass || !t.ghost_ || !t.scene_) return;
           t.removeGhost();
           t.showTraining(*t.scene_);
         }});
}

void Training::restartTraining(LevelScreen& scene, bool stop) {
  if (!started_) return;
  scene_ = &scene;
  // The pointer is hidden, not removed, so that the next pass can use it again; showTraining()
  // makes it visible.
  if (ghost_) {
    removeGhost();
    if (pointer_) {
      ctx_.engine->tweens().cancel(pointer_.get());
      pointer_->isVisible = false;
    }
  }
  // A pending restart is dropped before a new one is set, so a run of quick moves keeps pushing
  // the demonstration back.
  cancelRestart();
  if (stop) {
    removePointer();
    started_ = false;
    return;
  }
  std::weak_ptr<Training*> self = self_;
  restart_ = scene.later(training::restartMs, [self] {
    auto s = self.lock();
    if (!s || !*s) return;
    Training& t = **s;
    // The timer has fired, so its id is forgotten before showTraining() would try to cancel it.
    t.restart_.reset();
    if (t.scene_) t.showTraining(*t.scene_);
  });
}

}  // namespace velkoro::level
