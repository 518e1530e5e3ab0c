#include "desktop/gallery_scene.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "puzzle/tile_shape.h"

namespace velkoro::desktop {

using namespace velkoro::engine;
using puzzle::kAbove;
using puzzle::kBelow;
using puzzle::kLeft;
using puzzle::kMaskScale;
using puzzle::kRight;
using puzzle::kTile;
using puzzle::Shape;
using puzzle::shapeFor;

namespace {

Color hex(uint32_t rgb, float alpha = 1) {
  return {((rgb >> 16) & 0xff) / 255.f, ((rgb >> 8) & 0xff) / 255.f, (rgb & 0xff) / 255.f, alpha};
}

const Color kWhite = hex(0xffffff);
const Color kGreen = hex(0x4ece75);
const Color kRed = hex(0xe14b59);
const Color kDarkBlue = hex(0x23739d);
const Color kPurple = hex(0xb656cf);
const Color kYellow = hex(0xffde46);
const Color kTextColor = hex(0x484848);
const Color kFound = hex(0x81fbda);  // found words on the green background

// The six outlines, each shown in the four rotations, with a short name for its row.
struct Outline {
  const char* name;
  const char* label;
};
constexpr Outline kOutlines[] = {
    {"piece_alone-2", "alone"},
    {"piece_end-2", "end"},
    {"piece_corner-2", "corner"},
    {"piece_sides-2", "sides"},
    {"piece_sides_and_top-2", "top+sides"},
    {"piece_cross-2", "cross"},
};

// The neighbour code that draws this outline at this rotation, or -1 when none does.
int codeFor(std::string_view name, double rotation) {
  constexpr int kAll = kAbove | kLeft | kRight | kBelow;
  for (int code = 0; code <= kAll; ++code) {
    if ((code & ~kAll) != 0) continue;  // only the four neighbour bits make a code
    const Shape s = shapeFor(code);
    if (s.name == name && s.rotation == rotation) return code;
  }
  return -1;
}

text::TextStyle style(const char* family, double size) {
  text::TextStyle s;
  s.family = family;
  s.size = size;
  s.align = text::Align::Center;
  return s;
}

// A block's two layers: shadows 5 right and 6 below, tiles above them.
struct Layers {
  Group* shadows;
  Group* tiles;
};

Layers blockLayers(Display& d, Group* parent) {
  auto shadows = d.newGroup(parent);
  shadows->x = 5;
  shadows->y = 6;
  auto tiles = d.newGroup(parent);
  return {shadows.get(), tiles.get()};
}

void shadowFor(Display& d, Group* shadows, const Shape& s, double x, double y, int corners = 0) {
  auto sh = d.newImageRect(shadows, puzzle::tilePicture(s, corners), kTile, kTile);
  if (!sh) return;
  sh->x = x;
  sh->y = y;
  sh->rotation = s.rotation;
  sh->fill = Color{0, 0, 0, 1};
  sh->alpha = 0.2;
}

// A letter tile as the block view draws it, centred at (x, y).
void letterTile(Display& d, const Layers& l, const Shape& s, double x, double y,
                const std::string& letter, Color fill = kWhite, int corners = 0) {
  shadowFor(d, l.shadows, s, x, y, corners);
  auto bg = d.newImageRect(l.tiles, puzzle::tilePicture(s, corners), kTile, kTile);
  if (bg) {
    bg->x = x;
    bg->y = y;
    bg->rotation = s.rotation;
    bg->fill = fill;
  }
  auto t = d.newText(l.tiles, letter, x, y - puzzle::letterLift(letter),
                     style("Frutiger LT Arabic", 44));
  t->fill = kDarkBlue;
}

}  // namespace

void GalleryScene::create(const nlohmann::json&) {
  Display& d = engine().display();
  const ContentArea& a = d.area();
  Group* v = &view();

  // The green background, covering the whole screen.
  double cover = std::max(a.actualWidth() / 1600, a.actualHeight() / 2844);
  if (auto bg = d.newImageRect(v, "res/ui/bg_green.png", 1600 * cover, 2844 * cover)) {
    bg->x = a.centerX();
    bg->y = a.centerY();
  }
  addTileTable(v);
  addPictureBlock(v);
  addLetterBlock(v);
  addButtons(v);
  addFontSamples(v);
}

// Six rows of outlines, four columns of rotations; under each tile the neighbour code that
// draws it that way (none for turns no block uses).
void GalleryScene::addTileTable(Group* parent) {
  Display& d = engine().display();
  auto table = d.newGroup(parent);
  table->name = "tile table";
  Layers l = blockLayers(d, table.get());
  const double x0 = 150, y0 = 96, pitch = 84;
  const double rotations[] = {0, 90, 180, 270};
  const char* letters[] = {"ا", "ب", "ت", "ث", "ج", "ح", "خ", "د", "ذ", "ر", "ز", "س",
                           "ش", "ص", "ض", "ط", "ظ", "ع", "غ", "ف", "ق", "ك", "ل", "م"};
  for (int c = 0; c < 4; ++c) {
    auto head = d.newText(table.get(), std::to_string(static_cast<int>(rotations[c])),
                          x0 + c * pitch, y0 - 62, style("Fredoka One", 24));
    head->fill = kWhite;
  }
  for (int r = 0; r < 6; ++r) {
    auto label = d.newText(table.get(), kOutlines[r].label, 18, y0 + r * pitch, style("sans", 17));
    label->anchorX = 0;
    label->fill = kWhite;
    for (int c = 0; c < 4; ++c) {
      Shape s{kOutlines[r].name, rotations[c]};
      double x = x0 + c * pitch, y = y0 + r * pitch;
      letterTile(d, l, s, x, y, letters[r * 4 + c]);
      int code = codeFor(s.name, s.rotation);
      if (code < 0) continue;
      auto t =
          d.newText(table.get(), std::to_string(code), x + 28, y + 30, style("Fredoka One", 15));
      t->fill = kDarkBlue;
    }
  }
}

// A picture cut into a 2 x 2 block and a single piece: frames of one picture, each masked with
// its outline, with the green bars of the picture's edges masked the same way.
void GalleryScene::addPictureBlock(Group* parent) {
  Display& d = engine().display();
  auto block = d.newGroup(parent);
  block->name = "picture block";
  Layers l = blockLayers(d, block.get());
  // Frames 1 to 4 are the middle 144 x 144 of the picture, row by row; frame 5 a corner of it.
  std::vector<SheetFrame> frames = {
      {78, 78, 72, 72}, {150, 78, 72, 72}, {78, 150, 72, 72}, {150, 150, 72, 72}, {6, 6, 72, 72}};
  auto sheet = d.newImageSheet("res/ui/sharegame_icon.png", frames);
  if (!sheet) return;

  struct Piece {
    int frame;
    int code;
    double x, y;
    bool top, bottom, left, right;  // bars along the picture's edges
  };
  const Piece pieces[] = {
      {1, 80, 560, 110, true, false, true, false}, {2, 72, 632, 110, true, false, false, true},
      {3, 18, 560, 182, false, true, true, false}, {4, 10, 632, 182, false, true, false, true},
      {5, 0, 740, 146, true, true, true, true},
  };
  for (const Piece& p : pieces) {
    Shape s = shapeFor(p.code);
    shadowFor(d, l.shadows, s, p.x, p.y);
    auto mask = d.newMask(puzzle::maskPicture(s));
    if (mask) {
      mask->rotation = s.rotation;
      mask->xScale = mask->yScale = kMaskScale;
    }
    auto tile = d.newSprite(l.tiles, sheet, p.frame);
    if (tile) {
      tile->x = p.x;
      tile->y = p.y;
      tile->mask = mask;
    }
    // The edge group's origin is the cell's top-left corner; the mask sits on the cell's centre.
    auto edges = d.newGroup(l.tiles);
    edges->x = p.x - kTile / 2;
    edges->y = p.y - kTile / 2;
    auto bar = [&](double cx, double cy, double w, double h) {
      d.newRect(edges.get(), cx, cy, w, h)->fill = kGreen;
    };
    if (p.top) bar(36, 9, 72, 10);
    if (p.bottom) bar(36, 63, 72, 10);
    if (p.left) bar(9, 36, 10, 72);
    if (p.right) bar(63, 36, 10, 72);
    if (mask) {
      edges->mask = mask;
      edges->mask->x = kTile / 2;
      edges->mask->y = kTile / 2;
    }
  }
}

// A five-cell letter block whose tiles take their outlines from their neighbours; the word
// along its middle row is marked found.
void GalleryScene::addLetterBlock(Group* parent) {
  Display& d = engine().display();
  auto block = d.newGroup(parent);
  block->name = "letter block";
  Layers l = blockLayers(d, block.get());
  const std::array<std::array<bool, 3>, 3> cells{{
      {false, true, false},
      {true, true, true},
      {true, false, false},
  }};
  // Rows read right to left: the middle row spells "كتب".
  const char* letters[3][3] = {{"", "ن", ""}, {"ب", "ت", "ك"}, {"ا", "", ""}};
  const double left = 524, top = 290;
  // Rows and columns from 1, as the block's own grid has them.
  auto filled = [&cells](int r, int c) {
    return r >= 1 && c >= 1 && r <= 3 && c <= 3 && cells[r - 1][c - 1];
  };
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) {
      if (!filled(r, c)) continue;
      Shape s = shapeFor(puzzle::neighbourCode(filled, r, c));
      letterTile(d, l, s, left + (c - 1) * kTile, top + (r - 1) * kTile, letters[r - 1][c - 1],
                 r == 2 ? kFound : kWhite, puzzle::filledCorners(filled, r, c, s.rotation));
    }
}

// The round buttons: tinted circles with their icons, as dialogs, the footer, the settings
// panel and the share row draw them.
void GalleryScene::addButtons(Group* parent) {
  Display& d = engine().display();
  auto row = d.newGroup(parent);
  row->name = "buttons";
  struct Button {
    const char* circle;
    const char* icon;
    Color color;
    double circleAlpha;
  };
  auto place = [&](const Button& b, double x, double y, double scale) {
    auto g = d.newGroup(row.get());
    g->x = x;
    g->y = y;
    g->xScale = g->yScale = scale;
    if (auto c = d.newImage(g.get(), b.circle)) {
      c->fill = b.color;
      c->alpha = b.circleAlpha;
    }
    d.newImage(g.get(), b.icon);
  };
  const Button first[] = {
      {"res/ui/bttn_circle.png", "res/ui/bttn_no.png", kRed, 1},
      {"res/ui/bttn_circle.png", "res/ui/bttn_yes.png", kGreen, 1},
      {"res/ui/bttn_circle.png", "res/ui/bttn_restart.png", kDarkBlue, 0.75},
      {"res/ui/bttn_circle.png", "res/ui/bttn_forward.png", kPurple, 0.75},
      {"res/ui/bttn_circle.png", "res/ui/bttn_friend.png", kPurple, 0.75},
      {"res/ui/bttn_circle.png", "res/ui/bttn_hint.png", kGreen, 0.75},
  };
  for (int i = 0; i < 6; ++i) place(first[i], 87.5 + 125 * i, 630, 0.85);
  const Button second[] = {
      {"res/ui/bttn_circle.png", "res/ui/bttn_facebook.png", hex(0x3b5998), 1},
      {"res/ui/bttn_circle.png", "res/ui/bttn_twitter.png", hex(0x55acee), 1},
      {"res/ui/bttn_circle.png", "res/ui/bttn_instagram.png", hex(0x3f729b), 1},
      {"res/ui/bttn_circle.png", "res/ui/bttn_whatsapp.png", hex(0x2db540), 1},
      {"res/ui/bttn_circle.png", "res/ui/bttn_other.png", hex(0xb65dcf), 1},
      {"res/ui/bttn_circle_sides.png", "res/ui/bttn_mrv_game.png", kPurple, 0.75},
      {"res/ui/bttn_circle_ach_leaderboards.png", "res/ui/bttn_ach.png", kYellow, 1},
  };
  for (int i = 0; i < 7; ++i) place(second[i], 76 + 108 * i, 742, 0.75);
}

// The dialog frame (four turned corners, two body rectangles, the close cross) holding the same
// lines in every font family: joined Arabic, right to left, with digits and Latin in order.
void GalleryScene::addFontSamples(Group* parent) {
  Display& d = engine().display();
  auto frame = d.newGroup(parent);
  frame->name = "dialog frame";
  const double w = 760, h = 600;
  frame->x = 400;
  frame->y = 812 + h / 2;
  if (auto probe = d.newImage(frame.get(), "res/ui/dialog_bg_corner.png")) {
    const double c = probe->width();
    probe->removeSelf();
    const double dx = (w - c) / 2, dy = (h - c) / 2;
    const std::array<std::array<double, 3>, 4> corners{
        {{-dx, -dy, 0}, {dx, -dy, 90}, {dx, dy, 180}, {-dx, dy, 270}}};
    for (const auto& k : corners) {
      auto corner = d.newImage(frame.get(), "res/ui/dialog_bg_corner.png");
      corner->x = k[0];
      corner->y = k[1];
      corner->rotation = k[2];
    }
    d.newRect(frame.get(), 0, 0, w, h - 2 * c + 1);
    d.newRect(frame.get(), 0, 0, w - 2 * c + 1, h);
  }
  if (auto close = d.newImage(frame.get(), "res/ui/bttn_close.png")) {
    close->fill = kDarkBlue;
    close->x = -w / 2 + close->width() + 5;
    close->y = -h / 2 + close->height();
  }

  const char* families[] = {"DroidArabicKufi-Bold", "Frutiger LT Arabic", "Boahmed Alhour Thin",
                            "AGA Mishmish",         "Ara Hamah Homs",     "Fredoka One"};
  const double top = -h / 2 + 70, pitch = 89, line = 42;
  const double rightEdge = w / 2 - 22, middleEdge = 2;
  for (int i = 0; i < 6; ++i) {
    double y = top + i * pitch;
    auto name = d.newText(frame.get(), families[i], -w / 2 + 22, y, style("sans", 14));
    name->anchorX = 0;
    name->fill = kTextColor;
    auto sample = [&](const char* s, double right, double yy) {
      auto t = d.newText(frame.get(), s, right, yy, style(families[i], 27));
      t->anchorX = 1;
      t->fill = kDarkBlue;
    };
    sample("مرحلة 12", rightEdge, y);
    sample("لغز يومي: 5/3", middleEdge, y);
    sample("مقابل 30 قطعة ذهبية", rightEdge, y + line);
    sample("3 Feb 2017", middleEdge, y + line);
  }
}

}  // namespace velkoro::desktop
