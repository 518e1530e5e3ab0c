/*
 * Checks that a four-bit tile code selects the right outline and rotation, and that the outline's
 * name then leads to both the tile picture and its mask.
 */
#include "puzzle/tile_shape.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

using namespace velkoro;

namespace {

TEST(ShapeTable, EveryCodeOfTheFourBitsHasItsRow) {
  // The codes are the 16 sums of 2, 8, 16 and 64, so six outlines cover them by turning. A quarter
  // turn moves the bits 8 to 2, 2 to 16, 16 to 64 and 64 to 8: the corner 72 (8 + 64) becomes 10
  // (2 + 8) at 90 degrees.
  const std::map<int, std::pair<std::string, double>> table{{0, {"piece_alone-2", 0}},
                                                            {24, {"piece_sides-2", 0}},
                                                            {66, {"piece_sides-2", 90}},
                                                            {90, {"piece_cross-2", 0}},
                                                            {26, {"piece_sides_and_top-2", 0}},
                                                            {82, {"piece_sides_and_top-2", 90}},
                                                            {88, {"piece_sides_and_top-2", 180}},
                                                            {74, {"piece_sides_and_top-2", 270}},
                                                            {72, {"piece_corner-2", 0}},
                                                            {10, {"piece_corner-2", 90}},
                                                            {18, {"piece_corner-2", 180}},
                                                            {80, {"piece_corner-2", 270}},
                                                            {8, {"piece_end-2", 0}},
                                                            {2, {"piece_end-2", 90}},
                                                            {16, {"piece_end-2", 180}},
                                                            {64, {"piece_end-2", 270}}};
  for (auto& [code, row] : table) {
    puzzle::Shape s = puzzle::shapeFor(code);
    EXPECT_EQ(std::string(s.name), row.first) << code;
    EXPECT_EQ(s.rotation, row.second) << code;
  }
  // Code 18 is a corner turned by 180 degrees, yet the paths carry no angle: the rotation has to
  // be applied separately, to picture and mask alike.
  EXPECT_EQ(puzzle::tilePicture(puzzle::shapeFor(18)), "res/ui/piece_corner-2.png");
  EXPECT_EQ(puzzle::maskPicture(puzzle::shapeFor(18)), "res/mask/piece_corner-2.png");
}

}  // namespace
