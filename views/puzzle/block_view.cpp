/*
 * Draws a block as a group with two layers, shadows below and tiles above, and runs its
 * animations. The factory turns a block's filled cells into view cells, the constructor builds the
 * layers from them, and setPlace() puts the group on the board. Selection and flashes share the
 * shadow layer, so they stop each other's tweens through shadowTweens_ before starting their own.
 * Tweens started by the view itself carry tag_, by which destroy() cancels them; the animating
 * methods return at once after that.
 */
#include "puzzle/block_view.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "engine/core/engine.h"
#include "puzzle/transition_color.h"
#include "screens/curves.h"

namespace velkoro::puzzle {

using namespace velkoro::engine;

namespace {

// The shift of the shadow under a block: as built, and after any selection change or flash.
constexpr double kShadowBuiltX = 6, kShadowBuiltY = 5;
constexpr double kShadowRestX = 5, kShadowRestY = 6;
// Ten more than the resting shift on both axes, which makes the block look raised while it is
// held.
constexpr double kShadowLiftedX = 15, kShadowLiftedY = 16;
constexpr double kTouchSquare = 108;  // 1.5 cells: a touch near a tile takes it
constexpr double kLetterSize = 44;
// Of the tile's face (64 wide), what a letter may take.
constexpr double kLetterMaxWidth = 52;
constexpr int kBarThickness = 10;
constexpr double kBarInset = 9;

// showUp() starts its glow 50 or 60 ms ahead of the fade-in, so a delay of 30 would give -20 or
// -30; those become 0.
int64_t notBefore0(int64_t t) {
  return std::max<int64_t>(0, t);
}

// Tags every tween of one block. A view's tweens are all cancelled when it is destroyed, so a
// later view at the same address cannot meet them.
std::string tagFor(const void* view) {
  // The prefix takes 11 characters and a 64-bit address usually 18, so 40 leaves room to spare;
  // snprintf would cut a longer text rather than overrun.
  char buf[40];
  std::snprintf(buf, sizeof buf, "block-view-%p", view);
  return buf;
}

}  // namespace

// Counts for marks made from now on. Tiles already coloured keep their colour until they are
// marked again, when it no longer equals the target and they are repainted.
void BlockViewStyle::setFoundColor(std::string_view backgroundName) {
  targetColor_ = backgroundName == "green.png" ? "#81FBDA" : "#C5F265";
}

// A block is a picture when it has a sheet, or when its first cell has no letter but a frame above
// 0. picture_ reads sheet_, so sheet_ has to be declared before it in the class. The cells are
// taken by value because they are sorted here.
LetterBlockView::LetterBlockView(BlockViewStyle& style, Group* parent, int rows, int cols,
                                 std::vector<ViewCell> cells,
                                 std::shared_ptr<const ImageSheet> sheet)
    : style_(style),
      sheet_(std::move(sheet)),
      picture_(sheet_ != nullptr ||
               (!cells.empty() && cells.front().letter.empty() && cells.front().frame > 0)),
      rows_(rows),
      cols_(cols),
      tag_(tagFor(this)) {
  Display& d = style_.eng.display();
  group_ = d.newGroup(parent);
  group_->name = "block";
  shadowLayer_ = d.newGroup(group_.get());
  shadowLayer_->name = "shadows";
  shadowLayer_->x = kShadowBuiltX;
  shadowLayer_->y = kShadowBuiltY;
  tilesLayer_ = d.newGroup(group_.get());
  tilesLayer_->name = "tiles";

  // Looks a cell up by row and column, not by index, so the sort below does not disturb it. Places
  // outside the block simply count as empty.
  auto filled = [&cells](int r, int c) {
    return std::any_of(cells.begin(), cells.end(),
                       [r, c](const ViewCell& v) { return v.row == r && v.col == c; });
  };
  // Rows from the top, each from right to left.
  std::sort(cells.begin(), cells.end(), [](const ViewCell& a, const ViewCell& b) {
    return a.row != b.row ? a.row < b.row : a.col > b.col;
  });
  for (const ViewCell& cell : cells) {
    Tile t;
    t.row = cell.row;
    t.col = cell.col;
    t.shape = neighbourCode(filled, cell.row, cell.col);
    t.shapeInfo = shapeFor(t.shape);
    t.corners = filledCorners(filled, cell.row, cell.col, t.shapeInfo.rotation);
    t.letterText = cell.letter;
    t.frame = cell.frame;
    // The centre of the cell in the block's own coordinates: with 72-unit tiles, column 2 gives 72
    // + 36 = 108. Shadow and tile share it, and the offset between them comes from the shadow
    // layer alone.
    double cx = (cell.col - 1) * kTile + kTile / 2, cy = (cell.row - 1) * kTile + kTile / 2;

    auto shadow = shapeImage(shadowLayer_.get(), t.shapeInfo, "res/ui/", t.corners);
    shadow->x = cx;
    shadow->y = cy;
    shadow->fill = Color{0, 0, 0, 1};
    shadow->alpha = 0.2;
    shadows_.push_back({cell.row, cell.col, shadow});

    t.group = d.newGroup(tilesLayer_.get());
    t.group->name = "tile";
    t.group->x = cx;
    t.group->y = cy;
    if (isPicture())
      buildPictureTile(t);
    else
      buildLetterTile(t);
    tiles_.push_back(std::move(t));
  }
}

LetterBlockView::~LetterBlockView() {
  destroy();
}

Tweens& LetterBlockView::tweens() {
  return style_.eng.tweens();
}

ObjectPtr LetterBlockView::shapeImage(Group* parent, const Shape& s, std::string_view folder,
                                      int corners) {
  std::string path = std::string(folder) + std::string(s.name) + ".png";
  if (corners != 0 && folder == "res/ui/") path = tilePicture(s, corners);
  ObjectPtr o = style_.eng.display().newImageRect(parent, path, kTile, kTile);
  // Without its art a tile still has a body to tint and to animate.
  if (!o) o = style_.eng.display().newRect(parent, 0, 0, kTile, kTile);
  o->rotation = s.rotation;
  o->name = std::string(s.name);
  return o;
}

// The mask gets the same rotation as the shape, so that it cuts the picture along the piece's
// outline. Without a mask picture the result is empty.
std::optional<Mask> LetterBlockView::shapeMask(const Shape& s) {
  auto m = style_.eng.display().newMask(maskPicture(s));
  if (!m) return std::nullopt;
  m->rotation = s.rotation;
  m->xScale = m->yScale = kMaskScale;
  return m;
}

void LetterBlockView::buildLetterTile(Tile& t) {
  Display& d = style_.eng.display();
  // The touch square is invisible yet takes hits. At 108 over a 72-unit tile it reaches 18 units
  // past each side, so the squares of neighbouring tiles overlap.
  auto touch = d.newRect(t.group.get(), 0, 0, kTouchSquare, kTouchSquare);
  touch->isVisible = false;
  touch->isHitTestable = true;
  touch->name = "touch";
  t.bg = shapeImage(t.group.get(), t.shapeInfo, "res/ui/", t.corners);
  text::TextStyle ts;
  ts.family = style_.letterFont;
  ts.size = kLetterSize;
  ts.align = text::Align::Center;
  // A negative y lifts the letter above the tile's centre. A letter 65 wide at size 44 is set
  // again at 44 * 52 / 65 = 35.2, which brings it to about 52.
  t.letter = d.newText(t.group.get(), t.letterText, 0, -letterLift(t.letterText), ts);
  // The widest letters would run over the tile's edge at the letters' size: they are drawn
  // smaller, just as wide as the widest that fits.
  if (const double w = t.letter->width(); w > kLetterMaxWidth)
    t.letter->setSize(kLetterSize * kLetterMaxWidth / w);
  t.letter->fill = style_.colors.toRGB(app::colors::darkBlue);
  t.letter->name = "letter";
}

// When no sprite can be made, a plain square becomes t.bg, so the brightness animations still have
// something to work on. t.letter stays unset for picture tiles, which is why letter colours are
// guarded by isPicture() or a null test.
void LetterBlockView::buildPictureTile(Tile& t) {
  auto img = style_.eng.display().newSprite(t.group.get(), sheet_, t.frame);
  if (img) {
    img->setWidth(kTile);
    img->setHeight(kTile);
    img->mask = shapeMask(t.shapeInfo);
    img->name = "frame " + std::to_string(t.frame);
    t.bg = img;
  } else {
    t.bg = style_.eng.display().newRect(t.group.get(), 0, 0, kTile, kTile);
  }
}

// Row and column count from 1 within the block, not on the board. The result is null for a gap in
// the block, and callers skip such positions.
LetterBlockView::Tile* LetterBlockView::tileAt(int row, int col) {
  for (auto& t : tiles_)
    if (t.row == row && t.col == col) return &t;
  return nullptr;
}

DisplayObject* LetterBlockView::tileAt(Pos p) {
  Tile* t = tileAt(p.r, p.c);
  return t ? t->group.get() : nullptr;
}

void LetterBlockView::forEach(const std::function<void(Tile&)>& fn) {
  for (auto& t : tiles_) fn(t);
}

void LetterBlockView::setFillColor(Tile& t, const Color& c) {
  if (t.bg) t.bg->fill = c;
}

void LetterBlockView::setTextColor(Tile& t, const Color& c) {
  if (t.letter) t.letter->fill = c;
}

// A running move is cancelled first, even for a jump; otherwise the old tween would go on pulling
// the group towards its former goal. An id of 0 means that no move is recorded.
void LetterBlockView::moveTo(double x, double y, bool animate) {
  if (destroyed_) return;
  if (moveTween_) tweens().cancel(moveTween_);
  moveTween_ = 0;
  if (!animate) {
    group_->x = x;
    group_->y = y;
    return;
  }
  moveTween_ = tweens().to(
      group_,
      {.props = {{Prop::X, x}, {Prop::Y, y}}, .time = 80, .easing = easing::outSine, .tag = tag_});
}

// The group's origin is the top left corner of its cell (1, 1), so row 3, column 2 gives x = 72
// and y = 144 with 72-unit tiles.
void LetterBlockView::setPlace(int row, int col, bool animate) {
  moveTo((col - 1) * kTile, (row - 1) * kTile, animate);
}

void LetterBlockView::stopMoving() {
  if (moveTween_) tweens().cancel(moveTween_);
  moveTween_ = 0;
}

// The whole group fades in while its tiles settle from a glow. Letter tiles start at full
// brightness with a white letter that turns dark blue; picture tiles brighten to 0.8 and fall
// back, the fall starting 120 ms after delay.
void LetterBlockView::showUp(int64_t delay) {
  if (destroyed_) return;
  group_->alpha = 0;
  tweens().to(group_, {.props = {{Prop::Alpha, 1}},
                       .time = 250,
                       .delay = delay,
                       .easing = easing::inOutSine,
                       .tag = tag_});
  for (auto& t : tiles_) {
    if (!t.bg) continue;
    if (!isPicture()) {
      t.letter->fill = style_.colors.toRGB(app::colors::white);
      fromtocolor(tweens(), style_.colors, t.letter, app::colors::white, app::colors::darkBlue,
                  {.time = 300, .delay = delay});
      t.bg->brightness = 1;
      tweens().to(t.bg, {.props = {{Prop::Brightness, 0}},
                         .time = 300,
                         .delay = notBefore0(delay - 50),
                         .tag = tag_});
    } else {
      tweens().to(t.bg, {.props = {{Prop::Brightness, 0.8}},
                         .time = 200,
                         .delay = notBefore0(delay - 60),
                         .tag = tag_});
      tweens().to(
          t.bg, {.props = {{Prop::Brightness, 0}}, .time = 200, .delay = delay + 120, .tag = tag_});
    }
  }
}

void LetterBlockView::stopScaleTween() {
  if (scaleTween_) tweens().cancel(scaleTween_);
  scaleTween_ = 0;
}

void LetterBlockView::stopShadowTweens() {
  for (TweenId id : shadowTweens_) tweens().cancel(id);
  shadowTweens_.clear();
}

// The group comes to the front so that a held block passes over the others. The shadow tweens are
// stopped before restoreShadows(0), which does not stop them itself; a flash cut short would
// otherwise go on changing the pieces just put back.
void LetterBlockView::selected() {
  if (destroyed_) return;
  group_->toFront();
  stopScaleTween();
  stopShadowTweens();
  restoreShadows(0);
  scaleTween_ = tweens().to(tilesLayer_, {.props = {{Prop::XScale, 1.03}, {Prop::YScale, 1.03}},
                                          .time = 60,
                                          .easing = easing::outSine,
                                          .tag = tag_});
  shadowTweens_.push_back(
      tweens().to(shadowLayer_, {.props = {{Prop::X, kShadowLiftedX}, {Prop::Y, kShadowLiftedY}},
                                 .time = 60,
                                 .easing = easing::outSine,
                                 .tag = tag_}));
}

// Undoes selected() from wherever its tweens had got to, so a quick tap does not make the block
// jump. The first selection change also moves the shadow from its built shift to the resting one.
void LetterBlockView::unselected() {
  if (destroyed_) return;
  stopScaleTween();
  stopShadowTweens();
  restoreShadows(0);
  shadowTweens_.push_back(
      tweens().to(shadowLayer_, {.props = {{Prop::X, kShadowRestX}, {Prop::Y, kShadowRestY}},
                                 .time = 60,
                                 .easing = easing::outSine,
                                 .tag = tag_}));
  scaleTween_ = tweens().to(tilesLayer_, {.props = {{Prop::XScale, 1}, {Prop::YScale, 1}},
                                          .time = 80,
                                          .easing = easing::inSine,
                                          .tag = tag_});
}

// Puts the shadow pieces back to their resting look. With fadeMs the layer fades in again over
// that time and rests at its offset; with 0 (a selection change cutting a flash short) only the
// pieces and the layer's opacity are put back, and the offset is left to the selection tweens.
void LetterBlockView::restoreShadows(int64_t fadeMs) {
  // Only the fading return stops the tweens itself, as it is called from the flash, whose fade to
  // 0 may still be running and would work against the fade to 1.
  if (fadeMs > 0) stopShadowTweens();
  for (auto& s : shadows_) {
    s.piece->fill = Color{0, 0, 0, 1};
    s.piece->alpha = 0.2;
    s.piece->xScale = s.piece->yScale = 1;
  }
  shadowLayer_->toBack();
  if (fadeMs <= 0) {
    shadowLayer_->alpha = 1;
    return;
  }
  shadowLayer_->x = kShadowRestX;
  shadowLayer_->y = kShadowRestY;
  shadowTweens_.push_back(
      tweens().to(shadowLayer_, {.props = {{Prop::Alpha, 1}}, .time = fadeMs, .tag = tag_}));
}

// A white glow grows out of the shadow pieces, then the shadow returns. When quick, the return
// starts at 250 ms and ends at 400; otherwise the pause adds 50 + 500 ms, so it starts at 800 and
// ends at 1000.
void LetterBlockView::enlightShadow(bool quick) {
  if (destroyed_) return;
  // The tiles' own scale is left alone: a flash right after a drop must not stop the tiles
  // settling back to their size.
  stopShadowTweens();
  // Without the layer's offset the glow spreads evenly around the tiles.
  shadowLayer_->x = 0;
  shadowLayer_->y = 0;
  shadowLayer_->alpha = 0.5;
  shadowTweens_.push_back(tweens().to(
      shadowLayer_,
      {.props = {{Prop::Alpha, 0}}, .time = 350, .easing = easing::outSine, .tag = tag_}));
  for (auto& s : shadows_) {
    shadowTweens_.push_back(
        tweens().to(s.piece, {.props = {{Prop::XScale, 1.8}, {Prop::YScale, 1.8}},
                              .time = 250,
                              .easing = easing::outSine,
                              .tag = tag_,
                              .onStart = [](DisplayObject* o) {
                                o->fill = Color{1, 1, 1, 1};
                                o->alpha = 1;
                              }}));
  }
  // The return, once the pieces have grown: at once when quick, else after a pause.
  ValueTweenSpec grow{.time = 250, .tag = tag_};
  // The callbacks hold this, so their tweens carry tag_ and destroy() cancels them before the view
  // goes. Their ids also go into shadowTweens_, so a selection change stops a return that has not
  // yet begun.
  grow.onComplete = [this, quick] {
    if (quick) {
      restoreShadows(150);
      return;
    }
    ValueTweenSpec pause{.time = 500, .delay = 50, .tag = tag_};
    pause.onComplete = [this] { restoreShadows(200); };
    shadowTweens_.push_back(tweens().value(pause, group_));
  };
  shadowTweens_.push_back(tweens().value(grow, group_));
  for (auto& t : tiles_) {
    if (!t.bg) continue;
    tweens().to(t.bg, {.props = {{Prop::Brightness, 0.2}}, .time = 150, .tag = tag_});
    tweens().to(t.bg, {.props = {{Prop::Brightness, 0}}, .time = 300, .delay = 100, .tag = tag_});
  }
}

// i counts positions from 1 and also those without a tile, so the rhythm follows the list: the
// third starts 240 ms after delay. The tiles are left enlarged and yellow, whereas markTile()
// brings its tile back.
void LetterBlockView::markPositions(const std::vector<Pos>& positions, int64_t delay) {
  if (destroyed_) return;
  Color yellow = style_.colors.toRGB(app::colors::yellow);
  int i = 0;
  for (auto [r, c] : positions) {
    ++i;
    Tile* t = tileAt(r, c);
    if (!t) continue;
    // The callback holds the body itself and not the Tile, so it does not depend on the tile's
    // address in tiles_.
    ObjectPtr bg = t->bg;
    tweens().to(t->group, {.props = {{Prop::XScale, 1.1}, {Prop::YScale, 1.1}},
                           .time = 200,
                           .delay = delay + i * 80,
                           .easing = easing::inOutSine,
                           .tag = tag_,
                           .onStart = [bg, yellow](DisplayObject*) {
                             if (bg) bg->fill = yellow;
                           }});
  }
}

// With a delay of 0 the tile takes the mark at once, is at full size by 200 ms, and from 500 to
// 700 ms shrinks back, its resting colour returning at the start of that. The resting colour is
// the one recorded at the time of the call.
void LetterBlockView::markTile(int row, int col, int64_t delay, std::string_view color) {
  if (destroyed_) return;
  Tile* t = tileAt(row, col);
  if (!t) return;
  Color mark = style_.colors.toRGB(color);
  // A tile that took a found colour goes back to it, not to white.
  Color rest = style_.colors.toRGB(t->color.empty() ? std::string(app::colors::white) : t->color);
  ObjectPtr bg = t->bg;
  tweens().to(t->group, {.props = {{Prop::XScale, 1.04}, {Prop::YScale, 1.04}},
                         .time = 200,
                         .delay = delay,
                         .easing = easing::inOutSine,
                         .tag = tag_,
                         .onStart = [bg, mark](DisplayObject*) {
                           if (bg) bg->fill = mark;
                         }});
  tweens().to(t->group, {.props = {{Prop::XScale, 1}, {Prop::YScale, 1}},
                         .time = 200,
                         .delay = delay + 500,
                         .tag = tag_,
                         .onStart = [bg, rest](DisplayObject*) {
                           if (bg) bg->fill = rest;
                         }});
}

// A wave of light runs over the tiles, each starting 50 ms later per step of row + col. done is
// called from one tile's fade, and not at all when no tile has a body.
void LetterBlockView::markTiles(int64_t delay, std::function<void()> done) {
  if (destroyed_) return;
  std::vector<Tile*> order;
  for (auto& t : tiles_) order.push_back(&t);
  // From the bottom row up, each row from right to left.
  std::stable_sort(order.begin(), order.end(), [](const Tile* a, const Tile* b) {
    return a->row != b->row ? a->row > b->row : a->col > b->col;
  });
  bool first = true;
  for (Tile* t : order) {
    if (!t->bg) continue;
    ObjectPtr bg = t->bg;
    // done goes to the first tile in this order, the rightmost of the bottom row. In a full
    // rectangle that tile has the greatest row + col and finishes last: in a 2 x 2 block it starts
    // at delay + 200 and ends at delay + 1000.
    std::function<void()> last = first ? std::move(done) : nullptr;
    first = false;
    // The tag and the tweens are copied out so that the inner callback can start the fade back
    // without reaching into the view.
    std::string tag = tag_;
    Tweens* tw = &tweens();
    // Each tile brightens, holds for a moment and fades back.
    tweens().to(bg, {.props = {{Prop::Brightness, 0.4}},
                     .time = 300,
                     .delay = delay + (t->row + t->col) * 50,
                     .tag = tag_,
                     .onComplete = [tw, bg, tag, last](DisplayObject*) {
                       tw->to(bg, {.props = {{Prop::Brightness, 0}},
                                   .time = 300,
                                   .delay = 200,
                                   .tag = tag,
                                   .onComplete = [last](DisplayObject*) {
                                     if (last) last();
                                   }});
                     }});
  }
}

// Each wave starts the next from its done callback, 700 ms after the tile carrying it has faded.
// Nothing here ends the loop but destroy(), which cancels the tweens and sets destroyed_.
void LetterBlockView::shimmer(int64_t delay) {
  markTiles(delay, [this] {
    if (!destroyed_) shimmer(700);
  });
}

// The flag keeps a second call from starting another loop over the same tiles; the result tells
// whether this call started one.
bool LetterBlockView::markImageHint(int64_t delay) {
  if (shimmering_ || destroyed_) return false;
  shimmering_ = true;
  shimmer(delay);
  return true;
}

// Colours at once, without animation, and records the colour in the tile. markTile() later returns
// to it, and a tile that already has the target colour is skipped.
void LetterBlockView::markFoundWord(const std::vector<Pos>& positions) {
  if (destroyed_ || isPicture()) return;
  const std::string& target = style_.targetColor();
  for (auto [r, c] : positions) {
    Tile* t = tileAt(r, c);
    if (!t || t->color == target) continue;
    setFillColor(*t, style_.colors.toRGB(target));
    t->color = target;
  }
}

// The flash is shown for pictures too; the rest is for letter tiles. They swell together and
// shrink one after another: the third starts back at delay + 3 * 40 + 600 = delay + 720, well
// after the growth has ended at delay + 400.
void LetterBlockView::markCorrect(const std::vector<Pos>& positions, int64_t delay, bool colourIt) {
  if (destroyed_) return;
  enlightShadow(false);
  if (isPicture()) return;
  const std::string target = style_.targetColor();
  int i = 0;
  for (auto [r, c] : positions) {
    ++i;
    Tile* t = tileAt(r, c);
    if (!t) continue;
    // The swollen tile would otherwise be partly covered by its neighbours. Where two marked tiles
    // overlap, the later position ends on top.
    t->group->toFront();
    tweens().to(t->group, {.props = {{Prop::XScale, 1.2}, {Prop::YScale, 1.2}},
                           .time = 400,
                           .delay = delay,
                           .easing = screens::inOutCubicOvershoot,
                           .tag = tag_});
    tweens().to(t->group, {.props = {{Prop::XScale, 1}, {Prop::YScale, 1}},
                           .time = 400,
                           .delay = delay + i * 40 + 600,
                           .easing = screens::inOutCubicOvershoot,
                           .tag = tag_});
    if (colourIt && t->color != target && t->bg) {
      fromtocolor(tweens(), style_.colors, t->bg, app::colors::white, target,
                  {.time = 300, .delay = delay + 200});
      // Recorded at once, although the fade starts 200 ms after delay, so another call in between
      // does not start a second colour tween.
      t->color = target;
    }
  }
}

void LetterBlockView::removeEdge() {
  for (auto& t : tiles_) {
    if (t.edge) t.edge->removeSelf();
    t.edge.reset();
  }
}

// The frame of the whole picture grows with stage: 1 adds the top, 2 the left, 3 the bottom and 4
// the right. Old bars are removed first, so repeated calls do not pile up. The test of imgCols
// also protects the remainders below from a division by zero.
void LetterBlockView::drawEdge(int stage, int imgRows, int imgCols) {
  if (destroyed_ || !isPicture() || imgCols <= 0) return;
  Display& d = style_.eng.display();
  Color green = style_.colors.toRGB(app::colors::green);
  for (auto& t : tiles_) {
    if (t.edge) t.edge->removeSelf();
    t.edge.reset();
    const int f = t.frame;
    // Bar centres in the tile's own coordinates (its origin is the cell's centre).
    struct Bar {
      double x, y, w, h;
    };
    std::vector<Bar> bars;
    // With 72-unit tiles this is 36 - 9 = 27, so a bar 10 thick covers 22 to 32 and ends at the
    // edge of the 64-wide face.
    const double in = kTile / 2 - kBarInset;
    // Frames count from 1, row by row: with 3 rows of 4, frames 1 to 4 are the top and 9 to 12 the
    // bottom.
    if (stage >= 1 && f <= imgCols)
      bars.push_back({0, -in, kTile, kBarThickness});
    else if (stage >= 3 && f > (imgRows - 1) * imgCols)
      bars.push_back({0, in, kTile, kBarThickness});
    // With 4 columns, frames 4, 8 and 12 are the right side and 1, 5 and 9 the left. The 1 %
    // imgCols lets the left test hold for a single column too, where the remainder is 0.
    if (stage >= 4 && f % imgCols == 0)
      bars.push_back({in, 0, kBarThickness, kTile});
    else if (stage >= 2 && f % imgCols == 1 % imgCols)
      bars.push_back({-in, 0, kBarThickness, kTile});
    if (bars.empty()) continue;
    t.edge = d.newGroup(t.group.get());
    t.edge->name = "edge";
    for (const Bar& b : bars) {
      auto r = d.newRect(t.edge.get(), b.x, b.y, b.w, b.h);
      r->fill = green;
      r->name = "bar";
    }
    // The bars follow the piece's outline.
    t.edge->mask = shapeMask(t.shapeInfo);
  }
}

// May be called more than once, as the destructor calls it again. The tweens are cancelled while
// the objects still exist, and the tile groups are cancelled by object as well, which also catches
// tweens that others put on them under another tag through tileAt().
void LetterBlockView::destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  tweens().cancelTag(tag_);
  shadowTweens_.clear();
  scaleTween_ = 0;
  for (auto& t : tiles_)
    if (t.group) tweens().cancel(t.group.get());
  removeEdge();
  group_->removeSelf();
  tiles_.clear();
  shadows_.clear();
}

BlockViewFactory blockViewFactory(BlockViewStyle& style, std::shared_ptr<Group> parent,
                                  std::shared_ptr<const ImageSheet> sheet) {
  // The factory keeps style by reference, so style must outlive it, while parent and sheet are
  // shared and kept alive. Empty cells are left out, which is how gaps in a block come about.
  return [&style, parent = std::move(parent), sheet = std::move(sheet)](Block& block) {
    std::vector<ViewCell> cells;
    for (int r = 1; r <= block.letters.rows(); ++r)
      for (int c = 1; c <= block.letters.cols(); ++c) {
        const Cell& cell = block.letters.at(r, c);
        if (cell.empty()) continue;
        cells.push_back({r, c, cell.letter, cell.frame});
      }
    auto view =
        std::make_unique<LetterBlockView>(style, parent.get(), block.rows, block.cols,
                                          std::move(cells), block.isPicture ? sheet : nullptr);
    // Placed without animation, so a new block does not slide in from the corner of the board.
    view->setPlace(block.row, block.col, false);
    return view;
  };
}

// Null when the block has no view or one of another kind, so callers have to test the result.
LetterBlockView* drawingOf(const Block& block) {
  return dynamic_cast<LetterBlockView*>(block.view());
}

}  // namespace velkoro::puzzle
