/*
 * Drives block views from outside: the tests build a LetterBlockView on the fixture's board, start
 * an effect, move the engine's clock by hand and read the resulting tiles, masks and shadow
 * pieces. A view given a sheet shows picture frames, one given nullptr shows letters, and some
 * effects differ between the two. Values read straight after a call are those the effect sets at
 * once; later ones depend on the sum of the eng().advance() calls so far. Effects share the tiles'
 * scale, fill and brightness and the shadow layer's offset, so tests often check the state they
 * leave behind as well as their peak.
 */
#include "puzzle/block_view.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "puzzle/transition_color.h"
#include "tests/puzzle/view_fixture.h"

using namespace velkoro;
using namespace velkoro::engine;
using puzzle::LetterBlockView;
using puzzle::ViewCell;
using velkoro::testing::BlockViewTest;

namespace {

using RC = std::pair<int, int>;

// Cells for a letter view, as row, column and letter; the frame stays 0. The order given is kept,
// which lets a test show that the view sorts its tiles itself.
std::vector<ViewCell> letters(std::vector<std::tuple<int, int, std::string>> cells) {
  std::vector<ViewCell> out;
  for (auto& [r, c, l] : cells) out.push_back({r, c, l, 0});
  return out;
}

// Cells for a picture view, as row, column and frame; the letter stays empty.
std::vector<ViewCell> frames(std::vector<std::tuple<int, int, int>> cells) {
  std::vector<ViewCell> out;
  for (auto& [r, c, f] : cells) out.push_back({r, c, "", f});
  return out;
}

// One block outline and the tile picture expected in each of its cells. The name becomes the
// suffix of the generated test's name, so it must be unique and use only characters that
// GoogleTest allows there, which rules out spaces.
struct ShapeCase {
  const char* name;
  int rows, cols;
  std::vector<RC> cells;
  // Per cell: neighbour code, picture name, rotation.
  std::map<RC, std::tuple<int, std::string, double>> expected;
};

class Shapes : public BlockViewTest, public ::testing::WithParamInterface<ShapeCase> {};

// Runs each outline twice, as letters and as a picture. A letter tile shows the outline as its own
// background, while a picture tile keeps its frame as background and takes the outline as a mask,
// so the same name and rotation are looked for in two places.
TEST_P(Shapes, TileAndShadowFollowTheNeighbours) {
  const ShapeCase& k = GetParam();
  for (bool picture : {false, true}) {
    std::vector<ViewCell> cells;
    int f = 0;
    // Each cell gets both a letter and a frame, so the sheet argument alone decides which kind of
    // tile is built.
    for (auto [r, c] : k.cells) cells.push_back({r, c, "ب", ++f});
    LetterBlockView v(*style, board.get(), k.rows, k.cols, cells, picture ? sheet() : nullptr);
    ASSERT_EQ(v.tiles().size(), k.cells.size());
    for (const auto& t : v.tiles()) {
      // at() throws for a cell that is not in the table, so a tile at an unexpected place fails
      // the test instead of passing unchecked.
      auto [code, name, rot] = k.expected.at({t.row, t.col});
      SCOPED_TRACE(std::string(picture ? "picture " : "letters ") + std::to_string(t.row) + "," +
                   std::to_string(t.col));
      EXPECT_EQ(t.shape, code);
      if (picture) {
        ASSERT_TRUE(t.bg->mask);
        EXPECT_NE(t.bg->mask->path.find("res/mask/" + name + ".png"), std::string::npos);
        EXPECT_EQ(t.bg->mask->rotation, rot);
      } else {
        EXPECT_EQ(t.bg->name, name);
        EXPECT_EQ(t.bg->rotation, rot);
      }
    }
    for (const auto& s : v.shadows()) {
      auto [code, name, rot] = k.expected.at({s.row, s.col});
      EXPECT_EQ(s.piece->name, name);
      EXPECT_EQ(s.piece->rotation, rot);
      // Shadow pieces are centred in their 72-wide cells within the shadow layer: column 2 gives
      // (2 - 1) * 72 + 36 = 108. The layer's own offset is not part of this.
      EXPECT_EQ(s.piece->x, (s.col - 1) * 72 + 36);
      EXPECT_EQ(s.piece->y, (s.row - 1) * 72 + 36);
      EXPECT_EQ(s.piece->fill, (Color{0, 0, 0, 1}));
      EXPECT_DOUBLE_EQ(s.piece->alpha, 0.2);
    }
  }
}

// The neighbour code adds 2 for a cell above, 8 for left, 16 for right and 64 for below. In "ell",
// cell (2,1) has neighbours above and right, so 2 + 16 = 18. Rotation turns one base picture
// clockwise: the end piece at 0 joins to the left, at 90 upwards, at 180 to the right and at 270
// downwards. The corner at 0 joins left and below (72), so the same piece joining above and right
// (18) needs 180.
INSTANTIATE_TEST_SUITE_P(
    Cases, Shapes,
    ::testing::Values(ShapeCase{"single", 1, 1, {{1, 1}}, {{{1, 1}, {0, "piece_alone-2", 0}}}},
                      // Top-left, bottom-left, bottom-right.
                      ShapeCase{"ell",
                                2,
                                2,
                                {{1, 1}, {2, 1}, {2, 2}},
                                {{{1, 1}, {64, "piece_end-2", 270}},
                                 {{2, 1}, {18, "piece_corner-2", 180}},
                                 {{2, 2}, {8, "piece_end-2", 0}}}},
                      ShapeCase{"row",
                                1,
                                3,
                                {{1, 1}, {1, 2}, {1, 3}},
                                {{{1, 1}, {16, "piece_end-2", 180}},
                                 {{1, 2}, {24, "piece_sides-2", 0}},
                                 {{1, 3}, {8, "piece_end-2", 0}}}},
                      ShapeCase{"column",
                                3,
                                1,
                                {{1, 1}, {2, 1}, {3, 1}},
                                {{{1, 1}, {64, "piece_end-2", 270}},
                                 {{2, 1}, {66, "piece_sides-2", 90}},
                                 {{3, 1}, {2, "piece_end-2", 90}}}},
                      // A plus sign: every T and the cross; diagonal cells do not count.
                      ShapeCase{"plus",
                                3,
                                3,
                                {{1, 2}, {2, 1}, {2, 2}, {2, 3}, {3, 2}},
                                {{{1, 2}, {64, "piece_end-2", 270}},
                                 {{2, 1}, {16, "piece_end-2", 180}},
                                 {{2, 2}, {90, "piece_cross-2", 0}},
                                 {{2, 3}, {8, "piece_end-2", 0}},
                                 {{3, 2}, {2, "piece_end-2", 90}}}},
                      ShapeCase{"square",
                                2,
                                2,
                                {{1, 1}, {1, 2}, {2, 1}, {2, 2}},
                                {{{1, 1}, {80, "piece_corner-2", 270}},
                                 {{1, 2}, {72, "piece_corner-2", 0}},
                                 {{2, 1}, {18, "piece_corner-2", 180}},
                                 {{2, 2}, {10, "piece_corner-2", 90}}}},
                      // A 3 by 3 ring with its middle cell empty, plus the middle: each T.
                      ShapeCase{"tees",
                                3,
                                3,
                                {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}, {3, 2}},
                                {{{1, 1}, {80, "piece_corner-2", 270}},
                                 {{1, 2}, {88, "piece_sides_and_top-2", 180}},
                                 {{1, 3}, {72, "piece_corner-2", 0}},
                                 {{2, 1}, {18, "piece_corner-2", 180}},
                                 {{2, 2}, {90, "piece_cross-2", 0}},
                                 {{2, 3}, {10, "piece_corner-2", 90}},
                                 {{3, 2}, {2, "piece_end-2", 90}}}},
                      ShapeCase{"sideTees",
                                3,
                                2,
                                {{1, 1}, {2, 1}, {2, 2}, {3, 1}, {1, 2}},
                                {{{1, 1}, {80, "piece_corner-2", 270}},
                                 {{1, 2}, {72, "piece_corner-2", 0}},
                                 {{2, 1}, {82, "piece_sides_and_top-2", 90}},
                                 {{2, 2}, {10, "piece_corner-2", 90}},
                                 {{3, 1}, {2, "piece_end-2", 90}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Where four cells of a block meet around a point (a 2 x 2 square), each tile takes the variant
// of its outline with that corner filled, and so does its shadow; a corner whose diagonal cell is
// empty (the inside of an L) keeps its notch.
TEST_F(BlockViewTest, TilesAroundAFilledSquareTakeTheirFilledCorner) {
  // The four digits name the filled corners of the unrotated picture, clockwise from the top left.
  // In the T case below, tile (1,2) has its filled diagonal at the bottom right; its picture is
  // turned by 180, so that corner is the top left of the unrotated one, giving c1000. The files
  // are written before any view is built.
  for (const char* n : {"piece_corner-2_c0001", "piece_sides_and_top-2_c1100",
                        "piece_sides_and_top-2_c1000", "piece_cross-2_c1111"})
    velkoro::testing::writePngHeader(dir_ / "res" / "res" / "ui" / (std::string(n) + ".png"), 72,
                                     72);
  struct Case {
    const char* what;
    int rows, cols;
    std::vector<RC> cells;
    std::map<RC, std::string> pictures;  // per cell, the file under res/ui/
  };
  const Case cases[] = {
      {"2 x 2 square",
       2,
       2,
       {{1, 1}, {1, 2}, {2, 1}, {2, 2}},
       {{{1, 1}, "piece_corner-2_c0001"},
        {{1, 2}, "piece_corner-2_c0001"},
        {{2, 1}, "piece_corner-2_c0001"},
        {{2, 2}, "piece_corner-2_c0001"}}},
      {"L without its fourth cell",
       2,
       2,
       {{1, 1}, {2, 1}, {2, 2}},
       {{{1, 1}, "piece_end-2"}, {{2, 1}, "piece_corner-2"}, {{2, 2}, "piece_end-2"}}},
      {"2 x 3: the middle tiles fill both corners towards the other row",
       2,
       3,
       {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}},
       {{{1, 1}, "piece_corner-2_c0001"},
        {{1, 2}, "piece_sides_and_top-2_c1100"},
        {{1, 3}, "piece_corner-2_c0001"},
        {{2, 1}, "piece_corner-2_c0001"},
        {{2, 2}, "piece_sides_and_top-2_c1100"},
        {{2, 3}, "piece_corner-2_c0001"}}},
      {"T on a square: only the corner over the filled diagonal",
       2,
       3,
       {{1, 1}, {1, 2}, {1, 3}, {2, 2}, {2, 3}},
       {{{1, 1}, "piece_end-2"},
        {{1, 2}, "piece_sides_and_top-2_c1000"},
        {{1, 3}, "piece_corner-2_c0001"},
        {{2, 2}, "piece_corner-2_c0001"},
        {{2, 3}, "piece_corner-2_c0001"}}},
      {"3 x 3: the centre fills all four",
       3,
       3,
       {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 2}, {3, 3}},
       {{{2, 2}, "piece_cross-2_c1111"}}},
  };
  // The picture's path from its resource folder on ("res/ui/...").
  auto path = [](const ObjectPtr& o) {
    // Gives a readable marker instead of a null dereference when the object is not an image, so
    // the comparison fails with a clear message.
    auto* img = dynamic_cast<ImageObject*>(o.get());
    if (!img) return std::string("(no picture)");
    const std::string& p = img->path();
    // Searches from the end, so that the folders in front of the resource folder do not matter to
    // the comparison.
    const std::size_t at = p.rfind("res/ui/");
    return at == std::string::npos ? p : p.substr(at);
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<ViewCell> cells;
    for (auto [r, c] : k.cells) cells.push_back({r, c, "ب", 0});
    LetterBlockView v(*style, board.get(), k.rows, k.cols, cells, nullptr);
    for (const auto& t : v.tiles()) {
      auto want = k.pictures.find({t.row, t.col});
      // A case may list only the cells it is about; the 3 x 3 case checks just its centre.
      if (want == k.pictures.end()) continue;
      EXPECT_EQ(path(t.bg), "res/ui/" + want->second + ".png") << t.row << "," << t.col;
    }
    for (const auto& s : v.shadows()) {
      auto want = k.pictures.find({s.row, s.col});
      if (want == k.pictures.end()) continue;
      EXPECT_EQ(path(s.piece), "res/ui/" + want->second + ".png") << s.row << "," << s.col;
    }
  }
}

TEST_F(BlockViewTest, LetterTilesInReadingRowsWithTheirLifts) {
  // The cells are passed left to right in the first row and right to left in the second, so the
  // order checked below cannot simply be the order of the input.
  LetterBlockView v(*style, board.get(), 2, 2,
                    letters({{1, 1, "م"}, {1, 2, "ب"}, {2, 2, "ع"}, {2, 1, "ا"}}), nullptr);
  std::vector<RC> order;
  for (const auto& t : v.tiles()) order.push_back({t.row, t.col});
  // Rows run from the top and each row from right to left, as the letters are read.
  EXPECT_EQ(order, (std::vector<RC>{{1, 2}, {1, 1}, {2, 2}, {2, 1}}));
  auto* m = v.tileAt(1, 1);
  auto* b = v.tileAt(1, 2);
  auto* ain = v.tileAt(2, 2);
  auto* alif = v.tileAt(2, 1);
  // The lift depends on the letter: م and ع sit 10 above the tile's centre, ب and ا sit 6 above
  // it. Negative y is upwards.
  EXPECT_EQ(m->letter->y, -10);
  EXPECT_EQ(b->letter->y, -6);
  EXPECT_EQ(ain->letter->y, -10);
  EXPECT_EQ(alif->letter->y, -6);
  EXPECT_EQ(m->letter->text(), "م");
  EXPECT_EQ(m->letter->size(), 44);
  EXPECT_EQ(m->letter->fill, rgb("#23739d"));
  // Each tile sits centred in its cell.
  EXPECT_EQ(b->group->x, 72 + 36);
  EXPECT_EQ(b->group->y, 36);
  EXPECT_EQ(b->bg->width(), 72);
  // The shadow starts 6 right and 5 below the tiles.
  EXPECT_EQ(v.shadowLayer().x, 6);
  EXPECT_EQ(v.shadowLayer().y, 5);
  // A lower index lies further back, so the shadows must come before the tiles or they would cover
  // them.
  EXPECT_LT(v.group()->indexOf(&v.shadowLayer()), v.group()->indexOf(&v.tilesLayer()));
}

TEST_F(BlockViewTest, PictureTilesShowTheirFrameMaskedAlittleLarger) {
  LetterBlockView v(*style, board.get(), 1, 2, frames({{1, 1, 8}, {1, 2, 9}}), sheet());
  auto* t = v.tileAt(1, 1);
  ASSERT_TRUE(t);
  auto img = std::dynamic_pointer_cast<ImageObject>(t->bg);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->frame(), 8);
  EXPECT_EQ(img->width(), 72);
  EXPECT_EQ(img->height(), 72);
  ASSERT_TRUE(img->mask);
  // The mask is scaled by about 1.094 in both directions, while the image itself stays exactly 72
  // by 72.
  EXPECT_DOUBLE_EQ(img->mask->xScale, 76 / 69.5);
  EXPECT_DOUBLE_EQ(img->mask->yScale, 76 / 69.5);
  // The only neighbour is on the right, so the code is 16 and the end piece is turned by 180, as
  // in the "row" outline.
  EXPECT_EQ(t->shape, 16);
  EXPECT_EQ(img->mask->rotation, 180);
  EXPECT_FALSE(t->letter);
}

// Every letter stays on its tile: the widest ones (ص, ض, س, ش) are drawn smaller than the others
// instead of running over the tile's edge; the rest keep the letters' size.
TEST_F(BlockViewTest, EveryLetterFitsOnItsTile) {
  const char* alphabet[] = {"ا", "أ", "إ", "آ", "ء", "ؤ", "ئ", "ب", "ت", "ث", "ج", "ح",
                            "خ", "د", "ذ", "ر", "ز", "س", "ش", "ص", "ض", "ط", "ظ", "ع",
                            "غ", "ف", "ق", "ك", "ل", "م", "ن", "ه", "ة", "و", "ي", "ى"};
  for (const char* l : alphabet) {
    LetterBlockView v(*style, board.get(), 1, 1, {{1, 1, l, 0}}, nullptr);
    const auto& letter = *v.tiles()[0].letter;
    // The tile's face is 64 wide (its sides stand 4 inside the cell): a margin on either side.
    EXPECT_LE(letter.width(), 52.0 + 1e-6) << l;
    // Made a std::string so that the comparisons below compare text; on the plain pointers they
    // would compare addresses.
    const std::string s = l;
    if (s != "س" && s != "ش" && s != "ص" && s != "ض") {
      EXPECT_EQ(letter.size(), 44) << l;
    }
  }
}

TEST_F(BlockViewTest, FoundColourFollowsTheBackground) {
  // The colour before any background has been set. The other tests here leave the background
  // alone, which is why they expect #FFE158 on found tiles.
  EXPECT_EQ(style->targetColor(), "#FFE158");
  style->setFoundColor("green.png");
  EXPECT_EQ(style->targetColor(), "#81FBDA");
  style->setFoundColor("yellow.png");
  EXPECT_EQ(style->targetColor(), "#C5F265");
}

TEST_F(BlockViewTest, MarkFoundWordTintsAtOnceAndRemembers) {
  LetterBlockView v(*style, board.get(), 1, 3, letters({{1, 1, "ب"}, {1, 2, "ا"}, {1, 3, "ب"}}),
                    nullptr);
  v.markFoundWord({{1, 3}, {1, 2}});
  // Read without advancing the clock, so the tint must be set directly and not by a tween. The
  // tile also keeps the colour as text in its color field, which stays empty on tiles that are not
  // found.
  EXPECT_EQ(v.tileAt(1, 3)->bg->fill, rgb("#FFE158"));
  EXPECT_EQ(v.tileAt(1, 2)->color, "#FFE158");
  EXPECT_EQ(v.tileAt(1, 1)->bg->fill, rgb("#ffffff"));
  EXPECT_TRUE(v.tileAt(1, 1)->color.empty());
}

TEST_F(BlockViewTest, MarkCorrectGrowsEachTileAndFadesInTheFoundColour) {
  LetterBlockView v(*style, board.get(), 1, 3, letters({{1, 1, "ب"}, {1, 2, "ا"}, {1, 3, "ب"}}),
                    nullptr);
  v.markFoundWord({{1, 3}});  // already coloured: not faded again
  // The tiles are made right to left, so (1,3), (1,2) and (1,1) start at indices 0, 1 and 2.
  // Marking (1,1) and then (1,3) brings each to the front in turn, which leaves the unmarked (1,2)
  // at index 0.
  auto* first = v.tileAt(1, 1);
  auto* second = v.tileAt(1, 3);
  v.markCorrect({{1, 1}, {1, 3}}, 0, true);
  // The marked tiles come to the front of the tiles, in order.
  EXPECT_EQ(v.tilesLayer().indexOf(first->group.get()), 1);
  EXPECT_EQ(v.tilesLayer().indexOf(second->group.get()), 2);
  eng().advance(350);
  EXPECT_EQ(second->bg->fill, rgb("#FFE158"));
  EXPECT_NE(first->bg->fill, rgb("#FFE158")) << "mid-fade from white";
  EXPECT_NE(first->bg->fill, rgb("#ffffff"));
  // The found colour is recorded on the tile while the fill is still fading, so code that reads
  // color must not take it for what is on screen.
  EXPECT_EQ(first->color, "#FFE158");
  // 400 ms since the call: both tiles are at full size, although the second runs 40 ms behind the
  // first.
  eng().advance(50);
  EXPECT_NEAR(first->group->xScale, 1.2, 1e-9);
  EXPECT_NEAR(second->group->xScale, 1.2, 1e-9);
  EXPECT_EQ(v.tileAt(1, 2)->group->xScale, 1) << "only the given positions";
  // The first shrinks back over 640..1040, the second over 680..1080.
  eng().advance(640);
  EXPECT_NEAR(first->group->xScale, 1, 1e-9);
  // At 1040 ms the first tile has finished but the second has 40 ms left, which shows that the
  // tiles are staggered and do not move together.
  EXPECT_GT(std::abs(second->group->xScale - 1), 1e-3);
  EXPECT_EQ(first->bg->fill, rgb("#FFE158"));
  eng().advance(40);
  EXPECT_NEAR(second->group->xScale, 1, 1e-9);
  // The shadow flash ran too, and the shadows are back at rest by now.
  EXPECT_EQ(v.shadowLayer().x, 5);
  // The offset at rest after an effect is (5, 6), not the (6, 5) the layer has when the view is
  // built.
  EXPECT_EQ(v.shadowLayer().y, 6);
}

// Picture tiles keep their size, where letter tiles would be growing at this point; the shadow
// alone shows the flash, its layer at 0 and its pieces enlarged.
TEST_F(BlockViewTest, MarkCorrectOnPicturesOnlyFlashesTheShadow) {
  LetterBlockView v(*style, board.get(), 1, 2, frames({{1, 1, 1}, {1, 2, 2}}), sheet());
  v.markCorrect({{1, 1}, {1, 2}}, 0, true);
  eng().advance(200);
  EXPECT_EQ(v.tileAt(1, 1)->group->xScale, 1);
  EXPECT_EQ(v.shadowLayer().x, 0);
  EXPECT_GT(v.shadows()[0].piece->xScale, 1);
}

TEST_F(BlockViewTest, EnlightShadowFlashesAndReturns) {
  // A new view for each pass, so both speeds start from an untouched shadow and the times below
  // count from the call to enlightShadow.
  for (bool quick : {false, true}) {
    SCOPED_TRACE(quick ? "quick" : "slow");
    LetterBlockView v(*style, board.get(), 1, 2, letters({{1, 1, "ب"}, {1, 2, "ا"}}), nullptr);
    v.enlightShadow(quick);
    // Set at once: the shadow layer slides under the tiles and drops to half opacity before the
    // pieces turn white.
    EXPECT_EQ(v.shadowLayer().x, 0);
    EXPECT_EQ(v.shadowLayer().y, 0);
    EXPECT_DOUBLE_EQ(v.shadowLayer().alpha, 0.5);
    eng().advance(34);
    const auto& piece = v.shadows()[0].piece;
    EXPECT_EQ(piece->fill, (Color{1, 1, 1, 1}));
    EXPECT_DOUBLE_EQ(piece->alpha, 1);
    EXPECT_GT(v.tileAt(1, 1)->bg->brightness, 0);
    // The differences keep the numbers readable as time since the start: 34, then 240, and for the
    // slow flash 780.
    eng().advance(240 - 34);
    EXPECT_GT(piece->xScale, 1.7);
    if (!quick) {
      // The return waits for a further 50 + 500 after the pieces have grown.
      eng().advance(780 - 240);
      EXPECT_EQ(piece->fill, (Color{1, 1, 1, 1}));
      EXPECT_EQ(v.shadowLayer().x, 0);
    }
    // Brings the quick flash to 300 ms and the slow one to 870 ms. By then the pieces are black,
    // small and faint again, but the layer itself is still fading back in.
    eng().advance(quick ? 300 - 240 : 870 - 780);
    EXPECT_EQ(piece->fill, (Color{0, 0, 0, 1}));
    EXPECT_DOUBLE_EQ(piece->alpha, 0.2);
    EXPECT_EQ(piece->xScale, 1);
    EXPECT_EQ(v.shadowLayer().x, 5);
    EXPECT_EQ(v.shadowLayer().y, 6);
    EXPECT_LT(v.shadowLayer().alpha, 1);
    // The layer is fully opaque at the latest by 450 ms for the quick flash and 1070 ms for the
    // slow one.
    eng().advance(quick ? 150 : 200);
    EXPECT_DOUBLE_EQ(v.shadowLayer().alpha, 1);
    EXPECT_EQ(v.tileAt(1, 1)->bg->brightness, 0);
  }
}

TEST_F(BlockViewTest, SelectionLiftsAndLowersTheShadowAndScale) {
  LetterBlockView v(*style, board.get(), 1, 1, letters({{1, 1, "ب"}}), nullptr);
  // Added to the board after v and so in front of it; without it the check that selecting brings v
  // to the front would prove nothing.
  LetterBlockView other(*style, board.get(), 1, 1, letters({{1, 1, "ا"}}), nullptr);
  v.selected();
  EXPECT_EQ(board->indexOf(v.group().get()), board->numChildren() - 1);
  // Within 67 ms the tiles grow by 3 percent and the shadow moves away to (15, 16), which makes
  // the block look lifted.
  eng().advance(67);
  EXPECT_DOUBLE_EQ(v.tilesLayer().xScale, 1.03);
  EXPECT_DOUBLE_EQ(v.shadowLayer().x, 15);
  EXPECT_DOUBLE_EQ(v.shadowLayer().y, 16);
  v.unselected();
  eng().advance(100);
  EXPECT_DOUBLE_EQ(v.tilesLayer().xScale, 1);
  EXPECT_DOUBLE_EQ(v.shadowLayer().x, 5);
  EXPECT_DOUBLE_EQ(v.shadowLayer().y, 6);
}

TEST_F(BlockViewTest, SelectingDuringAFlashEndsTheFlashCleanly) {
  LetterBlockView v(*style, board.get(), 1, 1, letters({{1, 1, "ب"}}), nullptr);
  v.enlightShadow(false);
  eng().advance(100);
  v.selected();
  // 1100 ms after the flash began. Left running, the slow flash would by now have put the layer
  // back at x = 5, so finding 15 shows that its later steps were cancelled. The pieces must also
  // be back to normal, since the flash no longer does that itself.
  eng().advance(1000);
  EXPECT_DOUBLE_EQ(v.shadowLayer().x, 15);
  EXPECT_DOUBLE_EQ(v.shadowLayer().alpha, 1);
  EXPECT_EQ(v.shadows()[0].piece->xScale, 1);
  EXPECT_DOUBLE_EQ(v.shadows()[0].piece->alpha, 0.2);
}

TEST_F(BlockViewTest, MarkPositionsKeepsEachTileYellowAndLarger) {
  LetterBlockView v(*style, board.get(), 1, 2, letters({{1, 1, "ب"}, {1, 2, "ا"}}), nullptr);
  v.markPositions({{1, 2}, {1, 1}}, 100);
  // The second argument is a delay, and each further tile starts 80 ms after the one before. At
  // 181 ms the first tile, begun at 100, is already yellow; the second began at 180 and is still
  // white.
  eng().advance(100 + 80 + 1);
  EXPECT_EQ(v.tileAt(1, 2)->bg->fill, rgb("#ffde46"));
  EXPECT_EQ(v.tileAt(1, 1)->bg->fill, rgb("#ffffff"));  // starts 80 later
  eng().advance(2000);
  // Long after the animation both tiles are still enlarged and yellow: unlike markTile, this mark
  // does not undo itself.
  for (auto p : {RC{1, 1}, RC{1, 2}}) {
    EXPECT_DOUBLE_EQ(v.tileAt(p.first, p.second)->group->xScale, 1.1);
    EXPECT_EQ(v.tileAt(p.first, p.second)->bg->fill, rgb("#ffde46"));
  }
}

TEST_F(BlockViewTest, MarkTileFlashesAndReturnsToItsOwnColour) {
  LetterBlockView v(*style, board.get(), 1, 2, letters({{1, 1, "ب"}, {1, 2, "ا"}}), nullptr);
  // Gives one tile a colour of its own first, so the two tiles have different colours to return
  // to.
  v.markFoundWord({{1, 1}});
  v.markTile(1, 1, 0, "#e14b59");
  v.markTile(1, 2, 50, "#e14b59");
  // The third argument is a delay: at 34 ms the tile with 0 has reached the flash colour, the one
  // with 50 has not started.
  eng().advance(34);
  EXPECT_EQ(v.tileAt(1, 1)->bg->fill, rgb("#e14b59"));
  EXPECT_EQ(v.tileAt(1, 2)->bg->fill, rgb("#ffffff"));
  eng().advance(200);
  EXPECT_DOUBLE_EQ(v.tileAt(1, 1)->group->xScale, 1.04);
  eng().advance(1000);
  EXPECT_DOUBLE_EQ(v.tileAt(1, 1)->group->xScale, 1);
  // A found tile keeps its found colour after the flash; the other goes back to white.
  EXPECT_EQ(v.tileAt(1, 1)->bg->fill, rgb("#FFE158"));
  EXPECT_EQ(v.tileAt(1, 2)->bg->fill, rgb("#ffffff"));
}

TEST_F(BlockViewTest, MarkTilesBrightensBottomRowFirstAndCallsDoneOnce) {
  LetterBlockView v(*style, board.get(), 2, 1, frames({{1, 1, 1}, {2, 1, 7}}), sheet());
  // A counter rather than a flag, because the callback belongs to the whole call and must not run
  // once for each tile.
  int done = 0;
  v.markTiles(0, [&] { ++done; });
  // Tile (2,1) starts at (2+1)*50 = 150, tile (1,1) at 100.
  eng().advance(100 + 150);
  EXPECT_GT(v.tileAt(1, 1)->bg->brightness, 0);
  EXPECT_GT(v.tileAt(2, 1)->bg->brightness, 0);
  eng().advance(2000);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(v.tileAt(1, 1)->bg->brightness, 0);
  EXPECT_EQ(v.tileAt(2, 1)->bg->brightness, 0);
}

TEST_F(BlockViewTest, ImageHintShimmersOnUntilDestroyed) {
  // Held by pointer so that the test can free the view itself and then keep the clock running.
  auto v =
      std::make_unique<LetterBlockView>(*style, board.get(), 1, 1, frames({{1, 1, 5}}), sheet());
  EXPECT_TRUE(v->markImageHint());
  // A second request while the shimmer runs is turned down, so two loops never work on the same
  // tile.
  EXPECT_FALSE(v->markImageHint());
  // Copies the shared pointer, so the background can still be examined after the view has let go
  // of it.
  auto bg = v->tileAt(1, 1)->bg;
  // One run lasts 100 + 300 + 200 + 300; the next starts 700 later. Count the flashes.
  int flashes = 0;
  bool lit = false;
  // 120 steps of 50 ms cover 6000 ms. With one run every 900 + 700 = 1600 ms, flashes start at
  // about 0, 1600, 3200 and 4800, so asking for three leaves some room.
  for (int i = 0; i < 120; ++i) {
    eng().advance(50);
    // Counts only the step on which the brightness rises past 0.3; lit remembers the previous
    // step, so a flash lasting several steps counts once.
    if (!lit && bg->brightness > 0.3) ++flashes;
    lit = bg->brightness > 0.3;
  }
  EXPECT_GE(flashes, 3) << "the shimmer repeats";
  size_t before = eng().tweens().count();
  v->destroy();
  EXPECT_TRUE(v->destroyed());
  EXPECT_TRUE(bg->removed());
  // Destroying the view must also cancel its tweens; the endless shimmer would otherwise go on
  // working on a removed tile.
  EXPECT_LT(eng().tweens().count(), before);
  v.reset();
  eng().advance(5000);  // nothing left to call into the destroyed view
}

TEST_F(BlockViewTest, ShowUpFadesTheBlockAndItsLettersIn) {
  LetterBlockView v(*style, board.get(), 1, 1, letters({{1, 1, "ب"}}), nullptr);
  v.showUp(200);
  // The hidden state is set at once, before the delay, so the block does not appear for a moment
  // and then vanish.
  EXPECT_EQ(v.group()->alpha, 0);
  EXPECT_EQ(v.tileAt(1, 1)->letter->fill, rgb("#ffffff"));
  EXPECT_EQ(v.tileAt(1, 1)->bg->brightness, 1);
  eng().advance(200);
  // The argument is a delay: at 200 ms the fade is only starting, and by 500 ms it is complete.
  EXPECT_EQ(v.group()->alpha, 0);
  eng().advance(300);
  EXPECT_DOUBLE_EQ(v.group()->alpha, 1);
  EXPECT_EQ(v.tileAt(1, 1)->letter->fill, rgb("#23739d"));
  EXPECT_EQ(v.tileAt(1, 1)->bg->brightness, 0);
}

TEST_F(BlockViewTest, ShowUpFlashesPictureTiles) {
  LetterBlockView v(*style, board.get(), 1, 1, frames({{1, 1, 5}}), sheet());
  v.showUp(100);
  eng().advance(200);
  // 100 ms after the delay ends the flash is bright; by 540 ms it must have gone completely.
  EXPECT_GT(v.tileAt(1, 1)->bg->brightness, 0.5);
  eng().advance(340);
  EXPECT_EQ(v.tileAt(1, 1)->bg->brightness, 0);
}

// In a 6 by 6 picture: which bars each stage puts on which frames.
TEST_F(BlockViewTest, EdgesMarkThePictureBorderStageByStage) {
  std::vector<ViewCell> all;
  // Frames are numbered row by row from 1: frame 15 is at row 14 / 6 + 1 = 3 and column 14 % 6 + 1
  // = 3, an inner piece that never gets a bar.
  for (int f = 1; f <= 36; ++f) all.push_back({(f - 1) / 6 + 1, (f - 1) % 6 + 1, "", f});
  LetterBlockView v(*style, board.get(), 6, 6, all, sheet());
  // Names a frame's bars by their position relative to the tile's centre, for example T for a bar
  // at y = -27. A tile without an edge gives an empty string.
  auto bars = [&v](int frame) {
    std::string out;
    for (const auto& t : v.tiles()) {
      if (t.frame != frame || !t.edge) continue;
      for (const auto& b : t.edge->children()) {
        if (b->y < -20) out += "T";
        if (b->y > 20) out += "B";
        if (b->x < -20) out += "L";
        if (b->x > 20) out += "R";
      }
    }
    return out;
  };
  // The stages add up: 1 draws the top row, 2 adds the left column, 3 the bottom row and 4 the
  // right column. Corner frames therefore end with two bars.
  v.drawEdge(1, 6, 6);
  for (int f = 1; f <= 6; ++f) EXPECT_EQ(bars(f), "T") << f;
  EXPECT_EQ(bars(7), "");
  v.drawEdge(2, 6, 6);
  EXPECT_EQ(bars(1), "TL");
  EXPECT_EQ(bars(13), "L");
  EXPECT_EQ(bars(31), "L");
  v.drawEdge(3, 6, 6);
  for (int f = 32; f <= 36; ++f) EXPECT_EQ(bars(f), "B") << f;
  // The left bar appeared in stage 2 and the bottom one in stage 3, yet B comes first: the letters
  // follow the order of the edge's children, not the order of the stages.
  EXPECT_EQ(bars(31), "BL");
  EXPECT_EQ(bars(12), "");
  v.drawEdge(4, 6, 6);
  for (int f : {12, 18, 24, 30}) EXPECT_EQ(bars(f), "R") << f;
  EXPECT_EQ(bars(6), "TR");
  EXPECT_EQ(bars(36), "BR");
  EXPECT_EQ(bars(15), "");
  // Bars are green, 10 thick, 72 long, 9 inside the edge, and masked like their piece.
  const auto* t = v.tileAt(1, 1);
  ASSERT_TRUE(t->edge);
  ASSERT_TRUE(t->edge->mask);
  EXPECT_EQ(t->edge->mask->rotation, t->bg->mask->rotation);
  EXPECT_DOUBLE_EQ(t->edge->mask->xScale, 76 / 69.5);
  const auto& top = t->edge->child(0);
  // Measured from the tile's centre: the upper side is at -36, so a bar 9 inside it stands at -27.
  EXPECT_EQ(top->y, 9 - 36);
  EXPECT_EQ(top->width(), 72);
  EXPECT_EQ(top->height(), 10);
  EXPECT_EQ(top->fill, rgb("#4ece75"));
  v.removeEdge();
  for (const auto& tile : v.tiles()) EXPECT_FALSE(tile.edge);
}

TEST_F(BlockViewTest, MoveToAnimatesOver80Ms) {
  LetterBlockView v(*style, board.get(), 1, 1, letters({{1, 1, "ب"}}), nullptr);
  v.moveTo(144, 72, true);
  // Part of the way through the 80 ms the block must be between its two places; at 34 + 66 = 100
  // ms it has arrived exactly.
  eng().advance(34);
  EXPECT_GT(v.group()->x, 0);
  EXPECT_LT(v.group()->x, 144);
  eng().advance(66);
  EXPECT_EQ(v.group()->x, 144);
  EXPECT_EQ(v.group()->y, 72);
  // Without animation the new place must hold straight away, with no advance of the clock.
  v.moveTo(0, 0, false);
  EXPECT_EQ(v.group()->x, 0);
}

TEST_F(BlockViewTest, FromToColorInterpolatesEachComponent) {
  auto r = display().newRect(board.get(), 0, 0, 10, 10);
  // An alpha other than 1, so the checks can show that the tween changes red, green and blue and
  // leaves the opacity alone.
  r->fill.a = 0.5f;
  puzzle::fromtocolor(eng().tweens(), colors, r, "#000000", "#FF8040", {.time = 300});
  // Half of the 300 ms, so each component is halfway: green is 0.5 * 128 / 255, about 0.25. The
  // tolerance covers rounding on the way; the final colour must match exactly.
  eng().advance(150);
  EXPECT_NEAR(r->fill.r, 0.5, 0.02);
  EXPECT_NEAR(r->fill.g, 0.5 * 0x80 / 255.0, 0.02);
  EXPECT_NEAR(r->fill.b, 0.5 * 0x40 / 255.0, 0.02);
  EXPECT_FLOAT_EQ(r->fill.a, 0.5f);
  eng().advance(150);
  EXPECT_EQ(r->fill, (Color{1, 0x80 / 255.f, 0x40 / 255.f, 0.5f}));
}

}  // namespace
