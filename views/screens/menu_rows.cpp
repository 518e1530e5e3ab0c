/*
 * Draws the rows of the menu lists as groups centred on the row, so x runs from -w / 2 at the
 * band's left end to w / 2 at its right. Pack and promotion rows lay down the shared background,
 * put a picture at the left and give the name the room that remains, where fitRowText shrinks it
 * until it fits on one line or reaches the smallest size. Most horizontal distances are multiplied
 * by s, the screen's width over 800. The worked numbers below take a width of 800, where s is 1
 * and w is 720.
 */
#include "screens/menu_rows.h"

#include <algorithm>

#include "app/colors.h"
#include "app/consts.h"
#include "app/device.h"
#include "engine/core/engine.h"

namespace velkoro::screens {

namespace {

text::TextStyle style(app::Context& ctx, std::string_view family, double size,
                      double boxWidth = 0, text::Align align = text::Align::Center) {
  return {ctx.consts->text(family), size, boxWidth, 0, align};
}

}  // namespace

void fitRowText(engine::TextObject& text, double width, double height, int maxLines,
                double minSize) {
  text::TextStyle st = text.style();
  // A caller's subtraction can come out at zero or less when the left side takes up the room, so
  // the box is kept at least 1 wide.
  st.boxWidth = std::max(1.0, width);
  text.setStyle(st);
  // Asks for the layout afresh on every call, because setSize changes it between rounds. A line
  // can be wider than the box when it holds a word that cannot be broken, so widths are checked as
  // well as the line count. The height is that of the ink, from the top of the first line to the
  // bottom of the last.
  auto fits = [&] {
    const text::TextLayout& l = text.layout();
    if (l.lines.empty()) return true;
    if (static_cast<int>(l.lines.size()) > maxLines) return false;
    for (const auto& line : l.lines)
      if (line.width > st.boxWidth) return false;
    return l.lines.back().inkBottom - l.lines.front().inkTop <= height;
  };
  for (double size = text.size(); !fits() && size > minSize;) {
    // Steps down by 2 but never past minSize: with a minimum of 24, a size of 25 goes to 24 and
    // the loop ends there whether or not the text fits. A text that starts at or below minSize
    // keeps its size.
    size = std::max(minSize, size - 2);
    text.setSize(size);
  }
}

text::Align boxAlign(const app::Device& device) {
  return device.isAndroid && !device.isSimulator ? text::Align::Left : text::Align::Right;
}

std::shared_ptr<engine::Group> rowBackground(app::Context& ctx, engine::Group& parent, double x,
                                             double y, double width, double alpha) {
  engine::Display& d = ctx.engine->display();
  auto g = d.newGroup(&parent);
  g->name = "rowBackground";
  g->x = x;
  g->y = y;
  g->alpha = alpha;
  auto left = d.newImage(g.get(), kRowCapImage);
  const double capW = left ? left->width() : 40, capH = left ? left->height() : 165;
  auto band = d.newRect(g.get(), 0, 0, width, capH);
  band->name = "rowBand";
  band->fill = ctx.colors->toRGB(app::colors::white);
  if (left) {
    // The cap's inner edge touches the band's end, so the whole plate is wider than `width` by two
    // caps: 720 with caps 40 wide makes 800, the caps' middles at -380 and 380.
    left->x = -width / 2 - capW / 2;
    // The band was added after this cap and would otherwise lie over it.
    left->toFront();
  }
  if (auto right = d.newImage(g.get(), kRowCapImage)) {
    right->x = width / 2 + capW / 2;
    right->rotation = 180;
  }
  return g;
}

std::shared_ptr<engine::Group> renderPackRow(app::Context& ctx, puzzle::PackInfo& packs,
                                             const puzzle::Pack& pack, engine::Group& row,
                                             double y) {
  engine::Display& d = ctx.engine->display();
  const double W = d.area().width, s = W / 800, w = 0.9 * W;
  const engine::Color blue = ctx.colors->toRGB(app::colors::darkBlue);
  auto g = d.newGroup(&row);
  g->name = "pack" + std::to_string(pack.num);
  g->x = W / 2;
  g->y = y;
  auto plate = rowBackground(ctx, *g, 0, 0, w);
  const double rowH = plate->height();

  const bool open = packs.isOpen(pack);
  const double picX = -w / 2 + 74 * s;
  // The title's box: from after what stands at the row's left (the picture or the lock, and the
  // solved count) to the row's right end.
  double titleLeft = -(w - 30 * s) / 2;
  const double titleRight = (w - 30 * s) / 2;
  // Moves the title's left limit to 20 past the object's right edge, and never back to the left.
  // The limit starts at -345; a picture 120 wide, anchored at its middle and standing at -286,
  // moves it to -206.
  auto clearOf = [&](const engine::DisplayObject& o) {
    titleLeft = std::max(titleLeft, o.x + o.width() * (1 - o.anchorX) + 20 * s);
  };
  if (open) {
    const double size = 120 * s;
    if (auto pic = d.newImageRect(g.get(), packs.getImage(pack), size, size)) {
      pic->name = "packPicture";
      pic->x = picX;
      pic->marks.keepClear = true;
      clearOf(*pic);
      if (auto m = d.newMask(kPackMask)) {
        pic->mask = *m;
        // Scales the mask to the picture's size: 120 / 111, about 1.08.
        pic->mask->xScale = pic->mask->yScale = size / kPackMaskSize;
      }
      // Seen clearly only once the pack is solved.
      if (!packs.isSolved(pack)) pic->scatter = kPackScatter;
    }
  } else if (auto lock = d.newImageRect(g.get(), kLockImage, 57 * s, 77 * s)) {
    lock->name = "lock";
    lock->x = picX;
    lock->fill = blue;
    lock->marks.keepClear = true;
    clearOf(*lock);
  }

  std::shared_ptr<engine::TextObject> count;
  if (open) {
    // The box is 398 wide about the row's middle and aligned left, so the count begins near -199,
    // just right of the picture, whose edge is at -226.
    count = d.newText(g.get(),
                      std::to_string(packs.getNumOfSolved(pack)) + "/" +
                          std::to_string(puzzle::levelsInPack),
                      0, 0, style(ctx, app::consts::numFont, 42, w - 322 * s, text::Align::Left));
    count->name = "packProgress";
    count->fill = blue;
    count->marks.sitsOn = plate;
    const text::TextLayout& l = count->layout();
    if (!l.lines.empty())
      titleLeft = std::max(titleLeft, -(w - 322 * s) / 2 + l.lines.front().x +
                                          l.lines.front().width + 24 * s);
  } else {
    g->alpha = 0.8;
  }

  if (pack.numericName) {
    auto word = d.newText(g.get(), kPackWord, 0, 0, style(ctx, app::consts::rounded1, 52));
    word->name = "packWord";
    word->fill = blue;
    const double ww = word->width();
    // Puts the word's right end at the band's right end.
    word->x = w / 2 - ww / 2;
    // The number is a text of its own because its font and size differ from the word's. The x and
    // box given here are provisional and are replaced below.
    auto num = d.newText(
        g.get(), pack.name, -ww / 2, 0,
        style(ctx, app::consts::dialogText, 68, w - 30 * s - ww, text::Align::Right));
    num->name = "packTitle";
    num->fill = blue;
    word->marks.sitsOn = plate;
    num->marks.sitsOn = plate;
    // The number stands to the word's left, in what is left of the title's box.
    const double right = word->x - ww / 2 - 15 * s;
    fitRowText(*num, std::max(1.0, right - titleLeft), rowH - 20, 1);
    // fitRowText sets the box's width but not its place, so the text is then moved to the box's
    // middle. With a word 180 wide, right is 165; from -85 that is a box of 250 about x = 40, and
    // right alignment keeps the number beside the word.
    num->x = (titleLeft + right) / 2;
  } else {
    auto title =
        d.newText(g.get(), std::string(kPackWord) + pack.name, 0, 0,
                  style(ctx, app::consts::rounded1, 52, w - 30 * s, boxAlign(*ctx.device)));
    title->name = "packTitle";
    title->fill = blue;
    title->marks.sitsOn = plate;
    fitRowText(*title, titleRight - titleLeft, rowH - 20, 1);
    // The same two steps for a named pack, whose word and name are one text: from -85 to 345 is a
    // box of 430 about x = 130.
    title->x = (titleLeft + titleRight) / 2;
  }
  return g;
}

std::shared_ptr<engine::Group> renderPromotionRow(app::Context& ctx, const PromotedGame& game,
                                                  engine::Group& row, double y) {
  // Returns before anything is created, so the row stays empty and the caller has to expect null.
  if (game.getName().empty()) return nullptr;
  engine::Display& d = ctx.engine->display();
  const double W = d.area().width, s = W / 800, w = 0.9 * W;
  auto g = d.newGroup(&row);
  g->name = "promotion";
  g->x = W / 2;
  g->y = y;
  auto plate = rowBackground(ctx, *g, 0, 0, w, 0.8);
  // Comes to 125.4 at any screen width, while the icon's x below does scale with s.
  const double size = 0.76 * 165;
  auto icon = ctx.gamesBanner->getGameIcon(*g, game, size);
  icon->name = "promotionIcon";
  icon->x = -w / 2 + 74 * s;
  // The round mask goes on the picture itself.
  for (const auto& child : icon->children()) {
    // The icon comes as a group that may hold other kinds of object; those are left unmasked.
    if (child->kind() != engine::Kind::Image) continue;
    if (auto m = d.newMask(kPackMask)) {
      child->mask = *m;
      child->mask->xScale = child->mask->yScale = size / kPackMaskSize;
    }
  }
  icon->marks.keepClear = true;
  auto name = d.newText(g.get(), game.getName(), 0, 0,
                        style(ctx, app::consts::rounded1, 52, w - 30 * s, boxAlign(*ctx.device)));
  name->name = "promotionName";
  name->fill = ctx.colors->toRGB(app::colors::darkBlue);
  name->marks.sitsOn = plate;
  // The name's box starts after the icon.
  const double left = std::max(-(w - 30 * s) / 2, icon->x + size / 2 + 20 * s);
  const double right = (w - 30 * s) / 2;
  fitRowText(*name, right - left, plate->height() - 20, 1);
  name->x = (left + right) / 2;
  return g;
}

std::shared_ptr<engine::TextObject> renderBannerTitle(app::Context& ctx, engine::Group& row,
                                                      double y) {
  engine::Display& d = ctx.engine->display();
  // Added to the row itself, not to a centred group, so x is half the width here and not 0.
  auto t = d.newText(&row, kBannerRowText, d.area().width / 2, y,
                     style(ctx, app::consts::bold, 70));
  t->name = "bannerTitle";
  t->fill = ctx.colors->headerTextColor();
  return t;
}

}  // namespace velkoro::screens
