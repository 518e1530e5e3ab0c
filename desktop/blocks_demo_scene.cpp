/*
 * Builds one zoomable play area that holds two small puzzles, and turns drops in either into
 * joined blocks. create() makes the style, then the area with its zoom, then the puzzles, which
 * rely on both. The two controllers are given the addresses of the scene's block lists and report
 * drops to onWordMoved() and onPictureMoved(); these choose the blocks that belong together, and
 * join() puts one block in their place. A zoom change goes through one listener to both
 * controllers and to the area group, so they keep the same scale.
 */
#include "desktop/blocks_demo_scene.h"

#include <algorithm>

#include "app/sounds.h"
#include "engine/core/engine.h"
#include "puzzle/block_view.h"
#include "puzzle/controller.h"
#include "puzzle/zoom_touch.h"

namespace velkoro::desktop {

using namespace velkoro::app;

using namespace velkoro::engine;
using puzzle::BlockPtr;
using puzzle::Cell;
using puzzle::Pos;

namespace {
// The picture puzzle: 3 columns and 2 rows of frames.
constexpr int kImgCols = 3, kImgRows = 2;
constexpr double kTile = puzzle::TILE_WIDTH;
constexpr const char* kPictureFile = "blocks-demo-picture.png";
// Where the picture puzzle's board starts, in content units from the top.
constexpr double kPictureTop = 700;

Cell letter(std::string l) {
  return Cell{std::move(l), {1}, 0};
}
// Frames are numbered from 1, left to right and then down, so with 3 columns frame 4 starts the
// second row. A letter cell carries 0 here instead.
Cell frame(int f) {
  return Cell{"", {}, f};
}
}  // namespace

BlocksDemoScene::BlocksDemoScene(std::function<void(std::string_view)> playSound)
    : playSound_(std::move(playSound)) {}

// The lambda keeps the bare pointer, so a non-null sounds must outlive this scene.
BlocksDemoScene::BlocksDemoScene(Sounds* sounds)
    : playSound_([sounds](std::string_view s) {
        if (sounds) sounds->play(s);
      }) {}

BlocksDemoScene::~BlocksDemoScene() {
  tearDown();
}

// Calling an empty std::function throws, hence the test.
void BlocksDemoScene::play(std::string_view sound) {
  if (playSound_) playSound_(sound);
}

// The order matters: buildArea() reads style_->letterFont, and both puzzles hang their groups in
// area_ and pass zoom_ to their controllers.
void BlocksDemoScene::create(const nlohmann::json&) {
  style_ = std::make_unique<puzzle::BlockViewStyle>(engine(), colors_);
  style_->setFoundColor("yellow.png");
  buildArea();
  buildWordPuzzle();
  buildPicturePuzzle();
}

// The group's origin lies at the content centre, so scaling it zooms about the middle of the
// screen. Children therefore subtract the centre: with centerY at 240, a text meant for content y
// 90 is placed at -150.
void BlocksDemoScene::buildArea() {
  Display& d = engine().display();
  const ContentArea& a = d.area();
  area_ = d.newGroup(&view());
  area_->name = "play area";
  area_->x = a.centerX();
  area_->y = a.centerY();
  ObjectPtr bg = d.newImageRect(area_.get(), "res/ui/bg_yellow.png", 2 * a.width, 2 * a.height);
  // When the image cannot be had, a plain yellow rectangle of the same size takes its place, so bg
  // is set from here on.
  if (!bg) {
    bg = d.newRect(area_.get(), 0, 0, 2 * a.width, 2 * a.height);
    bg->fill = colors_.toRGB(colors::yellow);
  }
  bg->name = "background";

  text::TextStyle ts;
  ts.family = style_->letterFont;
  ts.size = 40;
  ts.align = text::Align::Center;
  auto clue = d.newText(area_.get(), "أداة للكتابة", 0, 90 - a.centerY(), ts);
  clue->fill = colors_.toRGB(colors::darkBlue);
  auto hint = d.newText(area_.get(), "ركّب الصورة", 0, kPictureTop - 40 - a.centerY(), ts);
  hint->fill = colors_.toRGB(colors::darkBlue);

  // zoom_ is made before the two controllers, so a scale reported in between finds them null; the
  // tests allow for that.
  puzzle::ZoomListener l;
  l.onScaled = [this](double xs, double ys, bool animate) {
    if (wordController_) wordController_->setScale(xs);
    if (pictureController_) pictureController_->setScale(xs);
    // An earlier zoom animation still running would go on writing its own scale over the new one.
    engine().tweens().cancel(area_.get());
    if (animate) {
      engine().tweens().to(area_, {.props = {{Prop::XScale, xs}, {Prop::YScale, ys}},
                                   .time = 300,
                                   .easing = easing::inCirc});
    } else {
      area_->xScale = xs;
      area_->yScale = ys;
    }
  };
  // Double taps toggle: at the original scale the test is false and the area grows by 1.3; the
  // next one finds it larger than the original and resets it.
  l.onDoubleTap = [this](double scale, double, double) {
    if (!zoom_) return;
    if (scale > zoom_->orgImageScale)
      zoom_->reset(true);
    else
      zoom_->scaleBy(1.3, true);
  };
  zoom_ = std::make_unique<puzzle::ZoomTouch>(
      engine(), area_, l, puzzle::ZoomParams{1.5, 0.7, 0, a.width, 0, a.height});
}

// Positions in cells are inside the block and count from 1, while row and col place the whole
// block. A single frame cell makes the whole block a picture block.
BlockPtr BlocksDemoScene::addBlock(std::vector<BlockPtr>& list,
                                   const std::shared_ptr<Group>& parent,
                                   std::shared_ptr<const ImageSheet> sheet, int id, int row,
                                   int col, const std::vector<std::pair<Pos, Cell>>& cells) {
  puzzle::BlockParams p;
  bool picture = false;
  for (const auto& [pos, cell] : cells) {
    p.letters.set(pos.r, pos.c, cell);
    picture = picture || cell.isFrame();
  }
  p.row = row;
  p.col = col;
  p.puzzWords = words_;
  p.isPicture = picture;
  p.viewFactory = puzzle::blockViewFactory(*style_, parent, std::move(sheet));
  auto b = std::make_shared<puzzle::Block>(std::move(p));
  b->id = id;
  list.push_back(b);
  return b;
}

// words_ must be filled before the first addBlock(), which hands the shared list to the block.
void BlocksDemoScene::buildWordPuzzle() {
  const ContentArea& a = engine().display().area();
  wordGroup_ = engine().display().newGroup(area_.get());
  wordGroup_->name = "word blocks";
  // Block units are content units at the starting zoom.
  wordGroup_->x = -a.centerX();
  wordGroup_->y = -a.centerY();
  words_ = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"قلم"});
  remaining_ = {words_->begin(), words_->end()};
  // Read right to left: "قل" in one block, "م" in the other.
  addBlock(wordBlocks_, wordGroup_, nullptr, 1, 3, 6,
           {{{1, 1}, letter("ل")}, {{1, 2}, letter("ق")}});
  addBlock(wordBlocks_, wordGroup_, nullptr, 2, 6, 3, {{{1, 1}, letter("م")}});

  puzzle::ControllerParams p;
  // The controller gets the address of the member list, so wordBlocks_ must stay in place as long
  // as the controller lives.
  p.blocks = &wordBlocks_;
  p.onBlockMoved = [this](const puzzle::DropReport& r) { onWordMoved(r); };
  p.parent = wordGroup_;
  p.bounds = {-a.width, -a.height, a.width, a.height};
  p.zoomController = zoom_.get();
  p.enableJump = true;
  p.gameMode = true;
  p.playSound = [this](std::string_view s) { play(s); };
  wordController_ = std::make_unique<puzzle::Controller>(engine(), std::move(p));
}

// Draws a small landscape and captures it into the temporary folder, where the picture puzzle
// cuts it into frames. Without a renderer (tests) there is no picture; the pieces are then plain
// tiles.
std::shared_ptr<const ImageSheet> BlocksDemoScene::makePicture() {
  Display& d = engine().display();
  auto path = d.files().path(kPictureFile, Folder::Temporary);
  if (!path) return nullptr;
  auto pic = d.newGroup(&view());
  const double w = kImgCols * kTile, h = kImgRows * kTile;
  auto sky = d.newRect(pic.get(), w / 2, h / 2, w, h);
  sky->fill = colors_.toRGB("#8fd3f4");
  auto sun = d.newCircle(pic.get(), w - 40, 36, 22);
  sun->fill = colors_.toRGB(colors::yellow);
  auto ground = d.newRect(pic.get(), w / 2, h - 22, w, 44);
  ground->fill = colors_.toRGB(colors::green);
  auto house = d.newRect(pic.get(), 118, h - 58, 56, 44);
  house->fill = colors_.toRGB(colors::orange);
  auto roof = d.newRect(pic.get(), 118, h - 84, 40, 40);
  // A 40-unit square turned by 45 degrees is a diamond about 57 wide, matching the 56-unit house.
  // Its centre is 4 above the wall's top edge at h - 80, so its lower half overlaps the wall.
  roof->rotation = 45;
  roof->fill = colors_.toRGB(colors::red);
  auto door = d.newRect(pic.get(), 118, h - 46, 14, 20);
  door->fill = colors_.toRGB(colors::darkBlue);
  auto crown = d.newCircle(pic.get(), 42, h - 70, 26);
  crown->fill = colors_.toRGB("#2e9e5b");
  auto trunk = d.newRect(pic.get(), 42, h - 38, 8, 24);
  trunk->fill = colors_.toRGB("#8a5a2b");
  // The drawing hangs in the scene's view just for the capture. It is removed before the result is
  // tested, so a failed capture leaves nothing on the screen either.
  bool ok = engine().backend().capture(*pic, d.area(), *path);
  pic->removeSelf();
  if (!ok) return nullptr;
  // Frames are measured in the file's own pixels, which need not match content units: a 300 by 200
  // capture gives six frames of 100 by 100. A file smaller than the grid would give frames of size
  // 0 and is refused.
  auto size = d.imageSize(*path);
  if (!size || size->width < kImgCols || size->height < kImgRows) return nullptr;
  return d.newImageSheet(kPictureFile, size->width / kImgCols, size->height / kImgRows,
                         kImgCols * kImgRows, Folder::Temporary);
}

// The sheet may be null; the blocks are built all the same, since their cells come from the frame
// numbers.
void BlocksDemoScene::buildPicturePuzzle() {
  const ContentArea& a = engine().display().area();
  auto sheet = makePicture();
  pictureGroup_ = engine().display().newGroup(area_.get());
  pictureGroup_->name = "picture blocks";
  pictureGroup_->x = -a.centerX();
  pictureGroup_->y = kPictureTop - a.centerY();
  // Frames 1 2 3 over 4 5 6, cut into an L, a bar and a single piece.
  addBlock(pictureBlocks_, pictureGroup_, sheet, 1, 1, 2,
           {{{1, 1}, frame(1)}, {{1, 2}, frame(2)}, {{2, 1}, frame(4)}});
  addBlock(pictureBlocks_, pictureGroup_, sheet, 2, 1, 8, {{{1, 1}, frame(3)}, {{2, 1}, frame(6)}});
  // Frame 5 is the piece missing from the L's inner corner, at row 2, column 2 of that block.
  addBlock(pictureBlocks_, pictureGroup_, sheet, 3, 5, 5, {{{1, 1}, frame(5)}});

  puzzle::ControllerParams p;
  p.blocks = &pictureBlocks_;
  p.onBlockMoved = [this](const puzzle::DropReport& r) { onPictureMoved(r); };
  p.isImage = true;
  p.imgRows = kImgRows;
  p.imgCols = kImgCols;
  p.parent = pictureGroup_;
  p.bounds = {-a.width, -a.height, a.width, a.height};
  p.zoomController = zoom_.get();
  p.enableJump = true;
  p.playSound = [this](std::string_view s) { play(s); };
  pictureController_ = std::make_unique<puzzle::Controller>(engine(), std::move(p));
}

// Returns null, with the parts still alive, when the controller cannot unify them. The parts are
// destroyed after the joined block exists, and the remaining blocks are gathered in a separate
// vector because the controller was given the address of list; setBlocks() puts the new set in
// place.
BlockPtr BlocksDemoScene::join(puzzle::Controller& c, std::vector<BlockPtr>& list,
                               const std::vector<BlockPtr>& parts) {
  BlockPtr joined = c.unifyBlocks(parts);
  if (!joined) return nullptr;
  std::vector<BlockPtr> rest;
  for (const BlockPtr& b : list)
    if (std::find(parts.begin(), parts.end(), b) == parts.end()) rest.push_back(b);
  rest.push_back(joined);
  for (const BlockPtr& b : parts) b->destroy();
  c.setBlocks(std::move(rest));
  return joined;
}

// A word counts as found when the report lists it with a "v" at its end, so "قلم" is looked up as
// "قلمv". The hits are collected first because erasing from remaining_ while looping over it would
// invalidate the iterator.
void BlocksDemoScene::onWordMoved(const puzzle::DropReport& r) {
  std::vector<std::string> found;
  for (const std::string& w : remaining_)
    if (std::find(r.words.begin(), r.words.end(), w + "v") != r.words.end()) found.push_back(w);
  if (found.empty()) {
    play(sounds::blockDown);
    return;
  }
  play(sounds::correct);
  for (const std::string& w : found) {
    remaining_.erase(w);
    auto tiles = wordController_->board().getBlocks(w);
    if (!tiles) continue;
    std::vector<BlockPtr> parts;
    // Several tiles of a word can lie on one block; the second find keeps that block from being
    // listed twice.
    for (const puzzle::WordTile& t : *tiles)
      for (const BlockPtr& b : wordBlocks_)
        if (b.get() == t.block && std::find(parts.begin(), parts.end(), b) == parts.end())
          parts.push_back(b);
    // A word that lies within a single block needs no joining, though it is already struck off
    // remaining_.
    if (parts.size() < 2) continue;
    BlockPtr joined = join(*wordController_, wordBlocks_, parts);
    if (!joined) continue;
    // Positions are asked of the joined block, as the parts' own coordinates no longer apply.
    const std::vector<Pos>* positions = joined->getWordPositions(w);
    if (auto* v = puzzle::drawingOf(*joined); v && positions) v->markCorrect(*positions, 0, true);
  }
}

// An empty group means that nothing fitted. The group holds bare pointers, so the owning ones are
// looked up in pictureBlocks_, which keeps the parts alive while the list is replaced.
void BlocksDemoScene::onPictureMoved(const puzzle::DropReport& r) {
  if (r.group.empty()) {
    play(sounds::blockDown);
    return;
  }
  play(sounds::correct);
  std::vector<BlockPtr> parts;
  for (const BlockPtr& b : pictureBlocks_)
    if (std::find(r.group.begin(), r.group.end(), b.get()) != r.group.end()) parts.push_back(b);
  BlockPtr joined = join(*pictureController_, pictureBlocks_, parts);
  if (!joined) return;
  // A joined block may have holes: the L and the bar together span 2 rows and 3 columns but fill
  // five cells, so empty ones are skipped.
  std::vector<Pos> cells;
  for (int row = 1; row <= joined->rows; ++row)
    for (int col = 1; col <= joined->cols; ++col)
      if (!joined->letters.at(row, col).empty()) cells.push_back({row, col});
  if (auto* v = puzzle::drawingOf(*joined)) v->markCorrect(cells, 0, false);
}

void BlocksDemoScene::show(Phase phase, const nlohmann::json&) {
  if (phase != Phase::Did) return;
  // Blocks appear one after another across both lists: two word blocks at 0 and 150, then three
  // picture blocks at 300, 450 and 600.
  int64_t delay = 0;
  for (auto* list : {&wordBlocks_, &pictureBlocks_})
    for (const BlockPtr& b : *list) {
      if (auto* v = puzzle::drawingOf(*b)) v->showUp(delay);
      delay += 150;
    }
}

// A slide still running would go on moving the area while the scene is leaving.
void BlocksDemoScene::hide(Phase phase) {
  if (phase == Phase::Will && zoom_) zoom_->stopSliding();
}

// Controllers go first, because they were given zoom_ and the addresses of the lists; the style
// goes last, because the blocks' views were made with it. Both destroy() and the destructor come
// here, and a second pass finds empty lists and null pointers.
void BlocksDemoScene::tearDown() {
  wordController_.reset();
  pictureController_.reset();
  for (auto* list : {&wordBlocks_, &pictureBlocks_}) {
    for (const BlockPtr& b : *list) b->destroy();
    list->clear();
  }
  zoom_.reset();
  style_.reset();
}

void BlocksDemoScene::destroy() {
  tearDown();
}

}  // namespace velkoro::desktop
