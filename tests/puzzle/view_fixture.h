#pragma once
// An engine on the null backend whose resource folder holds the tile outlines, their masks and a
// 6 by 6 picture, as image headers only (sizes are all the display tree reads), and the style
// shared by the blocks drawn in it.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/colors.h"
#include "puzzle/block_view.h"
#include "tests/core/engine_fixture.h"
#include "tests/core/png_header.h"

namespace velkoro::testing {

using velkoro::testing::writePngHeader;

class BlockViewTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    for (const char* n : {"piece_alone-2", "piece_end-2", "piece_corner-2", "piece_sides-2",
                          "piece_sides_and_top-2", "piece_cross-2"}) {
      writePngHeader(dir_ / "res" / "res" / "ui" / (std::string(n) + ".png"), 72, 72);
      writePngHeader(dir_ / "res" / "res" / "mask" / (std::string(n) + ".png"), 72, 72);
    }
    writePngHeader(dir_ / "res" / "x" / "test.png", 6 * 100, 6 * 100);
    style = std::make_unique<puzzle::BlockViewStyle>(eng(), colors);
    board = display().newGroup();
  }
  void TearDown() override {
    style.reset();
    EngineTest::TearDown();
  }
  // The 6 by 6 picture, frames numbered 1 to 36 row by row.
  std::shared_ptr<const engine::ImageSheet> sheet() {
    return display().newImageSheet("x/test.png", 100, 100, 36);
  }
  engine::Color rgb(std::string_view hex) { return colors.toRGB(hex); }

  app::Colors colors;
  std::unique_ptr<puzzle::BlockViewStyle> style;
  std::shared_ptr<engine::Group> board;
};

}  // namespace velkoro::testing
