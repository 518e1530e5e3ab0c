#pragma once
// Cutting a solved layout into polyomino blocks, and scattering the blocks into a starting
// arrangement.
#include <optional>
#include <vector>

#include "puzzle/block.h"
#include "puzzle/record.h"
#include "tools/rng.h"

namespace velkoro::tool {

using namespace puzzle::record;

// Splits the cells (4-connected as a whole) into `count` connected regions of at most `maxSize`
// cells each, grown from spread-out seeds so that their sizes stay close. nullopt when the
// growth gets stuck.
std::optional<std::vector<std::vector<puzzle::Pos>>> cutRegions(
    const std::vector<puzzle::Pos>& cells, int count, int maxSize, Rng& rng);

// Gives every block a starting place: blocks packed row by row within `maxCols` columns, none
// touching another (not even at a corner), so that nothing is formed at the start. The region's
// top-left corner is board cell (1, 1) shifted by `origin`. False when the blocks do not fit in
// `maxRows` rows.
bool scatterBlocks(std::vector<BlockRecord>& blocks, int maxCols, int maxRows, Rng& rng,
                   puzzle::Pos origin = {1, 1});

}  // namespace velkoro::tool
