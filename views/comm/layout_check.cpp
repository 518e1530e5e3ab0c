#include "comm/layout_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace velkoro::comm {

namespace {

struct Item {
  const engine::DisplayObject* object;
  engine::Bounds box;    // what shows of it, in content units
  bool clipped = false;  // cut by a scrolling list's clip (which is how lists look)
};

engine::Bounds intersect(const engine::Bounds& a, const engine::Bounds& b) {
  engine::Bounds out;
  if (a.empty() || b.empty()) return out;
  out.xMin = std::max(a.xMin, b.xMin);
  out.yMin = std::max(a.yMin, b.yMin);
  out.xMax = std::min(a.xMax, b.xMax);
  out.yMax = std::min(a.yMax, b.yMax);
  return out;
}

double area(const engine::Bounds& b) {
  return b.empty() ? 0 : b.width() * b.height();
}

bool inside(const engine::Bounds& inner, const engine::Bounds& outer, double tolerance) {
  return inner.xMin >= outer.xMin - tolerance && inner.xMax <= outer.xMax + tolerance &&
         inner.yMin >= outer.yMin - tolerance && inner.yMax <= outer.yMax + tolerance;
}

bool isAncestor(const engine::DisplayObject* a, const engine::DisplayObject* b) {
  for (const engine::DisplayObject* p = b ? b->parent() : nullptr; p; p = p->parent())
    if (p == a) return true;
  return false;
}

bool sameOrWithin(const engine::DisplayObject* a, const engine::DisplayObject* b) {
  return a == b || isAncestor(b, a) || isAncestor(a, b);
}

// Whether b, or a group it is part of, is marked as drawn over a (or a part of a) on purpose,
// directly or through a plate that sits on a in turn.
bool sitsOn(const engine::DisplayObject* b, const engine::DisplayObject* a) {
  for (const engine::DisplayObject* x = b; x; x = x->parent()) {
    auto target = x->marks.sitsOn.lock();
    for (int hops = 0; target && hops < 8; ++hops) {
      if (sameOrWithin(target.get(), a)) return true;
      target = target->marks.sitsOn.lock();
    }
  }
  return false;
}

bool inNotice(const engine::DisplayObject* o) {
  for (; o; o = o->parent())
    if (o->marks.notice) return true;
  return false;
}

// A notice passing over a text of the screen beneath it, which it hides for a moment.
bool noticeOverText(const engine::DisplayObject* notice, const engine::DisplayObject* other) {
  return inNotice(notice) && !inNotice(other) && other->kind() == engine::Kind::Text;
}

std::string fmt(const engine::Bounds& b) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "[%.0f,%.0f .. %.0f,%.0f]", b.xMin, b.yMin, b.xMax, b.yMax);
  return buf;
}

std::string label(const engine::DisplayObject& o) {
  std::string s;
  if (o.kind() == engine::Kind::Text) {
    s = "text \"" + static_cast<const engine::TextObject&>(o).text() + "\"";
    if (!o.name.empty()) s += " (" + o.name + ")";
    return s;
  }
  s = o.name.empty() ? std::string("unnamed") : o.name;
  for (const engine::Group* p = o.parent(); p && o.name.empty(); p = p->parent())
    if (!p->name.empty()) return "unnamed object in " + p->name;
  return s;
}

// The box the text's ink covers, in content units: its lines' advances from side to side, their
// glyphs from top to bottom (a font's line gap overlaps the next text harmlessly).
engine::Bounds inkBounds(const engine::TextObject& text) {
  const engine::Bounds box = text.contentBounds();
  const text::TextLayout& layout = text.layout();
  if (box.empty() || layout.width <= 0 || layout.height <= 0 || layout.lines.empty()) return box;
  const double sx = box.width() / layout.width, sy = box.height() / layout.height;
  engine::Bounds out;
  for (const auto& line : layout.lines) {
    if (line.inkBottom <= line.inkTop) continue;
    out.add(engine::Point{box.xMin + line.x * sx, box.yMin + line.inkTop * sy});
    out.add(engine::Point{box.xMin + (line.x + line.width) * sx, box.yMin + line.inkBottom * sy});
  }
  return out;
}

bool blank(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return c == ' ' || c == '\n' || c == '\t'; });
}

bool isRound(const Item& it) {
  return it.object->marks.round && !it.clipped;
}

// The point of the box nearest to (x, y).
engine::Point nearest(const engine::Bounds& b, double x, double y) {
  return {std::clamp(x, b.xMin, b.xMax), std::clamp(y, b.yMin, b.yMax)};
}

// Whether two items whose boxes meet overlap in their shapes too: a round one is the disc in its
// box (or the ellipse, when its box is not square).
bool roundOverlap(const Item& a, const Item& b, double tol) {
  if (!isRound(a) && !isRound(b)) return true;
  const Item& r = isRound(a) ? a : b;
  const Item& o = isRound(a) ? b : a;
  const double cx = (r.box.xMin + r.box.xMax) / 2, cy = (r.box.yMin + r.box.yMax) / 2;
  const double rx = r.box.width() / 2, ry = r.box.height() / 2;
  if (rx <= 0 || ry <= 0) return false;
  // In units where r's ellipse is the unit disc.
  auto toUnit = [&](engine::Point p) { return engine::Point{(p.x - cx) / rx, (p.y - cy) / ry}; };
  const double margin = tol / std::min(rx, ry);
  if (isRound(o)) {
    // Two discs: centres closer than the radii's sum (an ellipse taken as its mean radius).
    const double ox = (o.box.xMin + o.box.xMax) / 2, oy = (o.box.yMin + o.box.yMax) / 2;
    const double orad = (o.box.width() + o.box.height()) / 4, rrad = (rx + ry) / 2;
    return std::hypot(ox - cx, oy - cy) < orad + rrad - tol;
  }
  const engine::Point n = toUnit(nearest(o.box, cx, cy));
  return std::hypot(n.x, n.y) < 1 - margin;
}

class Walker {
 public:
  explicit Walker(const LayoutCheckOptions& o) : opts_(o) {}

  void walk(const engine::DisplayObject& o, double alpha,
            const std::optional<engine::Bounds>& clip) {
    const bool listens = o.hasTapListeners() || o.hasTouchListeners();
    if (listens && (o.isVisible || o.isHitTestable) && coversScreen(o)) {
      // A catcher over the whole screen: what was drawn before it is behind a dialog's overlay
      // or a dimmed backdrop, and only what comes after it faces the player.
      items_.clear();
      if (!o.isVisible) return;
    }
    if (!o.isVisible) return;
    alpha *= o.alpha;
    if (alpha <= 0.02) return;
    if (o.kind() == engine::Kind::Group) {
      const auto& g = static_cast<const engine::Group&>(o);
      std::optional<engine::Bounds> inner = clip;
      if (g.clip) {
        const engine::Bounds c = g.contentTransform().map(*g.clip);
        inner = clip ? intersect(*clip, c) : c;
      }
      if (o.hasTapListeners() && !coversScreen(o)) add(o, clip);
      for (const auto& child : g.children()) walk(*child, alpha, inner);
      return;
    }
    if (o.kind() == engine::Kind::Snapshot) return;  // a frozen picture, not items
    if (o.kind() == engine::Kind::Text) {
      const auto& t = static_cast<const engine::TextObject&>(o);
      if (!blank(t.text())) add(o, clip);
      return;
    }
    if ((o.hasTapListeners() && !coversScreen(o)) || o.marks.keepClear) add(o, clip);
  }

  std::vector<Item> items_;

 private:
  bool coversScreen(const engine::DisplayObject& o) const {
    return area(intersect(o.contentBounds(), opts_.screen)) >= 0.9 * area(opts_.screen);
  }

  void add(const engine::DisplayObject& o, const std::optional<engine::Bounds>& clip) {
    engine::Bounds box = o.kind() == engine::Kind::Text
                             ? inkBounds(static_cast<const engine::TextObject&>(o))
                             : o.contentBounds();
    if (o.marks.round && o.kind() != engine::Kind::Group) {
      // The disc itself, however it is turned (a spinning wheel's box grows as it turns).
      const engine::Affine m = o.contentTransform();
      const engine::Bounds local = o.localBounds();
      const engine::Point c =
          m.apply({(local.xMin + local.xMax) / 2, (local.yMin + local.yMax) / 2});
      const double k = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
      const double rx = local.width() * k / 2, ry = local.height() * k / 2;
      box = {};
      box.add(engine::Point{c.x - rx, c.y - ry});
      box.add(engine::Point{c.x + rx, c.y + ry});
    }
    if (box.width() < 0.5 || box.height() < 0.5) return;  // shrunk to nothing (a tween's start)
    bool clipped = false;
    if (clip) {
      const engine::Bounds shown = intersect(box, *clip);
      if (shown.width() < 0.5 || shown.height() < 0.5) return;  // scrolled out of its list
      clipped = !inside(box, shown, 0.01);
      box = shown;
    }
    items_.push_back({&o, box, clipped});
  }

  const LayoutCheckOptions& opts_;
};

}  // namespace

std::vector<LayoutFault> checkLayout(const engine::DisplayObject& root,
                                     const LayoutCheckOptions& options) {
  Walker w(options);
  w.walk(root, 1, std::nullopt);
  const double tol = options.tolerance;
  std::vector<LayoutFault> faults;
  std::vector<const Item*> shown;
  for (const Item& it : w.items_) {
    // Parked wholly off the screen (waiting to slide in): nothing the player sees.
    if (area(intersect(it.box, options.screen)) <= 0) continue;
    shown.push_back(&it);
    const engine::DisplayObject& o = *it.object;
    if (!o.marks.bleeds && !inside(it.box, options.screen, tol))
      faults.push_back(
          {label(o) + " " + fmt(it.box) + " leaves the screen " + fmt(options.screen)});
    else if (!o.marks.bleeds && options.safeArea && !inside(it.box, *options.safeArea, tol))
      faults.push_back(
          {label(o) + " " + fmt(it.box) + " leaves the safe area " + fmt(*options.safeArea)});
    if (o.kind() != engine::Kind::Text) continue;
    const auto& t = static_cast<const engine::TextObject&>(o);
    const text::TextLayout& layout = t.layout();
    const text::TextStyle& st = t.style();
    if (st.boxWidth > 0) {
      for (const auto& line : layout.lines)
        if (line.width > st.boxWidth + tol) {
          faults.push_back({label(o) + " has a line wider than its box (" +
                            std::to_string(static_cast<int>(line.width)) + " > " +
                            std::to_string(static_cast<int>(st.boxWidth)) + ")"});
          break;
        }
    }
    if (st.boxHeight > 0 && !layout.lines.empty()) {
      const double used = layout.lines.back().top + layout.lines.back().height;
      if (used > st.boxHeight + tol)
        faults.push_back({label(o) + " is cut at the foot of its box (" +
                          std::to_string(static_cast<int>(used)) + " > " +
                          std::to_string(static_cast<int>(st.boxHeight)) + ")"});
    }
    if (auto plate = o.marks.sitsOn.lock(); plate && !it.clipped && plate->isVisible) {
      const engine::Bounds pb = plate->contentBounds();
      if (!inside(it.box, pb, tol))
        faults.push_back({label(o) + " " + fmt(it.box) + " spills off its plate " + label(*plate) +
                          " " + fmt(pb)});
    }
  }
  for (size_t i = 0; i < shown.size(); ++i) {
    for (size_t j = i + 1; j < shown.size(); ++j) {
      const Item& a = *shown[i];
      const Item& b = *shown[j];
      if (sameOrWithin(a.object, b.object)) continue;
      if (sitsOn(a.object, b.object) || sitsOn(b.object, a.object)) continue;
      if (noticeOverText(a.object, b.object) || noticeOverText(b.object, a.object)) continue;
      const engine::Bounds x = intersect(a.box, b.box);
      if (x.width() <= tol || x.height() <= tol) continue;
      if (!roundOverlap(a, b, tol)) continue;
      faults.push_back({label(*a.object) + " " + fmt(a.box) + " overlaps " + label(*b.object) +
                        " " + fmt(b.box)});
    }
  }
  return faults;
}

std::string describe(const std::vector<LayoutFault>& faults) {
  std::string out;
  for (const auto& f : faults) out += f.what + "\n";
  return out;
}

}  // namespace velkoro::comm
