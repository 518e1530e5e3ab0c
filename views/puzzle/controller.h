#pragma once
// Makes a level's blocks draggable. The controller owns the level's board, turns a finger's drag
// into block movement at the current zoom, slides the view while a block is held at a screen
// side, snaps a dropped block to the nearest free cells, and after each drop that found free
// cells hands the board's report to the level screen. It joins blocks when the level screen asks
// (it never decides by itself that blocks belong together) and offers the picture puzzles' edge
// marks and hint pair.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/display.h"
#include "engine/core/tweens.h"
#include "puzzle/block.h"
#include "puzzle/board.h"
#include "puzzle/drop_report.h"

namespace velkoro::engine {
class Engine;
}

namespace velkoro::puzzle {

class ZoomTouch;
class LetterBlockView;

// {left, top, right, bottom}.
struct DragBounds {
  DragBounds() = default;
  DragBounds(double l, double t, double r, double b) : left(l), top(t), right(r), bottom(b) {}
  // The same limits given as a box.
  DragBounds(const engine::Bounds& box)  // NOLINT: a box converts on purpose
      : left(box.xMin), top(box.yMin), right(box.xMax), bottom(box.yMax) {}
  double left = 0, top = 0, right = 0, bottom = 0;
};

struct ControllerParams {
  // The level's blocks: the level screen's own list, reordered in place after every drop.
  std::vector<BlockPtr>* blocks = nullptr;
  std::function<void(const DropReport&)> onBlockMoved;
  bool isImage = false;
  int imgRows = 0, imgCols = 0;
  // The group that holds the blocks.
  std::shared_ptr<engine::Group> parent;
  // Limits of vertical dragging, in the coordinates of the blocks group's parent.
  DragBounds bounds;
  // The level's zoom view; it must outlive the controller. Without one, nothing slides.
  ZoomTouch* zoomController = nullptr;
  // Dragging a block to a screen side slides the view.
  bool enableJump = true;
  // The "new" game mode: drops also report join candidates.
  bool gameMode = true;
  // Plays a named sound (the sound switch is the player's business, not the controller's).
  std::function<void(std::string_view)> playSound;
};

class Controller {
 public:
  Controller(engine::Engine& eng, ControllerParams params);
  ~Controller();
  Controller(const Controller&) = delete;
  Controller& operator=(const Controller&) = delete;

  // Moves the block to the cell with the short animation, places it on the board and rebuilds
  // its touch area.
  void setBlockPlace(Block& block, int row, int col);
  void setScale(double scale) { scale_ = scale > 0 ? scale : 1; }
  double scale() const { return scale_; }
  WrapperRect getWrapperRect() const { return board_.getWrapperRect(); }

  // Joins the blocks into one that takes the first block's id, stands where their cells stood
  // and is draggable. The caller destroys the old blocks and passes the new list to setBlocks.
  BlockPtr unifyBlocks(const std::vector<BlockPtr>& blocks);
  void setBlocks(std::vector<BlockPtr> list);
  const std::vector<BlockPtr>& blocks() const { return *blocks_; }

  void drawEdge(int stage);
  void removeEdge();
  // Two pieces that touch in the picture and are not yet joined, partner first, both set
  // shimmering; nothing when both already shimmer (or no such pair exists).
  std::optional<std::pair<BlockPtr, BlockPtr>> imageFindHintBlocks();

  Board& board() { return board_; }
  const Board& board() const { return board_; }
  bool sliding() const { return sliding_; }

  // The one touch handler of every block and touch area.
  bool blockTouchListener(const BlockPtr& block, engine::TouchEvent& e);

  // The snap offsets (row, column) tried in order, by where in its cell the block was dropped.
  static const std::vector<std::pair<int, int>>& snapOffsets(bool leftHalf, bool upperPart);

 private:
  enum class Zone { None, Left, Right };
  struct Start {
    double x = 0, y = 0;
  };
  struct Hooks {
    std::weak_ptr<Block> block;
    engine::ListenerId viewListener = 0;
    std::shared_ptr<engine::Group> touchArea;
  };

  void track(const BlockPtr& block);
  void untrack(Block& block);
  void buildTouchArea(Block& block);
  Zone zoneOf(double screenX) const;
  void startSlide(Block& block, Zone zone, bool bringSideIn);
  void stopSlide();
  bool snap(Block& block);
  void report(Block& block);
  void orderBlocks();
  void play(std::string_view sound);

  engine::Engine& eng_;
  std::vector<BlockPtr>* blocks_;
  std::vector<BlockPtr> ownBlocks_;  // used when no list is given
  std::function<void(const DropReport&)> onBlockMoved_;
  bool isImage_;
  int imgRows_, imgCols_;
  std::shared_ptr<engine::Group> parent_;
  DragBounds bounds_;
  ZoomTouch* zoom_;
  bool enableJump_;
  bool gameMode_;
  std::function<void(std::string_view)> playSound_;
  Board board_;
  double scale_ = 1;

  std::map<Block*, Hooks> hooks_;
  std::map<int, Start> starts_;  // by touch id
  Zone zone_ = Zone::None;
  bool sliding_ = false;
  engine::TweenId blockSlide_ = 0;
};

}  // namespace velkoro::puzzle
