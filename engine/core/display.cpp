/*
 * Implements the display tree: property access, child order, bounds and hit testing through
 * composed transforms, and listener dispatch. Groups share ownership of their children while the
 * link back to the parent is a plain pointer, so insert, remove and the group's destructor keep
 * the two in step. Hit testing only collects the objects under a point; listeners run in a
 * separate step, through dispatchTouch and dispatchTap. Texts take their size from a layout made
 * on demand, sheet images from the chosen frame.
 */
#include "engine/core/display.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <sstream>

namespace velkoro::engine {

namespace {
// One counter serves touch and tap listeners alike, so removeListener can search both lists with
// an id and never hit the wrong listener. Ids begin at 1.
ListenerId nextListenerId() {
  static ListenerId next = 0;
  return ++next;
}
}  // namespace

const char* toString(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began:
      return "began";
    case TouchPhase::Moved:
      return "moved";
    case TouchPhase::Ended:
      return "ended";
    case TouchPhase::Cancelled:
      return "cancelled";
  }
  return "?";
}

double DisplayObject::get(Prop p) const {
  switch (p) {
    case Prop::X:
      return x;
    case Prop::Y:
      return y;
    case Prop::Rotation:
      return rotation;
    case Prop::XScale:
      return xScale;
    case Prop::YScale:
      return yScale;
    case Prop::Alpha:
      return alpha;
    case Prop::Width:
      return width();
    case Prop::Height:
      return height();
    case Prop::MaskX:
      // Without a mask the mask properties read as neutral values: position 0, scale 1, rotation
      // 0.
      return mask ? mask->x : 0;
    case Prop::MaskY:
      return mask ? mask->y : 0;
    case Prop::MaskScaleX:
      return mask ? mask->xScale : 1;
    case Prop::MaskScaleY:
      return mask ? mask->yScale : 1;
    case Prop::MaskRotation:
      return mask ? mask->rotation : 0;
    case Prop::Brightness:
      return brightness;
  }
  return 0;
}

void DisplayObject::set(Prop p, double v) {
  switch (p) {
    case Prop::X:
      x = v;
      break;
    case Prop::Y:
      y = v;
      break;
    case Prop::Rotation:
      rotation = v;
      break;
    case Prop::XScale:
      xScale = v;
      break;
    case Prop::YScale:
      yScale = v;
      break;
    case Prop::Alpha:
      alpha = std::clamp(v, 0.0, 1.0);
      break;
    case Prop::Width:
      setWidth(v);
      break;
    case Prop::Height:
      setHeight(v);
      break;
    case Prop::MaskX:
      // Without a mask the write is dropped; a mask put on later does not receive the value.
      if (mask) mask->x = v;
      break;
    case Prop::MaskY:
      if (mask) mask->y = v;
      break;
    case Prop::MaskScaleX:
      if (mask) mask->xScale = v;
      break;
    case Prop::MaskScaleY:
      if (mask) mask->yScale = v;
      break;
    case Prop::MaskRotation:
      if (mask) mask->rotation = v;
      break;
    case Prop::Brightness:
      brightness = v;
      break;
  }
}

// Goes down through groups, so that insert() refuses the descendants too. They stay in their
// group's child list; what they lose at once is their listeners.
void DisplayObject::markRemoved() {
  removed_ = true;
  touch_.clear();
  tap_.clear();
  if (kind_ == Kind::Group) {
    for (auto& c : static_cast<Group*>(this)->children_) c->markRemoved();
  }
}

uint64_t DisplayObject::nextSerial() {
  static std::atomic<uint64_t> serials{0};
  return ++serials;
}

// Final, unlike Group::remove(): the object cannot be inserted again. It must be owned by a shared
// pointer, or shared_from_this() throws. A second call does nothing.
void DisplayObject::removeSelf() {
  if (removed_) return;
  // Keep ourselves alive while the parent drops its reference.
  auto self = shared_from_this();
  if (parent_) parent_->remove(this);
  markRemoved();
}

void DisplayObject::toFront() {
  if (!parent_) return;
  auto& v = parent_->children_;
  auto it =
      std::find_if(v.begin(), v.end(), [this](const ObjectPtr& p) { return p.get() == this; });
  // The last child is the front one. Moving B in A B C D gives A C D B, so the others keep their
  // order.
  if (it != v.end()) std::rotate(it, it + 1, v.end());
}

void DisplayObject::toBack() {
  if (!parent_) return;
  auto& v = parent_->children_;
  auto it =
      std::find_if(v.begin(), v.end(), [this](const ObjectPtr& p) { return p.get() == this; });
  // Moving C in A B C D gives C A B D.
  if (it != v.end()) std::rotate(v.begin(), it, it + 1);
}

// The anchor point is the local origin: a 100 by 40 object with both anchors at 0.5 spans -50 to
// 50 and -20 to 20.
Bounds DisplayObject::localBounds() const {
  Bounds b;
  double w = width(), h = height();
  b.add(Point{-anchorX * w, -anchorY * h});
  b.add(Point{(1 - anchorX) * w, (1 - anchorY) * h});
  return b;
}

// Each ancestor is multiplied in on the left, so a point passes through the object's own transform
// first and the root's last.
Affine DisplayObject::contentTransform() const {
  Affine m = localTransform();
  for (const Group* p = parent_; p; p = p->parent_) m = p->localTransform() * m;
  return m;
}

namespace {
// A group adds only what its descendants cover, so an empty one adds nothing. Visibility and clips
// are not looked at: hidden children count as well.
void addBounds(const DisplayObject& o, const Affine& toContent, Bounds& out) {
  if (o.kind() == Kind::Group) {
    const auto& g = static_cast<const Group&>(o);
    for (const auto& c : g.children()) addBounds(*c, toContent * c->localTransform(), out);
  } else {
    out.add(toContent.map(o.localBounds()));
  }
}
}  // namespace

Bounds DisplayObject::contentBounds() const {
  Bounds out;
  addBounds(*this, contentTransform(), out);
  return out;
}

// Takes the point into the object's own space, so a rotated object is tested against its turned
// box and not an upright one around it. A scale of zero leaves no inverse, and so no hit.
bool DisplayObject::hitsSelf(Point content) const {
  Affine m = contentTransform();
  if (!m.invertible()) return false;
  return localBounds().contains(m.inverse().apply(content));
}

bool CircleObject::hitsSelf(Point content) const {
  Affine m = contentTransform();
  if (!m.invertible()) return false;
  Point p = m.inverse().apply(content);
  double r = radius();
  // Circles are centred on their anchor point like any other shape.
  double cx = (0.5 - anchorX) * 2 * r, cy = (0.5 - anchorY) * 2 * r;
  // Compares squares, which spares a root; the rim counts as inside. With radius 10 and anchorX 0
  // the centre lies at x = 10, with anchorX 0.5 at 0.
  return (p.x - cx) * (p.x - cx) + (p.y - cy) * (p.y - cy) <= r * r;
}

ListenerId DisplayObject::addTouchListener(TouchListener fn) {
  ListenerId id = nextListenerId();
  touch_.push_back({id, std::move(fn)});
  return id;
}

ListenerId DisplayObject::addTapListener(TapListener fn) {
  ListenerId id = nextListenerId();
  tap_.push_back({id, std::move(fn)});
  return id;
}

void DisplayObject::removeListener(ListenerId id) {
  std::erase_if(touch_, [id](const auto& e) { return e.id == id; });
  std::erase_if(tap_, [id](const auto& e) { return e.id == id; });
}

namespace {
// Listeners may add or remove listeners (or remove the object) while they run, so iterate over a
// copy of the ids and look each one up before calling it.
template <class Vec, class Ev>
bool dispatchTo(DisplayObject* self, Vec& listeners, Ev& e) {
  if (listeners.empty()) return false;
  // A listener may drop the last other reference to the object, and the list being walked would go
  // with it.
  auto keep = self->shared_from_this();
  std::vector<ListenerId> ids;
  for (auto& l : listeners) ids.push_back(l.id);
  e.target = self;
  for (ListenerId id : ids) {
    auto it =
        std::find_if(listeners.begin(), listeners.end(), [id](auto& l) { return l.id == id; });
    // Taken off by an earlier listener of this round. One added during the round is not among the
    // ids and waits for the next event.
    if (it == listeners.end()) continue;
    auto fn = it->fn;  // the listener may remove itself
    // The first listener to return true takes the event; the ones after it are not called.
    if (fn(e)) return true;
  }
  return false;
}
}  // namespace

bool DisplayObject::dispatchTouch(TouchEvent& e) {
  return dispatchTo(this, touch_, e);
}
bool DisplayObject::dispatchTap(TapEvent& e) {
  return dispatchTo(this, tap_, e);
}

// A child may live on through another shared pointer and must not keep a pointer to the destroyed
// group.
Group::~Group() {
  for (auto& c : children_) c->parent_ = nullptr;
}

void Group::insert(const ObjectPtr& child) {
  insert(numChildren() + 1, child);
}

// Indexes count from 1, and those out of range go to the nearer end.
void Group::insert(int index, const ObjectPtr& child) {
  // A removed object stays removed: a tween or timer may still be finishing with it.
  if (!child || child.get() == this || child->removed_) return;
  auto keep = child;
  if (child->parent_) child->parent_->remove(child.get());
  // Clamped after the child has left its old place: moving the first of three children to index 4
  // leaves two, so 4 becomes 3, the end.
  index = std::clamp(index, 1, numChildren() + 1);
  children_.insert(children_.begin() + (index - 1), child);
  child->parent_ = this;
}

// Only detaches: the child keeps its listeners and can be inserted again. Its parent pointer is
// cleared before the erase, which may destroy it.
void Group::remove(DisplayObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const ObjectPtr& p) { return p.get() == child; });
  if (it == children_.end()) return;
  (*it)->parent_ = nullptr;
  children_.erase(it);
}

// Counts from 0, whereas insert() counts from 1; -1 when the object is not a direct child.
int Group::indexOf(const DisplayObject* child) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return static_cast<int>(i);
  return -1;
}

// The sheet must not be null, as its path and size are read here unchecked.
ImageObject::ImageObject(std::shared_ptr<const ImageSheet> sheet, int frame)
    : DisplayObject(Kind::Image),
      path_(sheet->path),
      naturalW_(sheet->width),
      naturalH_(sheet->height),
      sheet_(std::move(sheet)) {
  setFrame(frame);
}

// Frames count from 1: of 8 frames, 0 selects the first and 12 the last. The object takes the
// frame's size, which replaces any size set before.
void ImageObject::setFrame(int frame) {
  if (!sheet_ || sheet_->frames.empty()) return;
  frame_ = std::clamp(frame, 1, static_cast<int>(sheet_->frames.size()));
  const SheetFrame& f = sheet_->frames[frame_ - 1];
  width_ = f.width;
  height_ = f.height;
  touchRevision();
}

// The current frame's part of the picture, or the whole picture when no frame is selected.
SheetFrame ImageObject::source() const {
  if (sheet_ && frame_ > 0) return sheet_->frames[frame_ - 1];
  return {0, 0, naturalW_, naturalH_};
}

TextObject::TextObject(text::TextEngine* engine, std::string text, text::TextStyle style)
    : DisplayObject(Kind::Text),
      engine_(engine),
      text_(std::move(text)),
      style_(std::move(style)) {}

void TextObject::setText(std::string t) {
  if (t == text_) return;
  text_ = std::move(t);
  // The next call of layout() builds it anew, so several changes in a row cost one layout if
  // nothing measures in between.
  layout_.reset();
  touchRevision();
}

void TextObject::setSize(double size) {
  if (size == style_.size) return;
  style_.size = size;
  layout_.reset();
  touchRevision();
}

// Makes no comparison, unlike setText and setSize: even an equal style drops the layout.
void TextObject::setStyle(text::TextStyle style) {
  style_ = std::move(style);
  layout_.reset();
  touchRevision();
}

// Measuring the text also comes through here, so width() may run the text engine, which must still
// exist. Don't hold the reference across a setter that drops the layout.
const text::TextLayout& TextObject::layout() const {
  if (!layout_) layout_ = engine_->layout(text_, style_);
  return *layout_;
}

double TextObject::width() const {
  return layout().width;
}
double TextObject::height() const {
  return layout().height;
}

// The size is the one given, whatever the inner group holds. Hit testing does not descend into
// that group.
SnapshotObject::SnapshotObject(double w, double h)
    : DisplayObject(Kind::Snapshot), group_(std::make_shared<Group>()) {
  width_ = w;
  height_ = h;
}

namespace {
// Collects front to back: children from the last to the first, each group after its children, the
// root at the end. Overlapping siblings are all collected, and an object that is not hittable
// rules out its whole subtree.
bool hitWalk(const DisplayObject& o, Point p, std::vector<DisplayObject*>& out) {
  if (!o.hittable()) return false;
  bool hit = false;
  if (o.kind() == Kind::Group) {
    const auto& g = static_cast<const Group&>(o);
    if (g.clip) {
      Affine m = g.contentTransform();
      // The clip is in the group's own coordinates; a point outside it misses even children that
      // reach beyond it.
      if (!m.invertible() || !g.clip->contains(m.inverse().apply(p))) return false;
    }
    const auto& kids = g.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) hit |= hitWalk(**it, p, out);
    // A group takes a hit when one of its children does.
    if (hit) out.push_back(const_cast<DisplayObject*>(&o));
  } else if (o.hitsSelf(p)) {
    out.push_back(const_cast<DisplayObject*>(&o));
    hit = true;
  }
  return hit;
}

const char* kindName(Kind k) {
  switch (k) {
    case Kind::Group:
      return "group";
    case Kind::Image:
      return "image";
    case Kind::Text:
      return "text";
    case Kind::Rect:
      return "rect";
    case Kind::RoundedRect:
      return "roundedRect";
    case Kind::Circle:
      return "circle";
    case Kind::Snapshot:
      return "snapshot";
    case Kind::Emitter:
      return "emitter";
  }
  return "?";
}

// Writes one line per object, indented by two spaces a level. Rotation, scale, alpha and the like
// appear only when they differ from their defaults.
void dumpWalk(const DisplayObject& o, int depth, int maxDepth, std::ostringstream& out) {
  char buf[256];
  out << std::string(depth * 2, ' ') << kindName(o.kind());
  if (!o.name.empty()) out << " \"" << o.name << "\"";
  std::snprintf(buf, sizeof buf, " x=%.1f y=%.1f", o.x, o.y);
  out << buf;
  if (o.kind() != Kind::Group) {
    // Asking a text for its size lays it out if that is still to be done, so a dump can run the
    // text engine.
    std::snprintf(buf, sizeof buf, " w=%.1f h=%.1f", o.width(), o.height());
    out << buf;
  }
  if (o.rotation != 0) out << " rot=" << o.rotation;
  if (o.xScale != 1 || o.yScale != 1) {
    std::snprintf(buf, sizeof buf, " scale=%.3f,%.3f", o.xScale, o.yScale);
    out << buf;
  }
  if (o.alpha != 1) {
    std::snprintf(buf, sizeof buf, " alpha=%.3f", o.alpha);
    out << buf;
  }
  if (!o.isVisible) out << " hidden";
  if (o.scatter > 0) {
    std::snprintf(buf, sizeof buf, " scatter=%.2f", o.scatter);
    out << buf;
  }
  if (o.kind() == Kind::Text) out << " text=\"" << static_cast<const TextObject&>(o).text() << "\"";
  if (o.kind() == Kind::Image) out << " path=" << static_cast<const ImageObject&>(o).path();
  out << "\n";
  // With maxDepth 0 only the root is printed.
  if (o.kind() == Kind::Group && depth < maxDepth)
    for (auto& c : static_cast<const Group&>(o).children()) dumpWalk(*c, depth + 1, maxDepth, out);
  if (o.kind() == Kind::Snapshot && depth < maxDepth)
    dumpWalk(static_cast<const SnapshotObject&>(o).group(), depth + 1, maxDepth, out);
}
}  // namespace

void hitTest(const DisplayObject& root, Point content, std::vector<DisplayObject*>& out) {
  hitWalk(root, content, out);
}

std::string dumpTree(const DisplayObject& root, int maxDepth) {
  std::ostringstream out;
  dumpWalk(root, 0, maxDepth, out);
  return out.str();
}

}  // namespace velkoro::engine
