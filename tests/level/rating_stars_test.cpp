// The rating stars: their row, and what touching a star does.
#include "level/rating_stars.h"

#include <gtest/gtest.h>

#include "tests/level/framing_fixture.h"

namespace velkoro::level::testing {
namespace {

class RatingStarsTest : public FramingTest {
 protected:
  void SetUp() override {
    FramingTest::SetUp();
    start();
  }
  // A touch in the middle of star i, as the player's finger.
  void touchStar(RatingStars& stars, int i) {
    // The bounds are in content coordinates, which is what tap is given, so the row's position and
    // each star's own offset are already counted in.
    const engine::Bounds b = stars.star(i)->contentBounds();
    tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    eng().advance(400);
  }
  // Each entry is the new rating and whether it was the first one chosen. The callback in
  // options() captures the fixture, which outlives the stars a test creates.
  std::vector<std::pair<int, bool>> changes;
  RatingStarsOptions options(bool clickable = true) {
    RatingStarsOptions o;
    // The row hangs on the current scene's view, so a scene must be showing when this is called.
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
  // Centres are 60 + 20 = 80 apart, and the first is at -190 + 30 = -160. These are positions
  // within the row; the 400 and 700 from the options do not enter into them.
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
  touchStar(stars, 3);
  touchStar(stars, 2);
  EXPECT_EQ(stars.getRating(), 2);
  EXPECT_FALSE(stars.isFull(3));
  // Three touches leave two entries: the repeated touch on star 3 changes nothing and is not
  // reported, and going down to 2 is no longer the first choice.
  EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{3, true}, {2, false}}));
}

// The full star's image inside star i, as drawn over the empty one.
const engine::ImageObject* fullImage(const RatingStars& stars, int i) {
  // Matching the end of the path keeps the search independent of the folder the image lies in. A
  // star without such an image gives null, which the caller must check.
  for (const auto& c : stars.star(i)->children()) {
    auto* image = dynamic_cast<const engine::ImageObject*>(c.get());
    if (image && image->path().ends_with("rate_star_full.png")) return image;
  }
  return nullptr;
}

TEST_F(RatingStarsTest, AChosenStarGrowsInAndAnUnchosenOneShrinksAway) {
  RatingStars stars(ctx(), options());
  struct Look {
    double alpha, scale;
  };
  // The full image of an unchosen star stays among the star's children, invisible at a tenth of
  // its size, so it can be found at rating 0 too.
  const Look empty{0, 0.1}, full{1, 1};
  auto expectLooks = [&](int rating) {
    for (int i = 1; i <= 5; ++i) {
      SCOPED_TRACE(::testing::Message() << "star " << i << " at rating " << rating);
      const engine::ImageObject* image = fullImage(stars, i);
      ASSERT_NE(image, nullptr);
      const Look want = i <= rating ? full : empty;
      EXPECT_DOUBLE_EQ(image->alpha, want.alpha);
      EXPECT_DOUBLE_EQ(image->xScale, want.scale);
      EXPECT_DOUBLE_EQ(image->yScale, want.scale);
    }
  };
  expectLooks(0);
  // The order makes stars both grow and shrink: 4 to 2 empties stars 3 and 4, 2 to 5 fills 3 to 5,
  // and 5 to 1 empties 2 to 5. The looks must be final once exactly kFillMs has passed.
  for (int rating : {4, 2, 5, 1}) {
    stars.choose(rating);
    eng().advance(RatingStars::kFillMs);
    expectLooks(rating);
  }
}

TEST_F(RatingStarsTest, RotateTurnsEveryStarOnFromWhereItIsAndLeavesItsSize) {
  RatingStars stars(ctx(), options());
  stars.rotate();
  eng().advance(2 * RatingStars::kRotateMs);
  for (int i = 1; i <= 5; ++i)
    EXPECT_DOUBLE_EQ(stars.star(i)->rotation, RatingStars::kRotateBy) << i;
  // A second nudge turns on from where the first left the star.
  stars.rotate();
  eng().advance(2 * RatingStars::kRotateMs);
  for (int i = 1; i <= 5; ++i) {
    EXPECT_DOUBLE_EQ(stars.star(i)->rotation, 2 * RatingStars::kRotateBy) << i;
    EXPECT_DOUBLE_EQ(stars.star(i)->xScale, 1) << i;
    EXPECT_DOUBLE_EQ(stars.star(i)->yScale, 1) << i;
  }
}

TEST_F(RatingStarsTest, RowsOfOtherLengths) {
  // Three stars are 3 x 60 + 2 x 20 = 220 long, so the first is centred at -110 + 30 = -80. A
  // negative count makes an empty row, just as 0 does.
  struct Case {
    int asked, made;
    double firstX;
  } cases[] = {{1, 1, 0}, {3, 3, -80}, {0, 0, 0}, {-2, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    RatingStarsOptions o = options();
    o.numOfStars = c.asked;
    RatingStars stars(ctx(), o);
    EXPECT_EQ(stars.group()->numChildren(), c.made);
    if (c.made > 0) {
      EXPECT_DOUBLE_EQ(stars.star(1)->x, c.firstX);
    }
    // On an empty row there is no star 1 to choose, so the rating has to stay 0.
    stars.choose(1);
    EXPECT_EQ(stars.getRating(), c.made > 0 ? 1 : 0);
  }
}

TEST_F(RatingStarsTest, NotClickableIgnoresTouches) {
  RatingStars stars(ctx(), options(false));
  touchStar(stars, 4);
  EXPECT_EQ(stars.getRating(), 0);
  EXPECT_TRUE(changes.empty());
}

}  // namespace
}  // namespace velkoro::level::testing
