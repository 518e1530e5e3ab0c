/*
 * Checks how images are scaled to cover a box or to fit inside one. The fixture writes PNG headers
 * of known sizes into the resource and documents folders, and ImageUtil loads them through the
 * engine's display. Covering takes the larger of the two side ratios and fitting the smaller, so
 * the expected scales follow from the sizes in SetUp.
 */
#include "comm/image_util.h"
#include "tests/core/png_header.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/core/engine_fixture.h"

using velkoro::comm::ImageUtil;
using velkoro::comm::ScaledImage;

namespace {

using velkoro::testing::writePngHeader;

class ImageUtilTest : public velkoro::testing::EngineTest {
 protected:
  ImageUtil& util() { return *util_; }
  void SetUp() override {
    EngineTest::SetUp();
    writePngHeader(dir_ / "res/res/ui/bg_yellow.png", 1600, 2844);
    writePngHeader(dir_ / "res/x/wide.png", 200, 100);
    writePngHeader(dir_ / "docs/dp_im", 300, 600);
    // Made after the base class's SetUp because it is built on that engine's display.
    util_ = std::make_unique<ImageUtil>(display());
  }
  std::unique_ptr<ImageUtil> util_;
};

}  // namespace

TEST_F(ImageUtilTest, ScaleFillCoversTheBox) {
  // A background drawn to cover twice the content area.
  ScaledImage s = util().scaleFill("res/ui/bg_yellow.png", 1600, 2844, 1600, 2844);
  EXPECT_DOUBLE_EQ(s.scale, 1);
  s = util().scaleFill("res/ui/bg_yellow.png", 1600, 2844, 1000, 1000);  // box wider than image
  // The ratios are 1000/1600 = 0.625 and 1000/2844 = 0.352; the larger wins, and the height of
  // 1777.5 runs past the box.
  EXPECT_DOUBLE_EQ(s.scale, 1000.0 / 1600);
  ASSERT_NE(s.image, nullptr);
  EXPECT_DOUBLE_EQ(s.image->width(), 1000);
  EXPECT_GE(s.image->height(), 1000);
  s = util().scaleFill("res/ui/bg_yellow.png", 1600, 2844, 100, 1000);  // box taller
  // Now the height ratio of 0.352 beats 100/1600 = 0.0625, giving a width of about 563.
  EXPECT_DOUBLE_EQ(s.scale, 1000.0 / 2844);
  EXPECT_DOUBLE_EQ(s.image->height(), 1000);
  EXPECT_GE(s.image->width(), 100);
}

TEST_F(ImageUtilTest, FitInFitsInsideTheBoxAndMissingImagesGiveNothing) {
  ScaledImage s = util().fitIn("x/wide.png", nullptr, 100, 100, 30, 40);
  ASSERT_NE(s.image, nullptr);
  EXPECT_DOUBLE_EQ(s.scale, 0.5);  // width-bound
  EXPECT_EQ(s.image->x, 30);
  EXPECT_EQ(s.image->y, 40);
  EXPECT_DOUBLE_EQ(s.image->xScale, 0.5);
  EXPECT_DOUBLE_EQ(s.image->yScale, 0.5);
  s = util().fitIn("x/wide.png", nullptr, 1000, 100, 0, 0);
  EXPECT_DOUBLE_EQ(s.scale, 1);  // height-bound: 100 / 100
  s = util().fitIn("dp_im", nullptr, 150, 150, 0, 0, velkoro::engine::Folder::Documents);
  // The smaller of 150/300 and 150/600. The file lies in the documents folder, hence the folder
  // argument.
  EXPECT_DOUBLE_EQ(s.scale, 0.25);

  s = util().fitIn("x/missing.png", nullptr, 100, 100, 0, 0);
  EXPECT_EQ(s.image, nullptr);
  // The scale stays a usable 1 when the image is missing, so it is the null image that tells a
  // caller of the failure.
  EXPECT_EQ(s.scale, 1);
}

TEST_F(ImageUtilTest, CalcFitScale) {
  struct Case {
    double w, h, bw, bh, scale;
  } cases[] = {
      {200, 100, 100, 100, 0.5},  // wide image: width-bound
      {100, 200, 100, 100, 0.5},  // tall image: height-bound
      {100, 100, 300, 200, 2},    // square in a wide box: height-bound
      {100, 100, 200, 300, 2},    // square in a tall box: width-bound
      {0, 100, 100, 100, 1},      // nothing to scale
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(ImageUtil::calcFitScale(c.w, c.h, c.bw, c.bh), c.scale)
        << c.w << "x" << c.h << " in " << c.bw << "x" << c.bh;
    if (c.w > 0) {
      const double s = ImageUtil::calcFitScale(c.w, c.h, c.bw, c.bh);
      // Checks the rule behind the table: neither scaled side may pass its box side, with 1e-9
      // allowed for rounding.
      EXPECT_LE(c.w * s, c.bw + 1e-9);
      EXPECT_LE(c.h * s, c.bh + 1e-9);
    }
  }
}
