// The rating stars: their row, and what touching a star does.
#include "level/rating_stars.h"

#include <gtest/gtest.h>

#include "tests/level/framing_fixture.h"

namespace velkoro::level::testing {
namespace {

// Simulated finger taps drive a real row of stars, and the tests read back positions, filled
// stars, the rating and the reported changes. SetUp() calls start() so that there is a current
// scene, whose view options() takes as the row's parent. touchStar() taps a star and lets 400 ms
// pass; the callback from options() then adds its arguments to changes, which belongs to the test
// object and so starts empty each time.
class RatingStarsTest : public FramingTest {
 protected:
  void SetUp() override {
    FramingTest::SetUp();
    start();
  }
  // A touch in the middle of star i, as the player's finger.
  void touchStar(RatingStars& stars, int i) {
    const engine::Bounds b = stars.star(i)->contentBounds();
    tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    eng().advance(400);
  }
  std::vector<std::pair<int, bool>> changes;
  RatingStarsOptions options(bool clickable = true) {
    RatingStarsOptions o;
    o.parent = &eng().scenes().current()->view();
    o.height = 60;
    o.verPadding = 20;
    o.x = 400;
    o.y = 700;
    o.clickable = clickable;
    o.onRatingChanged = [this](int r, bool first) { changes.push_back({r, first}); };
    return o;
  }
};

TEST_F(RatingStarsTest, RowIsCentredAndStartsEmpty) {
  RatingStars stars(ctx(), options());
  // 5 x 60 + 4 x 20 = 380 long, centred on the origin.
  EXPECT_DOUBLE_EQ(stars.starX(1), -160);
  // Neighbouring centres lie 60 + 20 = 80 apart, so the outer stars stand 2 x 80 = 160 from the
  // middle one.
  EXPECT_DOUBLE_EQ(stars.starX(3), 0);
  EXPECT_DOUBLE_EQ(stars.starX(5), 160);
  for (int i = 1; i <= 5; ++i) EXPECT_FALSE(stars.isFull(i));
  EXPECT_EQ(stars.getRating(), 0);
}

TEST_F(RatingStarsTest, TouchFillsUpToTheStarAndReportsChangesOnly) {
  RatingStars stars(ctx(), options());
  touchStar(stars, 3);
  EXPECT_EQ(stars.getRating(), 3);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(stars.isFull(i), i <= 3) << i;
  // Star 3 is already the rating, so this touch adds no entry: three touches leave two.
  touchStar(stars, 3);
  touchStar(stars, 2);
  EXPECT_EQ(stars.getRating(), 2);
  EXPECT_FALSE(stars.isFull(3));
  EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{3, true}, {2, false}}));
}

TEST_F(RatingStarsTest, NotClickableIgnoresTouches) {
  RatingStars stars(ctx(), options(false));
  touchStar(stars, 4);
  EXPECT_EQ(stars.getRating(), 0);
  EXPECT_TRUE(changes.empty());
}

}  // namespace
}  // namespace velkoro::level::testing
