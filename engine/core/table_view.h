#pragma once
// A scrolling list of rows of given heights, drawn by the screen that owns it. A row's drawing is
// made (the render callback) when the row scrolls near the visible box and dropped again when it
// is far out of it, so a long list costs only what is on screen. A finger drags the rows, and on
// release they go on with the finger's speed and slow down; at an end they either stop dead (no
// bounce) or may be pulled past it and spring back. A touch on a row becomes a press only after a
// short delay, so a drag that starts on a row scrolls the list instead of pressing the row; a row
// is released (the tap that screens act on) only when the finger lifts without having dragged.
// The mouse wheel scrolls the list under the pointer.
//
// Positions: the list's box is left, top, width, height in its parent's coordinates; a row's group
// has its origin at the row's top-left corner, the row filling width x its height. The scroll
// offset is how far the content has moved up: 0 at the top, maxScroll() at the bottom.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/display.h"
#include "engine/core/tweens.h"

namespace velkoro::engine {

class Engine;

struct RowRenderEvent {
  Group& row;
  int index;  // from 1
  const nlohmann::json& params;
  double width, height;
};

enum class RowTouchPhase { Press, Release, Cancelled };

struct RowTouchEvent {
  RowTouchPhase phase;
  int index;  // from 1
  Group* row;
  const nlohmann::json& params;
};

struct TableViewOptions {
  double left = 0, top = 0, width = 800, height = 1422;
  // Empty room above the first row and below the last.
  double topPadding = 0, bottomPadding = 0;
  // Whether the rows may be pulled past an end (and spring back).
  bool bounce = true;
  // How long a finger must rest on a row before it counts as pressed.
  int64_t rowTouchDelay = 110;
  // Rows are made within this distance of the visible box and dropped beyond twice it.
  double renderMargin = 300;
  // How far a finger moves before its touch becomes a drag.
  double dragThreshold = 10;
  // The speed kept after each millisecond of free motion, and the speed (units per ms) below
  // which the motion stops.
  double decelerationPerMs = 0.997;
  double stopSpeed = 0.02;
  // Units scrolled by one wheel notch.
  double wheelStep = 120;
  std::function<void(RowRenderEvent&)> onRowRender;
  std::function<void(RowTouchEvent&)> onRowTouch;
};

class TableView {
 public:
  TableView(Engine& engine, Group* parent, TableViewOptions options);
  ~TableView();
  TableView(const TableView&) = delete;
  TableView& operator=(const TableView&) = delete;

  // Adds a row at the end; returns its index (from 1).
  int insertRow(double height, nlohmann::json params = nlohmann::json::object());
  void deleteAllRows();
  int numRows() const { return static_cast<int>(rows_.size()); }

  // The clipped box the list draws in, and the group that moves as it scrolls.
  const std::shared_ptr<Group>& view() const { return view_; }
  const std::shared_ptr<Group>& content() const { return content_; }
  // A row's drawing while it is made; null while it is not.
  Group* rowGroup(int index) const;
  // Top of a row in the content (the top padding included).
  double rowTop(int index) const;
  const nlohmann::json& rowParams(int index) const;
  // Padding, rows and padding.
  double contentHeight() const { return contentHeight_; }
  double height() const { return options_.height; }
  double width() const { return options_.width; }

  double scrollOffset() const { return offset_; }
  double maxScroll() const;
  // Scrolls so that the offset becomes y (within the ends); over `time` ms, at once for 0.
  void scrollToY(double y, int64_t time = 400, std::function<void()> onComplete = nullptr);
  // Brings a row's top to the top of the box.
  void scrollToIndex(int index, int64_t time = 400, std::function<void()> onComplete = nullptr);
  // Whether the rows are moving on their own (momentum, spring-back or a scroll-to).
  bool moving() const { return speed_ != 0 || springing_ || scrollTween_ != 0; }
  bool dragging() const { return dragging_; }
  // Stops any motion where the rows are.
  void stop();

  // Rows made and dropped so far (for tests and the curious).
  int rowsMade() const { return made_; }
  int rowsDropped() const { return dropped_; }

 private:
  struct Row {
    double top, height;
    nlohmann::json params;
    std::shared_ptr<Group> group;
  };
  void setOffset(double y);
  void refreshRows();
  void makeRow(int i);
  void dropRow(int i);
  int rowAt(double contentY) const;
  bool onTouch(TouchEvent& e);
  void onFrame(int64_t dt);
  bool onWheel(double x, double y, double notches);
  void pressNow();
  void cancelPress();
  void springBack();
  TweenId tweenOffset(double target, int64_t time, std::function<void()> done);
  void cancelScrollTween();
  double clampOffset(double y) const;

  Engine& eng_;
  TableViewOptions options_;
  std::shared_ptr<Group> view_, content_;
  std::shared_ptr<RectObject> hitArea_;
  std::vector<Row> rows_;
  double contentHeight_ = 0;
  double offset_ = 0;

  // The finger on the list.
  std::optional<int> finger_;
  double lastY_ = 0, grabOffset_ = 0, grabY_ = 0;
  bool dragging_ = false;
  int touchedRow_ = 0;    // the row under the finger when it went down, 0 for none
  bool pressed_ = false;  // whether that row has been told Press
  uint64_t pressTimer_ = 0;
  bool hadMotion_ = false;  // the finger stopped a motion: no row is touched
  // Recent finger positions (time, y), for the speed at release.
  std::vector<std::pair<int64_t, double>> samples_;

  double speed_ = 0;  // units per ms, positive scrolls down the list
  bool springing_ = false;
  TweenId scrollTween_ = 0, springTween_ = 0;
  uint64_t frameListener_ = 0, wheelListener_ = 0;
  int made_ = 0, dropped_ = 0;
  std::shared_ptr<TableView*> self_ = std::make_shared<TableView*>(this);
};

}  // namespace velkoro::engine
