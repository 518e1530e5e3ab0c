/*
 * Fits a text to a circle, a horizontal span or a box by changing its size in place and measuring
 * the new layout after each change. The circle and span fits measure with linesBounds and step
 * down by 2, while the box fit bisects on the text's own width and height. None of them tries a
 * size below 20.
 */
#include "comm/text_fit.h"

#include <algorithm>
#include <cmath>

namespace velkoro::comm {

// Layout units are stretched onto the content box, so the result follows the text's scaling; a
// layout with no lines or no size gives the whole box.
engine::Bounds linesBounds(const engine::TextObject& text) {
  const engine::Bounds box = text.contentBounds();
  const text::TextLayout& layout = text.layout();
  if (box.empty() || layout.width <= 0 || layout.height <= 0 || layout.lines.empty()) return box;
  const double sx = box.width() / layout.width, sy = box.height() / layout.height;
  engine::Bounds out;
  for (const auto& line : layout.lines) {
    out.add(engine::Point{box.xMin + line.x * sx, box.yMin + line.top * sy});
    out.add(engine::Point{box.xMin + (line.x + line.width) * sx,
                          box.yMin + (line.top + line.height) * sy});
  }
  return out;
}

// Tests the farthest corner: offsets of 30 and 40 just pass for radius 50.
bool insideCircle(const engine::Bounds& box, double cx, double cy, double radius) {
  if (box.empty()) return true;
  const double dx = std::max(std::abs(box.xMin - cx), std::abs(box.xMax - cx));
  const double dy = std::max(std::abs(box.yMin - cy), std::abs(box.yMax - cy));
  return dx * dx + dy * dy <= radius * radius;
}

void fitInCircle(engine::TextObject& text, double maxSize, double wrapWidth, double radius,
                 std::optional<double> bottom) {
  const engine::Group* parent = text.parent();
  const engine::Point centre = parent ? parent->localToContent({0, 0}) : engine::Point{0, 0};
  double scale = parent ? std::abs(parent->localToContent({1, 0}).x - centre.x) : 1;
  if (scale <= 0) scale = 1;
  text::TextStyle style = text.style();
  // The lines' box in the parent's units, about the circle's centre.
  auto box = [&] {
    const engine::Bounds b = linesBounds(text);
    engine::Bounds out;
    out.add(engine::Point{(b.xMin - centre.x) / scale, (b.yMin - centre.y) / scale});
    out.add(engine::Point{(b.xMax - centre.x) / scale, (b.yMax - centre.y) / scale});
    return out;
  };
  auto place = [&] {
    if (!bottom) return;
    // Each restyle can change the height, so the foot is put back on the bottom before the chord
    // is measured.
    text.y += *bottom - box().yMax;
  };
  for (double size = maxSize; size >= 20; size -= 2) {
    style.size = size;
    // The wrapping narrows with the circle's chord at the text's farthest line.
    double wrap = wrapWidth;
    for (int round = 0; round < 4; ++round) {
      style.boxWidth = wrap;
      text.setStyle(style);
      place();
      const engine::Bounds b = box();
      const double far = std::max(std::abs(b.yMin), std::abs(b.yMax));
      // With radius 100 and a farthest edge at 60 the chord is 160, so a wrap of 180 narrows to
      // 160 and the text is laid out again.
      const double chord = far < radius ? 2 * std::sqrt(radius * radius - far * far) : 0;
      if (chord >= wrap - 1) break;
      wrap = std::max(chord, size);
    }
    if (insideCircle(box(), 0, 0, radius)) return;
  }
}

// Returns final size over starting size, 0.8 for 30 shrunk to 24. At 20 it stops, whether or not
// the text fits.
double fitBetween(engine::TextObject& text, double left, double right) {
  const double start = text.size();
  double size = start;
  while (size > 20) {
    const engine::Bounds b = linesBounds(text);
    if (b.xMin >= left && b.xMax <= right) break;
    size = std::max(20.0, size - 2);
    text.setSize(size);
  }
  return start > 0 ? size / start : 1;
}

void fixTextSize(engine::TextObject& text, double maxSize, double boxWidth, double boxHeight) {
  if (maxSize <= 21) return;
  double lo = 20, hi = maxSize;
  bool lastFits = true;
  // lo rises to sizes that fit and hi drops to those that don't, until they are at most 1 apart.
  // maxSize itself is not tried: from 40, with every try fitting, the text ends at 39.375.
  while (hi - lo > 1) {
    const double mid = (lo + hi) / 2;
    text.setSize(mid);
    lastFits = !(text.width() > boxWidth || text.height() > boxHeight);
    if (lastFits) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  // The last size tried may be one that spills over (a wrapped text gains a whole line past some
  // size): the text ends at the largest size found to fit, or at the smallest of the range.
  if (!lastFits) text.setSize(lo);
}

}  // namespace velkoro::comm
