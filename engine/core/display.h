#pragma once
// The display tree: groups, images, texts and shapes, with the transform, hit-test and listener
// machinery every screen relies on. Objects are shared: a tween or a timer callback may still hold
// one after it has been removed, so removal only marks it and detaches it from its parent.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/input_events.h"
#include "engine/text/text_layout.h"

namespace velkoro::engine {

class Group;

enum class Kind { Group, Image, Text, Rect, RoundedRect, Circle, Snapshot, Emitter };

// Properties a tween can drive directly.
enum class Prop {
  X,
  Y,
  Rotation,
  XScale,
  YScale,
  Alpha,
  Width,
  Height,
  MaskX,
  MaskY,
  MaskScaleX,
  MaskScaleY,
  MaskRotation,
  Brightness,
};

// An image mask: white where the object shows, transparent where it is hidden. Its transform is
// relative to the masked object's own origin.
struct Mask {
  std::string path;  // full path of the mask image
  double x = 0, y = 0, xScale = 1, yScale = 1, rotation = 0;
  int width = 0, height = 0;  // natural size of the mask image
};

class DisplayObject;

// How an object takes part in the layout check (comm/layout_check.h), set where the screen is
// built. keepClear: the object counts as one of the screen's items although it takes no taps (a
// row's picture, a lock): no other item may cover it. round: its shape is the disc inscribed in
// its box (a round button), so boxes that only meet in its corners do not overlap it. bleeds: it
// is meant to run past the screen's edge (a tab glued to the side). sitsOn: the item this one is
// drawn over on purpose (a label on its plate, a badge on its button); the two may overlap, and a
// text that sits on a plate keeps its lines inside it. notice: a passing notice drawn over the
// screen for a moment (an unlocked achievement's banner): it may cover the screen's texts, never
// its buttons.
struct LayoutMarks {
  bool keepClear = false;
  bool round = false;
  bool bleeds = false;
  bool notice = false;
  std::weak_ptr<const DisplayObject> sitsOn;
};

using ListenerId = uint64_t;
using TouchListener = std::function<bool(TouchEvent&)>;
using TapListener = std::function<bool(TapEvent&)>;

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  explicit DisplayObject(Kind k) : kind_(k), serial_(nextSerial()) {}
  virtual ~DisplayObject() = default;
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  Kind kind() const { return kind_; }

  // Transform and appearance, in the parent's coordinates.
  double x = 0, y = 0;
  double rotation = 0;  // degrees, clockwise
  double xScale = 1, yScale = 1;
  double alpha = 1;
  double anchorX = 0.5, anchorY = 0.5;  // ignored by groups, whose origin is their anchor
  bool isVisible = true;
  bool isHitTestable = false;  // receive hits even while invisible
  Color fill;                  // shapes: fill colour; images and texts: tint
  // Filters. Brightness adds white (0 none, 1 full white); on a group or a snapshot it adds to
  // everything drawn in it. Scatter (images only) draws the picture as through frosted glass,
  // each pixel taken from a nearby one (engine/core/filters.h); 0 is none.
  double brightness = 0;
  double scatter = 0;
  Color strokeColor{0, 0, 0, 1};
  double strokeWidth = 0;
  std::optional<Mask> mask;
  std::string name;  // for the text dump and debugging
  // A slow ambient animation (fireflies drifting over a menu): a window may show its changes at
  // a lower frame rate while nothing else on screen changes.
  bool ambient = false;
  // Marks the layout check reads (comm/layout_check.h).
  LayoutMarks marks;

  // Own size; groups report their content size and ignore setting.
  virtual double width() const { return width_; }
  virtual double height() const { return height_; }
  virtual void setWidth(double w) { width_ = w; }
  virtual void setHeight(double h) { height_ = h; }

  double get(Prop p) const;
  void set(Prop p, double v);

  Group* parent() const { return parent_; }
  bool removed() const { return removed_; }
  // Detaches from the parent and marks this object and everything below it as removed.
  void removeSelf();
  void toFront();
  void toBack();

  // Bounds of the object's own geometry in its local coordinates (anchor applied).
  virtual Bounds localBounds() const;
  // Bounds in content coordinates, including children for groups.
  Bounds contentBounds() const;
  Affine localTransform() const { return Affine::trs(x, y, rotation, xScale, yScale); }
  Affine contentTransform() const;  // local -> content
  Point localToContent(Point p) const { return contentTransform().apply(p); }
  Point contentToLocal(Point p) const { return contentTransform().inverse().apply(p); }

  // Whether the object can take hits at all (visible, or explicitly hit-testable).
  bool hittable() const { return (isVisible && alpha > 0) || isHitTestable; }
  // Whether a content point lies on this object's own geometry (children not included).
  virtual bool hitsSelf(Point content) const;

  ListenerId addTouchListener(TouchListener fn);
  ListenerId addTapListener(TapListener fn);
  void removeListener(ListenerId id);
  bool hasTouchListeners() const { return !touch_.empty(); }
  bool hasTapListeners() const { return !tap_.empty(); }
  // Calls the listeners in the order they were added until one returns true.
  bool dispatchTouch(TouchEvent& e);
  bool dispatchTap(TapEvent& e);

  // Bumped on every change that invalidates cached drawing (text, size, path ...).
  uint64_t revision() const { return revision_; }
  // Different for every object the process makes: with the revision it names what a text or a
  // snapshot shows, where another object at the same revision would show something else.
  uint64_t serial() const { return serial_; }

 protected:
  void touchRevision() { ++revision_; }
  double width_ = 0, height_ = 0;

 private:
  friend class Group;
  void markRemoved();
  static uint64_t nextSerial();
  Kind kind_;
  uint64_t serial_;
  Group* parent_ = nullptr;
  bool removed_ = false;
  uint64_t revision_ = 0;
  template <class F>
  struct Entry {
    ListenerId id;
    F fn;
  };
  std::vector<Entry<TouchListener>> touch_;
  std::vector<Entry<TapListener>> tap_;
};

using ObjectPtr = std::shared_ptr<DisplayObject>;

class Group : public DisplayObject {
 public:
  Group() : DisplayObject(Kind::Group) {}
  ~Group() override;

  // Inserts at the top, or at a 1-based index; the child leaves its old parent first.
  void insert(const ObjectPtr& child);
  void insert(int index, const ObjectPtr& child);
  void remove(DisplayObject* child);  // detaches without marking removed
  int numChildren() const { return static_cast<int>(children_.size()); }
  const ObjectPtr& child(int i) const { return children_.at(i); }  // 0-based
  const std::vector<ObjectPtr>& children() const { return children_; }
  int indexOf(const DisplayObject* child) const;  // 0-based, -1 when absent

  double width() const override { return contentBounds().width(); }
  double height() const override { return contentBounds().height(); }
  void setWidth(double) override {}
  void setHeight(double) override {}
  Bounds localBounds() const override { return {}; }
  bool hitsSelf(Point) const override { return false; }

  // Clips children to a box in local coordinates (a scrolling view uses it).
  std::optional<Bounds> clip;

 private:
  friend class DisplayObject;
  std::vector<ObjectPtr> children_;
};

class RectObject : public DisplayObject {
 public:
  RectObject(double w, double h) : DisplayObject(Kind::Rect) {
    width_ = w;
    height_ = h;
  }
};

class RoundedRectObject : public DisplayObject {
 public:
  RoundedRectObject(double w, double h, double r) : DisplayObject(Kind::RoundedRect), radius(r) {
    width_ = w;
    height_ = h;
  }
  double radius;
};

class CircleObject : public DisplayObject {
 public:
  explicit CircleObject(double r) : DisplayObject(Kind::Circle) { setRadius(r); }
  double radius() const { return width_ / 2; }
  void setRadius(double r) {
    width_ = height_ = 2 * r;
    touchRevision();
  }
  bool hitsSelf(Point content) const override;
};

// A frame of an image sheet, in pixels of the sheet image.
struct SheetFrame {
  int x = 0, y = 0, width = 0, height = 0;
};

struct ImageSheet {
  std::string path;
  int width = 0, height = 0;  // of the whole sheet image
  std::vector<SheetFrame> frames;
};

class ImageObject : public DisplayObject {
 public:
  ImageObject(std::string path, int naturalW, int naturalH)
      : DisplayObject(Kind::Image),
        path_(std::move(path)),
        naturalW_(naturalW),
        naturalH_(naturalH) {
    width_ = naturalW;
    height_ = naturalH;
  }
  ImageObject(std::shared_ptr<const ImageSheet> sheet, int frame);

  const std::string& path() const { return path_; }
  int naturalWidth() const { return naturalW_; }
  int naturalHeight() const { return naturalH_; }
  const std::shared_ptr<const ImageSheet>& sheet() const { return sheet_; }
  int frame() const { return frame_; }  // 1-based, 0 without a sheet
  // Shows another frame of the sheet; the size becomes that frame's.
  void setFrame(int frame);
  // The source rectangle in the image file.
  SheetFrame source() const;

 private:
  std::string path_;
  int naturalW_, naturalH_;
  std::shared_ptr<const ImageSheet> sheet_;
  int frame_ = 0;
};

// Text with a named font family. Its size is the layout's; with a box the lines wrap inside it.
class TextObject : public DisplayObject {
 public:
  TextObject(text::TextEngine* engine, std::string text, text::TextStyle style);

  const std::string& text() const { return text_; }
  void setText(std::string t);
  const text::TextStyle& style() const { return style_; }
  void setSize(double size);
  void setStyle(text::TextStyle style);
  double size() const { return style_.size; }

  double width() const override;
  double height() const override;
  void setWidth(double) override {}
  void setHeight(double) override {}
  const text::TextLayout& layout() const;
  text::TextEngine* engine() const { return engine_; }

 private:
  text::TextEngine* engine_;
  std::string text_;
  text::TextStyle style_;
  mutable std::shared_ptr<const text::TextLayout> layout_;
};

// A group drawn into a texture of its own size; what its group shows is frozen until invalidate().
class SnapshotObject : public DisplayObject {
 public:
  SnapshotObject(double w, double h);
  Group& group() { return *group_; }
  const Group& group() const { return *group_; }
  const std::shared_ptr<Group>& groupPtr() const { return group_; }
  void invalidate() { touchRevision(); }

 private:
  std::shared_ptr<Group> group_;
};

// Finds the objects under a content point, front to back: children before their groups.
void hitTest(const DisplayObject& root, Point content, std::vector<DisplayObject*>& out);

// A readable dump of the tree (kind, name, position, size, alpha, text) for tests and debugging.
std::string dumpTree(const DisplayObject& root, int maxDepth = 64);

}  // namespace velkoro::engine
