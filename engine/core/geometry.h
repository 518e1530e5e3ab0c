#pragma once
// Small value types shared by the display tree, input and the backends.
#include <algorithm>
#include <cmath>
#include <limits>

namespace velkoro::engine {

struct Point {
  double x = 0, y = 0;
};

// An axis-aligned box; empty() when nothing has been added.
struct Bounds {
  double xMin = std::numeric_limits<double>::infinity();
  double yMin = std::numeric_limits<double>::infinity();
  double xMax = -std::numeric_limits<double>::infinity();
  double yMax = -std::numeric_limits<double>::infinity();

  bool empty() const { return xMin > xMax || yMin > yMax; }
  double width() const { return empty() ? 0 : xMax - xMin; }
  double height() const { return empty() ? 0 : yMax - yMin; }
  void add(Point p) {
    xMin = std::min(xMin, p.x);
    yMin = std::min(yMin, p.y);
    xMax = std::max(xMax, p.x);
    yMax = std::max(yMax, p.y);
  }
  void add(const Bounds& b) {
    if (b.empty()) return;
    add(Point{b.xMin, b.yMin});
    add(Point{b.xMax, b.yMax});
  }
  bool contains(Point p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
};

// 2D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // this ∘ o: apply o first, then this.
  Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Affine inverse() const {
    double det = a * d - b * c;
    if (std::abs(det) < 1e-12) return Affine{0, 0, 0, 0, 0, 0};
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  bool invertible() const { return std::abs(a * d - b * c) >= 1e-12; }
  // Translate, then rotate (degrees, clockwise on a y-down screen), then scale.
  static Affine trs(double x, double y, double rotationDeg, double sx, double sy) {
    double r = rotationDeg * M_PI / 180.0;
    double cs = std::cos(r), sn = std::sin(r);
    return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
  }
  Bounds map(const Bounds& box) const {
    Bounds out;
    if (box.empty()) return out;
    out.add(apply({box.xMin, box.yMin}));
    out.add(apply({box.xMax, box.yMin}));
    out.add(apply({box.xMin, box.yMax}));
    out.add(apply({box.xMax, box.yMax}));
    return out;
  }
};

// Colour components from 0 to 1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

}  // namespace velkoro::engine
