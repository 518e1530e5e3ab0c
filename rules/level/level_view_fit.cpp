/*
 * Computes zoom factors from sizes alone, without touching the screen. The plain and large fits
 * share one box calculation, and the double tap chooses between their results. The block helpers
 * set the pace and order of a new level's entrance on a sorted copy, so the caller's list keeps
 * its order.
 */
#include "level/level_view_fit.h"

#include <algorithm>
#include <cmath>

namespace velkoro::level::fit {

namespace {
// The tighter side decides, so the whole box fits: 800 x 400 into 750 x 500 gives min(0.9375,
// 1.25) = 0.9375.
double fitInto(double w, double h, double boxW, double boxH) {
  if (!(w > 0) || !(h > 0)) return 1;
  return std::min(boxW / w, boxH / h);
}
}  // namespace

double plain(double w, double h, double screenW, double screenH) {
  return fitInto(w, h, kPlainWidth * screenW, kPlainHeight * screenH);
}

double large(double w, double h, double screenW, double screenH) {
  return fitInto(w, h, kLargeWidth * screenW, kLargeHeight * screenH);
}

double toggle(double current, double plainFit, double largeFit) {
  // Plain is tested first, so a zoom within the slack of both fits goes to the large one.
  if (std::abs(current - plainFit) <= kToggleSlack) return largeFit;
  if (std::abs(current - largeFit) <= kToggleSlack) return plainFit;
  return current < plainFit ? plainFit : largeFit;
}

double average(double scaleChange, double orgImageScale, double factor) {
  return (scaleChange + orgImageScale * factor) / 2;
}

std::int64_t showUpStep(std::size_t blocks) {
  if (blocks <= 6) return 250;
  if (blocks <= 8) return 200;
  return 100;
}

std::vector<puzzle::BlockPtr> showUpOrder(const std::vector<puzzle::BlockPtr>& blocks) {
  std::vector<puzzle::BlockPtr> order;
  for (const auto& b : blocks)
    if (b) order.push_back(b);
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    if (a->row != b->row) return a->row < b->row;
    return a->col > b->col;
  });
  return order;
}

}  // namespace velkoro::level::fit
