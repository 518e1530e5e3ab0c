#pragma once
// Pixel filters that a backend applies to a picture's pixels before drawing it. They are plain
// functions of the pixels, so a window and a headless run draw exactly the same thing.
#include <cstdint>
#include <vector>

namespace velkoro::engine::filters {

// How far, as a share of the picture's longer side, a scatter of intensity 1 moves a pixel at
// most in each direction.
inline constexpr double kScatterReach = 0.06;

// Frosted glass: every pixel takes the colour of another pixel near it, picked by a fixed hash
// of its position, up to intensity x kScatterReach of the longer side away in each direction
// (clamped to the picture). The same pixels and intensity always give the same result.
// rgba: w x h pixels of four bytes, changed in place. An intensity of 0 or less changes nothing.
void scatter(std::vector<uint8_t>& rgba, int w, int h, double intensity);

}  // namespace velkoro::engine::filters
