#pragma once
// How a block is drawn and animated: one tile per cell whose outline follows the block's shape, a
// soft shadow under it, the letter or the picture frame on each tile, and the effects that the
// controller and the level screen call (lift, flash, found-word marks, hint shimmer, picture
// edges). The drawing is a group in its parent's coordinates with its origin at the top-left
// corner of the block's grid; each cell is a square of TILE_WIDTH.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/colors.h"
#include "engine/core/display.h"
#include "engine/core/tweens.h"
#include "puzzle/block.h"
#include "puzzle/tile_shape.h"

namespace velkoro::engine {
class Engine;
}

namespace velkoro::puzzle {

inline constexpr std::string_view kDefaultFoundColor = "#FFE158";

// What every block of a level shares: the engine, the colour converter, the letters' font and
// the colour of found words.
class BlockViewStyle {
 public:
  BlockViewStyle(engine::Engine& eng, app::Colors& colors) : eng(eng), colors(colors) {}
  // The level's background picture decides the colour of found words.
  void setFoundColor(std::string_view backgroundName);
  const std::string& targetColor() const { return targetColor_; }

  engine::Engine& eng;
  app::Colors& colors;
  std::string letterFont = "Frutiger LT Arabic";  // the game's `bold` family

 private:
  std::string targetColor_{kDefaultFoundColor};
};

// One non-empty cell of a block, 1-based in the block's grid. Word puzzles give the letter,
// picture puzzles the frame number (1-based, left to right, top to bottom in the picture).
struct ViewCell {
  int row = 1, col = 1;
  std::string letter;
  int frame = 0;
};

class LetterBlockView : public BlockView {
 public:
  struct Tile {
    int row = 0, col = 0;
    int shape = 0;  // neighbour code
    Shape shapeInfo;
    int corners = 0;                       // filledCorners of its cell
    std::shared_ptr<engine::Group> group;  // centred on its cell in the tiles layer
    engine::ObjectPtr bg;                  // the shape picture, or the picture's frame
    std::shared_ptr<engine::TextObject> letter;
    std::string letterText;
    int frame = 0;
    std::shared_ptr<engine::Group> edge;  // picture edge bars, when drawn
    std::string color;                    // the found colour it took, "" while none
  };
  struct ShadowPiece {
    int row = 0, col = 0;
    engine::ObjectPtr piece;
  };

  // sheet: the picture's frames for picture blocks, null for letter blocks. Cells with frame
  // numbers and no letters make a picture block even without a sheet (plain tiles stand in).
  LetterBlockView(BlockViewStyle& style, engine::Group* parent, int rows, int cols,
                  std::vector<ViewCell> cells, std::shared_ptr<const engine::ImageSheet> sheet);
  ~LetterBlockView() override;
  LetterBlockView(const LetterBlockView&) = delete;
  LetterBlockView& operator=(const LetterBlockView&) = delete;

  const std::shared_ptr<engine::Group>& group() const { return group_; }
  engine::Group& shadowLayer() { return *shadowLayer_; }
  engine::Group& tilesLayer() { return *tilesLayer_; }
  bool isPicture() const { return picture_; }
  bool destroyed() const { return destroyed_; }
  int rows() const { return rows_; }
  int cols() const { return cols_; }

  // Tiles in creation order: rows from the top, each from right to left.
  const std::vector<Tile>& tiles() const { return tiles_; }
  const std::vector<ShadowPiece>& shadows() const { return shadows_; }
  Tile* tileAt(int row, int col);
  // The tile's group (what the effects scale), or nullptr.
  engine::DisplayObject* tileAt(Pos p) override;
  void forEach(const std::function<void(Tile&)>& fn);

  // Moves the drawing to (x, y) in its parent, by an 80 ms out-sine tween when animated.
  void moveTo(double x, double y, bool animate);
  // The same for the board cell of the grid's top-left corner.
  void setPlace(int row, int col, bool animate) override;
  // Stops a move in progress where it is (a finger took the block).
  void stopMoving();
  // The colours of a tile's background and letter.
  void setFillColor(Tile& t, const engine::Color& c);
  void setTextColor(Tile& t, const engine::Color& c);

  void showUp(int64_t delay);
  void selected();
  void unselected();
  void enlightShadow(bool quick);
  // Positions are {row, col} in the block's grid, 1-based.
  void markPositions(const std::vector<Pos>& positions, int64_t delay);
  void markTile(int row, int col, int64_t delay = 0, std::string_view color = app::colors::yellow);
  void markTiles(int64_t delay, std::function<void()> done);
  bool markImageHint(int64_t delay = 0);
  bool shimmering() const { return shimmering_; }
  void markFoundWord(const std::vector<Pos>& positions);
  void markCorrect(const std::vector<Pos>& positions, int64_t delay = 0, bool colourIt = false);
  void drawEdge(int stage, int imgRows, int imgCols);
  void removeEdge();
  // Stops the effects and removes the drawing.
  void destroy() override;

 private:
  void buildLetterTile(Tile& t);
  void buildPictureTile(Tile& t);
  engine::ObjectPtr shapeImage(engine::Group* parent, const Shape& s, std::string_view folder,
                               int corners = 0);
  std::optional<engine::Mask> shapeMask(const Shape& s);
  void stopScaleTween();
  void stopShadowTweens();
  void restoreShadows(int64_t fadeMs);
  void shimmer(int64_t delay);
  engine::Tweens& tweens();
  const std::string& tag() const { return tag_; }

  BlockViewStyle& style_;
  std::shared_ptr<const engine::ImageSheet> sheet_;
  bool picture_;
  int rows_, cols_;
  std::shared_ptr<engine::Group> group_, shadowLayer_, tilesLayer_;
  std::vector<Tile> tiles_;
  std::vector<ShadowPiece> shadows_;
  bool destroyed_ = false;
  bool shimmering_ = false;
  engine::TweenId moveTween_ = 0;
  engine::TweenId scaleTween_ = 0;             // the tiles layer's selection scale
  std::vector<engine::TweenId> shadowTweens_;  // the shadow layer's offset, flash and return
  std::string tag_;  // tags every tween of this block, so destroy() can stop them all
};

// Makes the views of one level's blocks inside parent: letter tiles, or the picture's frames when
// a sheet is given. A joined block is drawn by the same factory as the first block of its join.
BlockViewFactory blockViewFactory(BlockViewStyle& style, std::shared_ptr<engine::Group> parent,
                                  std::shared_ptr<const engine::ImageSheet> sheet = nullptr);
// The drawing of a block made by such a factory, or nullptr.
LetterBlockView* drawingOf(const Block& block);

}  // namespace velkoro::puzzle
