#pragma once
// How the level screen frames its blocks: the zoom factors that fit the blocks' bounding box to
// the screen, the double tap's choice between the plain and the large fit, and the order and
// pace in which a new level's blocks show up.
#include <cstdint>
#include <vector>

#include "puzzle/block.h"

namespace velkoro::level::fit {

// Share of the screen the blocks may take at the plain fit and at the large fit.
inline constexpr double kPlainWidth = 0.75, kPlainHeight = 0.5;
inline constexpr double kLargeWidth = 0.82, kLargeHeight = 0.62;
// A factor this close to a fit counts as that fit.
inline constexpr double kToggleSlack = 0.1;

// The factor that fits a box of w x h into the plain (or large) share of a W x H screen; 1 for
// an empty box.
double plain(double w, double h, double screenW, double screenH);
double large(double w, double h, double screenW, double screenH);
// The double tap: from the plain fit to the large one and back; from elsewhere to the nearer
// side of the two (below the plain fit: the plain fit; otherwise the large fit).
double toggle(double current, double plainFit, double largeFit);
// Halfway between the zoom asked for now and the fit (the view follows joins gently).
double average(double scaleChange, double orgImageScale, double factor);

// The pause between two blocks showing up: 250 ms for up to 6 blocks, 200 ms for 7 or 8, 100 ms
// for more.
std::int64_t showUpStep(std::size_t blocks);
// The order in which blocks show up: rows from the top, within a row from the right.
std::vector<puzzle::BlockPtr> showUpOrder(const std::vector<puzzle::BlockPtr>& blocks);

}  // namespace velkoro::level::fit
